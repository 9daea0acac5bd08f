// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// One type for a kept game, whichever way it is read: from the records by
// its number there or by its place in the order played, on the writer's
// thread or as the command line waits, or from a file handed on; its
// course whole, damaged, of rules this game has not, or never kept.

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <sqlite3.h>

#include "gamefile/gamefile.h"
#include "games/keptgame.h"
#include "games/keptgames.h"
#include "recording/recorder.h"
#include "store/store.h"
#include "tools/madeup/madeup.h"

namespace luokapo::games {
namespace {

using record::GameRecord;

enum class Kept { Whole, Damaged, OtherRules, NoCourse };

// Until `came` (answers arrive as events of the main thread), ten seconds at most.
void waitFor(const std::function<bool()>& came)
{
    for (int spins = 0; !came() && spins < 1000; ++spins) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();
}

struct Case {
    const char* name;
    Kept kept;
    bool playable;   // a course to play again
    bool damaged;    // told as damaged
    int rules;
};

const Case kCases[] = {
    {"whole", Kept::Whole, true, false, game::kRulesVersion},
    {"damaged", Kept::Damaged, false, true, game::kRulesVersion},
    {"other rules", Kept::OtherRules, false, false, game::kRulesVersion + 1},
    {"no course", Kept::NoCourse, true, false, game::kRulesVersion},
};

class KeptGames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("records.sqlite")).toStdString();
        store::Store s;
        s.open(file);
        for (std::size_t i = 0; i < std::size(kCases); ++i) {
            GameRecord g = madeup::madeUpGame(static_cast<unsigned>(i + 1));
            g.began += static_cast<std::int64_t>(i); // in this order
            if (kCases[i].kept == Kept::OtherRules)
                g.rules = game::kRulesVersion + 1;
            if (kCases[i].kept == Kept::NoCourse)
                g.events.clear();
            ASSERT_TRUE(s.save(i + 1, g));
            played.push_back(g);
            ids.push_back(s.idOf(i + 1));
        }
        for (std::size_t i = 0; i < std::size(kCases); ++i)
            courses.push_back(s.events(ids[i]).value_or(std::vector<record::Event>{}));
        s.close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, ("UPDATE courses SET course = x'0102' WHERE game_id = " + std::to_string(ids[1])).c_str(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }

    // What each way of reading game `i` gives.
    void expectAsKept(const KeptGame& k, std::size_t i, std::size_t number)
    {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(k.course, KeptGame::Course::Read);
        EXPECT_EQ(k.origin, Origin(FromRecords{ids[i], number}));
        EXPECT_EQ(k.number(), number);
        EXPECT_FALSE(k.fromFile());
        EXPECT_EQ(k.record.courseDamaged, c.damaged);
        EXPECT_EQ(k.record.rules, c.rules);
        EXPECT_EQ(k.playable().has_value(), c.playable);
        if (c.playable) {
            EXPECT_TRUE(*k.playable() == courses[i]) << "its course as the file keeps it";
            EXPECT_EQ(k.playable()->empty(), c.kept == Kept::NoCourse);
        }
        GameRecord figures = k.record, expected = played[i];
        figures.events.clear();
        expected.events.clear();
        expected.courseDamaged = figures.courseDamaged; // as above
        expected.rules = figures.rules;
        EXPECT_EQ(figures, expected);
    }

    QTemporaryDir dir;
    std::string file;
    std::vector<GameRecord> played;
    std::vector<std::int64_t> ids;
    std::vector<std::vector<record::Event>> courses; // as the file gives them back
};

TEST_F(KeptGames, EveryWayOfReadingAGameGivesTheSameKeptGame)
{
    store::Store store;
    store.openToRead(file);
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        // By its number in the file, on the reader's thread.
        const std::optional<KeptGame> byId = keptGame(store, ids[i], i + 1);
        ASSERT_TRUE(byId);
        expectAsKept(*byId, i, i + 1);
        // By its place in the order played, as the command line takes it.
        store::Store reader;
        const ByNumber n = byNumber(reader, file, static_cast<long long>(i + 1));
        ASSERT_TRUE(n.game) << n.problem;
        EXPECT_EQ(n.earlier.size(), i);
        expectAsKept(*n.game, i, i + 1);
    }
    EXPECT_FALSE(keptGame(store, 999));
    store::Store reader;
    const ByNumber none = byNumber(reader, file, 9);
    EXPECT_FALSE(none.game);
    EXPECT_EQ(none.problem, "luokapo: there is no game 9 in the records (4 recorded)");

    // Through the writer's thread, each answer back on the asker's.
    recording::Recorder recorder(file);
    const games::KeptGames service(&recorder);
    QObject asker;
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        std::optional<KeptGame> answered;
        bool came = false;
        std::int64_t idAtPlace = -1;
        service.byId(ids[i], i + 1, &asker, [&](std::optional<KeptGame> k) {
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            answered = std::move(k);
            came = true;
        });
        service.idOf(i + 1, &asker, [&](std::int64_t id) { idAtPlace = id; });
        waitFor([&] { return came && idAtPlace >= 0; });
        ASSERT_TRUE(came);
        ASSERT_TRUE(answered);
        expectAsKept(*answered, i, i + 1);
        EXPECT_EQ(idAtPlace, ids[i]);
    }
}

TEST_F(KeptGames, AGameFromAFileSaysWhoseItIs)
{
    const auto bytes = gamefile::write(played[0], QStringLiteral("张三"), QStringLiteral("luokapo 0.2.0"));
    ASSERT_TRUE(bytes);
    const gamefile::Read read = gamefile::read(*bytes);
    ASSERT_TRUE(read.game) << read.problem.toStdString();
    const KeptGame k = fromFile(*read.game);
    EXPECT_TRUE(k.fromFile());
    EXPECT_EQ(k.origin, Origin(FromFile{QStringLiteral("张三"), QStringLiteral("luokapo 0.2.0")}));
    EXPECT_EQ(k.number(), 0u);
    EXPECT_EQ(k.course, KeptGame::Course::Read);
    ASSERT_TRUE(k.playable());
    EXPECT_TRUE(*k.playable() == read.game->game.events);
    EXPECT_FALSE(k.playable()->empty());
}

// An answer whose asker has gone meanwhile is never handed over.
TEST_F(KeptGames, NoAnswerReachesAnAskerThatHasGone)
{
    recording::Recorder recorder(file);
    const games::KeptGames service(&recorder);
    bool handed = false;
    auto* asker = new QObject;
    service.byId(ids[0], 1, asker, [&](std::optional<KeptGame>) { handed = true; });
    delete asker;
    // Then something asked after it, by an asker still there: once it has
    // come, the first answer has been posted before it, and dropped.
    QObject still;
    bool after = false;
    service.byId(ids[0], 1, &still, [&](std::optional<KeptGame>) { after = true; });
    waitFor([&] { return after; });
    ASSERT_TRUE(after);
    EXPECT_FALSE(handed);
}

} // namespace
} // namespace luokapo::games
