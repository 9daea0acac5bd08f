// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "firstact.h"

#include <QCoreApplication>
#include <QEvent>

namespace luokapo::platform {

namespace {

// Filters the whole application's events until the first press, key, touch or wheel turn, then
// removes itself and runs the stored call. The application object is its parent and must exist
// before onFirstAct() is called.
class FirstAct final : public QObject {
public:
    explicit FirstAct(std::function<void()> act)
        : QObject(QCoreApplication::instance())
        , act_(std::move(act))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::Wheel:
            break;
        default:
            return false;
        }
        if (act_) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Moved to a local and emptied before the call, so input arriving while act() runs
            // cannot start it again.
            const std::function<void()> act = std::move(act_);
            act_ = nullptr;
            deleteLater();
            act();
        }
        // False lets the event go on to its window.
        return false;
    }

private:
    std::function<void()> act_;
};

} // namespace

void onFirstAct(std::function<void()> act)
{
    new FirstAct(std::move(act));
}

} // namespace luokapo::platform
