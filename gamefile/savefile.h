// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A game file put down whole or not at all: written beside its place under
// a name of its own, every write, the sync and the close checked, then
// renamed over the old file in one step. A failed save leaves whatever was
// at the place as it was. Only a plain file (or a new name) is written:
// a folder, a pipe or a device chosen to save onto is refused untouched.
#pragma once

#include <QByteArray>
#include <QString>

namespace luokapo::gamefile {

struct SaveFault {
    int error = 0;          // errno of the step that failed; 0 when the place is no plain file
    QString englishWhy() const; // for the command line's standard error
    QString chineseWhy() const; // for a box on a game's page
};

// `ok` when the file is down whole; else what went wrong.
struct Saved {
    bool ok = false;
    SaveFault fault;
};

Saved saveWhole(const QString& path, const QByteArray& bytes);

} // namespace luokapo::gamefile
