// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// 这一局: one game's page, opened from the records window. Its figures (the
// score with what was carried in apart, balls hit of balls shown, rings
// struck of rings shown, the times, the guesses apart), its course along its
// own clock, and a replay: a small board on which the rules themselves play
// the game again from its kept draws and strikes, at its own pace, at half
// or twice that, or a tick at a time. Should the rules ever make another
// game than the one kept, the page says so.
#pragma once

#include <QDialog>

#include <optional>
#include <vector>

#include "games/keptgames.h"
#include "platform/services.h"
#include "record/gamerecord.h"
#include "recording/recorder.h"
#include "recordsview/replayboard.h"
#include "replay/replay.h"

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;

namespace luokapo::recordsview {

class GameTimeline;

class GamePage : public QDialog {
    Q_OBJECT
public:
    // The game's course is the one `game` holds when it was read, else read
    // through `recorder`; with neither, the page has only the game's
    // figures. Where it came from is told as `game` says. What it asks of
    // the player (a file, a number) and what went wrong go through
    // `services` (the desktop's, where none is given).
    GamePage(const games::KeptGame& game, recording::Recorder* recorder, QWidget* parent = nullptr,
             platform::Services* services = nullptr);

    // The course read for the page; none when it could not be read, or was
    // kept and does not decode (`damaged`).
    // `rules`: the version of the rules they were played by.
    void present(std::optional<std::vector<record::Event>> events, bool damaged = false,
                 int rules = game::kRulesVersion);
    bool loaded() const { return loaded_; }
    // The game's number in the order played (as 看第几局 and --replay take
    // it), shown in the page's title.
    void showNumber(std::size_t number);
    void fitScreen();
    // The game came from a file (`path`): the page says whose it is, when
    // and which version wrote it.
    void markFromFile(const QString& player, const QString& program);
    bool fromFile() const { return std::holds_alternative<games::FromFile>(origin_); }

    // 存为文件…: the game as a file to hand on; the words of what went
    // wrong, empty when it was written.
    QString saveTo(const QString& path) const;
    // 比一比…: the page of this game and `other`.
    void raceWith(const games::KeptGame& other);
    // The player's own games on the same board as this one, best first, as
    // 比一比… lists them (once the records have been looked through).
    const std::vector<games::SameBoardGame>& sameBoard() const { return sameBoard_; }
    bool sameBoardKnown() const { return sameBoardKnown_; }

    // The replay's controls, as its buttons work them.
    void play() { controls_->act(&games::ReplayClock::play); }
    void pause() { controls_->act(&games::ReplayClock::pause); }
    void stepTick() { controls_->act(&games::ReplayClock::stepTick); }
    void stepBack() { controls_->act(&games::ReplayClock::stepBack); }
    // Stands at tick `tick` (1-based; 0 the beginning), paused.
    void seekTick(int tick);
    void rewind();
    void setSpeed(double speed) { controls_->setSpeed(speed); }
    bool playing() const { return controls_->playing(); }
    const replay::Replay* replaying() const
    {
        return controls_->clock() ? &controls_->clock()->playback().replay() : nullptr;
    }
    // The wait the page has set for the replay's next event; none when
    // nothing is to come (paused, or at the end).
    std::optional<int> scheduledMs() const { return controls_->scheduledMs(); }

Q_SIGNALS:
    void shown();
    // The replay came to the game's end.
    void replayEnded();
    // The player's own games on the same board have been looked for.
    void sameBoardFound();
    // A race page has opened.
    void raceOpened();

private:
    void lookForSameBoard();
    void showSameBoard(std::vector<games::SameBoardGame> games);
    void fillRaceMenu();
    void raceWithOwn(std::int64_t id, std::size_t number);
    void showReplay();

    record::GameRecord game_;
    recording::Recorder* recorder_;
    platform::Services& services_;
    games::KeptGames kept_;
    games::Origin origin_;
    bool loaded_ = false;
    QString header_;
    std::vector<games::SameBoardGame> sameBoard_;
    bool sameBoardKnown_ = false;
    std::size_t gamesKept_ = 0; // the games in the records, for 按第几局选…

    QLabel* headerLabel_;
    QLabel* sameBoardLabel_;
    QPushButton* saveButton_;
    QPushButton* raceButton_;
    QMenu* raceMenu_;
    QLabel* notice_;
    QLabel* figures_;
    QScrollArea* scroll_;
    GameTimeline* timeline_;
    QWidget* replayPart_;
    ReplayBoard* board_;
    ReplayControls* controls_;
};

// The page's figures in words, one line each.
QString figuresText(const record::GameRecord& game);

// Where a replay of the whole course parted from what was kept, in words:
// the tick, and what the record and the rules each made there.
QString partingText(const replay::Replay& whole, int keptScore);

} // namespace luokapo::recordsview
