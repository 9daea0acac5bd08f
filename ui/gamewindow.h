// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Form2, the game window: the board, the three labels, the time gauge, the
// five picture buttons and the menu bar. It shows the board it is handed and
// keeps no rule state of its own.
#pragma once

#include <array>

#include "form.h"
#include "game/game.h"
#include "platform/picturebox.h"
#include "platform/teller.h"

class QLabel;
class QScrollBar;

namespace luokapo::ui {

class GameWindow : public Form {
    Q_OBJECT
public:
    GameWindow();

    // Shows what the rules wrote: faces and flags of the cells, the labels,
    // the gauge, the buttons' enabled flags and the pause face.
    void display(const game::Board& board);

    // Whether `codeName` names an item of this window's menu bar.
    static bool hasItem(const QString& codeName);

    platform::PictureBox* cell(int i) const { return cells_[i]; } // Picture1(i)
    QLabel* scoreLabel() const { return score_; }                 // Label1
    QLabel* feedbackLabel() const { return feedback_; }           // Label2
    QLabel* levelLabel() const { return level_; }                 // Label3
    QScrollBar* gauge() const { return gauge_; }                  // HScroll1
    platform::PictureBox* startButton() const { return start_; }  // Picture10
    platform::PictureBox* pauseButton() const { return pause_; }  // Picture2
    platform::PictureBox* backButton() const { return back_; }    // Picture11
    platform::PictureBox* restartButton() const { return restart_; } // Picture12
    platform::PictureBox* exitButton() const { return exit_; }    // Picture13
    // What a screen reader was told last of the game's changes.
    const platform::Teller* teller() const { return teller_; }

private:
    void tell(const game::Board& board, bool scoreChanged);

    std::array<platform::PictureBox*, game::kCellCount> cells_{};
    QLabel* score_;
    QLabel* feedback_;
    QLabel* level_;
    QScrollBar* gauge_;
    platform::PictureBox* start_;
    platform::PictureBox* pause_;
    platform::PictureBox* back_;
    platform::PictureBox* restart_;
    platform::PictureBox* exit_;
    platform::Teller* teller_;
    int toldPauseFace_ = 0; // the pause face when the screen reader was last told
};

} // namespace luokapo::ui
