// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "script.h"

#include <charconv>
#include <sstream>

#include "game/game.h"
#include "game/scripteddraws.h"
#include "replay/replay.h"

namespace luokapo::replay {

using record::Event;
using Kind = Event::Kind;
using record::End;

namespace {

// Draws that light `cell` with the ball or the ring.
std::string lightDraws(int cell, bool ball)
{
    return "draw " + std::string(ball ? "0.9" : "0.1") + " " + drawText((cell + 0.5) / game::kCellCount) + "\n";
}

// A warm-up game that wins `score` and leaves `lit` lit: a tick and its
// strike at a time, each played by the rules as it is written, so that
// what the rules make of it decides the next; a start every 50 ticks, so
// that time is never up.
std::string warmUp(int score, std::optional<std::pair<int, bool>> lit)
{
    constexpr int kRestartAt = 50;
    std::ostringstream out;
    out << "# first the score this game began with, and the cell it found lit\n";
    game::Game g;
    game::chongzhi(g);
    game::start(g, game::StartForm::Button);
    int cell = 0;
    // `on` after the next tick lights the ball or a ring and it is struck.
    const auto after = [&cell](game::Game on, bool ball) {
        if (on.state.shijian == kRestartAt)
            game::start(on, game::StartForm::Menu);
        game::ScriptedDraws draws{ball ? 0.9f : 0.1f, static_cast<float>((cell + 0.5) / game::kCellCount)};
        game::tick(on, draws);
        game::strike(on, on.state.oo);
        return on;
    };
    const auto take = [&](bool ball) {
        if (g.state.shijian == kRestartAt)
            out << "menu game.kaishi\n";
        out << lightDraws(cell, ball) << "tick\nclick game.cell" << cell << "\n";
        g = after(g, ball);
        cell = (cell + 1) % game::kCellCount;
    };
    const auto fen = [](const game::Game& on) { return static_cast<int>(on.state.fen); };
    const auto hitWins = [&] { return fen(after(g, true)) > fen(g); };
    // Hits while they bring the score up to it and not past it.
    while (fen(g) < score && hitWins() && fen(after(g, true)) <= score)
        take(true);
    if (fen(g) != score) {
        // Not to be won by hits alone: up to where a hit wins no more (at
        // the score's ceiling a hit wins less), rings down to it, hits up.
        while (hitWins())
            take(true);
        while (fen(g) > score && fen(after(g, false)) > 0)
            take(false);
        while (fen(g) < score && hitWins())
            take(true);
    }
    if (lit) {
        if (g.state.shijian == kRestartAt)
            out << "menu game.kaishi\n";
        out << lightDraws(lit->first, lit->second) << "tick\n";
    }
    return out.str();
}

// The script's first lines: which game, and how to play it.
void heading(std::ostream& out, const record::GameRecord& game)
{
    out << "# luokapo game played " << record::isoUtc(game.began).value_or("at no date it can tell") << ": score "
        << game.score;
    if (game.carried != 0)
        out << " (" << game.carried << " carried in)";
    out << ", " << game.hits.size() << " hits, " << game.rings << " rings\n";
    out << "# play it again: luokapo-drive --record < this file\n";
}

} // namespace

std::string drawText(double value)
{
    // The shortest decimal that reads back as the same double, which is the
    // draw itself: every draw is a float, and a double holds it exactly.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string text = ec == std::errc() ? std::string(buf, end) : "0";
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

std::optional<std::string> driverScript(const record::GameRecord& game)
{
    const std::vector<Event>& events = game.events;
    if (events.empty() || events.front().kind != Kind::Begin)
        return std::nullopt;
    const Event& begin = events.front();

    std::ostringstream out;
    heading(out, game);
    out << "release title.start\n";

    // A strike before the first tick hits the cell the game before left lit.
    bool strikeFirst = false;
    for (const Event& e : events) {
        if (e.kind == Kind::Tick)
            break;
        strikeFirst = strikeFirst || e.kind == Kind::Press;
    }
    const bool warm = begin.score != 0 || strikeFirst;
    out << "click game.start\n";
    if (warm) {
        std::optional<std::pair<int, bool>> lit;
        if (strikeFirst)
            lit = std::make_pair(begin.cell, begin.ball);
        out << warmUp(begin.score, lit);
        out << "# the game itself\n" << (begin.began == Event::Began::Restart ? "click game.restart\n" : "menu game.kaishi\n");
    }
    // A clock that first starts again stood still when the game began.
    for (const Event& e : events)
        if (e.kind == Kind::Stop || e.kind == Kind::Go) {
            if (e.kind == Kind::Go)
                out << "click game.pause\n";
            break;
        }

    playCourse(out, events, true);
    return out.str();
}

void playCourse(std::ostream& out, const std::vector<Event>& events, bool last)
{
    for (std::size_t i = 1; i < events.size(); ++i) {
        const Event& e = events[i];
        switch (e.kind) {
        case Kind::Tick:
            out << "draw " << drawText(e.draw1) << " " << drawText(e.draw2) << "\ntick\n";
            break;
        case Kind::Press:
            out << "click game.cell" << e.cell << "\n";
            break;
        case Kind::Stop:
            out << (e.by == Event::By::Records ? "menu game.chengjijilu\n" : "click game.pause\n");
            break;
        case Kind::Go:
            out << "click game.pause\n";
            break;
        case Kind::End:
            // Time up and game over end by the rules' own boxes, which show
            // the state; any other end shows it first. A game that another
            // follows in the script leaves the start or restart to it.
            if (!last) {
                if (e.end == End::Back)
                    out << "click game.back\n";
                break;
            }
            if (e.end == End::Back)
                out << "state\nclick game.back\n";
            else if (e.end == End::Start)
                out << "state\nmenu game.kaishi\n";
            else if (e.end == End::Restart)
                out << "state\nclick game.restart\n";
            else if (e.end != End::TimeUp && e.end != End::GameOver)
                out << "state\n";
            break;
        case Kind::Begin:
        case Kind::Shown:
            break;
        }
    }
    if (last && events.back().kind != Kind::End)
        out << "state\n";
}

bool runScript(std::ostream& out, const record::GameRecord& game, const std::vector<std::int64_t>& before,
               const CourseOf& courseOf)
{
    const auto playable = [](const std::optional<std::vector<Event>>& events) {
        return events && !events->empty() && events->front().kind == Kind::Begin;
    };
    // Each game of the run in turn: those before it from the file, then the game.
    const auto courseAt = [&](std::size_t i) {
        return i < before.size() ? courseOf(before[i]) : std::optional<std::vector<Event>>(game.events);
    };
    const std::size_t games = before.size() + 1;
    for (std::size_t i = 0; i < games; ++i)
        if (!playable(courseAt(i)))
            return false;
    heading(out, game);
    if (!before.empty())
        out << "# as its program played it: the " << before.size() << " game" << (before.size() > 1 ? "s" : "")
            << " before it in that run first, each from its own course, so that it begins as it began\n";
    out << "release title.start\n";
    bool atTitle = false;
    // The game as the rules left it between two games: at first as the game
    // window makes it; then as the game before ended, carried on by the
    // rules through its end (back to the title, or the reset after game
    // over).
    game::Game between;
    game::chongzhi(between);
    for (std::size_t i = 0; i < games; ++i) {
        const std::optional<std::vector<Event>> course = courseAt(i);
        if (!playable(course))
            return false; // the file changed under the script: what it wrote so far stands unfinished
        const std::vector<Event>& events = *course;
        const Event& begin = events.front();
        const bool last = i + 1 == games;
        if (last && games > 1)
            out << "# the game itself\n";
        if (atTitle)
            out << "release title.start\n";
        // A game that began with a tick, its clock set going by the pause
        // button between two games (a press no game kept).
        if (begin.began == Event::Began::Tick && !between.board.timerEnabled)
            out << "click game.pause\n";
        // Every start and restart through the menu, whose items are never
        // locked: the buttons are locked or free as games no record keeps
        // (begun and left before a tick) left them, and the rules keep the
        // score and the pace alike either way.
        if (begin.began == Event::Began::Start)
            out << "menu game.kaishi\n";
        else if (begin.began == Event::Began::Restart)
            out << "menu game.chonglai\n";
        // The clock, the board and the counters are as the games before
        // left them: nothing is made up.
        playCourse(out, events, last);
        // A course cut short (the program gone mid-game) ends as nothing.
        const End how = events.back().kind == Kind::End ? events.back().end : End::Interrupted;
        atTitle = how == End::Back || how == End::GameOver;
        Replay played(events);
        played.finish();
        between = played.game();
        if (how == End::Back)
            game::back(between);
        else if (how == End::GameOver)
            game::follow(between, game::Followup::GameOver);
    }
    return true;
}

} // namespace luokapo::replay
