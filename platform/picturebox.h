// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The one picture box of the game: the nine cells and every picture button.
// It shows a numbered face at the top-left of its client area, clipped, in a
// sunken border, and reports presses, releases and clicks. It keeps no rule
// state: the face it shows is whatever it was last told.
#pragma once

#include <QFrame>

#include <functional>
#include <optional>

#include "timing/windowclock.h"

namespace luokapo::platform {

class PictureBox : public QFrame {
    Q_OBJECT
public:
    // `client` is the size inside the border.
    explicit PictureBox(QSize client, QWidget* parent = nullptr);

    int face() const { return face_; }
    void setFace(int number);

    // Makes it a picture button: face `down` while pressed, face `up` on
    // release, then `command`. Any mouse button; the release acts wherever
    // it happens.
    void makeButton(int up, int down, std::function<void()> command);

    // The press action of assistive technology: what a click does (the
    // release's command, then the click), without the pressed face, which
    // shows only under a real mouse press. Nothing while disabled or hidden.
    void activate();

    // Enables or disables the box; disabled, it keeps the keyboard focus if
    // it has it (a press then does nothing, as a mouse's press on it does)
    // instead of handing it to the next control, where a late press would
    // land on something else.
    void setEnabledHoldingFocus(bool enabled);

    // The face its last paint put on the screen.
    int paintedFace() const { return paintedFace_; }

Q_SIGNALS:
    // Any mouse button. The release goes to the box that got the press,
    // wherever the pointer is by then.
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);
    // A left press and a left release over the box; `press` is when the
    // button went down, by the window system's stamp on the event (none for
    // the press action of assistive technology).
    void clicked(std::optional<luokapo::timing::Stamp> press);

protected:
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int face_ = 0;
    int paintedFace_ = 0;
    bool holdingFocus_ = false; // while being disabled in place
    std::optional<timing::Stamp> pressedAt_; // of the left press a click would complete
};

} // namespace luokapo::platform
