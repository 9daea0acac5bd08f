// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>

namespace luokapo::platform {

// The game window's Timer1: an enabled flag and an interval in milliseconds.
// A new interval counts from the moment it is set; setting the same values
// again changes nothing, so the running count is never disturbed.
class TickTimer : public QObject {
    Q_OBJECT
public:
    explicit TickTimer(QObject* parent = nullptr);

    void apply(bool enabled, int intervalMs);
    bool isEnabled() const { return enabled_; }
    int interval() const { return interval_; }

    // A driven timer never runs on its own: fire() stands for an elapsed
    // interval. Used by the scripted driver.
    void setDriven(bool driven);
    void fire();

Q_SIGNALS:
    void timeout();

private:
    QTimer timer_;
    bool enabled_ = false;
    int interval_ = 0;
    bool driven_ = false;
};

} // namespace luokapo::platform
