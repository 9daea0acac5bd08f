// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "packedcourse.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "record/courseplayer.h"
#include "record/names.h"

namespace luokapo::record {

namespace {

using Kind = Event::Kind;

constexpr std::uint8_t kFirstFormat = 1; // played by the first rules
constexpr std::uint8_t kFormat = 2;      // played by the rules it names

// Every event takes at least two bytes: no course holds more than this.
constexpr std::uint64_t kMostEvents = kMostCourseBytes / 2;

// Every word an event takes (its own word, as wordOf gives it), by its number
// in a head byte; a strike's and a stop's words come first, below 16.
constexpr std::array<std::string_view, 17> kWords = {
    "",          "start",   "restart", "tick",  "strike",    "button",   "records",     "event",       "delivered",
    "presented", "server",  "composited", "time-up", "game-over", "back", "exit", "interrupted",
};

// What a head byte's low three bits say.
enum Code : std::uint8_t {
    kBegin = 0,
    kTick = 1,      // draws on the game's own grid of 2^-24, three bytes each
    kShown = 2,
    kPress = 3,     // on the lit cell; payload: hit, then the word
    kTickFloat = 4, // draws as four-byte floats
    kStopGo = 5,    // payload: go, then the word
    kEnd = 6,
    kWhole = 7,     // kept field by field; payload: the kind
};

// Each word's number in a head byte read as each kind's own word (none where
// the kind has no such word), worked out once.
const std::array<std::array<std::optional<Event>, 7>, kWords.size()>& wordTable()
{
    static const auto table = [] {
        std::array<std::array<std::optional<Event>, 7>, kWords.size()> t{};
        for (std::size_t i = 0; i < kWords.size(); ++i)
            for (std::size_t k = 0; k <= static_cast<std::size_t>(Kind::End); ++k) {
                Event e = Event::of(static_cast<Kind>(k));
                if (takeWord(e, kWords[i]))
                    t[i][k] = e;
            }
        return t;
    }();
    return table;
}

// A word's number in a head byte.
std::optional<std::uint8_t> numberOf(std::string_view word)
{
    for (std::size_t i = 0; i < kWords.size(); ++i)
        if (kWords[i] == word)
            return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

// An event of `e`'s kind with its word and nothing else.
Event wordsOf(const Event& e)
{
    Event w = Event::of(e.kind);
    w.began = e.began;
    w.onset = e.onset;
    w.press = e.press;
    w.by = e.by;
    w.end = e.end;
    return kept(w);
}

std::uint32_t crc32Of(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0)
{
    // zlib takes lengths of an unsigned int: a value is far below that. It
    // takes no bytes at no address as a call for the starting value.
    if (n == 0)
        return crc;
    return static_cast<std::uint32_t>(::crc32(crc, p, static_cast<uInt>(n)));
}

bool onBoard(int cell)
{
    return cell >= 0 && cell < game::kCellCount;
}

// The counters the rules give each event, played from the course's beginning.
class Rules {
public:
    // `e` with the values the rules make of its kind, its time, its word,
    // its draws (a tick) and its cell (a strike); the game moves on.
    Event play(const Event& e)
    {
        Event made = wordsOf(e);
        made.atMs = e.atMs;
        const game::Outcome out = player_.play(e);
        const game::Game& g = player_.game();
        const game::State& s = g.state;
        switch (e.kind) {
        case Kind::Tick:
            made.draw1 = e.draw1;
            made.draw2 = e.draw2;
            [[fallthrough]];
        case Kind::Begin:
            made.cell = s.oo;
            made.ball = s.qq == game::kTrue;
            made.interval = g.board.interval;
            break;
        case Kind::Press:
            made.cell = e.cell;
            made.ball = out.happened.struck == game::Happened::Struck::Ball;
            break;
        default:
            break;
        }
        if (e.kind == Kind::Begin || e.kind == Kind::Tick || e.kind == Kind::Press) {
            made.score = s.fen;
            made.highest = s.tfen;
        }
        return made;
    }

    // The cell lit now, and the pace the clock runs at.
    int lit() const { return player_.game().state.oo; }
    int pace() const { return player_.game().board.interval; }

    // After an event the rules did not make: its counters stand.
    void takeUp(const Event& e)
    {
        game::State& s = player_.game().state;
        if (e.kind == Kind::Begin || e.kind == Kind::Tick || e.kind == Kind::Press) {
            s.fen = static_cast<game::Int16>(e.score);
            s.tfen = static_cast<game::Int16>(e.highest);
        }
        if (e.kind == Kind::Begin || e.kind == Kind::Tick) {
            s.oo = static_cast<game::Int16>(e.cell);
            s.qq = e.ball ? game::kTrue : game::kFalse;
            player_.game().board.interval = e.interval;
        }
    }

private:
    CoursePlayer player_;
};

// --- writing

void putVarint(Bytes& out, std::uint64_t v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

void putSigned(Bytes& out, std::int64_t v)
{
    putVarint(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

// `n` bytes of `v`, least significant first.
void putLittle(Bytes& out, std::uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putFloat(Bytes& out, float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    putLittle(out, u, 4);
}

void putDouble(Bytes& out, double d)
{
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    putLittle(out, u, 8);
}

std::uint8_t head(Code code, std::uint8_t payload)
{
    return static_cast<std::uint8_t>(code | payload << 3);
}

std::uint8_t cellByte(const Event& e)
{
    return static_cast<std::uint8_t>(e.cell | (e.ball ? 0x10 : 0));
}

bool isFloat(double d)
{
    return static_cast<double>(static_cast<float>(d)) == d;
}

// --- reading: every read is bounded by the value's end

class Reader {
public:
    Reader(const std::uint8_t* p, std::size_t n) : p_(p), end_(p + n) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    std::uint8_t byte()
    {
        if (p_ == end_) {
            ok_ = false;
            return 0;
        }
        return *p_++;
    }
    std::uint64_t varint()
    {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        ok_ = false;
        return 0;
    }
    std::int64_t signedVarint()
    {
        const std::uint64_t u = varint();
        return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
    }
    // An int that fits; anything else makes the value bad.
    int integer()
    {
        const std::int64_t v = signedVarint();
        if (v < INT32_MIN || v > INT32_MAX)
            ok_ = false;
        return ok_ ? static_cast<int>(v) : 0;
    }
    // `n` bytes, least significant first.
    std::uint64_t little(int n)
    {
        std::uint64_t u = 0;
        for (int i = 0; i < n; ++i)
            u |= static_cast<std::uint64_t>(byte()) << (8 * i);
        return u;
    }
    float real32()
    {
        const auto u = static_cast<std::uint32_t>(little(4));
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    double grid24() { return static_cast<double>(little(3)) / 16777216.0; }
    double real64()
    {
        const std::uint64_t u = little(8);
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    std::string text(std::size_t n)
    {
        if (static_cast<std::size_t>(end_ - p_) < n) {
            ok_ = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    void fail() { ok_ = false; }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    bool ok_ = true;
};

} // namespace

std::uint32_t checksum(const std::uint8_t* data, std::size_t size, std::uint32_t crc)
{
    return crc32Of(data, size, crc);
}

namespace {

// When the next tick is due: the clock set going (a beginning, a tick, the
// clock running again) and the pace it runs at. A tick's time is kept as
// how far it came from that, mostly a few milliseconds.
struct Clock {
    std::int64_t lastMs = 0;
    std::int64_t setMs = 0;
    std::int64_t deltaOf(const Event& e, int pace) const
    {
        return e.atMs - (e.kind == Kind::Tick ? setMs + pace : lastMs);
    }
    // None where the sum would not fit.
    std::optional<std::int64_t> timeOf(Kind kind, std::int64_t delta, int pace) const
    {
        std::int64_t at = 0;
        if (__builtin_add_overflow(delta, kind == Kind::Tick ? setMs + pace : lastMs, &at))
            return std::nullopt;
        return at;
    }
    void passed(const Event& e)
    {
        lastMs = e.atMs;
        if (e.kind == Kind::Begin || e.kind == Kind::Tick || e.kind == Kind::Go)
            setMs = e.atMs;
    }
};

// A draw the game's generator makes: a whole number of 2^-24.
std::optional<std::uint32_t> onGrid(double d)
{
    const double scaled = d * 16777216.0;
    if (!(d >= 0 && d < 1) || scaled != static_cast<double>(static_cast<std::uint32_t>(scaled)))
        return std::nullopt;
    return static_cast<std::uint32_t>(scaled);
}

} // namespace

Bytes pack(const std::vector<Event>& events, int version)
{
    Bytes out;
    out.reserve(16 + events.size() * 5);
    // The first rules' courses as they have always been kept, byte for byte.
    out.push_back(version == 1 ? kFirstFormat : kFormat);
    if (version != 1)
        putVarint(out, static_cast<std::uint64_t>(std::max(version, 0)));
    putVarint(out, events.size());
    Rules rules;
    Clock clock;
    for (const Event& original : events) {
        const Event e = kept(original);
        const std::string_view wordText = wordOf(e);
        const auto word = numberOf(wordText);
        const int lit = rules.lit();
        const std::int64_t delta = clock.deltaOf(e, rules.pace());
        const Event made = rules.play(e);
        const auto grid1 = onGrid(e.draw1), grid2 = onGrid(e.draw2);
        bool fits = word && onBoard(e.cell) && made == e;
        switch (e.kind) {
        case Kind::Tick:
            fits = fits && *word == 0 && isFloat(e.draw1) && isFloat(e.draw2);
            break;
        case Kind::Press:
            fits = fits && e.cell == lit && *word < 16;
            break;
        case Kind::Stop:
        case Kind::Go:
            fits = fits && *word < 16;
            break;
        default:
            break;
        }
        clock.passed(e);
        if (!fits) {
            // Kept whole: its kind, word, time and every value as it is.
            out.push_back(head(kWhole, static_cast<std::uint8_t>(e.kind)));
            putVarint(out, wordText.size());
            out.insert(out.end(), wordText.begin(), wordText.end());
            putSigned(out, delta);
            putSigned(out, e.cell);
            out.push_back(e.ball ? 1 : 0);
            putSigned(out, e.score);
            putSigned(out, e.highest);
            putSigned(out, e.interval);
            putDouble(out, e.draw1);
            putDouble(out, e.draw2);
            rules.takeUp(e);
            continue;
        }
        switch (e.kind) {
        case Kind::Begin:
            out.push_back(head(kBegin, *word));
            putSigned(out, delta);
            out.push_back(cellByte(e));
            putSigned(out, e.score);
            putSigned(out, e.highest);
            putSigned(out, e.interval);
            break;
        case Kind::Tick:
            out.push_back(head(grid1 && grid2 ? kTick : kTickFloat, cellByte(e)));
            putSigned(out, delta);
            if (grid1 && grid2) {
                putLittle(out, *grid1, 3);
                putLittle(out, *grid2, 3);
            } else {
                putFloat(out, static_cast<float>(e.draw1));
                putFloat(out, static_cast<float>(e.draw2));
            }
            break;
        case Kind::Shown:
            out.push_back(head(kShown, *word));
            putSigned(out, delta);
            break;
        case Kind::Press:
            out.push_back(head(kPress, static_cast<std::uint8_t>((e.ball ? 1 : 0) | *word << 1)));
            putSigned(out, delta);
            break;
        case Kind::Stop:
        case Kind::Go:
            out.push_back(head(kStopGo, static_cast<std::uint8_t>((e.kind == Kind::Go ? 1 : 0) | *word << 1)));
            putSigned(out, delta);
            break;
        case Kind::End:
            out.push_back(head(kEnd, *word));
            putSigned(out, delta);
            break;
        }
    }
    putLittle(out, crc32Of(out.data(), out.size()), 4);
    return out;
}

namespace {

// The value ends with the check of everything before it.
bool whole(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < 6 || size > kMostCourseBytes)
        return false;
    std::uint32_t crc = 0;
    for (int i = 0; i < 4; ++i)
        crc |= static_cast<std::uint32_t>(data[size - 4 + static_cast<std::size_t>(i)]) << (8 * i);
    return crc == crc32Of(data, size - 4);
}

// The format and the rules' version, the reader left at the number of
// events.
std::optional<int> headOf(Reader& in)
{
    const std::uint8_t format = in.byte();
    if (format == kFirstFormat)
        return 1; // the first rules
    if (format != kFormat)
        return std::nullopt;
    const std::uint64_t rules = in.varint();
    if (!in.ok() || rules > 0x7fffffff)
        return std::nullopt;
    return static_cast<int>(rules);
}

} // namespace

std::optional<int> rulesOf(const std::uint8_t* data, std::size_t size)
{
    if (!whole(data, size))
        return std::nullopt;
    Reader in(data, size - 4);
    return headOf(in);
}

std::optional<std::vector<Event>> unpack(const std::uint8_t* data, std::size_t size)
{
    if (!whole(data, size))
        return std::nullopt;
    Reader in(data, size - 4);
    const std::optional<int> played = headOf(in);
    // The counters are given back by the rules the course was played by:
    // no other version's course is read as if it were this one's.
    if (!played || !game::hasRules(*played))
        return std::nullopt;
    const std::uint64_t count = in.varint();
    if (!in.ok() || count > size / 2 || count > kMostEvents) // every event takes at least two bytes
        return std::nullopt;
    std::vector<Event> out;
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, 4096)));
    Rules rules;
    Clock clock;
    const auto cellOf = [&in](std::uint8_t b, Event& e) {
        e.cell = b & 0x0F;
        e.ball = (b & 0x10) != 0;
        if (!onBoard(e.cell) || (b & 0xE0))
            in.fail();
    };
    const auto wordAt = [&in](std::uint8_t i, Event& e) {
        const std::optional<Event>* word = i < kWords.size() ? &wordTable()[i][static_cast<std::size_t>(e.kind)] : nullptr;
        if (!word || !*word) {
            in.fail();
            return;
        }
        e.began = (*word)->began;
        e.onset = (*word)->onset;
        e.press = (*word)->press;
        e.by = (*word)->by;
        e.end = (*word)->end;
    };
    const auto timeAt = [&](Event& e, int pace) {
        const std::optional<std::int64_t> at = clock.timeOf(e.kind, in.signedVarint(), pace);
        if (!at || *at < INT32_MIN || *at > INT32_MAX)
            in.fail();
        e.atMs = at && in.ok() ? static_cast<int>(*at) : 0;
    };
    for (std::uint64_t n = 0; n < count && in.ok(); ++n) {
        const std::uint8_t h = in.byte();
        const std::uint8_t code = h & 0x07, payload = h >> 3;
        Event e;
        if (code == kWhole) {
            if (payload > static_cast<std::uint8_t>(Kind::End))
                return std::nullopt;
            e.kind = static_cast<Kind>(payload);
            const std::uint64_t length = in.varint();
            if (length > size)
                return std::nullopt;
            if (!takeWord(e, in.text(static_cast<std::size_t>(length))))
                return std::nullopt; // a word no version wrote
            timeAt(e, rules.pace());
            e.cell = in.integer();
            e.ball = in.byte() != 0;
            e.score = in.integer();
            e.highest = in.integer();
            e.interval = in.integer();
            e.draw1 = in.real64();
            e.draw2 = in.real64();
            if (!in.ok() || (e.kind == Kind::Tick && (!drawable(e.draw1) || !drawable(e.draw2))))
                return std::nullopt;
            e = kept(e);
            if (!onBoard(e.cell))
                return std::nullopt; // the rules never index the board with it
            rules.play(e);
            rules.takeUp(e);
            clock.passed(e);
            out.push_back(std::move(e));
            continue;
        }
        const int lit = rules.lit();
        const int pace = rules.pace();
        switch (code) {
        case kBegin:
            e.kind = Kind::Begin;
            wordAt(payload, e);
            timeAt(e, pace);
            cellOf(in.byte(), e);
            e.score = in.integer();
            e.highest = in.integer();
            e.interval = in.integer();
            break;
        case kTick:
        case kTickFloat:
            e.kind = Kind::Tick;
            cellOf(payload, e);
            timeAt(e, pace);
            if (code == kTick) {
                e.draw1 = in.grid24();
                e.draw2 = in.grid24();
            } else {
                e.draw1 = in.real32();
                e.draw2 = in.real32();
                if (!drawable(e.draw1) || !drawable(e.draw2))
                    in.fail(); // no random source gives it
            }
            break;
        case kShown:
            e.kind = Kind::Shown;
            wordAt(payload, e);
            timeAt(e, pace);
            break;
        case kPress:
            e.kind = Kind::Press;
            e.ball = payload & 1;
            wordAt(payload >> 1, e);
            e.cell = lit;
            timeAt(e, pace);
            break;
        case kStopGo:
            e.kind = payload & 1 ? Kind::Go : Kind::Stop;
            wordAt(payload >> 1, e);
            timeAt(e, pace);
            break;
        case kEnd:
            e.kind = Kind::End;
            wordAt(payload, e);
            timeAt(e, pace);
            break;
        default:
            return std::nullopt;
        }
        if (!in.ok() || !onBoard(e.cell))
            return std::nullopt;
        Event made = rules.play(e);
        // The check values stand as they were kept: should the rules ever
        // make another cell of these draws, the replay says so.
        if (e.kind == Kind::Tick || e.kind == Kind::Press) {
            made.cell = e.cell;
            made.ball = e.ball;
        }
        clock.passed(made);
        out.push_back(std::move(made));
    }
    if (!in.ok() || !in.atEnd() || out.size() != count)
        return std::nullopt;
    return out;
}

Bytes packHits(const std::vector<std::optional<int>>& times, const std::vector<std::optional<int>>& cells)
{
    Bytes out;
    out.reserve(times.size() * 2);
    for (std::size_t i = 0; i < times.size(); ++i) {
        const std::optional<int> cell = i < cells.size() ? cells[i] : std::nullopt;
        if ((times[i] && *times[i] < 0) || (cell && (*cell < 1 || *cell > 9)))
            return {0x80}; // no game has it: kept as a value that does not decode
        const std::uint64_t ms = times[i] ? static_cast<std::uint64_t>(*times[i]) + 1 : 0;
        putVarint(out, ms * 10 + static_cast<std::uint64_t>(cell.value_or(0)));
    }
    return out;
}

bool unpackHits(const std::uint8_t* data, std::size_t size, std::vector<std::optional<int>>& times,
                std::vector<std::optional<int>>& cells)
{
    times.clear();
    cells.clear();
    if (!data)
        return size == 0;
    if (size > kMostHitBytes)
        return false;
    Reader in(data, size);
    while (!in.atEnd()) {
        const std::uint64_t v = in.varint();
        if (!in.ok() || v / 10 > static_cast<std::uint64_t>(INT32_MAX))
            return false;
        const auto ms = static_cast<int>(v / 10);
        const auto cell = static_cast<int>(v % 10);
        times.push_back(ms > 0 ? std::optional<int>(ms - 1) : std::nullopt);
        cells.push_back(cell > 0 ? std::optional<int>(cell) : std::nullopt);
    }
    return true;
}

} // namespace luokapo::record
