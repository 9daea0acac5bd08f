// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// One game along its own clock: above, each hit as a bar as tall as its
// reaction time (guesses in a colour of their own); along the bottom, each
// tick's kind and what became of it (a ball hit or let go, a ring left or
// struck); below, the pace; the stretches when the clock stood still as
// bands with no tick in them; and, while a replay plays, where it stands.
#pragma once

#include <QWidget>

#include <optional>

#include "stats/course.h"

namespace luokapo::recordsview {

class GameTimeline : public QWidget {
    Q_OBJECT
public:
    explicit GameTimeline(QWidget* parent = nullptr);
    void setCourse(records::Course course);
    // Where a replay stands on the game's clock; none hides the mark.
    void setPlayhead(std::optional<int> ms);

    QSize sizeHint() const override { return {600, 250}; }
    QSize minimumSizeHint() const override { return {420, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    records::Course course_;
    std::optional<int> playhead_;
};

// The colours of a tick's fate, as the timeline and the replay show them.
QColor fateColour(records::CourseTick::Fate fate);
inline const QColor kGuessColour{255, 150, 40};

} // namespace luokapo::recordsview
