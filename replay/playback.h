// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The replay's clock: a kept game played again by the rules (Replay) at its
// own pace, at a quarter, half or twice that, or a tick at a time, forth or
// back; a stretch in which
// the game's clock stood still is passed over at once. Plain code with no
// timer of its own: whoever shows it asks how long to wait for the next
// event, waits that long, and lets it come.
#pragma once

#include <optional>
#include <vector>

#include "record/events.h"
#include "replay/replay.h"

namespace luokapo::replay {

class Playback {
public:
    explicit Playback(std::vector<record::Event> events);

    // How long to wait before the next event comes (`advance`), in
    // milliseconds at the speed set; none while paused or at the end.
    std::optional<int> wait() const;
    // The next event comes. True when it was the last.
    bool advance();

    void play(); // from the start again when at the end
    void pause();
    void stepTick(); // pauses, then plays up to and including the next tick
    // Pauses and stands at tick `tick` (0: the beginning), as far as the
    // course goes: played again from the beginning, the rules remember
    // nothing backwards.
    void seekTick(int tick);
    void stepBack(); // pauses at the tick before the one it stands at
    // The tick it stands at: how many ticks have been played.
    int tick() const;
    void rewind();
    void setSpeed(double speed);

    bool playing() const { return playing_; }
    double speed() const { return speed_; }
    // Where the replay stands on the game's own clock.
    int clockMs() const { return clockMs_; }
    const Replay& replay() const { return replay_; }

private:
    std::vector<record::Event> events_;
    Replay replay_;
    double speed_ = 1.0;
    bool playing_ = false;
    bool stopped_ = false; // the game's clock stands still
    int clockMs_ = 0;
};

} // namespace luokapo::replay
