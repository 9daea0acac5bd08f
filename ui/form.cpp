// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "form.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

#include "assets/images.h"
#include "platform/fonts.h"

namespace luokapo::ui {

// Builds the fixed-size window that others derive from: a painted surface as its central widget
// under a menu bar whose items are found by value or by code name. Surface fetches its picture
// when a paint needs it and turns mouse releases into a signal. Form never closes by itself but
// passes the request on. Menus have to be added before place, which counts the bar's height into
// the window.
Surface::Surface(Picture picture, Hold hold, QSize size, QWidget* parent)
    : QWidget(parent)
    , picture_(picture)
    , hold_(hold)
{
    setFixedSize(size);
}

void Surface::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // Pictures are expected at ratio 1 or 2 only: at a scale of 1.5 one marked 2 is kept, and a
    // move to a screen of scale 1 fetches anew.
    if (held_.isNull() || held_.devicePixelRatio() != (ratio > 1.0 ? 2.0 : 1.0))
        held_ = picture_(ratio);
    QPainter p(this);
    p.drawPixmap(0, 0, held_); // larger than the window: clipped
    if (hold_ == Hold::WhilePainting)
        held_ = QPixmap();
}

void Surface::hideEvent(QHideEvent*)
{
    // Frees the picture while nothing shows it; the next paint finds it null and fetches it again.
    held_ = QPixmap();
}

void Surface::mousePressEvent(QMouseEvent* event)
{
    // QWidget would ignore the press and so pass it to the parent; accepted, it stops here.
    event->accept();
}

void Surface::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    Q_EMIT mouseUp(event->button(), event->globalPosition().toPoint());
}

Form::Form(const QString& caption, QSize client, QPoint clientAt, Surface::Picture background, Surface::Hold hold)
    : QMainWindow(nullptr,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , surface_(new Surface(background, hold, QSize(px(client.width()), px(client.height())), this))
    , clientAt_(px(clientAt.x()), px(clientAt.y()))
{
    setWindowTitle(caption);
    setWindowIcon(assets::windowIcon());
    setCentralWidget(surface_);
    // Set before any menu is added, since addMenu copies the bar's font.
    menuBar()->setFont(platform::menuFont(menuBar()->font()));
}

QMenu* Form::addMenu(const QString& codeName, const QString& caption)
{
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(codeName);
    m->setFont(menuBar()->font()); // a window of its own: it does not take the bar's

    return m;
}

QAction* Form::addItem(QMenu* menu, MenuItem item, const QString& caption, bool enabled)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(codeName(item));
    a->setEnabled(enabled);
    // The menu owns the action; the map only points to it, and a repeated item replaces the
    // earlier entry.
    items_[item] = a;
    return a;
}

QAction* Form::item(MenuItem item) const
{
    const auto it = items_.find(item);
    return it == items_.end() ? nullptr : it->second;
}

QAction* Form::item(const QString& codeName) const
{
    // Null comes back both for an unknown name and for an item this window lacks.
    const auto named = menuItemNamed(codeName);
    return named ? item(*named) : nullptr;
}

QMenu* Form::menu(const QString& codeName) const
{
    return menuBar()->findChild<QMenu*>(codeName);
}

void Form::place()
{
    // The hint is used because the bar has no laid-out height before the window is shown. With a
    // bar of 22 and a client spot at y 100, the window's own area starts at 78.
    const int bar = menuBar()->sizeHint().height();
    const QSize client = surface_->size();
    const QSize whole(client.width(), client.height() + bar);
    setFixedSize(whole);
    // The client area (below the menu bar) opens at its stated screen spot.
    setGeometry(QRect(clientAt_ - QPoint(0, bar), whole));
}

void Form::closeEvent(QCloseEvent* event)
{
    // Accepting would hide the window at once; ignored, it stays until the signal's receiver acts.
    event->ignore();
    Q_EMIT closeRequested();
}

} // namespace luokapo::ui
