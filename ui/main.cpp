// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include <QApplication>

#include "platform/random.h"
#include "platform/services.h"
#include "platform/translations.h"
#include "ui/controller.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("luokapo"));
    luokapo::platform::loadQtChinese(app);

    luokapo::platform::DesktopServices services;
    luokapo::platform::FixedRandom random;
    luokapo::ui::Controller controller(services, random);
    controller.showTitle();
    return QApplication::exec();
}
