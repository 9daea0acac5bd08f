// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What the title and the game window share: a fixed-size window placed by
// its client area, a background picture, a menu bar of named items, and a
// close box that asks to end the program.
#pragma once

#include <QMainWindow>
#include <QPixmap>

#include <map>

#include "ui/menuitems.h"

class QAction;
class QMenu;

namespace luokapo::ui {

// Twips to pixels at 96 dots per inch.
constexpr int px(int twips)
{
    return twips / 15;
}
constexpr QRect twipRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// The client area: paints the background from its top-left corner and
// reports mouse releases on the window's own surface. The picture is held
// decoded while the window is shown where parts of it are painted again and
// again (the game's gauge moves over it at every tick); elsewhere it is
// decoded for each paint, the window keeping what it painted.
class Surface : public QWidget {
    Q_OBJECT
public:
    using Picture = QPixmap (*)(qreal ratio);
    enum class Hold { WhileShown, WhilePainting };
    Surface(Picture picture, Hold hold, QSize size, QWidget* parent = nullptr);

Q_SIGNALS:
    void mouseUp(Qt::MouseButton button, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Picture picture_;
    Hold hold_;
    QPixmap held_;
};

class Form : public QMainWindow {
    Q_OBJECT
public:
    // `client` and `clientAt` in twips: the client area's size and its
    // top-left corner on the screen.
    Form(const QString& caption, QSize client, QPoint clientAt, Surface::Picture background,
         Surface::Hold hold = Surface::Hold::WhileShown);

    Surface* surface() const { return surface_; }
    // The item of this window's menu bar, or null where it has none.
    QAction* item(MenuItem item) const;
    // The same by its code name, as a script spells it.
    QAction* item(const QString& codeName) const;
    QMenu* menu(const QString& codeName) const;

Q_SIGNALS:
    void closeRequested();

protected:
    QMenu* addMenu(const QString& codeName, const QString& caption);
    QAction* addItem(QMenu* menu, MenuItem item, const QString& caption, bool enabled = true);
    // Fixes the size and the position once the menu bar is complete.
    void place();
    void closeEvent(QCloseEvent* event) override;

private:
    Surface* surface_;
    QPoint clientAt_;
    std::map<MenuItem, QAction*> items_;
};

} // namespace luokapo::ui
