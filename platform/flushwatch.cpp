// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "flushwatch.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace luokapo::platform {

FlushWatcher::FlushWatcher(QWidget* window)
    : QObject(window)
    , window_(window)
{
    window->installEventFilter(this);
    if (QWindow* handle = window->windowHandle())
        handle->installEventFilter(this);
}

bool FlushWatcher::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WinIdChange:
        if (watched == window_ && window_->windowHandle()) {
            window_->windowHandle()->removeEventFilter(this); // at most once
            window_->windowHandle()->installEventFilter(this);
        }
        break;
    case QEvent::UpdateRequest:
        if (!inside_) {
            // The repaint runs here, to the end of its flush; then it is out.
            inside_ = true;
            watched->event(event);
            inside_ = false;
            Q_EMIT flushed();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace luokapo::platform
