// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The records file on disk, apart from what is in it: whether it can be
// written, a damaged one moved aside, a fresh one made whole and put in
// place, and the way to read one without touching anything beside it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "store/problem.h"

namespace luokapo::store {

// Something, even a dangling link, lies at `path`.
bool present(const std::string& path);

// Where a file named `path` lies: a symbolic link there is followed to the
// name it gives, and that one in turn, to a name that is not a link (which
// need not be there yet). A loop of links is left where it is found.
std::string followLinks(const std::string& path);

// What became of a damaged file to be set aside.
struct Aside {
    std::string name; // where it now lies; empty when it was not moved
    bool gone = false; // `path` no longer led to it: another copy of the game moved it
};

// Moves the damaged file `found` (device and inode) at `path` aside under a
// name not yet taken, its log first, holding the folder's lock (another
// copy of the game may be at the same work) and only while `path` still
// leads to it; no name that exists is ever replaced.
Aside putAside(const std::string& path, dev_t device, ino_t inode);

// The damaged files set aside beside the records file at `path`.
std::vector<std::string> setAsideFiles(const std::string& path);

// Why nothing can be written at `path`, where that can be told before
// trying: a read-only file system, a file or a folder not open to writing.
std::optional<Problem> whyNotWritable(const std::string& path);

// Makes a fresh records file, whole, at `path` (unless another process got
// there first); why not, when it could not.
std::optional<Problem> createFresh(const std::string& path);

// The SQLite name of the file at `path`, to read it only: with no log beside
// it (or `asItLies`, its log left unread), as a file nobody changes, so that
// reading creates nothing next to it.
std::string readOnlyUri(const std::string& path, bool asItLies = false);

// The schema version of the file at `path`, read without touching it; none
// when it cannot be read as a database.
std::optional<int> peekVersion(const std::string& path);

} // namespace luokapo::store
