// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The digest of the finished games in a file, kept up as games are written
// and made again only when the file changed under it (another program wrote
// to it) or a game finished before was written again. A digest handed out is
// shared and never changed: the next change is made on a copy.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "stats/digest.h"

namespace luokapo::stats {

class KeptDigest {
public:
    // Every game of the file in the order played, each handed to `take`
    // (which says whether to go on).
    using ReadAll = std::function<void(const std::function<bool(record::GameRecord&)>& take)>;

    // The digest of the file as it stands at `version` (the file's own count
    // of changes), read through `readAll` when none is kept for it.
    std::shared_ptr<const Digest> of(std::int64_t version, const ReadAll& readAll);
    bool made() const { return digest_ != nullptr; }

    // The file now holds game `game` (this run's number for it) in the state
    // `record`, as the file's game `id`.
    void written(std::uint64_t game, record::GameRecord record, std::int64_t id);

private:
    std::shared_ptr<Digest> digest_;
    std::int64_t version_ = -1;
    std::set<std::uint64_t> ended_; // this run's games written finished
};

} // namespace luokapo::stats
