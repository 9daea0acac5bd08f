// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// GoogleTest main for suites that need a Qt application: the offscreen
// platform unless the caller chose another.

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
