// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "game/game.h"
#include "scripted_random.h"

namespace luokapo::game {
namespace {

using test::ScriptedRandom;

// A game as the window's Load leaves it, with a random source to script.
class Rules : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each TEST_F, so every test here begins from a game that
    // has just been reset, with no ticks behind it.
    Rules() { chongzhi(g); }

    // One tick lighting `cell` with the ball or the ring.
    Outcome tickOn(int cell, bool ball)
    {
        // The first draw picks the ring or the ball, the second the cell. The half puts the second
        // draw in the middle of its ninth, so rounding cannot tip it into a neighbour: cell 4
        // gives 4.5 / 9 = 0.5, and 0.5 times nine cut to a whole number is 4 again.
        rng.push({ball ? 0.9f : 0.1f, (static_cast<float>(cell) + 0.5f) / 9.0f});
        return tick(g, rng);
    }

    // A count of 1 after a tick shows two things at once: a cell was lit, and the one lit before
    // it was put out.
    int enabledCells() const
    {
        int n = 0;
        for (const Cell& c : g.board.cells)
            n += c.enabled ? 1 : 0;
        return n;
    }

    Game g;
    ScriptedRandom rng;
};

TEST(Numtext, BlankBeforeNonNegativeMinusBeforeNegative)
{
    // The blank stands where a minus would, so 100 and -200 both come out four characters long.
    // 32767 is the top of the 16-bit score.
    const std::pair<int, const char*> cases[] = {
        {0, " 0"}, {100, " 100"}, {32767, " 32767"}, {-200, "-200"}, {-300, "-300"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(numtext(value), text) << value;
}

TEST(Board, ValuesWhenTheWindowIsMade)
{
    // A plain TEST with its own Game, because the fixture would already have run chongzhi and
    // written the numbered captions over these.
    const Game fresh;
    for (int i = 0; i < kCellCount; ++i) {
        EXPECT_EQ(fresh.board.cells[i].face, i % 2 == 0 ? game::image::Ball : game::image::Ring) << i;
        EXPECT_FALSE(fresh.board.cells[i].enabled) << i;
    }
    EXPECT_EQ(fresh.board.score, "您的分数");
    EXPECT_EQ(fresh.board.feedback, "恭喜您");
    EXPECT_EQ(fresh.board.level, "这是第几关");
    EXPECT_FALSE(fresh.board.timerEnabled);
    EXPECT_EQ(fresh.board.interval, 2000);
    EXPECT_TRUE(fresh.board.startEnabled);
    EXPECT_FALSE(fresh.board.restartEnabled);
    EXPECT_FALSE(fresh.board.pauseEnabled);
    EXPECT_EQ(fresh.board.pauseFace, game::image::PauseUp);
}

TEST_F(Rules, LoadWritesTheCaptionsForZero)
{
    // The blank before the 0 comes from numtext; the level caption gets it the same way.
    EXPECT_EQ(g.board.score, "您的分数\n 0");
    EXPECT_EQ(g.board.feedback, "");
    EXPECT_EQ(g.board.level, "这是第 0关");
    // The reset leaves the board itself alone.
    EXPECT_EQ(g.board.cells[0].face, game::image::Ball);
    EXPECT_EQ(g.board.cells[1].face, game::image::Ring);
    EXPECT_FALSE(g.board.timerEnabled);
}

TEST_F(Rules, StartBlanksTheBoardAndRunsTheClock)
{
    // Both forms must leave the same board, so each has a Game of its own. With a shared one the
    // second start would find the work of the first already done.
    for (StartForm form : {StartForm::Button, StartForm::Menu}) {
        Game fresh;
        chongzhi(fresh);
        start(fresh, form);
        for (const Cell& c : fresh.board.cells) {
            EXPECT_EQ(c.face, game::image::Blank);
            EXPECT_FALSE(c.enabled);
        }
        EXPECT_TRUE(fresh.board.timerEnabled);
        EXPECT_FALSE(fresh.board.startEnabled);
        EXPECT_TRUE(fresh.board.restartEnabled);
        EXPECT_TRUE(fresh.board.pauseEnabled);
        EXPECT_EQ(fresh.board.interval, 2000);
    }
}

TEST_F(Rules, StartMidGameKeepsScoreAndPaceButResetsTheClock)
{
    start(g, StartForm::Button);
    // Five hits make 500, but tfen is raised inside a tick, before the strike that follows it.
    // After the fifth strike it still stands at 400, and it takes a sixth tick to bring it level.
    for (int i = 0; i < 5; ++i) {
        tickOn(i, true);
        strike(g, i);
    }
    tickOn(7, true); // raises tfen to 500 and leaves cell 7 live
    // Six ticks have taken off 3 + 6 + 9 + 12 + 15 + 18 = 63, so this is 1937 and no longer the
    // opening 2000. That is what lets the later check tell a kept pace from a restored one.
    const int interval = g.board.interval;
    start(g, StartForm::Menu);
    EXPECT_EQ(g.state.fen, 500);
    EXPECT_EQ(g.state.tfen, 500);
    EXPECT_EQ(g.state.shijian, 0);
    EXPECT_EQ(g.state.nandu, 0);
    EXPECT_EQ(g.state.k, 0);
    EXPECT_EQ(g.board.level, "这是第 0关");
    EXPECT_EQ(g.board.interval, interval);
    EXPECT_EQ(g.board.cells[7].face, game::image::Blank);
    EXPECT_TRUE(g.board.cells[7].enabled) << "start leaves the enabled flags alone";
}

// The course of a game from 2000 ms: interval, pace step and level after each
// tick, including the fall below the floor and the alternation after it.
TEST_F(Rules, TickCourse)
{
    // nandu is the pace step, what a tick takes off the interval, and k is the level.
    struct Row {
        int tick, nandu, interval, k;
    };
    // Each tick adds 3 to nandu and takes the new nandu off the interval: 2000 - 3 = 1997, then
    // 1997 - 6 = 1991. Tick 35 leaves 110, so tick 36 puts the interval back to 200 and leaves
    // nandu and k as they were. Tick 37 steps on from there: nandu 108, interval 200 - 108 = 92.
    // On a tick that steps, k is half the tick number, cut: 37 gives 18, while tick 36 keeps 17.
    const Row course[] = {
        {1, 3, 1997, 0},    {2, 6, 1991, 1},    {3, 9, 1982, 1},    {4, 12, 1970, 2},
        {10, 30, 1835, 5},  {20, 60, 1370, 10}, {30, 90, 605, 15},  {34, 102, 215, 17},
        {35, 105, 110, 17}, {36, 105, 200, 17}, {37, 108, 92, 18},  {38, 108, 200, 18},
        {58, 138, 200, 28}, {59, 141, 59, 29},
    };
    start(g, StartForm::Button);
    // Index of the next row still to be met. It moves forward only, so the rows must stay in
    // rising order of tick; one out of order would hold up those after it, and the count after the
    // loop would fail.
    size_t row = 0;
    for (int t = 1; t <= 59; ++t) {
        // The cell moves on with each tick and nothing is struck, so each tick also has to put out
        // a cell left live by the last one.
        const Outcome out = tickOn(t % 9, t % 2 == 0);
        ASSERT_TRUE(out.effects.empty()) << "tick " << t;
        EXPECT_EQ(g.state.shijian, t);
        EXPECT_EQ(g.board.gauge, t);
        EXPECT_EQ(enabledCells(), 1) << "tick " << t;
        if (row < std::size(course) && course[row].tick == t) {
            const Row& r = course[row++];
            EXPECT_EQ(g.state.nandu, r.nandu) << "tick " << t;
            EXPECT_EQ(g.board.interval, r.interval) << "tick " << t;
            EXPECT_EQ(g.state.k, r.k) << "tick " << t;
            EXPECT_EQ(g.board.level, levelText(static_cast<Int16>(r.k))) << "tick " << t;
        }
    }
    EXPECT_EQ(row, std::size(course));
    EXPECT_EQ(g.board.level, "这是第 29关");

    // The sixtieth tick ends the game. It still counts itself and moves the gauge, then returns
    // with the message first and End second.
    const Outcome last = tickOn(4, true);
    ASSERT_EQ(last.effects.size(), 2u);
    EXPECT_EQ(last.effects[0].kind, Effect::Kind::ShowMessage);
    EXPECT_EQ(last.effects[1].kind, Effect::Kind::End);
    EXPECT_EQ(g.state.shijian, 60);
    EXPECT_EQ(g.board.gauge, 60);
    // Had the tick gone on, it would have found 59 below the floor and put back 200, so 59 here
    // proves the early return.
    EXPECT_EQ(g.board.interval, 59) << "nothing after the time-up message runs";
    EXPECT_EQ(g.state.nandu, 141);
}

TEST_F(Rules, TickLightsOneCellByTheDraws)
{
    struct Case {
        float suiji, second;
        int oo, face;
        Int16 qq;
    };
    // The cell is the second draw times nine, cut to a whole number: 0.2 gives 1.8 and cell 1,
    // 0.111111 gives 0.999999 and still cell 0, 0.8888889 lies just over eight ninths and gives 8.
    // The largest draw must give 8 too, since a 9 would be off the board.
    const Case cases[] = {
        {0.9f, 0.0f, 0, game::image::Ball, kTrue},
        {0.5f, 0.5f, 4, game::image::Ring, kFalse}, // exactly 0.5 is the ring
        {0.50001f, 0.2f, 1, game::image::Ball, kTrue},
        {0.0f, 0.99999994f, 8, game::image::Ring, kFalse}, // the largest float below 1
        {0.99999994f, 0.111111f, 0, game::image::Ball, kTrue},
        {0.3f, 0.8888889f, 8, game::image::Ring, kFalse},
    };
    start(g, StartForm::Button);
    for (const Case& c : cases) {
        rng.push({c.suiji, c.second});
        tick(g, rng);
        EXPECT_EQ(g.state.suiji, c.suiji);
        EXPECT_EQ(g.state.oo, c.oo) << c.second;
        EXPECT_EQ(g.state.qq, c.qq) << c.suiji;
        // All nine cells are looked at, so the cell of the case before must have gone blank and
        // dead again. Cases 4 and 6 light the same cell, with other cells lit between them.
        for (int i = 0; i < kCellCount; ++i) {
            EXPECT_EQ(g.board.cells[i].face, i == c.oo ? c.face : game::image::Blank) << i;
            EXPECT_EQ(g.board.cells[i].enabled, i == c.oo) << i;
        }
    }
}

TEST_F(Rules, SlowPaceComesBackAtTheFirstTickOfTheNextGame)
{
    g.board.interval = 59; // as an earlier game left it
    start(g, StartForm::Button);
    tickOn(0, true);
    // start keeps the 59, and the first tick spends itself on putting back 200: no step is taken,
    // so nandu stays 0. The second tick takes off 3 for 197, and its level is 2 / 2 = 1.
    EXPECT_EQ(g.board.interval, 200);
    EXPECT_EQ(g.state.nandu, 0);
    EXPECT_EQ(g.state.k, 0);
    EXPECT_EQ(g.board.level, "这是第 0关");
    tickOn(0, true);
    EXPECT_EQ(g.state.nandu, 3);
    EXPECT_EQ(g.board.interval, 197);
    EXPECT_EQ(g.board.level, "这是第 1关");
}

TEST_F(Rules, HighestScoreCatchesUpAtTheTickAfterAHit)
{
    start(g, StartForm::Button);
    // The fourth tick sees a score of 300 and copies it to tfen; the strike after it then makes
    // 400, which tfen has not seen yet.
    for (int i = 0; i < 4; ++i) {
        tickOn(i, true);
        strike(g, i);
    }
    EXPECT_EQ(g.state.fen, 400);
    EXPECT_EQ(g.state.tfen, 300);
    // The lit ring is left alone, so the score cannot move and the rise of tfen is the tick's own
    // doing.
    tickOn(0, false);
    EXPECT_EQ(g.state.tfen, 400);
}

TEST_F(Rules, TimeUpReportsBothScores)
{
    // One tick short of the end, with the highest score behind the current one. The message must
    // give 300 for both, which shows that tfen is raised before the text is made.
    g.state.fen = 300;
    g.state.tfen = 200;
    g.state.shijian = 59;
    g.board.timerEnabled = true;
    const Outcome out = tickOn(2, true);
    ASSERT_EQ(out.effects.size(), 2u);
    EXPECT_EQ(out.effects[0].message,
              (Message{"您太棒了！您的时间到了\n您的当前分数是 300\n您的最高分数是 300", Icon::None, "结束"}));
    EXPECT_EQ(out.effects[1].kind, Effect::Kind::End);
    EXPECT_EQ(out.then, Followup::None);
}

TEST_F(Rules, StrikeScoresHitsAndMisses)
{
    struct Case {
        int before;
        bool ball;
        int after, face;
        const char* score;
        const char* feedback;
    };
    // A hit adds 100 up to the ceiling: 32700 + 100 would be 32800 and stops at 32767. A struck
    // ring takes 300, and 301 - 300 = 1 is the smallest score that keeps the game going, so no
    // case here ends it. A hit ball turns into a ring, a struck ring goes blank.
    const Case cases[] = {
        {0, true, 100, game::image::Ring, "您的分数\n 100", "打对啦！\n：）"},
        {32700, true, 32767, game::image::Ring, "您的分数\n 32767", "打对啦！\n：）"},
        {32767, true, 32767, game::image::Ring, "您的分数\n 32767", "打对啦！\n：）"},
        {400, false, 100, game::image::Blank, "您的分数\n 100", "好笨哦！\n：（"},
        {301, false, 1, game::image::Blank, "您的分数\n 1", "好笨哦！\n：（"},
    };
    for (const Case& c : cases) {
        Game game;
        chongzhi(game);
        start(game, StartForm::Button);
        game.state.fen = static_cast<Int16>(c.before);
        // 0.6 times nine is 5.4, so the lit cell is 5 in each case, the one whose face is checked
        // below.
        rng.push({c.ball ? 0.75f : 0.25f, 0.6f});
        tick(game, rng);
        const Outcome out = strike(game, game.state.oo);
        EXPECT_TRUE(out.effects.empty()) << c.before;
        EXPECT_EQ(game.state.fen, c.after) << c.before;
        EXPECT_EQ(game.board.cells[5].face, c.face);
        EXPECT_EQ(game.board.score, c.score);
        EXPECT_EQ(game.board.feedback, c.feedback);
        EXPECT_TRUE(game.board.timerEnabled) << "play goes on";
        for (const Cell& cell : game.board.cells)
            EXPECT_FALSE(cell.enabled) << "one strike per tick";
    }
}

TEST_F(Rules, EachTickAndStrikeSaysWhatHappened)
{
    using Struck = Happened::Struck;
    using Lit = Happened::Lit;
    start(g, StartForm::Button);
    g.state.fen = 32700; // a hit at the ceiling is worth what it added
    struct Step {
        const char* what;
        int cell;       // for a tick, the cell it lights
        bool ball;      // for a tick
        bool isTick;
        Happened expected;
    };
    // The rows are one running game, so their order counts. The hit is worth 32767 - 32700 = 67,
    // not 100. The flag after Lit is set when a tick puts out a ball that nobody hit: the ball on
    // cell 7 sets it, while the ball already hit and the ring already struck do not.
    const Step steps[] = {
        {"a ball lit", 3, true, true, {Lit{3, true}, false, Struck::Nothing, -1, 0, false, false}},
        {"the ball hit", 3, false, false, {std::nullopt, false, Struck::Ball, 3, 67, false, false}},
        {"a ball lit", 7, true, true, {Lit{7, true}, false, Struck::Nothing, -1, 0, false, false}},
        {"put out unhit", 0, false, true, {Lit{0, false}, true, Struck::Nothing, -1, 0, false, false}},
        {"the ring struck", 0, false, false, {std::nullopt, false, Struck::Ring, 0, -300, false, false}},
        {"a ball after the struck ring", 4, true, true, {Lit{4, true}, false, Struck::Nothing, -1, 0, false, false}},
    };
    for (const Step& step : steps) {
        const Outcome out = step.isTick ? tickOn(step.cell, step.ball) : strike(g, step.cell);
        EXPECT_EQ(out.happened, step.expected) << step.what;
    }

    // The game's ends.
    g.state.fen = 100;
    // 100 - 300 leaves -200 and ends the game, yet points still tells the whole 300 lost.
    tickOn(1, false);
    const Outcome over = strike(g, 1);
    EXPECT_TRUE(over.happened.gameOver);
    EXPECT_EQ(over.happened.points, -300);
    start(g, StartForm::Button);
    // follow was not called after the game over; start alone sets the tick count back to 0, so the
    // full length can be counted from here.
    for (int t = 1; t < kGameLength; ++t)
        EXPECT_FALSE(tickOn(t % 9, true).happened.timeUp) << t;
    EXPECT_TRUE(tickOn(2, true).happened.timeUp);
}

TEST_F(Rules, GameOverShowsItsBoxThenResets)
{
    // Three hits then a miss leave exactly zero.
    start(g, StartForm::Button);
    // 300 less the ring's 300 is 0, and zero already ends the game; it need not fall below.
    for (int i = 0; i < 3; ++i) {
        tickOn(i, true);
        strike(g, i);
    }
    pauseResume(g); // paused: the lit cell still counts, and the face stays
    tickOn(6, false);
    // The pause had stopped the clock. It is set running by hand so that finding it stopped below
    // is the work of strike and not of the pause.
    g.board.timerEnabled = true;
    const Outcome out = strike(g, 6);

    ASSERT_EQ(out.effects.size(), 1u);
    EXPECT_EQ(out.effects[0].kind, Effect::Kind::ShowMessage);
    EXPECT_EQ(out.effects[0].message, (Message{"Game Over", Icon::Critical, "你太笨了：（"}));
    EXPECT_EQ(out.then, Followup::GameOver);
    // Behind the box: the final score, and a clock that no longer runs.
    EXPECT_EQ(g.board.score, "您的分数\n 0");
    EXPECT_EQ(g.board.feedback, "好笨哦！\n：（");
    EXPECT_FALSE(g.board.timerEnabled);

    // The reset is a second step, taken once the box is closed. Until follow is called the board
    // keeps the final score and the last feedback.
    const Outcome after = follow(g, out.then);
    ASSERT_EQ(after.effects.size(), 1u);
    EXPECT_EQ(after.effects[0].kind, Effect::Kind::ShowTitle);
    EXPECT_EQ(after.then, Followup::None);
    EXPECT_EQ(g.state.fen, 0);
    // The last tick had raised this to 300, so the zero shows that a game over forgets the highest
    // score as well.
    EXPECT_EQ(g.state.tfen, 0);
    EXPECT_EQ(g.state.ww, kFalse);
    EXPECT_EQ(g.state.shijian, 0);
    EXPECT_EQ(g.board.feedback, "");
    EXPECT_EQ(g.board.level, "这是第 0关");
    EXPECT_FALSE(g.board.timerEnabled);
    for (const Cell& c : g.board.cells) {
        EXPECT_EQ(c.face, game::image::Blank);
        EXPECT_FALSE(c.enabled);
    }
    EXPECT_TRUE(g.board.startEnabled);
    EXPECT_TRUE(g.board.restartEnabled);
    EXPECT_TRUE(g.board.pauseEnabled);
    EXPECT_EQ(g.board.pauseFace, game::image::Resume) << "game over leaves the face alone";
    EXPECT_NE(g.board.interval, 2000) << "nor does it restore the pace";

    // The next pause click keeps the resume face, sets ww and runs the clock.
    pauseResume(g);
    // A click turns over the clock and ww each by itself, and the face goes by ww. The game over
    // left both off under the resume face, so this click switches both on and the face looks
    // unchanged.
    EXPECT_EQ(g.board.pauseFace, game::image::Resume);
    EXPECT_EQ(g.state.ww, kTrue);
    EXPECT_TRUE(g.board.timerEnabled);
    EXPECT_TRUE(g.board.startEnabled);
}

TEST_F(Rules, FirstClickOnARingEndsTheGameBelowZero)
{
    start(g, StartForm::Button);
    tickOn(3, false);
    const Outcome out = strike(g, 3);
    EXPECT_EQ(g.state.fen, -300);
    // The minus takes the place of the blank that numtext puts before other numbers.
    EXPECT_EQ(g.board.score, "您的分数\n-300");
    EXPECT_EQ(out.then, Followup::GameOver);
}

TEST_F(Rules, PauseResumeAndRestart)
{
    start(g, StartForm::Button);
    tickOn(2, true);

    pauseResume(g);
    EXPECT_EQ(g.board.pauseFace, game::image::Resume);
    EXPECT_EQ(g.state.ww, kTrue);
    EXPECT_FALSE(g.board.timerEnabled);
    EXPECT_TRUE(g.board.cells[2].enabled) << "the lit cell stays live while paused";

    // A strike while paused is scored and the game stays paused.
    strike(g, 2);
    EXPECT_EQ(g.state.fen, 100);
    EXPECT_FALSE(g.board.timerEnabled);

    // Start from the paused phase runs the clock with ww still set.
    start(g, StartForm::Menu);
    EXPECT_TRUE(g.board.timerEnabled);
    EXPECT_EQ(g.state.ww, kTrue);
    EXPECT_EQ(g.board.pauseFace, game::image::Resume);
    // Clock and ww were both on, so this click switches both off. The board now shows the pause
    // face with the clock stopped, the reverse of an ordinary pause.
    pauseResume(g);
    EXPECT_EQ(g.board.pauseFace, game::image::PauseUp);
    EXPECT_EQ(g.state.ww, kFalse);
    EXPECT_FALSE(g.board.timerEnabled);

    // Restart while paused: face 301, ww cleared, the clock runs.
    pauseResume(g);
    // The click before this set ww and the clock running. This tick raises tfen to the 100 scored
    // earlier, which gives restart something to clear.
    tickOn(1, true);
    // A mark set by hand, far from the few ticks played here, so that an untouched gauge can be
    // told from one set to 0 or to the tick count.
    g.board.gauge = 17;
    const int interval = g.board.interval;
    restart(g);
    EXPECT_EQ(g.board.pauseFace, game::image::PauseUp);
    EXPECT_EQ(g.state.ww, kFalse);
    EXPECT_TRUE(g.board.timerEnabled);
    EXPECT_EQ(g.state.fen, 0);
    // This is where restart parts from start, which keeps both scores.
    EXPECT_EQ(g.state.tfen, 0);
    EXPECT_EQ(g.board.feedback, "");
    EXPECT_EQ(g.board.gauge, 17) << "the gauge waits for the next tick";
    EXPECT_EQ(g.board.interval, interval);
    EXPECT_TRUE(g.board.cells[1].enabled);
}

TEST_F(Rules, BackLeavesTheLitCellLiveUnderABlankFace)
{
    start(g, StartForm::Button);
    tickOn(4, true);
    const Outcome out = back(g);
    ASSERT_EQ(out.effects.size(), 1u);
    EXPECT_EQ(out.effects[0].kind, Effect::Kind::ShowTitle);
    EXPECT_FALSE(g.board.timerEnabled);
    EXPECT_TRUE(g.board.startEnabled);
    EXPECT_FALSE(g.board.pauseEnabled);
    EXPECT_TRUE(g.board.restartEnabled);
    EXPECT_EQ(g.board.cells[4].face, game::image::Blank);
    EXPECT_TRUE(g.board.cells[4].enabled);

    // On return, a click on it is scored with the old draw.
    strike(g, 4);
    // back blanks the face but keeps the enabled flag and the draw in qq, so the hidden cell still
    // counts as a ball and earns 100.
    EXPECT_EQ(g.state.fen, 100);
    EXPECT_EQ(g.board.cells[4].face, game::image::Ring);
}

// The sums a kept game is checked by are those of the game played: hits
// and rings in any order, from any score carried in, the ceiling too.
TEST_F(Rules, TheSumsOverAGameAreThoseOfTheGamePlayed)
{
    struct Case {
        int carried;
        const char* strikes; // b: a ball hit, r: a ring struck
    };
    // No string may bring the score to zero or below on its way, or the game would end early: 1200
    // with two rings first falls to 600 and no further. In the last three cases the ceiling is
    // met: 32700 and "bbrbb" go 32767, 32767, 32467, 32567, 32667.
    const Case cases[] = {
        {0, "bbbbb"}, {600, "brbbrb"}, {1200, "rrbbb"}, {32500, "bbbbb"}, {32700, "bbrbb"}, {32767, "rbbbbbb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strikes);
        // The order matters: chongzhi clears the score, so the carried one is set after it, and
        // start keeps what it finds.
        chongzhi(g);
        g.state.fen = static_cast<Int16>(c.carried);
        start(g, StartForm::Button);
        long long hits = 0, rings = 0;
        for (const char* s = c.strikes; *s; ++s) {
            rng.push({*s == 'b' ? 0.9f : 0.1f, 0.5f});
            tick(g, rng);
            strike(g, g.state.oo);
            (*s == 'b' ? hits : rings) += 1;
        }
        // The counts have lost the order of the strikes, and near the ceiling the order changes
        // the result, so scoresAfter gives a range that must hold the score really reached.
        const Scores possible = scoresAfter(c.carried, hits, rings);
        EXPECT_LE(possible.least, g.state.fen);
        EXPECT_GE(possible.most, g.state.fen);
        // If all the hits taken first would not pass the ceiling, no order can, and the sum is
        // exact: 600 + 4 × 100 - 2 × 300 = 400. scoreBefore can then work back from 400 to the
        // 600.
        if (c.carried + 100 * hits <= kScoreMax) {
            EXPECT_EQ(possible.least, possible.most) << "below the ceiling one score";
            EXPECT_EQ(scoreBefore(g.state.fen, hits, rings), c.carried);
        }
    }
}

} // namespace
} // namespace luokapo::game

