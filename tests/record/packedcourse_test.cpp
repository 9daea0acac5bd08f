// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A game's course packed into one value: whole games come back exactly, in
// a few bytes an event; what the rules would not make again is kept as it
// was; a value cut, bent or forged never decodes past its end.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "record/packedcourse.h"
#include "tools/madeup/madeup.h"

namespace luokapo::record {
namespace {

using Kind = Event::Kind;

std::vector<Event> keptCourse(const std::vector<Event>& events)
{
    std::vector<Event> out;
    for (const Event& e : events)
        out.push_back(kept(e));
    return out;
}

TEST(PackedCourse, WholeGamesComeBackExactlyInAFewBytesAnEvent)
{
    std::size_t bytes = 0, events = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const GameRecord g = madeup::madeUpGame(seed, seed % 5 ? 0 : 300);
        ASSERT_FALSE(g.events.empty());
        const Bytes packed = pack(g.events);
        const auto back = unpack(packed);
        ASSERT_TRUE(back) << "seed " << seed;
        EXPECT_EQ(*back, keptCourse(g.events)) << "seed " << seed;
        bytes += packed.size();
        events += g.events.size();
    }
    // A tick is its head, its time (mostly one byte) and two three-byte
    // draws; the rest a head and a time.
    const double perEvent = static_cast<double>(bytes) / static_cast<double>(events);
    RecordProperty("bytes_an_event", std::to_string(perEvent));
    EXPECT_LT(perEvent, 6.0);
}

TEST(PackedCourse, WhatTheRulesWouldNotMakeIsKeptAsItWas)
{
    const std::vector<Event> base = keptCourse(madeup::madeUpGame(7).events);
    const auto firstOf = [&](Kind kind) {
        for (std::size_t i = 0; i < base.size(); ++i)
            if (base[i].kind == kind)
                return i;
        return base.size();
    };
    struct Bend {
        const char* what;
        std::function<void(std::vector<Event>&)> change;
    } bends[] = {
        {"a tick's pace", [&](auto& e) { e[firstOf(Kind::Tick)].interval += 7; }},
        {"a tick's score", [&](auto& e) { e[firstOf(Kind::Tick)].score = -32768; }},
        {"a tick's cell", [&](auto& e) { auto& t = e[firstOf(Kind::Tick)]; t.cell = (t.cell + 1) % 9; }},
        {"a draw no float holds", [&](auto& e) { e[firstOf(Kind::Tick)].draw1 = 0.1; }},
        {"a draw off the generator's grid", [&](auto& e) { e[firstOf(Kind::Tick)].draw2 = 0.1f; }},
        {"a press off the lit cell", [&](auto& e) { auto& p = e[firstOf(Kind::Press)]; p.cell = (p.cell + 4) % 9; }},
        {"a press's score", [&](auto& e) { e[firstOf(Kind::Press)].score += 100; }},
        {"a press with no mouse", [&](auto& e) { e[firstOf(Kind::Press)].press.reset(); }},
        {"time running backwards", [&](auto& e) { e[3].atMs = -5000; }},
    };
    for (const auto& bend : bends) {
        std::vector<Event> events = base;
        bend.change(events);
        const auto back = unpack(pack(events));
        ASSERT_TRUE(back) << bend.what;
        EXPECT_EQ(*back, events) << bend.what;
    }
}

TEST(PackedCourse, ACutOrBentValueDoesNotDecode)
{
    // A cell off the board is kept, and told as damage when read: the rules
    // never index the board with it.
    for (const auto kind : {Kind::Begin, Kind::Tick, Kind::Press}) {
        std::vector<Event> events = madeup::madeUpGame(5).events;
        for (Event& e : events)
            if (e.kind == kind) {
                e.cell = kind == Kind::Press ? 9 : -1;
                break;
            }
        EXPECT_FALSE(unpack(pack(events))) << static_cast<int>(kind);
    }

    const Bytes packed = pack(madeup::madeUpGame(3).events);
    for (std::size_t n = 0; n < packed.size(); ++n)
        EXPECT_FALSE(unpack(packed.data(), n)) << "cut to " << n << " bytes";
    Bytes longer = packed;
    longer.push_back(0);
    EXPECT_FALSE(unpack(longer));
    for (std::size_t bit = 0; bit < packed.size() * 8; ++bit) {
        Bytes bent = packed;
        bent[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        EXPECT_FALSE(unpack(bent)) << "bit " << bit;
    }
    EXPECT_FALSE(unpack(nullptr, 0));
}

// Signed as the packer signs: the bytes and their CRC-32.
Bytes signedValue(Bytes bytes)
{
    const std::uint32_t c = checksum(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(c >> (8 * i)));
    return bytes;
}

// The check value is the CRC-32 of zlib and PNG, continued piece by piece;
// a piece of no bytes (at no address, as a NULL column reads) changes
// nothing, as a row's check value needs.
TEST(PackedCourse, TheCheckIsTheCrc32ContinuedPieceByPiece)
{
    const std::string text = "123456789";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    EXPECT_EQ(checksum(bytes, text.size()), 0xCBF43926u);
    const std::uint32_t first = checksum(bytes, 4);
    EXPECT_EQ(checksum(bytes + 4, 5, first), 0xCBF43926u);
    EXPECT_EQ(checksum(nullptr, 0, first), first);
    EXPECT_EQ(checksum(nullptr, 0), 0u);
}

// Bytes that say what no game makes, signed as the packer signs, are
// refused before a count, a time or a draw they claim is used: nothing is
// allocated for events the bytes cannot hold, no time wraps, and no draw a
// random source never gives reaches the rules.
TEST(PackedCourse, ClaimsNoGameMakesAreRefusedBeforeTheyAreUsed)
{
    const auto varint = [](Bytes& out, std::uint64_t v) {
        for (; v >= 0x80; v >>= 7)
            out.push_back(static_cast<std::uint8_t>(v | 0x80));
        out.push_back(static_cast<std::uint8_t>(v));
    };
    const auto little = [](Bytes& out, auto value) {
        std::uint8_t b[sizeof value];
        std::memcpy(b, &value, sizeof value);
        out.insert(out.end(), b, b + sizeof value);
    };
    // A beginning (by "start", at 2000 ms a tick), then `then`.
    const auto course = [&](std::uint64_t count, const Bytes& then) {
        Bytes b = {1};
        varint(b, count);
        b.insert(b.end(), {0 | 1 << 3, 0, 0, 0, 0, 0xA0, 0x1F});
        b.insert(b.end(), then.begin(), then.end());
        return signedValue(b);
    };
    // A tick with its draws as four-byte floats (cell 0, a ball).
    const auto floatTick = [&](float a, float b) {
        Bytes t = {4 | 0x10 << 3, 0};
        little(t, a);
        little(t, b);
        return t;
    };
    // A tick kept whole, its draws as eight-byte doubles.
    const auto wholeTick = [&](double a, double b) {
        Bytes t = {7 | 1 << 3, 0, 0, 0, 0, 0, 0, 0};
        little(t, a);
        little(t, b);
        return t;
    };
    ASSERT_TRUE(unpack(course(2, floatTick(0.9f, 0.05f)))) << "the sound course these bend";
    ASSERT_TRUE(unpack(course(2, wholeTick(0.9, 0.05))));
    Bytes endOfNoTime = {6 | 15 << 3};
    varint(endOfNoTime, 0xFFFFFFFFFFFFFFFEu); // a step of INT64_MAX
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        Bytes value;
    } claims[] = {
        {"419 430 400 events in a few bytes", course(419430400, floatTick(0.9f, 0.05f))},
        {"more events than two bytes each could hold", course(12, floatTick(0.9f, 0.05f))},
        {"a draw of NaN", course(2, floatTick(nan, 0.05f))},
        {"a draw of infinity", course(2, floatTick(0.9f, -inf))},
        {"a draw of 1.5", course(2, floatTick(0.9f, 1.5f))},
        {"a draw below zero", course(2, floatTick(-0.25f, 0.5f))},
        {"a whole tick's draw of NaN", course(2, wholeTick(std::nan(""), 0.5))},
        {"a whole tick's draw of 1e10", course(2, wholeTick(0.5, 1e10))},
        {"a step of time that wraps", course(2, endOfNoTime)},
        {"a value of more than a mebibyte", signedValue(Bytes((std::size_t{1} << 20) - 3, 1))},
    };
    for (const auto& [what, value] : claims)
        EXPECT_FALSE(unpack(value)) << what;
}

// Each word belongs to its kind: a stop that says the time was up, or an
// end that says the button, is no course any version wrote.
TEST(PackedCourse, AWordOfAnotherKindDoesNotDecode)
{
    // A course of a beginning at 2000 ms a tick (by "start") and one more
    // event of no time (its head byte given): the number of its word sits
    // above the kind's three bits, a stop's and a go's above one more.
    const auto course = [](std::uint8_t second) {
        return signedValue({1, 2, 0 | 1 << 3, 0, 0, 0, 0, 0xA0, 0x1F, second, 0});
    };
    const auto end = [](std::uint8_t word) { return static_cast<std::uint8_t>(6 | word << 3); };
    const auto stop = [](std::uint8_t word) { return static_cast<std::uint8_t>(5 | (word << 1) << 3); };
    const auto sound = unpack(course(end(15))); // "exit"
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->back(), Event::ended(End::Exit));
    ASSERT_TRUE(unpack(course(stop(5)))); // "button"
    EXPECT_FALSE(unpack(course(end(5)))) << "an end by the button";
    EXPECT_FALSE(unpack(course(stop(12)))) << "a stop by time up";
}

