// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "gametimeline.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "recordsview/recordslook.h"

namespace luokapo::recordsview {

using Fate = records::CourseTick::Fate;

QColor fateColour(Fate fate)
{
    switch (fate) {
    case Fate::Hit:
        return look::kSoftBlue;
    case Fate::LetGo:
        return look::kSoftBlue;
    case Fate::Left:
        return QColor(170, 190, 200);
    case Fate::Struck:
        return QColor(255, 80, 80);
    }
    return Qt::white;
}

GameTimeline::GameTimeline(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("这一局的经过"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GameTimeline::setCourse(records::Course course)
{
    course_ = std::move(course);
    QStringList words;
    int hits = 0, letGo = 0, struck = 0;
    for (const records::CourseTick& t : course_.ticks) {
        hits += t.fate == Fate::Hit;
        letGo += t.fate == Fate::LetGo;
        struck += t.fate == Fate::Struck;
    }
    look::tellOnFocus(this, QStringLiteral("%1 拍：打中蓝球 %2 次，漏掉蓝球 %3 次，打到圆环 %4 次，暂停 %5 次")
                                 .arg(course_.ticks.size())
                                 .arg(hits)
                                 .arg(letGo)
                                 .arg(struck)
                                 .arg(course_.stopped.size()));
    update();
}

void GameTimeline::setPlayhead(std::optional<int> ms)
{
    if (ms == playhead_)
        return;
    playhead_ = ms;
    update();
}

void GameTimeline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF frame = look::beginChart(p, rect());
    const QFontMetricsF fm(p.font());
    if (course_.ticks.empty()) {
        look::emptyText(p, frame, QStringLiteral("这一局没有逐拍的经过可画。"));
        return;
    }
    const double left = frame.left() + 20 + fm.horizontalAdvance(QStringLiteral("0000")),
                 right = frame.right() - 16;
    const double top = frame.top() + 10 + 2 * fm.height();
    const double bottom = frame.bottom() - 10 - 2 * fm.height();
    const double row = fm.height() + 6; // the ticks' kinds
    const double paceHeight = std::max(36.0, (bottom - top) * 0.18);
    const double gap = fm.height() + 10; // the pace's title
    const QRectF pace(QPointF(left, bottom - paceHeight), QPointF(right, bottom));
    const QRectF kinds(QPointF(left, pace.top() - gap - row), QPointF(right, pace.top() - gap));
    const QRectF times(QPointF(left, top), QPointF(right, kinds.top() - 2));

    int slowest = 0, fastestPace = 1 << 30, slowestPace = 0;
    for (const records::CourseTick& t : course_.ticks) {
        slowest = std::max(slowest, t.reactionMs.value_or(0));
        fastestPace = std::min(fastestPace, t.interval);
        slowestPace = std::max(slowestPace, t.interval);
    }
    const look::Scale xs = look::scale(0, std::max(1.0, course_.lengthMs / 1000.0), 8);
    const look::Scale ms = look::scale(0, std::max(400, slowest + 40), 5);
    const look::Scale ps = look::scale(std::max(0, fastestPace - 50), slowestPace + 50, 4);
    const auto x = [&](double atMs) { return xs.map(atMs / 1000.0, left, right); };

    // The clock standing still: bands with no tick in them.
    p.setPen(Qt::NoPen);
    for (const auto& [from, to] : course_.stopped) {
        const QRectF band(QPointF(x(from), times.top()), QPointF(std::max(x(to), x(from) + 2), pace.bottom()));
        p.fillRect(band, QColor(255, 255, 255, 28));
        p.setPen(look::kPale);
        if (band.width() > fm.horizontalAdvance(QStringLiteral("暂停")) + 4)
            p.drawText(band.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("暂停"));
        p.setPen(Qt::NoPen);
    }

    // Each hit a bar as tall as its time; each tick's kind and fate below.
    const double barWidth = std::clamp((right - left) / (course_.ticks.size() * 1.6 + 1), 2.0, 10.0);
    const double r = std::min(row / 2 - 1, barWidth / 2 + 2);
    for (const records::CourseTick& t : course_.ticks) {
        const double cx = x(t.atMs);
        if (t.reactionMs) {
            const bool guess = *t.reactionMs < records::kGuessMs;
            const double y = ms.map(*t.reactionMs, times.bottom(), times.top());
            p.fillRect(QRectF(cx - barWidth / 2, y, barWidth, times.bottom() - y), guess ? kGuessColour : look::kSoftBlue);
        }
        const QPointF c(cx, kinds.center().y());
        const QColor colour = fateColour(t.fate);
        switch (t.fate) {
        case Fate::Hit:
            p.setPen(Qt::NoPen);
            p.setBrush(t.reactionMs && *t.reactionMs < records::kGuessMs ? kGuessColour : colour);
            p.drawEllipse(c, r, r);
            break;
        case Fate::LetGo:
        case Fate::Left:
            p.setPen(QPen(colour, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, r, r);
            break;
        case Fate::Struck:
            p.setPen(QPen(colour, 2));
            p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
            p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
            break;
        }
    }

    // The pace: the interval each tick set.
    QPainterPath line;
    for (std::size_t i = 0; i < course_.ticks.size(); ++i) {
        const QPointF at(x(course_.ticks[i].atMs), ps.map(course_.ticks[i].interval, pace.bottom(), pace.top()));
        if (i == 0)
            line.moveTo(at);
        else
            line.lineTo(at);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(look::kYellow, 1.5));
    p.drawPath(line);

    look::axis(p, times, Qt::LeftEdge, ms, look::kPale, QStringLiteral("反应时间（毫秒）"));
    look::axis(p, pace, Qt::LeftEdge, ps, look::kYellow, QStringLiteral("节奏：每拍的间隔（毫秒）"));
    look::axis(p, pace, Qt::BottomEdge, xs, look::kPale, QStringLiteral("这一局的时间（秒）"));

    if (playhead_) {
        p.setPen(QPen(look::kYellow, 2));
        const double px = x(*playhead_);
        p.drawLine(QPointF(px, times.top()), QPointF(px, pace.bottom()));
    }
}

} // namespace luokapo::recordsview
