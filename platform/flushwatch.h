// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Tells when a window's new paint has gone out to the window system: after
// each repaint of the window, once its pixels are flushed.
#pragma once

#include <QObject>

class QWidget;

namespace luokapo::platform {

class FlushWatcher : public QObject {
    Q_OBJECT
public:
    explicit FlushWatcher(QWidget* window);

Q_SIGNALS:
    void flushed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    bool inside_ = false;
};

} // namespace luokapo::platform
