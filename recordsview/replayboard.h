// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A replay as a page shows it. A small board that shows a game as the rules
// make it again: the nine cells with the game's own faces, the cell the
// player pressed ringed, and the score and the words under it as the player
// saw them. And the strip of buttons that works a replay, with the line that
// says where it stands: a game's page and 比一比 both play theirs with it.
#pragma once

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "game/game.h"
#include "games/replayclock.h"
#include "record/events.h"

class QBoxLayout;
class QLabel;
class QPushButton;

namespace luokapo::platform {
class Teller;
}

namespace luokapo::recordsview {

class ReplayBoard : public QWidget {
    Q_OBJECT
public:
    explicit ReplayBoard(QWidget* parent = nullptr);
    void show(const game::Board& board, std::optional<int> pressed);
    using QWidget::show;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    game::Board board_;
    std::optional<int> pressed_;
};

class ReplayControls : public QObject {
    Q_OBJECT
public:
    enum class For {
        // A game's page: 播放/暂停, 退一拍, 一拍, 从头 in a row, its four
        // speeds under them; a screen reader hears where it stands from
        // the first, each turn between playing and pausing, and each tick.
        OneGame,
        // 比一比: 播放, 一拍, 从头 for both games, one above the other; a
        // screen reader hears each tick it comes to.
        TwoInStep,
    };
    // Its buttons and its line are `parent`'s, in `layout()` to be placed.
    ReplayControls(For use, QWidget* parent);
    QBoxLayout* layout() const { return strip_; }

    // The replay of `events`, at its beginning. False, and nothing to work,
    // when they cannot be replayed.
    bool start(std::vector<record::Event> events);
    // Moves the replay as a button does (`&games::ReplayClock::play`, …);
    // nothing before it has started.
    void act(void (games::ReplayClock::*move)())
    {
        if (clock_)
            (clock_.get()->*move)();
    }
    void setSpeed(double speed);
    // The replay the buttons work, once started.
    games::ReplayClock* clock() const { return clock_.get(); }
    bool playing() const { return clock_ && clock_->playback().playing(); }
    std::optional<int> scheduledMs() const { return clock_ ? clock_->scheduledMs() : std::nullopt; }

    // Where the replay stands, in the page's words, as of tick `tick`.
    void say(const QString& where, int tick);
    QLabel* line() const { return where_; }
    // What a screen reader was told last.
    QString told() const;

Q_SIGNALS:
    // The replay moved (the buttons already stand as it does): show it.
    void moved();
    // It came to the game's end.
    void ended();

private:
    void follow();

    For use_;
    QBoxLayout* strip_;
    std::unique_ptr<games::ReplayClock> clock_;
    double speed_ = 1.0;
    QPushButton* playButton_;
    QPushButton* backButton_ = nullptr;
    QPushButton* stepButton_;
    QPushButton* rewindButton_;
    std::vector<QPushButton*> speeds_;
    QLabel* where_;
    platform::Teller* teller_;
    bool toldPlaying_ = false;
    int toldTick_ = -1; // the tick a screen reader was last told
};

} // namespace luokapo::recordsview
