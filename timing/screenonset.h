// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// When a picture the game drew came on the screen, by the window system's
// own clock rather than by when the game hears of it:
//  - Wayland: the presentation time the compositor reports for the commit
//    that carried the frame (wp_presentation), on the compositor's clock,
//    put on the game's; a frame the compositor discarded falls back;
//  - X11: the X server's own time of the drawing that put the pixels into
//    the window (a DAMAGE notification on the game's window); under a
//    compositing manager the screen shows it up to a frame later;
//  - anything else: the moment the frame was handed over.
#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <memory>

#include "timing/windowclock.h"

class QWidget;

namespace luokapo::timing {

Q_DECLARE_LOGGING_CATEGORY(lcTiming)

class ScreenOnset : public QObject {
    Q_OBJECT
public:
    using Source = Onset;

    // Watches the top-level `window`, which has been shown, for the rest of
    // its life, by whatever its window system offers.
    static std::unique_ptr<ScreenOnset> watch(QWidget* window);
    ~ScreenOnset() override;

    // The window's next frame carries a new picture in `area` (in `window`'s
    // coordinates; call it before that frame is painted): the frame is
    // awaited, and `shown` tells when it came on the screen. While one is
    // awaited, further calls change nothing.
    void expect(QRect area);
    // Nothing is awaited any more; a report still to come is dropped.
    void forget();
    // The time is needed now (a press came): a frame still awaited counts as
    // shown when it was handed over, and is told so at once.
    void settle();
    // A frame is awaited: while none is, nothing more will be told.
    bool awaiting() const { return awaiting_; }

    // A window system that has not answered this long after the frame was
    // handed over may never answer (a compositor that withholds feedback):
    // the frame counts as shown when it was handed over.
    static constexpr std::chrono::milliseconds kLongestWait{250};

Q_SIGNALS:
    void shown(luokapo::timing::Instant at, luokapo::timing::ScreenOnset::Source how);

protected:
    explicit ScreenOnset(QWidget* window);
    // Starts waiting for the frame that carries `nativeArea` (window pixels);
    // reports with the token it is given.
    virtual void await(QRect nativeArea, quint64 token) = 0;
    // A report for the frame awaited under `token`; a stale one is dropped.
    void report(quint64 token, Instant at, Source how);
    // The fallback report: the picture was handed over for painting `at`.
    void reportHandedOver(quint64 token, Instant at);

    QWidget* const window_;

private:
    void fallBack();

    quint64 token_ = 0;
    bool awaiting_ = false;
    Instant handedOverAt_;
    QTimer giveUp_;
};

} // namespace luokapo::timing
