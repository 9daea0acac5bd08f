// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "altkey.h"

#include <QApplication>
#include <QKeyEvent>

namespace luokapo::platform {

namespace {

// The bridge sends its copies to the window again, as the program's own
// events, not the window system's: a key press or release that reaches a
// window (not a widget) and is not spontaneous is such a copy. (Within the
// window a key event passed on from a widget to its parent is never
// spontaneous either; those are left alone, as are Qt Test's, which are.)
// Only a lone Alt (or Meta, which the bar takes alike) is dropped: every
// other key's copy is the one the window uses.
class AltCopies final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || event->spontaneous()
            || !target->isWindowType())
            return QObject::eventFilter(target, event);
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Alt || key == Qt::Key_Meta;
    }
};

} // namespace

void seeAltOnce()
{
    // The application's filters see an event before any object's: a copy
    // is gone before the window makes its shortcut check of it, which the
    // bar watches.
    qApp->installEventFilter(new AltCopies(qApp));
}

} // namespace luokapo::platform
