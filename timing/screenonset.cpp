// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "screenonset.h"

#include <QGuiApplication>
#include <QWidget>

#include "timing/onsetbackends.h"

namespace luokapo::timing {

// Tells when an awaited frame came on the screen, one frame at a time. A wait opens in expect,
// which passes a fresh token to the chosen backend. It ends in report, through the backend, the
// timer or settle, or silently in forget.
Q_LOGGING_CATEGORY(lcTiming, "luokapo.timing", QtWarningMsg)

namespace {

// No window system's word on it: the picture counts as shown when it is
// handed over, painted and flushed at once.
class HandedOver final : public ScreenOnset {
public:
    explicit HandedOver(QWidget* window)
        : ScreenOnset(window)
    {
    }

private:
    void await(QRect, quint64 token) override { reportHandedOver(token, std::chrono::steady_clock::now()); }
};

} // namespace

std::unique_ptr<ScreenOnset> ScreenOnset::watch(QWidget* window)
{
    const QString platform = QGuiApplication::platformName();
    std::unique_ptr<ScreenOnset> onset;
    if (platform == QLatin1String("xcb"))
        onset = watchX11(window);
    else if (platform == QLatin1String("wayland"))
        onset = watchWayland(window);
    if (!onset)
        onset.reset(new HandedOver(window));
    return onset;
}

ScreenOnset::ScreenOnset(QWidget* window)
    : window_(window)
{
    giveUp_.setSingleShot(true);
    giveUp_.setInterval(kLongestWait);
    connect(&giveUp_, &QTimer::timeout, this, &ScreenOnset::fallBack);
}

ScreenOnset::~ScreenOnset() = default;

void ScreenOnset::expect(QRect area)
{
    if (awaiting_)
        return;
    awaiting_ = true;
    handedOverAt_ = std::chrono::steady_clock::now();
    giveUp_.start();
    const qreal ratio = window_->devicePixelRatioF();
    // Rounded to whole window pixels: at a ratio of 1.5, a 10 x 10 area at (20, 30) becomes 15 x
    // 15 at (30, 45).
    const QRect native((QPointF(area.topLeft()) * ratio).toPoint(), (QSizeF(area.size()) * ratio).toSize());
    await(native, ++token_);
}

void ScreenOnset::forget()
{
    awaiting_ = false;
    giveUp_.stop();
    ++token_;
}

void ScreenOnset::settle()
{
    fallBack();
}

void ScreenOnset::fallBack()
{
    if (!awaiting_)
        return;
    qCDebug(lcTiming, "no word of the frame from the window system: it counts as shown when handed over");
    report(token_, handedOverAt_, Source::Delivered);
}

void ScreenOnset::report(quint64 token, Instant at, Source how)
{
    // Once a wait is over, a late answer finds nothing awaited; during the next wait, its token no
    // longer matches.
    if (token != token_ || !awaiting_)
        return;
    // Cleared before the signal, so that a slot it runs can already expect the next frame.
    awaiting_ = false;
    giveUp_.stop();
    Q_EMIT shown(at, how);
}

// The queued call is bound to this object, so it is dropped if the object is destroyed first.
void ScreenOnset::reportHandedOver(quint64 token, Instant at)
{
    // Told once the handler that asked is over, as a window system would.
    QMetaObject::invokeMethod(this, [this, token, at] { report(token, at, Source::Delivered); }, Qt::QueuedConnection);
}

} // namespace luokapo::timing
