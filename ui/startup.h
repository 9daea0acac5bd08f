// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The program's windows: the window system reached, the title shown, the
// records opened as the player first reaches for anything, until the end.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace luokapo::ui {

// Runs the windows until the program ends: its exit status. `file`: a game
// file to open over the title (empty: none); `qtArguments`: what Qt is
// given; `platformGiven`: -platform chose the window system.
int runWindows(const QString& file, std::vector<QByteArray> qtArguments, bool platformGiven);

} // namespace luokapo::ui
