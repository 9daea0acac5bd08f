// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "titlewindow.h"

#include <QPalette>

#include "assets/images.h"
#include "game/images.h"

namespace luokapo::ui {

namespace {

// Builds the title window: two picture buttons on the form's surface, then the menu bar. The
// helper places a button by the top left corner of its rectangle, at a fixed picture size, and
// uses the tip as its accessible name as well. Object names are set afterwards, in the
// constructor.
platform::PictureBox* button(QWidget* parent, QRect at, int face, const QString& tip)
{
    auto* b = new platform::PictureBox(QSize(84, 35), parent);
    b->move(at.topLeft());
    b->setFace(face);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setCursor(assets::handCursor());
    QPalette pal = b->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::HighlightedText));
    b->setPalette(pal);
    return b;
}

} // namespace

// Both buttons are made in the initialiser list, which works because the Form base, and with it
// surface(), is constructed before the members.
TitleWindow::TitleWindow()
    : Form(QStringLiteral("洛卡珀"), QSize(7485, 7470), QPoint(3990, 1515), assets::titleBackground,
           Surface::Hold::WhilePainting)
    , start_(button(surface(), twipRect(1680, 5880, 1320, 585), game::image::StartUp, QStringLiteral("开始游戏")))
    , exit_(button(surface(), twipRect(4440, 5880, 1320, 585), game::image::ExitUp, QStringLiteral("退出游戏")))
{
    setObjectName(QStringLiteral("Form1"));
    start_->setObjectName(QStringLiteral("Picture1"));
    exit_->setObjectName(QStringLiteral("Picture2"));
    setTabOrder(start_, exit_);

    // Kept in a member, unlike the other two menus, because fileMenu() hands it out.
    file_ = addMenu(QStringLiteral("wenjian"), QStringLiteral("文件"));
    addItem(file_, MenuItem::Kaishi, QStringLiteral("开始"));
    addItem(file_, MenuItem::Chonglai, QStringLiteral("重来"), false);
    addItem(file_, MenuItem::Tuichu, QStringLiteral("退出"));
    QMenu* score = addMenu(QStringLiteral("fenshu"), QStringLiteral("分数"));
    addItem(score, MenuItem::Dangqianfenshu, QStringLiteral("当前分数"), false);
    addItem(score, MenuItem::Zuigaofenshu, QStringLiteral("最高分数"), false);
    addItem(score, MenuItem::Chengjijilu, QStringLiteral("成绩记录…"));
    QMenu* help = addMenu(QStringLiteral("bangzhu"), QStringLiteral("帮助"));
    // Help and about have their own enum values here, though the captions match the game window's.
    // GameWindow::hasItem turns these two down by value.
    addItem(help, MenuItem::Youxijieshao, QStringLiteral("游戏介绍"));
    addItem(help, MenuItem::Benchengxu, QStringLiteral("本程序"));
    place();
}

} // namespace luokapo::ui
