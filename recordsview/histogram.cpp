// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "histogram.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

#include "recordsview/recordslook.h"
#include "stats/measures.h"
#include "stats/stats.h"

namespace luokapo::recordsview {

namespace {
constexpr int kBinMs = 20;
constexpr std::size_t kLeastBins = 25; // the axis runs to 500 ms at least

// `bins` up to `cut`, and all past it in one more, when there are any.
std::vector<int> folded(const std::vector<int>& bins, std::size_t cut, bool withPast)
{
    std::vector<int> out(bins.begin(), bins.begin() + static_cast<std::ptrdiff_t>(std::min(cut, bins.size())));
    out.resize(cut, 0);
    if (withPast) {
        int past = 0;
        for (std::size_t i = cut; i < bins.size(); ++i)
            past += bins[i];
        out.push_back(past);
    }
    return out;
}
} // namespace

Histogram::Histogram(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(360, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("反应时间分布图"));
}

void Histogram::setTimes(const stats::TimeCounts& all, const std::vector<int>& lastGame)
{
    bins_ = all.bins(kBinMs);
    lastBins_ = stats::bins(lastGame, kBinMs);
    best_ = all.fastest(stats::kGuessMs); // the fastest reaction, not a guess
    median_ = all.median();
    const std::optional<int> p99 = all.quantile(0.99);
    cut_ = std::max<std::size_t>(kLeastBins, p99 ? static_cast<std::size_t>(*p99 / kBinMs) + 1 : 0);
    long long past = 0;
    for (std::size_t i = cut_; i < bins_.size(); ++i)
        past += bins_[i];
    QString words = bins_.empty() ? QStringLiteral("还没有计了时的命中")
                                  : QStringLiteral("每 20 毫秒一格；最快 %1，中位数 %2")
                                        .arg(look::ms(best_ ? std::optional<double>(*best_) : std::nullopt),
                                             look::ms(median_));
    if (past > 0)
        words += QStringLiteral("；%1 毫秒或更慢的 %2 次画在最后一格").arg(binsEndMs()).arg(look::count(past));
    look::tellOnFocus(this, words);
    update();
}

int Histogram::binsEndMs() const
{
    return static_cast<int>(cut_) * kBinMs;
}

void Histogram::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF frame = look::beginChart(p, rect());
    const QFontMetricsF fm(p.font());
    if (bins_.empty()) {
        look::emptyText(p, frame, QStringLiteral("还没有计了时的命中：打中蓝球，这里就画出每次的反应时间。"));
        return;
    }
    const double top0 = 10 + 3 * fm.height(); // room above for the marks and the axis title
    const QRectF area(QPointF(frame.left() + 20 + fm.horizontalAdvance(QStringLiteral("0000")), frame.top() + top0),
                      QPointF(frame.right() - 14, frame.bottom() - 10 - 2 * fm.height()));

    // One by one up to the cut; what lies past it (the slowest hundredth,
    // and a last game's slow hits) shares one bar at the end.
    const bool past = bins_.size() > cut_ || lastBins_.size() > cut_;
    const std::vector<int> allBins = folded(bins_, cut_, past), lastGameBins = folded(lastBins_, cut_, past);
    const std::size_t shownBins = allBins.size();
    const look::Scale xs = look::scale(0, static_cast<double>(cut_) * kBinMs, 8);
    // Each set of bars as its share of its own times: the last game's few
    // stand as tall as the whole history's many where they fall as often.
    const auto shares = [](const std::vector<int>& bins) {
        double n = 0;
        for (const int b : bins)
            n += b;
        std::vector<double> out;
        for (const int b : bins)
            out.push_back(n > 0 ? 100.0 * b / n : 0.0);
        return out;
    };
    // One game only: the last game is the whole history, drawn once.
    const bool onlyOne = allBins == lastGameBins;
    const std::vector<double> all = shares(allBins), last = onlyOne ? std::vector<double>{} : shares(lastGameBins);
    double most = *std::max_element(all.begin(), all.end());
    if (!last.empty())
        most = std::max(most, *std::max_element(last.begin(), last.end()));
    const look::Scale ys = look::scale(0, most, 6);
    // The bar of what lies past takes one bin's width more at the right.
    const double right = past ? area.right() - (area.width() / static_cast<double>(shownBins)) : area.right();
    const auto xOf = [&](double at) { return xs.map(at, area.left(), right); };
    const auto yOf = [&](double share) { return ys.map(share, area.bottom(), area.top()); };