// Each course says which rules it was played by; one of rules this game
// does not have is never read as one of its own. The first rules' courses
// are kept as they always were; one that names them is read alike.
TEST(PackedCourse, ACourseKeepsTheVersionOfItsRules)
{
    const std::vector<Event> events = madeup::madeUpGame(9).events;
    const Bytes ours = pack(events);
    EXPECT_EQ(rulesOf(ours), game::kRulesVersion);
    ASSERT_TRUE(unpack(ours));

    const Bytes other = pack(events, game::kRulesVersion + 1);
    EXPECT_EQ(rulesOf(other), game::kRulesVersion + 1);
    EXPECT_FALSE(unpack(other)) << "another version's course read by these rules";

    ASSERT_EQ(game::kRulesVersion, 1);
    EXPECT_EQ(ours[0], 1) << "the first rules' courses as they always were";
    Bytes named(ours.begin(), ours.end() - 4);
    named[0] = 2;
    named.insert(named.begin() + 1, 1);
    const Bytes first = signedValue(named);
    EXPECT_EQ(rulesOf(first), 1);
    const auto back = unpack(first);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, keptCourse(events));

    EXPECT_FALSE(rulesOf(Bytes(ours.begin(), ours.end() - 1))) << "not a whole value";
}

// Bytes with a checksum that holds: whatever they say, reading stays inside
// them (the sanitizer build watches) and gives a course or none.
TEST(PackedCourse, ForgedValuesAreReadWithinTheirBounds)
{
    const Bytes real = pack(madeup::madeUpGame(11).events);
    std::mt19937 gen(28);
    int decoded = 0;
    for (int round = 0; round < 20000; ++round) {
        Bytes forged(real.begin(), real.end() - 4);
        const int changes = 1 + static_cast<int>(gen() % 6);
        for (int c = 0; c < changes; ++c)
            forged[gen() % forged.size()] = static_cast<std::uint8_t>(gen());
        if (round % 3 == 0)
            forged.resize(1 + gen() % forged.size());
        const Bytes withCrc = signedValue(forged);
        if (const auto back = unpack(withCrc)) {
            ++decoded;
            EXPECT_LE(back->size(), withCrc.size());
            for (const Event& e : *back) {
                if (e.kind == Kind::Press || e.kind == Kind::Tick) {
                    EXPECT_TRUE(e.cell >= 0 && e.cell < 9) << "a cell off the board, round " << round;
                }
            }
        }
    }
    EXPECT_LT(decoded, 20000); // most forgeries are caught by their layout
}

