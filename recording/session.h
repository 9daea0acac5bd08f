// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The records of the game being played, kept as the rules play it: when a
// game begins and ends for the records, what each tick lit and each strike
// did (as the rules tell it), when the clock stood still, the write the
// time-up box waits for, and the last write when the program ends. The
// controller tells it each step; with no recorder it keeps nothing.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "game/game.h"
#include "recording/recorder.h"
#include "recording/tracker.h"

namespace luokapo::recording {

class Session {
public:
    using Instant = Tracker::Instant;
    using Press = Tracker::Press;

    explicit Session(Recorder* recorder);

    bool recording() const { return tracker_.has_value(); }

    // A start, a restart or the way back: the open game ends `how`, as `g`
    // stands before the command.
    void ending(record::End how, const game::Game& g);
    // A start or a restart has run: a new game begins with the score `g`
    // keeps (a start keeps it).
    // `how`: End::Start or End::Restart, the command that began it.
    // What plays the games and what they are shown on, kept with each
    // game begun from here on.
    void describe(std::string program, std::string display)
    {
        if (tracker_)
            tracker_->describe(std::move(program), std::move(display));
    }
    void began(const game::Game& g, record::End how);

    // A tick has run. The first while no game is open begins one (the pause
    // button started the clock after a game ended); time up ends it, and it
    // is written before the time-up box opens (a short while at most).
    // `draws`: the values it took from the random source.
    void ticked(const game::Game& g, const game::Happened& happened, const std::vector<float>& draws);
    // A strike has run, pressed at `press` (none without a mouse). One on a
    // cell lit while no game was open begins one: it changed the score.
    void struck(const game::Game& g, const game::Happened& happened, std::optional<Press> press);
    // After every step: the clock stopping, whatever the pause button shows,
    // stops the lit ball's time on screen from counting.
    void stepped(const game::Game& g);
    // The pause button was clicked, or the records window opened and stopped
    // the clock (`forRecords`): the rules have run.
    void pausedOrResumed(const game::Game& g, bool forRecords);

    // The lit ball came on the screen `at`.
    void shown(Instant at, record::Onset how);
    // The lit ball still waits for its first showing.
    bool awaitingShow() const { return tracker_ && tracker_->awaitingShow(); }

    // The program ends: the open game ends with it, and everything is
    // written and the file closed, waiting for the disk `bound` at most.
    void finish(std::chrono::milliseconds bound, const game::Game& g);

    // Time up waits this long at most for its game to be in the file before
    // its box opens.
    static constexpr std::chrono::milliseconds kTimeUpWrite{150};

private:
    // A tick or a strike found no game open: one begins with the counters
    // as the last step left them.
    using Began = record::Event::Began;
    void beginIfNone(Began by, Instant at);
    void note(record::Event event);

    Recorder* recorder_;
    std::optional<Tracker> tracker_;
    bool clockRuns_ = false;
    // The counters, the pace and the lit cell as the last step left them:
    // what a game that begins with a tick or a strike begins with.
    record::Event last_ = startingCounters();
    static record::Event startingCounters()
    {
        record::Event e = record::Event::of(record::Event::Kind::Begin);
        e.interval = game::kFirstInterval;
        return e;
    }
};

} // namespace luokapo::recording
