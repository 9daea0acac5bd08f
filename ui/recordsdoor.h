// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The kept games' windows as the game opens them: the records window over
// the window it was asked from, and a game file's page over the title, each
// once no tick is being handled (a box never opens in the middle of one).
#pragma once

#include <QObject>
#include <QString>

#include "platform/services.h"
#include "timing/ticktimer.h"

class QWidget;

namespace luokapo::recording {
class Recorder;
}

namespace luokapo::ui {

class RecordsDoor : public QObject {
    Q_OBJECT
public:
    RecordsDoor(platform::Services& services, timing::TickTimer& timer, recording::Recorder* recorder)
        : services_(services)
        , timer_(timer)
        , recorder_(recorder)
    {
    }

    // The records window over `parent`, once the call that asked for it has
    // returned (a screen reader's action is answered at once, not when the
    // window closes); asked again before then, it opens once. `paused`: the
    // game's clock was stopped for it, which the window says.
    void openRecords(QWidget* parent, bool paused);
    // The game of the file at `path` on a page over `title`, once `surface`
    // (the title's) has painted; a file that is no whole game is told in a
    // message. Nothing of it reaches the player's own records.
    void openFile(QWidget* title, QWidget* surface, const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFile(const QString& path);

    platform::Services& services_;
    timing::TickTimer& timer_;
    recording::Recorder* recorder_;
    bool recordsAsked_ = false; // the records window is open, or about to
    QString fileToOpen_;        // until the title window has painted
    QWidget* title_ = nullptr;
    QWidget* surface_ = nullptr;
};

} // namespace luokapo::ui