    // Bars: all the recorded times, then the last game's over them.
    const double w = xOf(kBinMs) - xOf(0);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (allBins[i])
            p.fillRect(QRectF(xOf(i * kBinMs), yOf(all[i]), std::max(1.0, w - 1), area.bottom() - yOf(all[i])),
                       look::kCyan);
    for (std::size_t i = 0; i < last.size(); ++i)
        if (lastGameBins[i]) {
            const double h = std::max(3.0, area.bottom() - yOf(last[i]));
            p.fillRect(QRectF(xOf(i * kBinMs) + w * 0.25, area.bottom() - h, std::max(1.0, w * 0.5), h), look::kYellow);
        }

    const QRectF axisArea(area.topLeft(), QPointF(right, area.bottom()));
    look::axis(p, axisArea, Qt::BottomEdge, xs, look::kPale, QStringLiteral("反应时间（毫秒）"));
    if (past) {
        // The last bar says what it holds, over it.
        const QString text = QStringLiteral("≥%1").arg(binsEndMs());
        const double top = std::min(yOf(all.back()), last.empty() ? area.bottom() : yOf(last.back()));
        p.setPen(look::kPale);
        p.drawText(QPointF(area.right() - fm.horizontalAdvance(text), std::max(area.top() + fm.ascent(), top - 4)), text);
    }
    look::axis(p, area, Qt::LeftEdge, ys, look::kPale, QStringLiteral("占比（%）"));

    // The fastest and the median, marked.
    const auto mark = [&](double at, const QColor& colour, const QString& text, int row) {
        p.setPen(QPen(colour, 1.5, Qt::DashLine));
        p.drawLine(QPointF(xOf(at), area.top()), QPointF(xOf(at), area.bottom()));
        p.setPen(colour);
        const double tw = fm.horizontalAdvance(text);
        const double x = std::clamp(xOf(at) - tw / 2, area.left(), std::max(area.left(), area.right() - tw));
        p.drawText(QPointF(x, frame.top() + 6 + fm.ascent() + row * fm.height()), text);
    };
    if (best_)
        mark(*best_, QColor(120, 255, 160), QStringLiteral("最快 %1").arg(look::ms(double(*best_))), 0);
    if (median_)
        mark(*median_, QColor(255, 150, 150), QStringLiteral("中位数 %1").arg(look::ms(median_)), 1);

    // Legend, above the bars on the right, level with the axis title: no
    // bar reaches it.
    const QString allText = onlyOne ? QStringLiteral("全部（就是上一局）") : QStringLiteral("全部"),
                  lastText = onlyOne ? QString() : QStringLiteral("上一局");
    double lx = area.right() - fm.horizontalAdvance(allText + lastText) - (onlyOne ? 14 : 38);
    const double baseline = area.top() - fm.descent() - 6;
    const double box = std::min(10.0, fm.ascent());
    p.fillRect(QRectF(lx, baseline - box, box, box), look::kCyan);
    p.setPen(look::kPale);
    p.drawText(QPointF(lx + box + 4, baseline), allText);
    if (onlyOne)
        return;
    lx += box + 4 + fm.horizontalAdvance(allText) + 10;
    p.fillRect(QRectF(lx, baseline - box, box, box), look::kYellow);
    p.drawText(QPointF(lx + box + 4, baseline), lastText);
}

} // namespace luokapo::recordsview
