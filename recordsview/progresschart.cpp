// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "progresschart.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <climits>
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

void ProgressChart::setGames(const records::Digest& games)
{
    setGames(std::make_shared<const records::Digest>(games));
}

const std::vector<ProgressChart::Point>& ProgressChart::points() const
{
    static const std::vector<Point> none;
    return games_ ? games_->points() : none;
}

void ProgressChart::setGames(std::shared_ptr<const records::Digest> games)
{
    games_ = std::move(games);
    const std::vector<Point>& points_ = points();
    if (points_.empty()) {
        look::tellOnFocus(this, QStringLiteral("还没有成绩记录"));
    } else {
        const Point& last = points_.back();
        look::tellOnFocus(this, QStringLiteral("共 %1 局；最近一局分数 %2，反应中位数 %3；最近 %4 局的滚动中位数 %5")
                                     .arg(look::count(static_cast<long long>(points_.size())))
                                     .arg(last.score)
                                     .arg(look::ms(known(last.medianMs)))
                                     .arg(records::kRunningGames)
                                     .arg(look::ms(known(last.runningMs))));
    }
    update();
}

std::optional<double> known(float ms)
{
    return std::isnan(ms) ? std::nullopt : std::optional<double>(ms);
}

look::Scale scoreScale(int low, int high)
{
    // Round steps from zero up; below zero the same steps, at most a fifth
    // of the whole.
    look::Scale s = look::scale(0, std::max(high, 100), 5);
    const double step = s.ticks.size() > 1 ? s.ticks[1] - s.ticks[0] : s.hi;
    if (low < 0) {
        s.lo = std::max(std::floor(low / step) * step, -s.hi / 4);
        for (double t = -step; t >= s.lo - 1e-9; t -= step)
            s.ticks.insert(s.ticks.begin(), t);
    }
    return s;
}

look::Scale gamesScale(std::size_t games)
{
    const auto n = static_cast<double>(games);
    return games < 10 ? look::scale(0, n + 1, static_cast<int>(games) + 2) : look::scale(1, n, 8);
}

std::optional<double> ProgressChart::columnOf(std::size_t index) const
{
    if (index >= points().size() || right_ <= left_)
        return std::nullopt;
    return xs_.map(static_cast<double>(index + 1), left_, right_);
}

void ProgressChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (points().empty() || event->button() != Qt::LeftButton || right_ <= left_)
        return;
    const QPointF at = event->position();
    if (at.y() < top_ || at.y() > bottom_ || at.x() < left_ - 6 || at.x() > right_ + 6)
        return;
    // The game whose column is nearest, within a few pixels of its dot.
    const double game = xs_.lo + (at.x() - left_) / (right_ - left_) * (xs_.hi - xs_.lo);
    const auto i = static_cast<long long>(std::llround(game)) - 1;
    if (i < 0 || i >= static_cast<long long>(points().size()))
        return;
    if (std::abs(*columnOf(static_cast<std::size_t>(i)) - at.x()) > 8)
        return;
    Q_EMIT gameChosen(static_cast<std::size_t>(i));
}

void ProgressChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF frame = look::beginChart(p, rect());
    const QFontMetricsF fm(p.font());
    if (points().empty()) {
        look::emptyText(p, frame, QStringLiteral("还没有成绩记录：每玩一局，这里就多一个点，看得出是不是越来越快。"));
        return;
    }
    // Two panels on one games axis: the times above, the scores below, each
    // with its own axis on the left, so that no time lines up with a score.
    const double side = 20 + fm.horizontalAdvance(QStringLiteral("00000"));
    const double left = frame.left() + side, right = frame.right() - 24;
    const double top = frame.top() + 10 + 3 * fm.height(), bottom = frame.bottom() - 10 - 2 * fm.height();
    const double gap = 2 * fm.height() + 8; // the score axis's title between them
    const double timesHeight = (bottom - top - gap) * 0.62;
    const QRectF times(QPointF(left, top), QPointF(right, top + timesHeight));
    const QRectF scores(QPointF(left, times.bottom() + gap), QPointF(right, bottom));

    double fastest = 1e9, slowest = 0;
    int low = 0, high = 0;
    for (const Point& g : points()) {
        for (const auto& v : {known(g.medianMs), known(g.runningMs)})
            if (v) {
                fastest = std::min(fastest, *v);
                slowest = std::max(slowest, *v);
            }
        low = std::min(low, g.score);
        high = std::max(high, g.score);
    }
    if (slowest == 0)
        fastest = 0, slowest = 100;
    const look::Scale xs = gamesScale(points().size());
    // The times from a round value below the fastest: a change of 20 ms
    // shows as a change, not as a ripple on a tall bar from zero.
    const look::Scale ms = look::scale(std::max(0.0, fastest - 20), std::max(fastest + 50, slowest + 10), 5);
    const look::Scale score = scoreScale(low, high);
    const auto xOf = [&](std::size_t i) { return xs.map(static_cast<double>(i + 1), left, right); };
    xs_ = xs;
    left_ = left;
    right_ = right;
    top_ = top;
    bottom_ = bottom;
    const auto yOfScore = [&](double v) { return score.map(std::max(v, score.lo), scores.bottom(), scores.top()); };

    // Scores: a bar from zero for each game; far more games than pixels
    // across, the games of one column of pixels as the span they cover.
    const double zero = yOfScore(0);
    const double across = points().size() > 1 ? xOf(1) - xOf(0) : 24;
    p.setPen(Qt::NoPen);
    p.setBrush(kScoreColour);
    const auto columnOf = [&](std::size_t i) { return static_cast<int>(std::floor(xOf(i))); };
    for (std::size_t i = 0; i < points().size();) {
        const int column = columnOf(i);
        int least = std::min(points()[i].score, 0), most = std::max(points()[i].score, 0);
        const double x = xOf(i);
        for (; i < points().size() && columnOf(i) == column; ++i) {
            least = std::min(least, points()[i].score);
            most = std::max(most, points()[i].score);
        }
        const double w = std::clamp(across * 0.6, 1.0, 24.0);
        const double y0 = yOfScore(most), y1 = yOfScore(least);
        p.drawRect(QRectF(x - w / 2, y0, w, std::max(1.0, y1 - y0)));
    }
    p.setPen(QPen(look::kPale, 1));
    p.drawLine(QPointF(left, zero), QPointF(right, zero));

    // Times: every game's median a dot, the running median a line over them.
    QPolygonF dots, running;
    // Far more games than pixels: the games that fall on the same half
    // pixel are one dot.
    int dotColumn = INT_MIN;
    std::vector<bool> dotRows(static_cast<std::size_t>(std::max(1.0, std::ceil(2 * times.height()) + 2)));
    for (std::size_t i = 0; i < points().size(); ++i) {
        if (const auto m = known(points()[i].medianMs)) {
            const QPointF at(xOf(i), ms.map(*m, times.bottom(), times.top()));
            const int column = static_cast<int>(std::floor(2 * at.x()));
            if (column != dotColumn) {
                dotColumn = column;
                std::fill(dotRows.begin(), dotRows.end(), false);
            }
            const auto row = static_cast<std::size_t>(std::clamp(2 * (at.y() - times.top()), 0.0,
                                                                 static_cast<double>(dotRows.size() - 1)));
            if (!dotRows[row] || points().size() <= 200) {
                dotRows[row] = true;
                dots << at;
            }
        }
        // Thousands of points in a line of a few hundred pixels: the last
        // of each column of pixels stands for it.
        if (const auto r = known(points()[i].runningMs)) {
            const QPointF at(xOf(i), ms.map(*r, times.bottom(), times.top()));
            if (!running.isEmpty() && std::floor(at.x()) == std::floor(running.back().x()))
                running.back() = at;
            else
                running << at;
        }
    }
    // Thousands of dots are drawn as plain squares: as quick as pixels.
    const bool many = points().size() > 200;
    p.setRenderHint(QPainter::Antialiasing, !many);
    p.setPen(QPen(kGameColour, many ? 2.0 : 6.0, Qt::SolidLine, many ? Qt::SquareCap : Qt::RoundCap));
    p.drawPoints(dots);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kRunningColour, 2));
    p.drawPolyline(running);

    look::axis(p, scores, Qt::BottomEdge, xs, look::kPale, QStringLiteral("第几局（按先后）"));
    look::axis(p, times, Qt::LeftEdge, ms, kGameColour, QStringLiteral("反应中位数（毫秒）"));
    look::axis(p, scores, Qt::LeftEdge, score, kScoreColour, QStringLiteral("分数"));
    if (points().size() < 3) {
        p.setPen(look::kPale);
        p.drawText(times.adjusted(8, 4, -8, 0), Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("再玩几局，这里就看得出是不是越来越快。"));
    }

    // Legend, along the top.
    const QString texts[] = {QStringLiteral("每局中位数"), QStringLiteral("最近 %1 局的滚动中位数").arg(records::kRunningGames),
                             QStringLiteral("分数")};
    const QColor colours[] = {kGameColour, kRunningColour, kScoreColour};
    double x = left;
    for (int i = 0; i < 3; ++i) {
        p.fillRect(QRectF(x, frame.top() + 8 + fm.ascent() - 9, 10, 10), colours[i]);
        p.setPen(look::kPale);
        p.drawText(QPointF(x + 14, frame.top() + 8 + fm.ascent()), texts[i]);
        x += 14 + fm.horizontalAdvance(texts[i]) + 14;
    }
}

} // namespace luokapo::recordsview
