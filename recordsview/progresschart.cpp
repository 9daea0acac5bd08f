// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "progresschart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <optional>

#include "recordsview/recordslook.h"

namespace luokapo::recordsview {

namespace {
const QColor kScoreColour = look::kSoftBlue;
const QColor kGameColour = look::kCyan;
const QColor kRunningColour = look::kYellow;
} // namespace

ProgressChart::ProgressChart(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(360, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("进步图"));
}

void ProgressChart::setGames(const std::vector<records::GameRecord>& games)
{
    points_ = records::progress(games);
    if (points_.empty()) {
        setAccessibleDescription(QStringLiteral("还没有成绩记录"));
    } else {
        const records::Progress& last = points_.back();
        setAccessibleDescription(QStringLiteral("共 %1 局；最近一局分数 %2，反应中位数 %3；最近 %4 局的滚动中位数 %5")
                                     .arg(look::count(static_cast<long long>(points_.size())))
                                     .arg(last.score)
                                     .arg(look::ms(last.medianMs))
                                     .arg(records::kRunningGames)
                                     .arg(look::ms(last.runningMs)));
    }
    update();
}

void ProgressChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF frame = look::beginChart(p, rect());
    const QFontMetricsF fm(p.font());
    if (points_.empty()) {
        look::emptyText(p, frame, QStringLiteral("还没有成绩记录：每玩一局，这里就多一个点，看得出是不是越来越快。"));
        return;
    }
    const double side = 20 + fm.horizontalAdvance(QStringLiteral("00000"));
    const QRectF area(QPointF(frame.left() + side, frame.top() + 10 + 3 * fm.height()),
                      QPointF(frame.right() - side, frame.bottom() - 10 - 2 * fm.height()));

    double slowest = 0;
    int low = 0, high = 0;
    for (const records::Progress& g : points_) {
        slowest = std::max({slowest, g.medianMs.value_or(0), g.runningMs.value_or(0)});
        low = std::min(low, g.score);
        high = std::max(high, g.score);
    }
    const auto n = static_cast<double>(points_.size());
    const look::Scale xs = look::scale(1, std::max(2.0, n), 8);
    const look::Scale ms = look::scale(0, std::max(100.0, slowest), 5);
    const look::Scale score = look::scale(low, std::max(high, 100), 5);
    const auto xOf = [&](std::size_t i) { return xs.map(static_cast<double>(i + 1), area.left(), area.right()); };

    // Far more games than pixels across: the games that fall in one column
    // of pixels are drawn there as one, the scores as the span they cover
    // and the running median as its last value; every game's median still
    // gets its own dot.
    const auto columnOf = [&](std::size_t i) { return static_cast<int>(std::floor(xOf(i))); };
    QPolygonF scores;
    QPolygonF running;
    for (std::size_t i = 0; i < points_.size();) {
        const int column = columnOf(i);
        int least = points_[i].score, most = least;
        std::optional<double> run;
        const double x = xOf(i);
        for (; i < points_.size() && columnOf(i) == column; ++i) {
            least = std::min(least, points_[i].score);
            most = std::max(most, points_[i].score);
            if (points_[i].runningMs)
                run = points_[i].runningMs;
        }
        scores << QPointF(x, score.map(most, area.bottom(), area.top()));
        if (least != most)
            scores << QPointF(x, score.map(least, area.bottom(), area.top()));
        if (run)
            running << QPointF(x, ms.map(*run, area.bottom(), area.top()));
    }
    p.setPen(QPen(kScoreColour, 1));
    p.drawPolyline(scores);

    QPolygonF dots;
    dots.reserve(static_cast<int>(points_.size()));
    for (std::size_t i = 0; i < points_.size(); ++i)
        if (points_[i].medianMs)
            dots << QPointF(xOf(i), ms.map(*points_[i].medianMs, area.bottom(), area.top()));
    // Thousands of dots are drawn as plain squares: as quick as pixels.
    const bool many = points_.size() > 200;
    p.setRenderHint(QPainter::Antialiasing, !many);
    p.setPen(QPen(kGameColour, many ? 2.0 : 5.0, Qt::SolidLine, many ? Qt::SquareCap : Qt::RoundCap));
    p.drawPoints(dots);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kRunningColour, 2));
    p.drawPolyline(running);

    look::axis(p, area, Qt::BottomEdge, xs, look::kPale, QStringLiteral("第几局（按先后）"));
    look::axis(p, area, Qt::LeftEdge, ms, kGameColour, QStringLiteral("反应中位数（毫秒）"));
    look::axis(p, area, Qt::RightEdge, score, kScoreColour, QStringLiteral("分数"));

    // Legend, along the top.
    const QString texts[] = {QStringLiteral("每局中位数"), QStringLiteral("最近 %1 局的滚动中位数").arg(records::kRunningGames),
                             QStringLiteral("分数")};
    const QColor colours[] = {kGameColour, kRunningColour, kScoreColour};
    double x = area.left();
    for (int i = 0; i < 3; ++i) {
        p.fillRect(QRectF(x, frame.top() + 8 + fm.ascent() - 9, 10, 10), colours[i]);
        p.setPen(look::kPale);
        p.drawText(QPointF(x + 14, frame.top() + 8 + fm.ascent()), texts[i]);
        x += 14 + fm.horizontalAdvance(texts[i]) + 14;
    }
}

} // namespace luokapo::recordsview
