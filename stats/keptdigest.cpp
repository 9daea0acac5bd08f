// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "keptdigest.h"

#include <utility>

namespace luokapo::stats {

std::shared_ptr<const Digest> KeptDigest::of(std::int64_t version, const ReadAll& readAll)
{
    if (!digest_ || version != version_) {
        // Read through once, a game at a time: what is kept is the digest.
        digest_ = std::make_shared<Digest>();
        readAll([this](record::GameRecord& g) {
            digest_->add(std::move(g));
            return true;
        });
        version_ = version;
    }
    return digest_;
}

void KeptDigest::written(std::uint64_t game, record::GameRecord record, std::int64_t id)
{
    if (!record.end)
        return;
    // A game finished before and written again (a time that came late) has
    // the digest read afresh when next asked for.
    if (!ended_.insert(game).second) {
        digest_.reset();
    } else if (digest_ && addsUp(record)) {
        if (digest_.use_count() > 1)
            digest_ = std::make_shared<Digest>(*digest_);
        record.events = {};
        record.id.value = id;
        digest_->add(std::move(record));
    }
}

} // namespace luokapo::stats
