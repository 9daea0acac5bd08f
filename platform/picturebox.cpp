// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "picturebox.h"

#include <QMouseEvent>
#include <QPainter>

#include "assets/images.h"

namespace luokapo::platform {

namespace {
constexpr int kBorder = 2; // a sunken single border, two pixels deep
}

PictureBox::PictureBox(QSize client, QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setFixedSize(client + QSize(2 * kBorder, 2 * kBorder));
    setFocusPolicy(Qt::TabFocus);
    setAutoFillBackground(true);
}

void PictureBox::setFace(int number)
{
    if (number == face_)
        return;
    face_ = number;
    update(contentsRect());
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect client = contentsRect();
    p.setClipRect(client);
    p.drawPixmap(client.topLeft(), assets::face(face_, devicePixelRatioF()));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftDown_ = true;
    event->accept();
    Q_EMIT mouseDown(event->button());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second press is a press like any other: no click is lost.
    mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool click = event->button() == Qt::LeftButton && leftDown_ && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        leftDown_ = false;
    Q_EMIT mouseUp(event->button());
    if (click && isEnabled())
        Q_EMIT clicked();
}

} // namespace luokapo::platform
