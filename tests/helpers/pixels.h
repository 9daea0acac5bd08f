// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdlib>

namespace luokapo::test {

// How many pixels of `w`, drawn at its preferred size, are near `colour`.
inline int pixelsNear(QWidget& w, const QColor& colour)
{
    w.resize(w.sizeHint());
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue()) < 30
                ? 1
                : 0;
        }
    return n;
}

} // namespace luokapo::test
