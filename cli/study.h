// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// `luokapo --records --study DIR [--participant LABEL]`: the kept games laid
// out as a study's data (BIDS): one run a game, its trials as an events
// table beside a JSON of what a methods section reports of it, runs grouped
// in sessions by the local day they were played; at the top the column
// dictionary every run inherits, the dataset's description, its one
// participant and a README. Written a game at a time.
#pragma once

#include <string>

namespace luokapo::cli {

// Whether `label` can name a participant: letters and digits only.
bool participantLabel(const std::string& label);

// Writes the study of the records file at `records` into `folder` (made,
// or found empty), for participant `participant`. The exit status: 0, or 1
// with why on standard error (a folder not empty or not writable, records
// that cannot be read, no game that can be tabled).
int writeStudy(const std::string& records, const std::string& folder, const std::string& participant);

} // namespace luokapo::cli
