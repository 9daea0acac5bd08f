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

namespace luokapo::ui {

// Builds the window frame that other windows extend: a Surface fills the client area and passes
// button releases on as mouseUp, and Form files each menu action under its MenuItem for later
// lookup. A derived constructor adds its menus first and calls place() last, because the window's
// height includes the menu bar. A close request is only passed on as a signal; the receiver
// decides what follows.
Surface::Surface(Picture picture, QSize size, QWidget* parent)
    : QWidget(parent)
    , picture_(picture)
{
    setFixedSize(size);
}

void Surface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, picture_(devicePixelRatioF())); // larger than the window: clipped
}

void Surface::mousePressEvent(QMouseEvent* event)
{
    // Taking the press makes Qt send the matching release here too, even when the pointer has left
    // the surface by then.
    event->accept();
}

void Surface::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    Q_EMIT mouseUp(event->button(), event->globalPosition().toPoint());
}

Form::Form(const QString& caption, QSize client, QPoint clientAt, Surface::Picture background)
    : QMainWindow(nullptr,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , surface_(new Surface(background, QSize(px(client.width()), px(client.height())), this))
    , clientAt_(px(clientAt.x()), px(clientAt.y()))
{
    setWindowTitle(caption);
    setWindowIcon(assets::windowIcon());
    setCentralWidget(surface_);
}

QMenu* Form::addMenu(const QString& codeName, const QString& caption)
{
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(codeName);
    return m;
}

QAction* Form::addItem(QMenu* menu, MenuItem item, const QString& caption, bool enabled)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(codeName(item));
    a->setEnabled(enabled);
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
    const auto named = menuItemNamed(codeName);
    return named ? item(*named) : nullptr;
}

QMenu* Form::menu(const QString& codeName) const
{
    return menuBar()->findChild<QMenu*>(codeName);
}

void Form::place()
{
    // The size hint serves because the bar has no laid-out height before the window shows. A
    // client top of 1710 twips is 114 pixels, so under a 25 pixel bar the window starts at 89.
    const int bar = menuBar()->sizeHint().height();
    const QSize client = surface_->size();
    const QSize whole(client.width(), client.height() + bar);
    setFixedSize(whole);
    // The client area (below the menu bar) opens at its stated screen spot.
    setGeometry(QRect(clientAt_ - QPoint(0, bar), whole));
}

void Form::closeEvent(QCloseEvent* event)
{
    // An accepted close would hide the window before the receiver could act.
    event->ignore();
    Q_EMIT closeRequested();
}

} // namespace luokapo::ui
