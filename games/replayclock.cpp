// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "replayclock.h"

#include <utility>

namespace luokapo::games {

// Keeps one single-shot timer set to the playback's next event. The public moves change the
// playback and, except for setSpeed(), finish in moveDone(), which sets the timer again and emits
// the signals. When the timer fires, advance() plays the event and sets the next wait.
ReplayClock::ReplayClock(std::vector<record::Event> events, double speed, QObject* parent)
    : QObject(parent)
    , playback_(std::move(events))
{
    playback_.setSpeed(speed);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ReplayClock::advance);
}

void ReplayClock::play()
{
    if (!playable())
        return;
    playback_.play();
    moveDone(false);
}

void ReplayClock::pause()
{
    playback_.pause();
    moveDone(false);
}

void ReplayClock::stepTick()
{
    // Already at the end, a step must not emit ended() a second time.
    if (!playable() || playback_.replay().atEnd())
        return;
    playback_.stepTick();
    moveDone(true);
}

void ReplayClock::stepBack()
{
    if (!playable())
        return;
    playback_.stepBack();
    moveDone(false);
}

void ReplayClock::seekTick(int tick)
{
    if (!playable())
        return;
    playback_.seekTick(tick);
    moveDone(true);
}

void ReplayClock::rewind()
{
    playback_.rewind();
    moveDone(false);
}

void ReplayClock::setSpeed(double speed)
{
    playback_.setSpeed(speed);
    schedule();
}

std::optional<int> ReplayClock::scheduledMs() const
{
    if (!timer_.isActive())
        return std::nullopt;
    return timer_.interval();
}

void ReplayClock::schedule()
{
    // Starting a running timer replaces its wait, so at most one timeout is pending.
    if (const auto wait = playback_.wait())
        timer_.start(*wait);
    else
        timer_.stop();
}

void ReplayClock::moveDone(bool mayHaveEnded)
{
    schedule();
    Q_EMIT moved();
    if (mayHaveEnded && playback_.replay().atEnd())
        Q_EMIT ended();
}

void ReplayClock::advance()
{
    const bool last = playback_.advance();
    Q_EMIT moved();
    if (last) {
        Q_EMIT ended();
        return;
    }
    // The wait is read after moved(), so a pause or seek made by a slot counts.
    schedule();
}

} // namespace luokapo::games
