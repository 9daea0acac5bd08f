// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// luokapo-xprobe X Y [X Y ...]: prints "r g b" for each screen pixel, read
// from the X server the game runs on.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: luokapo-xprobe X Y [X Y ...]\n");
        return 2;
    }
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    for (int i = 1; i + 1 < argc; i += 2) {
        const QRgb px = screen.pixel(std::atoi(argv[i]), std::atoi(argv[i + 1]));
        std::printf("%d %d %d\n", qRed(px), qGreen(px), qBlue(px));
    }
    return 0;
}
