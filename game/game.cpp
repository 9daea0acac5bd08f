// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "game.h"

#include <algorithm>

namespace luokapo::game {

namespace {

// Plays the game as changes to one Game value: each operation updates counters and board and
// returns what the caller must carry out. start() and restart() set the clock going, tick() lights
// one cell, and strike() scores whatever the latest tick lit, so those two share oo and qq. When a
// strike loses the game, the reset is left to follow(), to be called with the returned step once
// the message is dismissed. kaiju() leaves the score as it stands, while chongzhi() clears it.
const std::string kLineFeed = "\n";

void blankAllFaces(Board& b)
{
    for (Cell& c : b.cells)
        c.face = image::Blank;
}

void lockAllCells(Board& b)
{
    for (Cell& c : b.cells)
        c.enabled = false;
}

Outcome nothing()
{
    return {};
}

} // namespace

Board::Board()
    : score("您的分数")
    , feedback("恭喜您")
    , level("这是第几关")
{
    // Until the first start the board shows balls and rings in a checkerboard.
    for (int i = 0; i < kCellCount; ++i)
        cells[i] = Cell{i % 2 == 0 ? image::Ball : image::Ring, false};
}

std::string numtext(int value)
{
    if (value >= 0)
        return " " + std::to_string(value);
    return std::to_string(value);
}

std::string scoreText(Int16 fen)
{
    return "您的分数" + kLineFeed + numtext(fen);
}

std::string levelText(Int16 k)
{
    return "这是第" + numtext(k) + "关";
}

Message timeUpMessage(const State& s)
{
    return {"您太棒了！"
            "您的时间到了"
                + kLineFeed + "您的当前分数是" + numtext(s.fen) + kLineFeed + "您的最高分数是"
                + numtext(s.tfen),
            Icon::None, "结束"};
}

Message gameOverMessage()
{
    return {"Game Over", Icon::Critical, "你太笨了：（"};
}

// If even all the hits taken first stay within the ceiling, order cannot matter and both bounds
// are equal. Otherwise they are outer bounds, from every hit winning nothing to every hit winning
// in full: 32700 with one hit and one ring gives 32400 to 32500, and hitting first really ends at
// 32467.
Scores scoresAfter(long long carried, long long hits, long long rings)
{
    const long long full = carried + kHitPoints * hits - kMissPoints * rings;
    if (carried + kHitPoints * hits <= kScoreMax)
        return {full, full};
    return {full - kHitPoints * hits, full}; // a hit at the ceiling wins less
}

// Undoes the uncapped sum: 400 after two hits and one ring began at 400 - 200 + 300 = 500.
long long scoreBefore(long long score, long long hits, long long rings)
{
    return score - kHitPoints * hits + kMissPoints * rings;
}

// Leaves the clock, interval, cells and buttons alone, so each caller sets those it needs changed
// afterwards.
void chongzhi(Game& g)
{
    State& s = g.state;
    Board& b = g.board;
    s.fen = 0;
    s.tfen = 0;
    s.ww = kFalse;
    b.score = scoreText(s.fen);
    b.feedback.clear();
    s.shijian = 0;
    s.nandu = 0;
    s.k = 0;
    b.level = levelText(s.k);
}

// Does not touch fen or tfen: a game begins with the score already on the board.
void kaiju(Game& g)
{
    State& s = g.state;
    Board& b = g.board;
    b.timerEnabled = true;
    b.startEnabled = false;
    b.restartEnabled = true;
    b.pauseEnabled = true;
    s.shijian = 0;
    s.nandu = 0;
    s.k = 0;
    b.level = levelText(s.k);
}

Outcome start(Game& g, StartForm form)
{
    blankAllFaces(g.board);
    kaiju(g);
    if (form == StartForm::Menu)
        g.board.startEnabled = false;
    return nothing();
}

Outcome restart(Game& g)
{
    chongzhi(g);
    g.board.timerEnabled = true;
    // chongzhi() has cleared ww, so the button's face must go back with it.
    g.board.pauseFace = image::PauseUp;
    return nothing();
}

Outcome pauseResume(Game& g)
{
    if (g.state.ww == kFalse) {
        g.board.pauseFace = image::Resume;
        g.state.ww = kTrue;
    } else {
        g.board.pauseFace = image::PauseUp;
        g.state.ww = kFalse;
    }
    // The clock is flipped, not worked out from ww, so the two stay in step only if they were
    // before.
    g.board.timerEnabled = !g.board.timerEnabled;
    return nothing();
}

Outcome tick(Game& g, RandomSource& rng)
{
    State& s = g.state;
    Board& b = g.board;

    Happened happened;
    // Must be read before the loop below disables the cells. strike() locks them all, so a ball's
    // cell still enabled here was never struck.
    happened.ballLeft = s.qq == kTrue && b.cells[static_cast<std::size_t>(s.oo)].enabled;
    for (Cell& c : b.cells) {
        c.face = image::Blank;
        c.enabled = false;
    }

    // The first draw picks ball or ring, the second the cell; scripted draws depend on this order.
    s.suiji = rng.next();
    // The index is taken in double precision and held to the board: a draw
    // just below 1 must never name a tenth cell.
    const double second = rng.next();
    // A draw of 0.5 gives 4.5, cut to cell 4.
    s.oo = static_cast<Int16>(std::clamp(static_cast<int>(second * kCellCount), 0, kCellCount - 1));

    Cell& lit = b.cells[s.oo];
    // A draw of exactly 0.5 lights a ring.
    if (s.suiji > kTargetThreshold) {
        lit.face = image::Ball;
        s.qq = kTrue;
    } else {
        lit.face = image::Ring;
        s.qq = kFalse;
    }
    lit.enabled = true;
    happened.lit = Happened::Lit{s.oo, s.qq == kTrue};

    // A hit reaches tfen at the tick after it, before the time-up message reads it.
    if (s.tfen <= s.fen)
        s.tfen = s.fen;

    s.shijian = static_cast<Int16>(s.shijian + 1);
    b.gauge = s.shijian;

    // The last tick still lights its cell but returns before pace and level change.
    if (s.shijian == kGameLength) {
        happened.timeUp = true;
        return {{{Effect::Kind::ShowMessage, timeUpMessage(s)}, {Effect::Kind::End}}, Followup::None, happened};
    }

    // The floor is tested before the step, so an interval can lie below it for one tick. From 2000
    // the first ticks leave 1997, 1991 and 1982; tick 34 leaves 215, tick 35 leaves 110, and tick
    // 36 only puts back 200, with step and level unchanged.
    if (b.interval < kIntervalFloor) {
        b.interval = kIntervalFloor;
    } else {
        s.nandu = static_cast<Int16>(s.nandu + kPaceStep);
        b.interval -= s.nandu;
        s.k = static_cast<Int16>(s.shijian / kLevelDivisor);
        b.level = levelText(s.k);
    }
    return {{}, Followup::None, happened};
}

Outcome strike(Game& g, int /*cell: the lit cell oo is always the one scored*/)
{
    State& s = g.state;
    Board& b = g.board;

    // Locking first allows one strike a tick, provided the caller honours enabled, which is not
    // checked here.
    lockAllCells(b);
    Cell& lit = b.cells[s.oo];
    Happened happened;
    happened.cell = s.oo;
    const Int16 before = s.fen;

    if (s.qq == kTrue) {
        lit.face = image::Ring;
        // From 32700 a hit stops at 32767, and the points told are 67.
        s.fen = static_cast<Int16>(std::min(s.fen + kHitPoints, kScoreMax));
        b.score = scoreText(s.fen);
        b.feedback = "打对啦！" + kLineFeed + "：）";
        happened.struck = Happened::Struck::Ball;
        happened.points = s.fen - before;
        return {{}, Followup::None, happened};
    }

    lit.face = image::Blank;
    s.fen = static_cast<Int16>(s.fen - kMissPoints);
    b.score = scoreText(s.fen);
    b.feedback = "好笨哦！" + kLineFeed + "：（";
    happened.struck = Happened::Struck::Ring;
    happened.points = s.fen - before;
    // Zero already loses: a ring struck at 300 ends the game, at 400 it leaves 100.
    if (s.fen > 0)
        return {{}, Followup::None, happened};

    // Game over. The clock stops before the box opens, so that nothing is lit
    // behind it; the rest of the reset waits until the box is dismissed.
    b.timerEnabled = false;
    happened.gameOver = true;
    return {{{Effect::Kind::ShowMessage, gameOverMessage()}}, Followup::GameOver, happened};
}

Outcome back(Game& g)
{
    chongzhi(g);
    // chongzhi() does not stop the clock, so it is stopped here.
    g.board.timerEnabled = false;
    blankAllFaces(g.board);
    g.board.startEnabled = true;
    g.board.pauseEnabled = false;
    return {{{Effect::Kind::ShowTitle}}};
}

// None changes nothing, so a caller can pass on the step of whatever outcome it got.
Outcome follow(Game& g, Followup step)
{
    switch (step) {
    case Followup::None:
        break;
    case Followup::GameOver:
        // Until this runs, the board keeps the losing score and its feedback.
        chongzhi(g);
        g.board.timerEnabled = false;
        blankAllFaces(g.board);
        g.board.startEnabled = true;
        return {{{Effect::Kind::ShowTitle}}};
    }
    return nothing();
}

} // namespace luokapo::game
