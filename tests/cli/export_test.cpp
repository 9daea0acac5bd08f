// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// `luokapo --records [--course]`: each line is the JSON object Qt itself
// writes for the game (keys in order, nothing else), its values those of
// the game, its course event by event; the whole file streamed from a real
// records file, a course that does not decode said so.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "cli/export.h"
#include "cli/trials.h"
#include "record/names.h"
#include "tools/madeup/madeup.h"
#include "stats/measures.h"
#include "store/store.h"

namespace luokapo::cli {
namespace {

namespace fs = std::filesystem;

// Holds the JSON line of a game, and the table of its trials, against the game they were made
// from. Two tests write a line for each sample game and read it back through parsed, which also
// compares the text with Qt's own compact form. The third saves the same games to a real file,
// cuts one course short and reads what is printed. The last builds a course by hand, so that its
// times can be worked out from the events.
QJsonObject parsed(const std::string& line)
{
    EXPECT_TRUE(line.ends_with('\n'));
    const QByteArray bytes = QByteArray::fromStdString(line.substr(0, line.size() - 1));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    // Written as Qt writes it, byte for byte.
    EXPECT_EQ(doc.toJson(QJsonDocument::Compact), bytes);
    return doc.object();
}

// Three made-up games, then one filled in by hand that has no events. The order matters: the file
// test saves them as 1 to 4, damages the second and expects the fourth to be named as having no
// course.
std::vector<record::GameRecord> someGames()
{
    std::vector<record::GameRecord> games;
    for (unsigned seed : {1u, 2u, 9u})
        games.push_back(madeup::madeUpGame(seed, seed == 9 ? 300 : 0));
    record::GameRecord old; // kept before cells, times or an end were
    old.began = 1797194236;
    old.ended = 1797194299;
    old.hits = {std::nullopt, record::kLongestHitMs}; // the longest a hit can be
    // One entry for two hits: the first is empty and the second is not there at all. Both must
    // come out as null.
    old.cells = {std::nullopt};
    old.score = old.highest = 200;
    old.carried = 0;
    old.end = record::End::Back;
    old.ticks = 5;
    games.push_back(old);
    return games;
}

TEST(Export, EachLineIsTheGameAsQtWritesIt)
{
    for (const record::GameRecord& g : someGames()) {
        std::string line;
        appendJsonLine(line, g);
        const QJsonObject o = parsed(line);
        const QStringList keys{"balls_shown", "began",   "carried",  "cells",  "d_prime", "end",
                               "ended",       "false_alarm_rate", "guesses", "highest", "hit_rate", "hits",
                               "lapses",      "level",   "missed",   "onset",  "rings",   "rings_shown",
                               "score",       "ticks"};
        EXPECT_EQ(o.keys(), keys);
        // Written in that order, the alphabet's, as Qt writes an object.
        qsizetype at = -1;
        for (const QString& k : keys) {
            // The quotes and the colon are part of the search, so that rings does not match in
            // rings_shown. A missing key gives -1, which is not above at and so fails too.
            const qsizetype here = QString::fromStdString(line).indexOf(QLatin1String("\"") + k + QLatin1String("\":"));
            EXPECT_GT(here, at) << k.toStdString();
            at = here;
        }
        // The measures of a reaction test, as worked out for the game.
        const stats::Measures m = stats::measuresOf(g);
        EXPECT_EQ(o["balls_shown"].toInt(), m.ballsShown);
        EXPECT_EQ(o["rings_shown"].toInt(), m.ringsShown);
        EXPECT_EQ(o["lapses"].toInt(), m.lapses);
        EXPECT_EQ(o["guesses"].toInt(), m.guesses);
        for (const auto& [key, value] : {std::pair{"hit_rate", m.hitRate()}, std::pair{"false_alarm_rate", m.falseAlarmRate()},
                                         std::pair{"d_prime", m.dPrime()}}) {
            // A measure that cannot be worked out must still be there, as null: a key left out
            // reads as undefined, for which isNull is false.
            EXPECT_EQ(o[key].isNull(), !value) << key;
            if (value) {
                // Rounding moves a value by 0.00005 at most, as 0.66667 to 0.6667 by 0.00003; the
                // little more allowed is for floating point.
                EXPECT_NEAR(o[key].toDouble(), *value, 0.51e-4) << key; // to four places
            }
        }
        EXPECT_EQ(o["began"].toString().toStdString(), record::isoUtc(g.began));
        EXPECT_EQ(o["end"].toString().toStdString(), g.end ? nameOf(*g.end) : "interrupted");
        EXPECT_EQ(o["score"].toInt(), g.score);
        EXPECT_EQ(o["carried"].toInt(), g.carried);
        const QJsonArray hits = o["hits"].toArray(), cells = o["cells"].toArray();
        ASSERT_EQ(hits.size(), static_cast<qsizetype>(g.hits.size()));
        ASSERT_EQ(cells.size(), hits.size()); // one for each hit, null where not kept
        for (std::size_t i = 0; i < g.hits.size(); ++i) {
            EXPECT_EQ(hits[i].isNull(), !g.hits[i]);
            if (g.hits[i]) {
                EXPECT_EQ(hits[i].toDouble(), *g.hits[i]);
            }
            // For the game kept without cells, hit 1 lies past the end of cells, so the size is
            // tested before the entry is read.
            const bool cell = i < g.cells.size() && g.cells[i];
            EXPECT_EQ(cells[i].isNull(), !cell);
        }
    }
}

TEST(Export, TheCourseEventByEvent)
{
    for (const record::GameRecord& g : someGames()) {
        std::string line;
        appendJsonLine(line, g, true);
        const QJsonObject o = parsed(line);
        // A game without events has a null course, not an empty array, and the key must still be
        // present.
        if (g.events.empty()) {
            EXPECT_TRUE(o["course"].isNull());
            continue;
        }
        const QJsonArray course = o["course"].toArray();
        ASSERT_EQ(course.size(), static_cast<qsizetype>(g.events.size()));
        for (std::size_t i = 0; i < g.events.size(); ++i) {
            const record::Event& e = g.events[i];
            const QJsonObject v = course[static_cast<qsizetype>(i)].toObject();
            SCOPED_TRACE(i);
            EXPECT_EQ(v["event"].toString().toStdString(), nameOf(e.kind));
            EXPECT_EQ(v["at"].toInt(), e.atMs);
            using K = record::Event::Kind;
            switch (e.kind) {
            case K::Tick:
                EXPECT_EQ(v["draws"].toArray()[0].toDouble(), e.draw1); // exactly, as drawn
                EXPECT_EQ(v["draws"].toArray()[1].toDouble(), e.draw2);
                // A tick has the fields of a beginning and its two draws besides, so it goes on
                // into that case.
                [[fallthrough]];
            case K::Begin:
                // Cells count from 0 in the event and from 1 in the export: 0 is written as 1, and
                // 8 as 9.
                EXPECT_EQ(v["cell"].toInt(), e.cell + 1);
                EXPECT_EQ(v["ball"].toBool(), e.ball);
                EXPECT_EQ(v["pace"].toInt(), e.interval);
                EXPECT_EQ(v["score"].toInt(), e.score);
                EXPECT_EQ(v["highest"].toInt(), e.highest);
                break;
            case K::Press:
                EXPECT_EQ(v["cell"].toInt(), e.cell + 1);
                EXPECT_EQ(v["hit"].toBool(), e.ball);
                EXPECT_EQ(v["score"].toInt(), e.score);
                EXPECT_EQ(v["stamp"].isNull(), !e.press);
                break;
            case K::Shown:
                EXPECT_EQ(v["stamp"].toString().toStdString(), wordOf(e));
                break;
            case K::Stop:
            case K::Go:
                EXPECT_EQ(v["by"].toString().toStdString(), wordOf(e));
                break;
            case K::End:
                EXPECT_EQ(v["how"].toString().toStdString(), wordOf(e));
                break;
            }
        }
    }
}

TEST(Export, AWholeFileStreamsAndADamagedCourseIsSaidSo)
{
    const fs::path folder = fs::temp_directory_path() / ("luokapo-export-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string file = (folder / "records.sqlite").string();
    const std::vector<record::GameRecord> games = someGames();
    {
        // The store is destroyed at the end of this block, before the file is opened directly
        // through SQLite below.
        store::Store s;
        s.open(file);
        for (std::size_t i = 0; i < games.size(); ++i) {
            record::GameRecord g = games[i];
            // New times, 1000 s apart: 1797000000 for the first game, 1797003000 for the fourth.
            // The lines printed can then be matched with the games by index.
            g.began = 1797000000 + static_cast<std::int64_t>(i) * 1000; // in the order given
            g.ended = g.began + 90;
            ASSERT_TRUE(s.save(i + 1, g));
        }
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Game 2 is index 1 in games. Its row stays and its course keeps the first part, so this is a
    // course that does not decode, unlike game 4, which has none.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE courses SET course = substr(course, 1, 40) WHERE game_id = 2", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    for (const bool course : {false, true}) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(printRecords(file, course), 0);
        const std::string out = ::testing::internal::GetCapturedStdout();
        std::vector<std::string> lines;
        for (std::size_t at = 0, next; (next = out.find('\n', at)) != std::string::npos; at = next + 1)
            lines.push_back(out.substr(at, next + 1 - at));
        ASSERT_EQ(lines.size(), games.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const QJsonObject o = parsed(lines[i]);
            EXPECT_EQ(o["score"].toInt(), games[i].score);
            EXPECT_EQ(o.contains("course"), course);
            // Without the course the damage is not mentioned, even for game 2. toBool gives false
            // for an absent key, so the other lines may leave it out.
            EXPECT_EQ(o["course_damaged"].toBool(), course && i == 1) << i;
            if (course && i == 1) {
                EXPECT_TRUE(o["course"].isNull());
            }
            if (course && i == 0) {
                EXPECT_EQ(o["course"].toArray().size(), static_cast<qsizetype>(games[0].events.size()));
            }
        }
    }

    // The trial table: the games with a course that decodes, and a
    // sentence for each of the others; it still succeeds, as some are in it.
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(printTrials(file), 0);
    const std::string table = ::testing::internal::GetCapturedStdout();
    // Compared as one text, so the order of the sentences counts: game 4 comes before game 2.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "luokapo: game 4 is not in the trial table: an earlier version of the game kept no course, so there are "
              "no trials to table\n"
              "luokapo: game 2 is not in the trial table: the course kept does not decode (the records file is "
              "damaged there)\n");
    std::set<std::string> tabled;
    for (std::size_t at = table.find('\n') + 1, next; (next = table.find('\n', at)) != std::string::npos; at = next + 1) {
        std::string_view row(table.data() + at, next - at);
        // Cuts four columns from the front, each with its tab, which leaves the game's number
        // first in what remains.
        for (int column = 0; column < 4; ++column)
            row.remove_prefix(row.find('\t') + 1);
        tabled.emplace(row.substr(0, row.find('\t')));
    }
    EXPECT_EQ(tabled, (std::set<std::string>{"1", "3"}));
    fs::remove_all(folder);
}

// A trial's row: a ball hit before its picture reached the screen keeps its
// real, negative time; a ball hit with the clock stopped while it was lit has
// none, and says it was paused; a ring struck is timed from its tick.
TEST(Trials, AClickBeforeThePictureIsNegativeAndAPauseIsSaid)
{
    using record::Event;
    const auto at = [](Event e, int ms) {
        e.atMs = ms;
        return e;
    };
    const auto tick = [&](int ms, int cell, bool ball) {
        Event e = at(Event::of(Event::Kind::Tick), ms);
        e.cell = cell;
        e.ball = ball;
        return e;
    };
    const auto press = [&](int ms, int cell, bool ball, std::optional<record::PressTime> how) {
        Event e = at(Event::pressed(how), ms);
        e.cell = cell;
        e.ball = ball;
        return e;
    };
    record::GameRecord g;
    g.began = 1797000000;
    // In the order things happened: the first ball is pressed at 110 but shown at 130, so its
    // press comes before its picture. The second is shown at 1020 and pressed at 1600, with a stop
    // from 1100 to 1500 between. The ring has no shown event.
    g.events = {at(Event::beginning(Event::Began::Start), 0),
                tick(100, 0, true), press(110, 0, true, record::PressTime::WindowSystem),
                at(Event::shown(record::Onset::Presented), 130),
                tick(1000, 4, true), at(Event::shown(record::Onset::Presented), 1020),
                at(Event::stop(Event::By::Button), 1100), at(Event::go(Event::By::Button), 1500),
                press(1600, 4, true, record::PressTime::WindowSystem),
                tick(2000, 8, false), press(2250, 8, false, record::PressTime::WindowSystem),
                at(Event::ended(record::End::Back), 2400)};
    g.hits = {std::nullopt, std::nullopt};
    g.cells = {0, 4};
    std::string out;
    appendTrials(out, g, 7);
    std::vector<std::vector<std::string>> rows;
    for (std::size_t lineAt = 0, next; (next = out.find('\n', lineAt)) != std::string::npos; lineAt = next + 1) {
        std::vector<std::string> cells;
        std::string line = out.substr(lineAt, next - lineAt);
        // The loop has no condition because the last cell has no tab after it: that cell is
        // stored, even when empty, and then ends the loop.
        for (std::size_t c = 0, t; ; c = t + 1) {
            t = line.find('\t', c);
            cells.push_back(line.substr(c, t == std::string::npos ? std::string::npos : t - c));
            if (t == std::string::npos)
                break;
        }
        rows.push_back(cells);
    }
    ASSERT_EQ(rows.size(), 3u) << out;
    // onset, response_time and paused of each trial.
    const auto pick = [](const std::vector<std::string>& r) { return std::vector<std::string>{r[0], r[3], r.back()}; };
    // Pressed at 110 and shown at 130: 110 - 130 = -20 ms.
    EXPECT_EQ(pick(rows[0]), (std::vector<std::string>{"0.130", "-0.020", "0"}));
    // 1600 - 1020 would be 580 ms, but the pause falls inside it, so no time is given.
    EXPECT_EQ(pick(rows[1]), (std::vector<std::string>{"1.020", "n/a", "1"}));
    EXPECT_EQ(pick(rows[2]), (std::vector<std::string>{"2.000", "0.250", "0"}));
    // 2400 - 2000 = 400 ms, from the ring's tick to the end event.
    EXPECT_EQ(rows[2][1], "0.400") << "lit to the game's end";

    // Cut off by a kill, the game has no known end: nor has its last trial.
    g.events.pop_back();
    g.end = record::End::Interrupted;
    // Emptied so that a row of the first table cannot satisfy the searches below.
    out.clear();
    appendTrials(out, g, 7);
    // The newline in front ties the match to the start of a row. The duration is lost with the end
    // event, but the response, 2250 - 2000, still stands.
    EXPECT_NE(out.find("\n2.000\tn/a\tring\t0.250\t"), std::string::npos) << out;
    // This trial lasts until the next one's onset, 2000 - 1020 = 980 ms, so losing the end does
    // not touch it.
    EXPECT_NE(out.find("\n1.020\t0.980\tball\t"), std::string::npos) << out;
}

} // namespace
} // namespace luokapo::cli
