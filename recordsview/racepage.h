// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// 比一比: two games side by side. On the same board (同一盘: both lit the
// same cells with the same kinds, tick by tick) they are set on one course,
// tick by tick: who hit each ball, both reaction times, their difference,
// each one's running score; and both replays play in step, tick by tick.
// Games on different boards are set side by side by their figures only.
#pragma once

#include <QDialog>

#include <optional>

#include "games/keptgame.h"
#include "record/gamerecord.h"
#include "recordsview/replayboard.h"
#include "replay/playback.h"
#include "stats/race.h"

class QTableWidget;

namespace luokapo::recordsview {

class RacePage : public QDialog {
    Q_OBJECT
public:
    // `a` and `b` with their courses, each called by where it came from
    // ("第 12 局", "张三的一局"; `a` is "这一局" where that says nothing or
    // would call both alike).
    RacePage(const games::KeptGame& a, const games::KeptGame& b, QWidget* parent = nullptr);

    const stats::Race& race() const { return race_; }
    // The replays' controls, as the buttons work them: both stand at the
    // same tick.
    void play() { controls_->act(&games::ReplayClock::play); }
    void pause() { controls_->act(&games::ReplayClock::pause); }
    void stepTick() { controls_->act(&games::ReplayClock::stepTick); }
    void rewind() { controls_->act(&games::ReplayClock::rewind); }
    // The tick the leading replay (this game's) stands at, and the tick
    // the other one was made to follow it to.
    int tick() const { return controls_ && controls_->clock() ? controls_->clock()->playback().tick() : 0; }
    int followingTick() const { return b_ ? b_->tick() : 0; }
    // What a screen reader was told last: the tick both replays stand at.
    QString told() const { return controls_ ? controls_->told() : QString(); }
    bool playing() const { return controls_ && controls_->playing(); }

Q_SIGNALS:
    void replayEnded();

private:
    void follow(); // b to the tick a stands at, and both shown

    stats::Race race_;
    ReplayControls* controls_ = nullptr; // works a's replay: it leads, at its own pace
    std::optional<replay::Playback> b_;  // follows, tick by tick
    ReplayBoard* boardA_ = nullptr;
    ReplayBoard* boardB_ = nullptr;
    QTableWidget* table_ = nullptr;
    QString aName_;
    QString bName_;
};

// The race in words: which game was faster how often, and the scores.
QString raceSummary(const stats::Race& race, const record::GameRecord& a, const QString& aName,
                    const record::GameRecord& b, const QString& bName);

} // namespace luokapo::recordsview
