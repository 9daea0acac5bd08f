// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Every message box the game shows is wide enough for its own title under a
// window manager, which writes the title in its own, bolder and larger font
// beside the window's icon and three buttons: a box narrower than that shows
// "你太笨了：（" as "你…（".

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/services.h"
#include "ui/messages.h"

namespace luokapo {
namespace {

// The title bar of a typical window manager: the title in bold, a fifth
// larger than the text, and 24 px for each of the icon and three buttons.
int titleBarWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    return QFontMetrics(font).horizontalAdvance(title) + 4 * 24;
}

TEST(MessageBoxes, AreWideEnoughForTheirTitles)
{
    game::State s;
    s.fen = 1400;
    s.tfen = 1400;
    const std::vector<game::Message> messages{
        game::gameOverMessage(), game::timeUpMessage(s), ui::helpMessage(), ui::aboutMessage(ui::Window::Title),
        ui::aboutMessage(ui::Window::Game), ui::currentScoreMessage(s), ui::highestScoreMessage(s)};
    platform::DesktopServices desktop;
    for (const game::Message& m : messages) {
        QString title;
        int width = 0;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                width = box->width();
                box->accept();
            }
        });
        desktop.showMessage(nullptr, m);
        ASSERT_FALSE(title.isEmpty()) << m.text << ": no box, or a box without a title";
        EXPECT_GE(width, titleBarWidth(title)) << title.toStdString() << ": the box is " << width << " px wide";
    }
}

} // namespace
} // namespace luokapo
