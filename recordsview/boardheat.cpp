// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "boardheat.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "recordsview/recordslook.h"

namespace luokapo::recordsview {

QColor heatColour(double at, double fastest, double slowest)
{
    // From the labels' yellow through the board's cyan to the labels' blue.
    const double t = slowest > fastest ? std::clamp((at - fastest) / std::max(slowest - fastest, kFullRampMs), 0.0, 1.0) : 0.0;
    const QColor& from = t < 0.5 ? look::kYellow : look::kCyan;
    const QColor& to = t < 0.5 ? look::kCyan : look::kBlue;
    const double u = t < 0.5 ? t * 2 : (t - 0.5) * 2;
    const auto mix = [u](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * u)); };
    return {mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue())};
}

BoardHeat::BoardHeat(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(240, 260);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("棋盘上各格的反应时间"));
}

void BoardHeat::setGames(const records::Digest& games)
{
    cells_ = games.cellTimes();
    QStringList parts;
    for (std::size_t c = 0; c < cells_.size(); ++c)
        if (cells_[c].medianMs)
            parts << QStringLiteral("第 %1 格 %2（%3 次）").arg(c + 1).arg(look::ms(cells_[c].medianMs), look::count(cells_[c].hits));
    look::tellOnFocus(this, parts.isEmpty() ? QStringLiteral("还没有记下格子的命中")
                                             : QStringLiteral("反应中位数：") + parts.join(QStringLiteral("；")));
    update();
}

void BoardHeat::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF frame = look::beginChart(p, rect());

    std::optional<double> fastest, slowest;
    for (const records::CellTimes& c : cells_)
        if (c.medianMs) {
            fastest = std::min(fastest.value_or(*c.medianMs), *c.medianMs);
            slowest = std::max(slowest.value_or(*c.medianMs), *c.medianMs);
        }

    const QFontMetricsF fm(p.font());
    const double legend = 2 * fm.height() + 12; // the note under the board, up to two lines
    const double side = std::min(frame.width(), frame.height() - legend) - 16;
    const QRectF board(frame.center().x() - side / 2, frame.top() + 8, side, side);
    const double cell = side / 3;
    for (int i = 0; i < 9; ++i) {
        const QRectF r(board.left() + (i % 3) * cell + 4, board.top() + (i / 3) * cell + 4, cell - 8, cell - 8);
        const records::CellTimes& c = cells_[static_cast<std::size_t>(i)];
        const QColor fill = c.medianMs ? heatColour(*c.medianMs, *fastest, *slowest) : QColor(40, 70, 90);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, cell * 0.12, cell * 0.12);
        const bool light = 0.299 * fill.red() + 0.587 * fill.green() + 0.114 * fill.blue() > 140;
        p.setPen(light ? look::kDeep : look::kPale);
        const QString text = c.medianMs ? QStringLiteral("%1\n%2 次").arg(look::ms(c.medianMs), look::count(c.hits))
                                        : QStringLiteral("—");
        p.setFont(look::font(std::clamp(cell / 9.0, 7.0, 12.0)));
        p.drawText(r, Qt::AlignCenter, text);
    }
    p.setFont(look::font(9));
    p.setPen(look::kPale);
    const QString note = fastest ? QStringLiteral("由黄到青到蓝：反应由快到慢；相差不到 100 毫秒，颜色只变一点")
                                 : QStringLiteral("还没有记下格子的命中：打中蓝球，这里就显示每一格的反应时间。");
    p.drawText(QRectF(frame.left() + 6, board.bottom() + 4, frame.width() - 12, frame.bottom() - board.bottom() - 4),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, note);
}

} // namespace luokapo::recordsview
