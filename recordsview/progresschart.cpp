// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "progresschart.h"

#include <QDateTime>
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

void ProgressChart::setGames(const stats::Digest& games)
{
    setGames(std::make_shared<const stats::Digest>(games));
}

const std::vector<ProgressChart::Point>& ProgressChart::points() const
{
    static const std::vector<Point> none;
    return games_ ? games_->points() : none;
}

void ProgressChart::setGames(std::shared_ptr<const stats::Digest> games)
{
    games_ = std::move(games);
    chooseRange();
}

void ProgressChart::setRange(Range range)
{
    range_ = range;
    chooseRange();
}

void ProgressChart::chooseRange()
{
    const std::vector<Point>& all = points();
    to_ = all.size();
    from_ = 0;
    switch (range_) {
    case Range::All:
        break;
    case Range::Last50:
        from_ = to_ - std::min<std::size_t>(to_, 50);
        break;
    case Range::Last500:
        from_ = to_ - std::min<std::size_t>(to_, 500);
        break;
    case Range::LastYear:
        // From the last game back to the first begun within a year of it.
        if (!all.empty()) {
            const std::int64_t since = static_cast<std::int64_t>(all.back().began) - 365LL * 86400;
            from_ = to_ - 1;
            while (from_ > 0 && static_cast<std::int64_t>(all[from_ - 1].began) >= since)
                --from_;
        }
        break;
    }
    columns_.reset();
    describe();
    update();
}

void ProgressChart::showGames(std::size_t first, std::size_t last)
{
    from_ = std::min(first, points().size());
    to_ = std::clamp(last, from_, points().size());
    columns_.reset();
    describe();
    update();
}

const stats::Progress& ProgressChart::columns() const
{
    if (!columns_) {
        // Days as the player's clock has them.
        const int offset = QDateTime::currentDateTime().offsetFromUtc();
        columns_ = stats::progress(points(), from_, to_, offset);
    }
    return *columns_;
}

void ProgressChart::describe()
{
    const std::vector<Point>& points_ = points();
    if (points_.empty()) {
        look::tellOnFocus(this, QStringLiteral("还没有成绩记录"));
        return;
    }
    const Point& last = points_.back();
    QString words = QStringLiteral("共 %1 局；最近一局分数 %2，反应中位数 %3；最近 %4 局的滚动中位数 %5")
                        .arg(look::count(static_cast<long long>(points_.size())))
                        .arg(last.score)
                        .arg(look::ms(known(last.medianMs)))
                        .arg(stats::kRunningGames)
                        .arg(look::ms(known(last.runningMs)));
    if (from_ > 0 || to_ < points_.size())
        words += QStringLiteral("；画的是第 %1 到 %2 局").arg(look::count(static_cast<long long>(from_ + 1)),
                                                          look::count(static_cast<long long>(to_)));
    look::tellOnFocus(this, words);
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

look::Scale gamesScale(std::size_t games, std::size_t from)
{
    const auto n = static_cast<double>(games), f = static_cast<double>(from);
    return games < 10 ? look::scale(f, f + n + 1, static_cast<int>(games) + 2) : look::scale(f + 1, f + n, 8);
}

double ProgressChart::xOfColumn(std::size_t k) const
{
    const stats::Progress& p = columns();
    if (p.by == stats::GroupedBy::Game)
        return xs_.map(static_cast<double>(p.columns[k].first + 1), left_, right_);
    return left_ + (static_cast<double>(k) + 0.5) * (right_ - left_) / static_cast<double>(p.columns.size());
}

std::optional<double> ProgressChart::columnOf(std::size_t index) const
{
    if (index < from_ || index >= to_ || right_ <= left_)
        return std::nullopt;
    const stats::Progress& p = columns();
    for (std::size_t k = 0; k < p.columns.size(); ++k)
        if (index >= p.columns[k].first && index < p.columns[k].last)
            return xOfColumn(k);
    return std::nullopt;
}

std::optional<std::size_t> ProgressChart::columnAt(double x) const
{
    const stats::Progress& p = columns();
    if (p.columns.empty())
        return std::nullopt;
    // The nearest column, within a few pixels of it (half a slot where the
    // slots are wider).
    std::size_t best = 0;
    double nearest = 1e18;
    for (std::size_t k = 0; k < p.columns.size(); ++k)
        if (const double d = std::abs(xOfColumn(k) - x); d < nearest)
            nearest = d, best = k;
    const double slot = p.columns.size() > 1 ? std::abs(xOfColumn(1) - xOfColumn(0)) : 16;
    return nearest <= std::max(8.0, slot / 2) ? std::optional<std::size_t>(best) : std::nullopt;
}

void ProgressChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (from_ >= to_ || event->button() != Qt::LeftButton || right_ <= left_)
        return;
    const QPointF at = event->position();
    if (at.y() < top_ || at.y() > bottom_ || at.x() < left_ - 6 || at.x() > right_ + 6)
        return;
    const auto k = columnAt(at.x());
    if (!k)
        return;
    const stats::Column c = columns().columns[*k];
    if (c.single()) {
        Q_EMIT gameChosen(c.first);
        return;
    }
    // A group opens out: its games, one by one or in finer groups.
    showGames(c.first, c.last);
    Q_EMIT groupOpened(c.first, c.last);
}

void ProgressChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF frame = look::beginChart(p, rect());
    const QFontMetricsF fm(p.font());
    if (from_ >= to_) {
        look::emptyText(p, frame, QStringLiteral("还没有成绩记录：每玩一局，这里就多一个点，看得出是不是越来越快。"));
        return;
    }
    const stats::Progress& made = columns();
    const std::vector<stats::Column>& cols = made.columns;
    const bool grouped = made.by != stats::GroupedBy::Game;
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
    for (const stats::Column& c : cols) {
        for (const auto& v : {c.q1Ms, c.q3Ms, c.medianMs})
            if (v) {
                fastest = std::min(fastest, *v);
                slowest = std::max(slowest, *v);
            }
        if (c.single())
            if (const auto r = known(points()[c.first].runningMs)) {
                fastest = std::min(fastest, *r);
                slowest = std::max(slowest, *r);
            }
        low = std::min(low, c.score);
        high = std::max(high, c.score);
    }
    if (slowest == 0)
        fastest = 0, slowest = 100;
    xs_ = gamesScale(to_ - from_, from_);
    left_ = left;
    right_ = right;
    top_ = top;
    bottom_ = bottom;
    // The times from a round value below the fastest: a change of 20 ms
    // shows as a change, not as a ripple on a tall bar from zero.
    const look::Scale ms = look::scale(std::max(0.0, fastest - 20), std::max(fastest + 50, slowest + 10), 5);
    const look::Scale score = scoreScale(low, high);
    const auto yOfScore = [&](double v) { return score.map(std::max(v, score.lo), scores.bottom(), scores.top()); };
    const auto yOfMs = [&](double v) { return ms.map(v, times.bottom(), times.top()); };
    const double across = cols.size() > 1 ? std::abs(xOfColumn(1) - xOfColumn(0)) : 24;
    const double w = std::clamp(across * 0.6, 1.0, 24.0);

    // Scores: a bar from zero for each column (a group's median score);
    // more columns than pixels across, those of one pixel as one span.
    const double zero = yOfScore(0);
    p.setPen(Qt::NoPen);
    p.setBrush(kScoreColour);
    for (std::size_t k = 0; k < cols.size();) {
        const int column = static_cast<int>(std::floor(xOfColumn(k)));
        int least = std::min(cols[k].score, 0), most = std::max(cols[k].score, 0);
        const double x = xOfColumn(k);
        for (; k < cols.size() && static_cast<int>(std::floor(xOfColumn(k))) == column; ++k) {
            least = std::min(least, cols[k].score);
            most = std::max(most, cols[k].score);
        }
        const double y0 = yOfScore(most), y1 = yOfScore(least);
        p.drawRect(QRectF(x - w / 2, y0, w, std::max(1.0, y1 - y0)));
    }
    p.setPen(QPen(look::kPale, 1));
    p.drawLine(QPointF(left, zero), QPointF(right, zero));

    // Times: a group its middle half as a bar, its median a mark across;
    // a game its median a dot; the running median a line over the games.
    QPolygonF dots, running;
    for (std::size_t k = 0; k < cols.size(); ++k) {
        const stats::Column& c = cols[k];
        const double x = xOfColumn(k);
        if (!c.single()) {
            if (c.q1Ms && c.q3Ms) {
                const double y0 = yOfMs(*c.q3Ms), y1 = yOfMs(*c.q1Ms);
                p.fillRect(QRectF(x - w / 2, y0, w, std::max(1.5, y1 - y0)), kGameColour);
                p.fillRect(QRectF(x - w / 2 - 1, yOfMs(*c.medianMs) - 1, w + 2, 2), kRunningColour);
            }
            continue;
        }
        if (c.medianMs)
            dots << QPointF(x, yOfMs(*c.medianMs));
        if (const auto r = known(points()[c.first].runningMs)) {
            const QPointF at(x, yOfMs(*r));
            if (!running.isEmpty() && std::floor(at.x()) == std::floor(running.back().x()))
                running.back() = at;
            else
                running << at;
        }
    }
    const bool many = dots.size() > 200;
    p.setRenderHint(QPainter::Antialiasing, !many);
    p.setPen(QPen(kGameColour, many ? 2.0 : 6.0, Qt::SolidLine, many ? Qt::SquareCap : Qt::RoundCap));
    p.drawPoints(dots);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kRunningColour, 2));
    p.drawPolyline(running);

    if (!grouped) {
        look::axis(p, scores, Qt::BottomEdge, xs_, look::kPale, QStringLiteral("第几局（按先后）"));
    } else {
        // The groups' dates (or first games) under them, as many as fit; the
        // latest games apart, marked as such.
        p.setPen(QPen(look::kPale, 1));
        p.drawLine(QPointF(left, scores.bottom()), QPointF(right, scores.bottom()));
        const auto label = [&](const stats::Column& c) {
            const QDateTime at = QDateTime::fromSecsSinceEpoch(c.began);
            switch (made.by) {
            case stats::GroupedBy::Month:
                return at.toString(QStringLiteral("yyyy-MM"));
            case stats::GroupedBy::Week:
            case stats::GroupedBy::Day:
                return at.toString(QStringLiteral("yy-MM-dd"));
            default:
                return QStringLiteral("第%1局").arg(c.first + 1);
            }
        };
        double free = left - 1e9;
        std::size_t firstSingle = cols.size();
        while (firstSingle > 0 && cols[firstSingle - 1].single())
            --firstSingle;
        // The groups' labels end before the latest games' own.
        const double groupsEnd = firstSingle < cols.size() ? xOfColumn(firstSingle) - across / 2 - 6 : right;
        for (std::size_t k = 0; k < firstSingle; ++k) {
            const QString text = label(cols[k]);
            const double x = xOfColumn(k), tw = fm.horizontalAdvance(text);
            if (x - tw / 2 < free || x + tw / 2 > groupsEnd)
                continue;
            p.drawLine(QPointF(x, scores.bottom()), QPointF(x, scores.bottom() + 4));
            p.drawText(QPointF(x - tw / 2, scores.bottom() + 5 + fm.ascent()), text);
            free = x + tw / 2 + 12;
        }
        if (firstSingle < cols.size()) {
            const double x0 = xOfColumn(firstSingle) - across / 2;
            p.drawLine(QPointF(x0, times.top()), QPointF(x0, scores.bottom() + 4));
            const QString latest = QStringLiteral("最近 %1 局").arg(cols.size() - firstSingle);
            p.drawText(QPointF(std::min(x0 + 4, right - fm.horizontalAdvance(latest)), scores.bottom() + 5 + fm.ascent()),
                       latest);
        }
        const QString unit = made.by == stats::GroupedBy::Month  ? QStringLiteral("每月")
                             : made.by == stats::GroupedBy::Week ? QStringLiteral("每周")
                             : made.by == stats::GroupedBy::Day  ? QStringLiteral("每天")
                                                                   : QStringLiteral("每一百局");
        const QString title = QStringLiteral("第 %1 到 %2 局，%3一组（点一组看它的每一局）")
                                  .arg(look::count(static_cast<long long>(from_ + 1)),
                                       look::count(static_cast<long long>(to_)), unit);
        p.drawText(QPointF(scores.center().x() - fm.horizontalAdvance(title) / 2, scores.bottom() + 6 + fm.height() + fm.ascent()),
                   title);
    }
    look::axis(p, times, Qt::LeftEdge, ms, kGameColour, QStringLiteral("反应中位数（毫秒）"));
    look::axis(p, scores, Qt::LeftEdge, score, kScoreColour, QStringLiteral("分数"));
    if (to_ - from_ < 3) {
        p.setPen(look::kPale);
        p.drawText(times.adjusted(8, 4, -8, 0), Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("再玩几局，这里就看得出是不是越来越快。"));
    }

    // Legend, along the top.
    QStringList texts{grouped ? QStringLiteral("每局中位数；一组：中间一半的局和中位数") : QStringLiteral("每局中位数"),
                      QStringLiteral("最近 %1 局的滚动中位数").arg(stats::kRunningGames),
                      grouped ? QStringLiteral("分数（一组：中位数）") : QStringLiteral("分数")};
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
