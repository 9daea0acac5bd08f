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

#include <memory>
#include <optional>

#include "platform/teller.h"
#include "record/gamerecord.h"
#include "games/replayclock.h"
#include "replay/playback.h"
#include "stats/race.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace luokapo::recordsview {

class ReplayBoard;

class RacePage : public QDialog {
    Q_OBJECT
public:
    // `a` and `b` with their courses; their names as the page calls them
    // ("这一局", "第 12 局", "张三的一局").
    RacePage(const records::GameRecord& a, const QString& aName, const records::GameRecord& b, const QString& bName,
             QWidget* parent = nullptr);

    const records::Race& race() const { return race_; }
    // The replays' controls, as the buttons work them: both stand at the
    // same tick.
    void play();
    void pause();
    void stepTick();
    void rewind();
    // The tick both replays stand at.
    int tick() const { return a_ ? a_->playback().tick() : 0; }
    int tickOfB() const { return b_ ? b_->tick() : 0; }
    // What a screen reader was told last: the tick both replays stand at.
    QString told() const { return teller_->told(); }
    bool playing() const { return a_ && a_->playback().playing(); }

Q_SIGNALS:
    void replayEnded();

private:
    void follow(); // b to the tick a stands at, and both shown

    records::Race race_;
    std::unique_ptr<games::ReplayClock> a_;    // leads, at its own pace
    std::optional<replay::Playback> b_; // follows, tick by tick
    ReplayBoard* boardA_ = nullptr;
    ReplayBoard* boardB_ = nullptr;
    QLabel* where_ = nullptr;
    QPushButton* playButton_ = nullptr;
    QTableWidget* table_ = nullptr;
    platform::Teller* teller_;
    int toldTick_ = -1;
    QString aName_;
    QString bName_;
};

// The race in words: which game was faster how often, and the scores.
QString raceSummary(const records::Race& race, const records::GameRecord& a, const QString& aName,
                    const records::GameRecord& b, const QString& bName);

} // namespace luokapo::recordsview
