// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Form1, the title window: where the program starts and where the player
// comes back after back or game over.
#pragma once

#include "form.h"
#include "platform/picturebox.h"

namespace luokapo::ui {

class TitleWindow : public Form {
    Q_OBJECT
public:
    TitleWindow();

    platform::PictureBox* startButton() const { return start_; } // Picture1
    platform::PictureBox* exitButton() const { return exit_; }   // Picture2
    QMenu* fileMenu() const { return file_; }                    // wenjian, also the pop-up

private:
    platform::PictureBox* start_;
    platform::PictureBox* exit_;
    QMenu* file_;
};

} // namespace luokapo::ui
