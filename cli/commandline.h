// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The command line, as one table: the game's options, what each may be
// given with, and the usage error of each way of giving them wrong. A
// command (--records, --replay N, --save N FILE …) runs here, with no window
// system; otherwise the windows open, with the file operand if there is one
// and Qt's own options handed on to Qt.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace luokapo::cli {

// The program's name and version, as --version and the windows give them.
void describeProgram();

struct CommandLine {
    // The program ends with this status: a command ran, or the command line
    // was wrong (its one line already on standard error).
    std::optional<int> ended;
    // Else, for the windows: a game file to open (empty: none), and what Qt
    // is given (the program's name and the Qt options given as options,
    // never a word of the file operand).
    QString file;
    std::vector<QByteArray> qtArguments;
    bool platformGiven = false; // -platform, which chooses the window system
};

// Reads the command line, and runs the command it gives, if any.
CommandLine readCommandLine(int argc, char** argv);

} // namespace luokapo::cli
