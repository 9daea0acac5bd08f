// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The games a trial table or a study cannot hold, by why: kept by an earlier
// version with no course, their course damaged, or played by rules this
// version does not have. Named on standard error, never left out unsaid.
#pragma once

#include <utility>
#include <vector>

#include "record/gamerecord.h"

namespace luokapo::cli {

class Untabled {
public:
    // `into`: what they are not in ("the trial table", "the study").
    explicit Untabled(const char* into)
        : into_(into)
    {
    }

    // Whether game `number` has rows; one that has none is counted by why.
    bool tables(const record::GameRecord& game, long long number);

    // One sentence a reason on standard error, naming the games by their
    // numbers as runs, first to last, so that a long history of them costs
    // a few numbers.
    void tell() const;

    // The exit status of a reading that ended `status`: a failure too when
    // there were games and none of them could be tabled.
    int failed(int status) const { return status == 0 && count_ > 0 && tabled_ == 0 ? 1 : status; }

private:
    enum Why { NoCourse, Damaged, OtherRules, kWhys };
    std::vector<std::pair<long long, long long>> runs_[kWhys];
    const char* into_;
    long long count_ = 0, tabled_ = 0;
};

} // namespace luokapo::cli
