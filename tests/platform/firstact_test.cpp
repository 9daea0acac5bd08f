// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The player's first act: what brings the records in is called once, at the
// first press (of a key or a button), and not for a window merely shown,
// painted, entered or crossed by the pointer.

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/firstact.h"

namespace luokapo::platform {
namespace {

TEST(FirstAct, ComesOnceAtTheFirstPressAndNotBefore)
{
    QWidget window;
    window.resize(200, 100);
    int acts = 0;
    onFirstAct([&acts] { ++acts; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    QTest::mouseMove(&window, QPoint(50, 50));
    QTest::mouseMove(&window, QPoint(60, 40));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_EQ(acts, 0) << "shown, painted, crossed: no act yet";

    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(acts, 1);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::keyClick(&window, Qt::Key_Space);
    QTest::mousePress(&window, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(acts, 1) << "once only";
}

TEST(FirstAct, AKeyIsAnActToo)
{
    QWidget window;
    int acts = 0;
    onFirstAct([&acts] { ++acts; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(acts, 1);
}

} // namespace
} // namespace luokapo::platform
