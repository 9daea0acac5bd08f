// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A records file as an earlier version of the game kept it, made from the
// games of any file: what a player who kept playing since that version has.
#pragma once

#include <string>

namespace luokapo::store {

// Writes `target` afresh: the games of `source` (any version the game reads),
// in their order, as version `version` (1 to 5) kept them: its tables, its
// columns, no more (version 1 kept no onset, press or score carried in, 1
// and 2 no hit's cell, 1 to 3 no course, 5 no check value). `version` 6
// writes them as version 4 did and moves them on by the steps up to 6, as
// the release of version 6 took such a file on: every game without a check
// value. False, and why on standard error, when it could not.
bool writeAsVersion(const std::string& source, const std::string& target, int version);

} // namespace luokapo::store
