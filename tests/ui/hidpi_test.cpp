// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// At a device pixel ratio of 2 the windows are twice as large in device
// pixels and every face comes from its picture drawn at twice the size.

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "assets/images.h"
#include "game/images.h"
#include "scripted_random.h"
#include "ui/controller.h"

namespace luokapo::ui {
namespace {

// How many device pixels of `shot` from `at` on equal those of `art`.
int matching(const QImage& shot, QPoint at, const QImage& art)
{
    int same = 0;
    // Both images must already be in the same format, since whole 32-bit pixel values are
    // compared.
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            same += shot.pixel(at.x() + x, at.y() + y) == art.pixel(x, y) ? 1 : 0;
    return same;
}

TEST(HighDensity, WindowsShowTheTwiceSizedArt)
{
    // Every position and size below is doubled by a fixed 2, so at another ratio the test stops
    // here.
    ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), 2.0) << "the test main sets QT_SCALE_FACTOR=2";
    platform::SilentServices silent;
    test::ScriptedRandom random;
    Controller controller(silent, random);
    controller.showTitle();
    // The game window is dereferenced on the next line, so this signal has to have opened it by
    // the time it returns.
    Q_EMIT controller.titleWindow().startButton()->mouseUp(Qt::LeftButton);
    GameWindow& g = *controller.gameWindow();

    const QImage shot = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.size(), g.size() * 2);

    const auto check = [&](platform::PictureBox* box, int face) {
        // Widget positions are in logical pixels and the grab is in device pixels: a face at (10,
        // 20) starts at pixel (20, 40) of the shot.
        const QPoint at = (box->mapTo(&g, box->contentsRect().topLeft())) * 2;
        const QImage sharp = assets::face(face, 2.0).toImage().convertToFormat(QImage::Format_RGB32);
        // Stretches the 1x picture without smoothing, as a window lacking the larger one might
        // show it.
        const QImage blurry = assets::face(face, 1.0)
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32)
                                  .scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const int area = sharp.width() * sharp.height();
        EXPECT_EQ(matching(shot, at, sharp), area) << "face " << face << " is not the @2x picture";
        // Guards the check above, which would prove nothing if the two pictures were nearly alike:
        // of 10000 pixels, fewer than 9000 may match the stretched one.
        EXPECT_LT(matching(shot, at, blurry), area * 9 / 10) << "face " << face << " looks scaled up from 1x";
    };
    check(g.cell(0), game::image::Ball);
    check(g.cell(1), game::image::Ring);
    check(g.startButton(), game::image::StartUp);
    check(g.exitButton(), game::image::ExitUp);

    TitleWindow& t = controller.titleWindow();
    const QImage title = t.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(title.size(), t.size() * 2);
    const QPoint at = t.exitButton()->mapTo(&t, t.exitButton()->contentsRect().topLeft()) * 2;
    const QImage sharp = assets::face(game::image::ExitUp, 2.0).toImage().convertToFormat(QImage::Format_RGB32);
    // The exact match is enough here, as the game window's exit button has already shown this face
    // to differ from its stretched 1x picture.
    EXPECT_EQ(matching(title, at, sharp), sharp.width() * sharp.height()) << "the title window's exit button";
}

} // namespace
} // namespace luokapo::ui
