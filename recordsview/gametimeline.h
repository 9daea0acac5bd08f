// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// One game tick by tick: every tick the same width, however fast it came,
// so the last seconds (26 ticks in some 3.6 s) read as well as the first.
// Above, each hit as a bar as tall as its reaction time (guesses in a colour
// of their own); below it each tick's kind and what became of it (a ball hit
// or let go, a ring left or struck); then the pace on a scale of ratios, on
// which 59 and 200 ms lie far apart; along the bottom the ticks' numbers and
// the game's seconds at them. A stretch when the clock stood still is a
// break between two ticks, not its length; a key of the marks heads the
// chart. While a replay plays, a mark shows where it stands. Hover shows a
// tick's values; a click, or the arrow keys, Home and End, choose a tick,
// and a screen reader is told its values.
#pragma once

#include <QWidget>

#include <optional>

#include "platform/teller.h"
#include "stats/course.h"

namespace luokapo::recordsview {

class GameTimeline : public QWidget {
    Q_OBJECT
public:
    explicit GameTimeline(QWidget* parent = nullptr);
    void setCourse(stats::Course course);
    // Where a replay stands: after `tick` ticks (0: before the first), at
    // `ms` on the game's clock; none hides the mark.
    void setPlayhead(std::optional<int> ms, int tick = 0);

    // The tick (0-based) whose slot holds `x`, in the widget's pixels; none
    // outside the ticks.
    std::optional<int> tickAt(double x) const;
    // Where tick `index`'s slot is centred.
    double slotCentre(int index) const;
    // A tick's values in words, as hover and a screen reader give them.
    QString tickWords(int index) const;

    QSize sizeHint() const override { return {640, 240}; }
    QSize minimumSizeHint() const override { return {420, 220}; }

Q_SIGNALS:
    // The player chose a tick (1-based: the replay stands just after it).
    void tickChosen(int tick);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Frame {
        double left, right;
    };
    Frame frame() const;
    void choose(int tick); // 1-based, clamped

    stats::Course course_;
    std::optional<int> playhead_;
    int tick_ = 0; // the replay's
    platform::Teller* teller_;
};

// The colours of a tick's fate, as the timeline and the replay show them.
QColor fateColour(stats::CourseTick::Fate fate);
inline const QColor kGuessColour{255, 150, 40};

} // namespace luokapo::recordsview
