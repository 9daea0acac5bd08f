// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// 成绩记录: the records window. Its views, each on a page of its own: an
// overview (the histogram of every reaction time with the last game's over
// it, how steady the times are, the totals), the progress over the games,
// the board's cells, the last twenty games and the ten best; a game of
// either list, or its dot on the progress page, opens its own page. Above them,
// what went wrong with the records file, if anything did. It reads through
// the recorder, so the game just played is in it; it fits the screen it
// opens on and scrolls where the screen is too small.
#pragma once

#include <QDialog>

#include <optional>

#include "games/keptgame.h"
#include "platform/services.h"
#include "recording/recorder.h"
#include "recordsview/gamepage.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;

namespace luokapo::recordsview {

class BoardHeat;
class GameTable;
class Histogram;
class ProgressChart;

class RecordsWindow : public QDialog {
    Q_OBJECT
public:
    // `recorder` may be null: this run keeps no records.
    // A game's page opened from it asks the player through `services` (the
    // desktop's, where none is given).
    explicit RecordsWindow(recording::Recorder* recorder, QWidget* parent = nullptr,
                           platform::Services* services = nullptr);

    // The records are read on the recorder's thread; this shows them.
    void present(const recording::Snapshot& snapshot);
    bool loaded() const { return loaded_; }

    // Sized and placed for the screen it opens on: on the parent's centre as
    // far as the screen lets, its frame and title bar inside the screen's
    // free area.
    void fitScreen();

    // Opens the page of game `index` of the games shown (read from the file
    // first when the lists do not hold it).
    void openGame(std::size_t index);

    // Says, first in the window, that opening it paused the game.
    void tellGamePaused();

Q_SIGNALS:
    void shown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The notices as tall as their words at the window's width, up to a
    // third of it; past that they scroll.
    void fitNotices();
    // Game `index` of the order played.
    void openPage(const games::KeptGame& game);

    QLabel* status_;
    QLabel* empty_;
    QLabel* paused_;
    QScrollArea* scroll_;
    QTabWidget* pages_;
    Histogram* histogram_;
    QLabel* spread_;
    QLabel* totals_;
    QLabel* measures_;
    QLabel* timing_;
    ProgressChart* progress_;
    QComboBox* range_;
    QSpinBox* gameNumber_;
    QPushButton* openNumbered_;
    BoardHeat* board_;
    GameTable* recent_;
    GameTable* best_;
    bool loaded_ = false;
    recording::Recorder* recorder_;
    platform::Services* services_;
    std::shared_ptr<const stats::Digest> digest_;
    bool opening_ = false; // a game is being read for its page
};

// The plain words for what became of the records file; empty when all is well.
QString statusText(const store::StoreStatus& status);

// One plain sentence: what a reaction time is, timed as `onset` tells; and
// the technical words for it, for its tip.
QString reactionTimeText(record::Onset onset);
QString reactionTimeTip(record::Onset onset);

// How far a file of an earlier version has been moved to this one.
QString movingText(std::int64_t done, std::int64_t of);

// How steady the reaction times are: the spread of the middle half of them,
// over every game and for the last one.
QString spreadText(const stats::Digest& games);

} // namespace luokapo::recordsview
