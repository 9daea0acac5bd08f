// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The thin layer between the windows and the rules. It owns the game value
// and Timer1, feeds the rules the player's commands and the ticks, shows the
// board after every step, tells the records of the game being played what
// the rules did, and carries out what the rules asked for, in their order.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "game/game.h"
#include "platform/services.h"
#include "recording/draws.h"
#include "recording/recorder.h"
#include "recording/session.h"
#include "timing/screenonset.h"
#include "timing/ticktimer.h"
#include "ui/gamewindow.h"
#include "ui/recordsdoor.h"
#include "ui/titlewindow.h"

namespace luokapo::ui {

class Controller : public QObject {
    Q_OBJECT
public:
    // With a recorder, every game is recorded into it; without, nothing is.
    Controller(platform::Services& services, game::RandomSource& random, recording::Recorder* recorder = nullptr);
    ~Controller() override;

    // Start-up: the title window, and nothing else until the player acts.
    void showTitle();

    TitleWindow& titleWindow() { return *title_; }
    GameWindow* gameWindow() { return gameWindow_.get(); } // null until first shown
    const game::Game& game() const { return game_; }
    timing::TickTimer& timer() { return timer_; }
    // The program ends: the open game ends with it, and what is recorded is
    // written and the file closed (waiting for the disk some seconds at most).
    void finishRecording();
    // A game file handed to the program (a double click on one): once the
    // title window is on the screen, the file is read and its game's page
    // opens over the title; a file that is no whole game is told in a
    // message. Nothing of it reaches the player's own records.
    void openFile(const QString& path);
    // Asked from outside to end (the session logs out, a kill): the program
    // ends as its exit button ends it.
    void endAsked() { quit(); }

private:
    void wireTitle();
    void wireGame();
    void goToGame();

    // Shows the board, then carries out the effects and any follow-up.
    void carryOut(const game::Outcome& outcome);
    void tell(QWidget* parent, const game::Message& message);
    void onTick();
    void onStrike(int cell, std::optional<timing::Stamp> press);
    // A start or a restart: the open game ends `how`, a new one begins.
    void newGame(record::End how, const std::function<game::Outcome()>& command);
    // Every way out, time up included: the windows go, what is recorded is
    // written, and the program ends.
    void quit();
    void openRecords(QWidget* parent);
    // The pause button's command, or the records window stopping the clock.
    void pauseResume(bool forRecords);
    // The lit ball's or ring's frame is under way: its onset is awaited.
    void awaitOnset(const game::Happened& happened);

    platform::Services& services_;
    recording::KeptDraws random_; // the draws go into the records too
    game::Game game_;
    timing::TickTimer timer_;
    std::unique_ptr<TitleWindow> title_;
    std::unique_ptr<GameWindow> gameWindow_;
    bool rulesMessageOpen_ = false; // time up or game over: the clock must not move
    RecordsDoor door_;
    recording::Session session_;
    // When the balls' frames came on the screen (recording only).
    std::unique_ptr<timing::ScreenOnset> onset_;
};

} // namespace luokapo::ui
