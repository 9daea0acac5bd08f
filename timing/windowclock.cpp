// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "windowclock.h"

#include <QInputEvent>

#include <atomic>

namespace luokapo::timing {

std::optional<Instant> fromWindowSystemMs(std::uint64_t ms, Instant deliveredAt)
{
    using std::chrono::milliseconds;
    const std::int64_t delivered = std::chrono::duration_cast<milliseconds>(deliveredAt.time_since_epoch()).count();
    // How long before its delivery the stamp was made, modulo the wrap.
    const std::uint32_t ago = static_cast<std::uint32_t>(delivered) - static_cast<std::uint32_t>(ms);
    // A stamp even 1 ms after the delivery wraps to 4294967295 here, so this one test refuses
    // stamps from the future as well as those too old; exactly 3000 still passes.
    if (ago > static_cast<std::uint64_t>(kLatestDelivery.count()))
        return std::nullopt;
    // Subtracting from the 64-bit count restores the high bits: delivered at 2^32 + 4, a stamp of
    // 4294967290 gives an `ago` of 10 and the moment 2^32 - 6.
    return Instant(milliseconds(delivered - ago));
}

namespace {
// Relaxed access is enough, as the flag publishes no other data.
std::atomic<bool> stampsTrusted{true};
}

bool windowSystemStampsTrusted()
{
    return stampsTrusted.load(std::memory_order_relaxed);
}

void trustWindowSystemStamps(bool trusted)
{
    stampsTrusted.store(trusted, std::memory_order_relaxed);
}

Stamp eventTime(const QInputEvent& event)
{
    // Read once, so the fallback is the same moment the stamp is judged against.
    const Instant now = std::chrono::steady_clock::now();
    if (!windowSystemStampsTrusted())
        return {now, PressTime::Delivered};
    if (const auto at = fromWindowSystemMs(event.timestamp(), now))
        return {*at, PressTime::WindowSystem};
    return {now, PressTime::Delivered};
}

} // namespace luokapo::timing
