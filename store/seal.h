// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Whether the records file is still as the game left it when it last closed
// it whole. Closing seals the file: beside it, `records.sqlite.closed` keeps
// what the file system says of it then (device, inode, size, the times of its
// last change, to the nanosecond). Opening it to write breaks the seal
// before anything is written, and makes that durable. A file that still
// matches its seal, with no log beside it, has not been touched since: not
// by a crash (the seal was broken), nor by another program (its times
// moved), nor by a copy (another inode). Only such a file is spared the
// whole check of every page at start.
#pragma once

#include <string>

namespace luokapo::store {

// Seals the file at `path` as it now lies; nothing when a log with anything
// in it lies beside it (another copy of the game has it open).
void seal(const std::string& path);

// The file at `path` matches its seal, and no log lies beside it.
bool sealed(const std::string& path);

// Breaks the seal, and syncs the folder so that it stays broken whatever
// happens next. False when the seal could not be removed.
bool breakSeal(const std::string& path);

} // namespace luokapo::store
