// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A kept game's replay on the event loop: its Playback, and one timer to
// the replay's next event, nothing running between two. A game's page and
// 比一比 both play their replays so; each shows the replay as it moves.
#pragma once

#include <QObject>
#include <QTimer>

#include <optional>
#include <vector>

#include "record/events.h"
#include "replay/playback.h"

namespace luokapo::games {

class ReplayClock : public QObject {
    Q_OBJECT
public:
    ReplayClock(std::vector<record::Event> events, double speed, QObject* parent = nullptr);

    const replay::Playback& playback() const { return playback_; }
    bool playable() const { return playback_.replay().playable(); }

    // As the replay's buttons work it; a course that cannot be played
    // stays where it is.
    void play(); // from the start again when at the end
    void pause();
    void stepTick();
    void stepBack();
    void seekTick(int tick); // 1-based; 0 the beginning
    void rewind();
    void setSpeed(double speed);
    // The wait set for the next event; none while nothing is to come.
    std::optional<int> scheduledMs() const;

Q_SIGNALS:
    // The replay stands elsewhere, or plays or pauses: show it.
    void moved();
    // It came to the game's end.
    void ended();

private:
    void schedule();
    void moveDone(bool mayHaveEnded);
    void advance();

    replay::Playback playback_;
    QTimer timer_;
};

} // namespace luokapo::games
