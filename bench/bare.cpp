// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The yardstick for start-up and memory: a bare Qt window of the title
// window's size with the same kinds of widgets (a menu bar of three menus,
// two framed boxes, a label in the Kai face) and nothing of the game.

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    for (const char* title : {"文件", "分数", "帮助"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        menu->addAction(QStringLiteral("一"));
        menu->addAction(QStringLiteral("二"));
    }
    auto* surface = new QWidget;
    surface->setFixedSize(499, 498);
    for (int i = 0; i < 2; ++i) {
        auto* box = new QFrame(surface);
        box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        box->setLineWidth(2);
        box->setGeometry(112 + 184 * i, 392, 88, 39);
    }
    auto* label = new QLabel(QStringLiteral("这是第 0关"), surface);
    QFont kai(QStringLiteral("AR PL UKai CN"));
    kai.setPointSizeF(14.25);
    kai.setBold(true);
    label->setFont(kai);
    label->setGeometry(185, 40, 129, 25);
    window.setCentralWidget(surface);
    window.setFixedSize(window.sizeHint());
    window.move(266, 80);
    window.show();
    return QApplication::exec();
}
