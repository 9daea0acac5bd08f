// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "services.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace luokapo::platform {

void Services::runDialog(QDialog& dialog)
{
    dialog.exec();
}

void DesktopServices::showMessage(QWidget* parent, const game::Message& message)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (message.icon) {
    case game::Icon::None:
        break;
    case game::Icon::Question:
        icon = QMessageBox::Question;
        break;
    case game::Icon::Critical:
        icon = QMessageBox::Critical;
        break;
    }
    const QString title = QString::fromStdString(message.title.empty() ? kApplicationTitle : message.title);
    QMessageBox box(icon, title, QString::fromStdString(message.text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void DesktopServices::end()
{
    // Both windows go at once, and no handler after this one runs.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

void DesktopServices::popup(QMenu* menu, const QPoint& globalPos)
{
    menu->exec(globalPos);
}

} // namespace luokapo::platform
