// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "assets/images.h"
#include "game/images.h"

namespace luokapo::assets {
namespace {

// Format_RGB32 drops the alpha, so the colour checks below read opaque pixels. Coordinates in the
// result are device pixels, not logical ones, which is why the tests multiply positions by the
// ratio.
QImage pixels(const QPixmap& p)
{
    return p.toImage().convertToFormat(QImage::Format_RGB32);
}

// Largest channel difference between a pixel and an expected colour.
int distance(QRgb px, QColor want)
{
    // The worst channel decides, not the sum, and alpha plays no part: (250, 255, 240) against
    // white is 15, so a tolerance of 14 refuses it.
    return std::max({std::abs(qRed(px) - want.red()), std::abs(qGreen(px) - want.green()),
                     std::abs(qBlue(px) - want.blue())});
}

::testing::AssertionResult near(const QImage& img, int x, int y, QColor want, int tolerance)
{
    const QRgb px = img.pixel(x, y);
    if (distance(px, want) <= tolerance)
        return ::testing::AssertionSuccess();
    // Returning an AssertionResult puts the position and both colours into the failure text, which
    // a plain bool could not.
    return ::testing::AssertionFailure()
        << "pixel (" << x << ", " << y << ") is (" << qRed(px) << ", " << qGreen(px) << ", "
        << qBlue(px) << "), want about (" << want.red() << ", " << want.green() << ", " << want.blue() << ")";
}

// `area` is in device pixels and must lie inside `img`. QRect's right() and bottom() are the last
// column and row within it, hence `<=`: QRect(0, 0, 42, 35) visits x 0 to 41 and y 0 to 34, 1470
// pixels.
int count(const QImage& img, const QRect& area, const std::function<bool(QRgb)>& pred)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += pred(img.pixel(x, y)) ? 1 : 0;
    return n;
}

// The weights add up to 1, so the result runs from 0 to 255 like a channel, and margins between
// two results can be read on that scale.
double luminance(QRgb px)
{
    return 0.3 * qRed(px) + 0.59 * qGreen(px) + 0.11 * qBlue(px);
}

TEST(Images, EveryFaceHasItsSizeAtBothDensities)
{
    for (int n : game::image::kAll) {
        const QSize want = faceSize(n);
        // Fatal checks come first: with an empty size or a null pixmap the comparisons after them
        // would mean nothing.
        ASSERT_FALSE(want.isEmpty()) << n;
        const QPixmap one = face(n, 1.0);
        const QPixmap two = face(n, 2.0);
        ASSERT_FALSE(one.isNull()) << n;
        ASSERT_FALSE(two.isNull()) << n;
        EXPECT_EQ(one.size(), want) << n;
        EXPECT_EQ(one.deviceIndependentSize().toSize(), want) << n;
        // size() counts device pixels and deviceIndependentSize() divides them by the pixmap's
        // ratio. An 84 by 35 face at 2.0 must hold 168 by 70 pixels and still lay out as 84 by 35.
        EXPECT_EQ(two.size(), want * 2) << n;
        EXPECT_EQ(two.deviceIndependentSize().toSize(), want) << n;
    }
    // Pressed faces are one pixel larger each way, which leaves room for the button to be drawn
    // shifted right and down.
    const QSize button(84, 35), pressed(85, 36), cell(71, 71);
    EXPECT_EQ(faceSize(game::image::StartUp), button);
    EXPECT_EQ(faceSize(game::image::Resume), pressed);
    EXPECT_EQ(faceSize(game::image::BackDown), pressed);
    EXPECT_EQ(faceSize(game::image::Blank), cell);
}

TEST(Images, WindowPictures)
{
    for (qreal ratio : {1.0, 2.0}) {
        for (const QPixmap& bg : {titleBackground(ratio), gameBackground(ratio)}) {
            ASSERT_FALSE(bg.isNull());
            EXPECT_EQ(bg.deviceIndependentSize().toSize(), QSize(500, 500));
            EXPECT_EQ(bg.size(), QSize(500, 500) * ratio);
        }
    }
    const QList<QSize> sizes = windowIcon().availableSizes();
    for (int s : {16, 24, 32, 48, 64, 72, 96, 128}) {
        EXPECT_TRUE(sizes.contains(QSize(s, s))) << s;
        // The ratio is given as 1.0 so that the image comes out s by s whatever the screen's own
        // scale.
        const QImage img = windowIcon().pixmap(QSize(s, s), 1.0).toImage();
        EXPECT_EQ(img.size(), QSize(s, s));
        EXPECT_TRUE(img.hasAlphaChannel()) << s;
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << "the corners are clear";
        EXPECT_GT(qRed(img.pixel(s / 2, s / 2)), 2 * qBlue(img.pixel(s / 2, s / 2))) << "a red ball";
        const QImage drawn(QStringLiteral(":/luokapo/images/icon-%1.png").arg(s));
        // Both sides are brought to one format, so that the comparison is about pixels and not
        // about how each image happens to be stored.
        EXPECT_EQ(img.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << "the icon's pixels are its picture's, size " << s;
    }
    // The loop found eight different sizes, so a list of eight holds nothing else.
    EXPECT_EQ(sizes.size(), 8);

    const QCursor hand = handCursor();
    EXPECT_EQ(hand.hotSpot(), QPoint(12, 1));
    EXPECT_EQ(hand.pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
    const QImage cursor = QImage(QStringLiteral(":/luokapo/images/cursor.png"));
    ASSERT_EQ(cursor.size(), QSize(32, 32));
    EXPECT_GT(qAlpha(cursor.pixel(12, 1)), 0) << "the fingertip is at the hot spot";
    EXPECT_EQ(qAlpha(cursor.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(cursor.pixel(0, 31)), 0);
}

TEST(Images, ButtonFaceColours)
{
    for (qreal ratio : {1.0, 2.0}) {
        const int s = static_cast<int>(ratio);
        const QImage up = pixels(face(game::image::StartUp, ratio));
        // Frame along the edge, away from the cut corners.
        EXPECT_TRUE(near(up, 40 * s, 0, QColor(127, 255, 255), 12));
        EXPECT_TRUE(near(up, 0, 17 * s, QColor(127, 255, 255), 12));
        // 83 * s + s - 1 is the last device column of the 84-wide face: 83 at 1.0, 167 at 2.0.
        EXPECT_TRUE(near(up, 83 * s + s - 1, 17 * s, QColor(127, 255, 255), 12));
        // Gradient beside the lettering: white at the top, (9, 255, 255) at the bottom.
        EXPECT_TRUE(near(up, 10 * s, s + 1, QColor(255, 255, 255), 14));
        EXPECT_TRUE(near(up, 10 * s, 34 * s - 2, QColor(9, 255, 255), 14));
        // Red alone shows the gradient's direction, since green and blue stay at 255 from end to
        // end.
        EXPECT_GT(qRed(up.pixel(10 * s, 10 * s)), qRed(up.pixel(10 * s, 25 * s)));
        // Lettering in (0, 200, 255), centred.
        const auto ink = [](QRgb px) { return distance(px, QColor(0, 200, 255)) <= 12; };
        // Two halves of 42 make up the full width, and each must hold enough ink. The least count
        // grows with the area: 15 pixels at 1.0, 60 at 2.0.
        const int left = count(up, QRect(0, 0, 42 * s, 35 * s), ink);
        const int right = count(up, QRect(42 * s, 0, 42 * s, 35 * s), ink);
        EXPECT_GT(left, 15 * s * s);
        EXPECT_GT(right, 15 * s * s);

        for (int n : {game::image::StartDown, game::image::ExitDown, game::image::Resume, game::image::RestartDown, game::image::BackDown}) {
            const QImage down = pixels(face(n, ratio));
            for (int x = 0; x < down.width(); x += 7)
                EXPECT_TRUE(near(down, x, 0, Qt::white, 0)) << n;
            for (int y = 0; y < down.height(); y += 5)
                EXPECT_TRUE(near(down, 0, y, Qt::white, 0)) << n;
            // Same frame, one pixel right and down; paler gradient the other way.
            EXPECT_TRUE(near(down, 41 * s, s, QColor(127, 255, 255), 12)) << n;
            // This row and the next check's lie one logical pixel below those used for the raised
            // face, following the shift. Red now rises from 102 to 221 instead of falling.
            EXPECT_TRUE(near(down, 10 * s, 2 * s + 1, QColor(102, 255, 255), 14)) << n;
            EXPECT_TRUE(near(down, 10 * s, 35 * s - 2, QColor(221, 255, 255), 14)) << n;
        }
    }
}

TEST(Images, CellFaceColours)
{
    for (qreal ratio : {1.0, 2.0}) {
        const int s = static_cast<int>(ratio);
        const QImage blank = pixels(face(game::image::Blank, ratio));
        // Dithered: compare row averages.
        const auto rowAverage = [&](int y) {
            long r = 0;
            for (int x = 0; x < blank.width(); ++x)
                r += qRed(blank.pixel(x, y));
            return static_cast<double>(r) / blank.width();
        };
        // The average over the row evens out the dither, where a single pixel could miss by more
        // than the tolerance of 4.
        EXPECT_NEAR(rowAverage(0), 2, 4);
        EXPECT_NEAR(rowAverage(blank.height() - 1), 251, 4);
        EXPECT_EQ(qBlue(blank.pixel(30, 30)), 255);

        const QImage ball = pixels(face(game::image::Ball, ratio));
        EXPECT_TRUE(near(ball, 29 * s, 24 * s, QColor(253, 253, 255), 14));
        const QRgb rim = ball.pixel(52 * s, 51 * s);
        EXPECT_LT(qRed(rim), 30);
        EXPECT_LT(qBlue(rim), 190);
        // The cell is 71 high, so 70 * s + s - 1 is its last device row: 70 at 1.0, 141 at 2.0.
        EXPECT_TRUE(near(ball, 30 * s, 70 * s + s - 1, Qt::white, 0)) << "white bottom row";
        EXPECT_GT(qRed(ball.pixel(36 * s, 3 * s)), qRed(blank.pixel(36 * s, 3 * s)) - 1) << "same background";

        const QImage ring = pixels(face(game::image::Ring, ratio));
        const double upperLeft = luminance(ring.pixel(20 * s, 19 * s));
        const double lowerRight = luminance(ring.pixel(51 * s, 50 * s));
        EXPECT_GT(upperLeft, lowerRight + 80);
        // The hollow's light is reversed: darker towards the upper left.
        EXPECT_LT(luminance(ring.pixel(29 * s, 28 * s)), luminance(ring.pixel(43 * s, 42 * s)));
    }
}

TEST(Images, TitleLetteringStaysInsideItsBoxes)
{
    for (qreal ratio : {1.0, 2.0}) {
        const int s = static_cast<int>(ratio);
        const QImage title = pixels(titleBackground(ratio));
        const QImage game = pixels(gameBackground(ratio));
        const auto yellow = [](QRgb px) { return distance(px, QColor(255, 255, 0)) <= 40; };
        const QRect first(29 * s, 102 * s, 428 * s, 89 * s);
        const QRect second(139 * s, 226 * s, 217 * s, 72 * s);
        const int inFirst = count(title, first, yellow);
        const int inSecond = count(title, second, yellow);
        EXPECT_GT(inFirst, 4000 * s * s);
        EXPECT_GT(inSecond, 1500 * s * s);
        // The two boxes do not overlap (rows 102 to 190 and 226 to 297 at 1.0), so no pixel is
        // counted twice and an equal total means that no yellow lies elsewhere.
        EXPECT_EQ(count(title, title.rect(), yellow), inFirst + inSecond) << "no lettering outside the boxes";
        // The lettering reaches across the first box.
        EXPECT_GT(count(title, QRect(29 * s, 102 * s, 30 * s, 89 * s), yellow), 0);
        // Columns 426 to 455 at 1.0, at the right end of the first box, which ends at 456.
        EXPECT_GT(count(title, QRect(426 * s, 102 * s, 30 * s, 89 * s), yellow), 0);
        EXPECT_EQ(count(game, game.rect(), yellow), 0);
    }
}

TEST(Images, EveryNamedFileIsInTheResources)
{
    const QStringList paths = resourcePaths();
    // The count is fixed at 40 because the loop below would pass on an empty or shortened list. It
    // has to change along with the set of resources.
    EXPECT_EQ(paths.size(), 16 * 2 + 8);
    for (const QString& p : paths)
        EXPECT_TRUE(QFile::exists(p)) << p.toStdString();
}

#ifdef QT_NO_DEBUG
// Built only where QT_NO_DEBUG is defined, which also turns Q_ASSERT off.
TEST(Images, UnknownNumberGivesAnEmptyPicture)
{
    for (int n : {0, 103, 302, 1004, -1})
        EXPECT_TRUE(face(n, 1.0).isNull()) << n;
}
#endif

} // namespace
} // namespace luokapo::assets
