// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "boardheat.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "recordsview/recordslook.h"

namespace luokapo::recordsview {

// Both ends stay on multiples of 50, since the least span is itself one. Medians from 310 to 420
// give 300 to 600: the slow end would round up to 450, but the least span pushes it out. Medians
// from 310 to 730 give 300 to 750.
HeatScale heatScale(double fastest, double slowest)
{
    const double lo = std::floor(fastest / 50) * 50;
    return {lo, std::max(lo + kLeastSpanMs, std::ceil(slowest / 50) * 50)};
}

QColor heatColour(double at, HeatScale scale)
{
    // From the labels' yellow through the board's cyan to the labels' blue.
    const double t = std::clamp((at - scale.lo) / std::max(1.0, scale.hi - scale.lo), 0.0, 1.0);
    // Two straight blends meet at cyan. On a scale of 300 to 600, 375 gives t = 0.25 and u = 0.5,
    // halfway from yellow to cyan; 450 gives t = 0.5 and starts the second half at u = 0, plain
    // cyan, so there is no jump.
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

// Keeps its own array of the cells' times, which paintEvent reads later; a changed digest shows
// only after another call.
void BoardHeat::setGames(const stats::Digest& games)
{
    cells_ = games.cellTimes();
    QStringList parts;
    // Cells without a median are left out of the spoken list, and numbering starts at 1, row by
    // row from the top left.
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

    // Both are set together, from the first cell that has a median, so testing `fastest` alone
    // also vouches for `slowest` below.
    std::optional<double> fastest, slowest;
    for (const stats::CellTimes& c : cells_)
        if (c.medianMs) {
            fastest = std::min(fastest.value_or(*c.medianMs), *c.medianMs);
            slowest = std::max(slowest.value_or(*c.medianMs), *c.medianMs);
        }

    const QFontMetricsF fm(p.font());
    const double legend = 4 * fm.height() + 22; // the key and the note under the board, up to two lines
    // The board is the largest square that fits above the legend, with 8 left on each side. The
    // floor of 60 keeps the size positive: a cell is then 20 wide and its drawn square 12.
    const double side = std::max(60.0, std::min(frame.width(), frame.height() - legend) - 16);
    const QRectF board(frame.center().x() - side / 2, frame.top() + 8, side, side);
    const double cell = side / 3;
    const HeatScale scale = fastest ? heatScale(*fastest, *slowest) : HeatScale{};
    for (int i = 0; i < 9; ++i) {
        // Index to column and row: cell 5 is column 2, row 1, counted from 0.
        const QRectF r(board.left() + (i % 3) * cell + 4, board.top() + (i / 3) * cell + 4, cell - 8, cell - 8);
        const stats::CellTimes& c = cells_[static_cast<std::size_t>(i)];
        // A cell without a median is not "few": it gets the off-scale fill and a dash instead of
        // the dashed frame.
        const bool few = c.medianMs && c.hits < kFewHits;
        QColor fill = c.medianMs ? heatColour(*c.medianMs, scale) : QColor(40, 70, 90);
        if (few) // pale: half its colour over the panel
            fill = QColor((fill.red() + look::kDeep.red()) / 2, (fill.green() + look::kDeep.green()) / 2,
                          (fill.blue() + look::kDeep.blue()) / 2);
        p.setPen(few ? QPen(look::kPale, 1.5, Qt::DashLine) : QPen(Qt::NoPen));
        p.setBrush(fill);
        p.drawRoundedRect(r, cell * 0.12, cell * 0.12);
        // Weighed brightness of the fill after any paling, so the text contrasts with what is
        // drawn. The empty cell's 40, 70, 90 comes to about 63 and takes pale text.
        const bool light = 0.299 * fill.red() + 0.587 * fill.green() + 0.114 * fill.blue() > 140;
        p.setPen(light ? look::kDeep : look::kPale);
        const QString text = c.medianMs ? QStringLiteral("%1\n%2 次%3").arg(look::ms(c.medianMs), look::count(c.hits),
                                                                          few ? QStringLiteral("（少）") : QString())
                                        : QStringLiteral("—");
        p.setFont(look::font(std::clamp(cell / 9.0, 7.0, 12.0)));
        p.drawText(r, Qt::AlignCenter, text);
    }
    p.setFont(look::font(9));
    p.setPen(look::kPale);
    double noteTop = board.bottom() + 4;
    if (fastest) {
        // The key: the colours along the scale, its milliseconds under it.
        const QRectF bar(board.left(), board.bottom() + 6, board.width(), std::max(6.0, fm.height() * 0.6));
        // At least two steps, because the colour below divides by `steps - 1`; the first strip is
        // then exactly `lo` and the last `hi`.
        const int steps = std::max(2, static_cast<int>(bar.width()));
        for (int x = 0; x < steps; ++x)
            p.fillRect(QRectF(bar.left() + x, bar.top(), 1.5, bar.height()),
                       heatColour(scale.lo + (scale.hi - scale.lo) * x / (steps - 1), scale));
        const look::Scale ticks = look::scale(scale.lo, scale.hi, 4);
        for (const double t : ticks.ticks) {
            // Ticks outside the bar are skipped; the small tolerance keeps one that misses an end
            // only by rounding.
            if (t < scale.lo - 1e-9 || t > scale.hi + 1e-9)
                continue;
            const double x = bar.left() + (t - scale.lo) / (scale.hi - scale.lo) * bar.width();
            const QString label = QString::number(t, 'g', 10);
            p.drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + 3));
            // The label is centred on its tick but pushed inwards at the frame's edges; the tick
            // mark itself stays in place.
            p.drawText(QPointF(std::clamp(x - fm.horizontalAdvance(label) / 2, frame.left() + 2, frame.right() - 2 - fm.horizontalAdvance(label)),
                               bar.bottom() + 4 + fm.ascent()),
                       label);
        }
        const QString unit = QStringLiteral("毫秒");
        p.drawText(QPointF(std::min(frame.right() - 4 - fm.horizontalAdvance(unit), bar.right() + 6), bar.bottom() + 4 + fm.ascent()), unit);
        // With a key drawn, the note starts below its labels rather than right under the board.
        noteTop = bar.bottom() + 6 + fm.height();
    }
    const QString note = fastest ? QStringLiteral("每格的反应中位数，颜色按上面的毫秒数：黄快蓝慢；虚线框的格子打中不到 %1 次，还说不准。").arg(kFewHits)
                                 : QStringLiteral("还没有记下格子的命中：打中蓝球，这里就显示每一格的反应时间。");
    p.drawText(QRectF(frame.left() + 6, noteTop, frame.width() - 12, frame.bottom() - noteTop),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, note);
}

} // namespace luokapo::recordsview