TEST(PackedHits, ComeBackAsTheyWereAndABentListDoesNotDecode)
{
    using Hits = std::vector<std::optional<int>>;
    struct Case {
        Hits times, cells;
    } cases[] = {
        {{}, {}},
        {{312, 287, std::nullopt}, {1, 2, 3}},
        {{0, 99999, std::nullopt, 5}, {std::nullopt, 9, std::nullopt, 4}}, // cells of old games unknown
        {{2147483646}, {5}},
    };
    for (const Case& c : cases) {
        const Bytes packed = packHits(c.times, c.cells);
        EXPECT_LE(packed.size(), c.times.size() * 5);
        Hits times, cells;
        ASSERT_TRUE(unpackHits(packed.data(), packed.size(), times, cells));
        EXPECT_EQ(times, c.times);
        EXPECT_EQ(cells, c.cells);
    }
    Hits times, cells;
    // What no game makes is kept as a list that does not decode.
    for (const Case& bad : {Case{{-3}, {1}}, Case{{300}, {10}}, Case{{300}, {0}}}) {
        const Bytes packed = packHits(bad.times, bad.cells);
        EXPECT_FALSE(unpackHits(packed.data(), packed.size(), times, cells));
    }
    const Bytes cut = {0xC3};
    EXPECT_FALSE(unpackHits(cut.data(), cut.size(), times, cells));
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    EXPECT_FALSE(unpackHits(huge.data(), huge.size(), times, cells));
}

} // namespace
} // namespace luokapo::record
