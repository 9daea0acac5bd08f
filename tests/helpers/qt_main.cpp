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
#ifdef LUOKAPO_TEST_SCALE_FACTOR
    // A high-density screen, as a player's desktop would scale it.
    qputenv("QT_SCALE_FACTOR", LUOKAPO_TEST_SCALE_FACTOR);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
