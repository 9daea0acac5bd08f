// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "recordsdoor.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

#include "gamefile/gamefile.h"
#include "games/keptgame.h"
#include "recordsview/gamepage.h"
#include "recordsview/recordswindow.h"

namespace luokapo::ui {

// Opens the records window and a game file's page from the event loop, through the timer's
// outsideTick, instead of inside the call that asked. openRecords queues its window directly;
// openFile only stores the path and watches the surface, whose first paint queues showFile.
// recordsAsked_ holds from the request until the dialog has ended.
void RecordsDoor::openRecords(QWidget* parent, bool paused)
{
    if (recordsAsked_)
        return;
    recordsAsked_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, parent = QPointer<QWidget>(parent), paused] {
            // The QPointer turns null if the parent is destroyed while this waits; the window is
            // then skipped, but the flag is still cleared so later requests work.
            timer_.outsideTick([this, parent, paused] {
                if (parent) {
                    recordsview::RecordsWindow window(recorder_, parent, &services_);
                    if (paused)
                        window.tellGamePaused();
                    services_.runDialog(window);
                }
                recordsAsked_ = false;
            });
        },
        Qt::QueuedConnection);
}

void RecordsDoor::openFile(QWidget* title, QWidget* surface, const QString& path)
{
    fileToOpen_ = path;
    title_ = title;
    surface_ = surface;
    surface->installEventFilter(this);
}

bool RecordsDoor::eventFilter(QObject* watched, QEvent* event)
{
    // The title's first paint is done: the file is read once it is shown.
    if (event->type() == QEvent::Paint && watched == surface_ && !fileToOpen_.isEmpty()) {
        surface_->removeEventFilter(this);
        // The filter runs before the surface handles its paint event, so the call is queued to
        // come after it. The exchange empties the path, so it is handed on once.
        QMetaObject::invokeMethod(this, [this, path = std::exchange(fileToOpen_, {})] { showFile(path); },
                                  Qt::QueuedConnection);
    }
    // The paint event is passed on, so the surface still draws itself.
    return QObject::eventFilter(watched, event);
}

void RecordsDoor::showFile(const QString& path)
{
    timer_.outsideTick([this, path] {
        gamefile::Read read = gamefile::readFile(path);
        if (!read.game) {
            services_.showMessage(title_, {read.problem.toStdString(), game::Icon::Critical, "打不开这一局"});
            return;
        }
        recordsview::GamePage page(games::fromFile(*read.game), recorder_, title_, &services_);
        services_.runDialog(page);
    });
}

} // namespace luokapo::ui
