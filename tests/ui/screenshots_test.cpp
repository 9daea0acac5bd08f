// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ui/gamewindow.h"
#include "ui/titlewindow.h"

namespace {

TEST(Screenshots, RenderBothWindowsAtTheirSizes)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess tool;
    tool.start(QStringLiteral(LUOKAPO_SCREENSHOTS), {out.path()});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    luokapo::ui::TitleWindow title;
    luokapo::ui::GameWindow game;
    game.show(); // lays out the menu bar above the client area
    const QImage titleShot(out.filePath(QStringLiteral("title.png")));
    const QImage gameShot(out.filePath(QStringLiteral("game.png")));
    EXPECT_EQ(titleShot.size(), title.size());
    EXPECT_EQ(gameShot.size(), game.size());
    // The game window shows play under way: a lit ball on cell 5.
    const QPoint ball = game.surface()->mapTo(&game, game.cell(5)->geometry().topLeft()) + QPoint(2 + 29, 2 + 24);
    EXPECT_GT(qRed(gameShot.pixel(ball)), 200);
    // The records window, with its table filled.
    const QImage records(out.filePath(QStringLiteral("records.png")));
    EXPECT_GT(records.width(), 400);
    EXPECT_GT(records.height(), 400);
}

} // namespace
