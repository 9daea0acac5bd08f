// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "gametimeline.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "recordsview/recordslook.h"

namespace luokapo::recordsview {

using Fate = stats::CourseTick::Fate;

namespace {

// Candidates for the pace scale's labels. They must stay in ascending order, since paintEvent
// checks the room for each against the label drawn below it.
constexpr int kPaces[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};

// One decimal below ten seconds and none from there on: 9440 gives 9.4 and 12600 gives 13. Just
// under the limit 9960 rounds to 10.0, which is as wide as the 00.0 the axis measures its labels
// by.
QString seconds(int ms)
{
    return QString::number(ms / 1000.0, 'f', ms < 10000 ? 1 : 0);
}

// The one test for a guess, shared by words, bars and marks so that they agree. A time of exactly
// kGuessMs is no guess, nor is a tick without a time.
bool isGuess(const stats::CourseTick& t)
{
    return t.reactionMs && *t.reactionMs < stats::kGuessMs;
}

// A tick's mark on the kinds' row: ● a ball hit (orange when a guess),
// ○ a ball let go (blue) or a ring left (grey), ✕ a ring struck.
void mark(QPainter& p, QPointF c, double r, Fate fate, bool guess)
{
    // The pen and brush set below stay on the painter, so callers set their own before drawing on.
    // breakMark restores them instead.
    const QColor colour = fateColour(fate);
    switch (fate) {
    case Fate::Hit:
        p.setPen(Qt::NoPen);
        p.setBrush(guess ? kGuessColour : colour);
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

// A break in the axis where the clock stood still: two slanted strokes.
void breakMark(QPainter& p, double x, double top, double bottom)
{
    p.save();
    p.setPen(QPen(look::kPale, 1.2));
    for (const double dx : {-2.5, 2.5}) {
        QPainterPath zig;
        zig.moveTo(x + dx, top);
        // Goes down in steps of 8 pixels, swinging 2 to the right and 2 to the left in turn. The
        // last step is cut at the bottom: a break 20 high has its points at 8, 16 and 20.
        for (double y = top; y < bottom; y += 8)
            zig.lineTo(x + dx + ((static_cast<int>((y - top) / 8) % 2) ? -2 : 2), std::min(bottom, y + 8));
        p.drawPath(zig);
    }
    p.restore();
}

} // namespace

// Hit and LetGo share a colour, so only the filled or open circle in mark tells them apart. The
// orange of a guess is chosen by the callers, not here. The last return is for a value outside the
// enum.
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
    , teller_(new platform::Teller(this))
{
    setAccessibleName(QStringLiteral("这一局的经过"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without tracking, Qt sends mouse moves only while a button is held, and the words would not
    // follow a hovering mouse. The strong focus policy below lets the keyboard reach the arrow
    // keys' handling.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

// Replaces the course and counts its fates for the words told on focus. playhead_ and tick_ are
// left as they were until the next setPlayhead.
void GameTimeline::setCourse(stats::Course course)
{
    course_ = std::move(course);
    int hits = 0, letGo = 0, struck = 0;
    for (const stats::CourseTick& t : course_.ticks) {
        hits += t.fate == Fate::Hit;
        letGo += t.fate == Fate::LetGo;
        struck += t.fate == Fate::Struck;
    }
    look::tellOnFocus(this, QStringLiteral("%1 拍：打中蓝球 %2 次，漏掉蓝球 %3 次，打到圆环 %4 次，暂停 %5 次。"
                                           "左右方向键一拍一拍地看，重放跟着走")
                                .arg(course_.ticks.size())
                                .arg(hits)
                                .arg(letGo)
                                .arg(struck)
                                .arg(course_.stopped.size()));
    update();
}

void GameTimeline::setPlayhead(std::optional<int> ms, int tick)
{
    // The same position again costs no repaint, so the replay may report as often as it likes.
    if (ms == playhead_ && tick == tick_)
        return;
    playhead_ = ms;
    tick_ = tick;
    update();
}

// The left and right edges of the ticks' area, used for drawing and for finding the tick under the
// mouse alike. A margin changed in only one of them would make clicks land on a neighbouring tick.
GameTimeline::Frame GameTimeline::frame() const
{
    const QFontMetricsF fm(look::font(9));
    const QRectF panel = QRectF(rect()).adjusted(1, 1, -1, -1);
    return {panel.left() + 20 + fm.horizontalAdvance(QStringLiteral("0000")), panel.right() - 16};
}

// `index` counts from 0. With 10 ticks over 500 pixels a slot is 50 wide, and index 3 has its
// centre 175 right of the left edge. An empty course counts as one slot, so the division holds.
double GameTimeline::slotCentre(int index) const
{
    const Frame f = frame();
    const double slot = (f.right - f.left) / std::max<std::size_t>(1, course_.ticks.size());
    return f.left + (index + 0.5) * slot;
}

// The way back from a position to an index: with 10 ticks over 500 pixels, 175 from the left is
// 3.5 slots, so index 3. The right edge itself belongs to no tick, and the clamp catches rounding
// just inside it.
std::optional<int> GameTimeline::tickAt(double x) const
{
    const Frame f = frame();
    if (course_.ticks.empty() || x < f.left || x >= f.right)
        return std::nullopt;
    const double slot = (f.right - f.left) / course_.ticks.size();
    return std::clamp(static_cast<int>((x - f.left) / slot), 0, static_cast<int>(course_.ticks.size()) - 1);
}

// Serves the tooltips and what the teller says. Takes an index from 0 but words tick and cell from
// 1; an index outside the course gives an empty string.
QString GameTimeline::tickWords(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= course_.ticks.size())
        return {};
    const stats::CourseTick& t = course_.ticks[static_cast<std::size_t>(index)];
    QString what;
    switch (t.fate) {
    case Fate::Hit:
        what = QStringLiteral("蓝球，打中了");
        break;
    case Fate::LetGo:
        what = QStringLiteral("蓝球，漏掉了");
        break;
    case Fate::Left:
        what = QStringLiteral("圆环，没有碰");
        break;
    case Fate::Struck:
        what = QStringLiteral("圆环，点到了");
        break;
    }
    QString words = QStringLiteral("第 %1 拍（第 %2 秒，第 %3 格）：%4").arg(index + 1).arg(seconds(t.atMs)).arg(t.cell + 1).arg(what);
    if (t.reactionMs)
        words += QStringLiteral("，反应 %1 毫秒%2").arg(*t.reactionMs).arg(isGuess(t) ? QStringLiteral("（太快，是猜的）") : QString());
    words += QStringLiteral("；下一拍隔 %1 毫秒").arg(t.interval);
    return words;
}

// `tick` counts from 1 and is brought into range, so Left at the beginning gives tick 1 and Right
// on the last tick stays there. tick_ is not changed here: it follows when the page answers the
// signal through setPlayhead.
void GameTimeline::choose(int tick)
{
    if (course_.ticks.empty())
        return;
    tick = std::clamp(tick, 1, static_cast<int>(course_.ticks.size()));
    Q_EMIT tickChosen(tick);
    teller_->tell(tickWords(tick - 1));
}

void GameTimeline::mouseMoveEvent(QMouseEvent* event)
{
    // Only x counts, so the whole column above and below a mark answers for its tick.
    if (const auto at = tickAt(event->position().x()))
        QToolTip::showText(event->globalPosition().toPoint(), tickWords(*at), this);
    else
        QToolTip::hideText();
    QWidget::mouseMoveEvent(event);
}

void GameTimeline::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        if (const auto at = tickAt(event->position().x()))
            choose(*at + 1);
    QWidget::mousePressEvent(event);
}

void GameTimeline::keyPressEvent(QKeyEvent* event)
{
    const int last = static_cast<int>(course_.ticks.size());
    switch (event->key()) {
    case Qt::Key_Left:
        choose(tick_ - 1);
        break;
    case Qt::Key_Right:
        choose(tick_ + 1);
        break;
    case Qt::Key_Home:
        choose(1);
        break;
    case Qt::Key_End:
        choose(last);
        break;
    default:
        // Keys not used here go to the base class, which leaves them to the parent; so Escape
        // still closes the dialog. The return keeps them from being accepted below.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool GameTimeline::event(QEvent* event)
{
    // Qt asks for a tooltip once the mouse rests. The event is answered here even beside the
    // ticks, so the base class shows no tooltip of its own there.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const auto at = tickAt(help->pos().x()))
            QToolTip::showText(help->globalPos(), tickWords(*at), this);
        return true;
    }
    return QWidget::event(event);
}

// Every tick has one slot of equal width, whatever its real length, and all the rows share these
// slots. From the top come the key, the reaction bars, the marks of the kinds, the pace curve and
// the axis. The playhead is drawn last, so it lies over the rest.
void GameTimeline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF panel = look::beginChart(p, rect());
    const QFontMetricsF fm(p.font());
    // Returning here guarantees at least one tick below, which the slot width and the search for
    // the fastest pace depend on.
    if (course_.ticks.empty()) {
        look::emptyText(p, panel, QStringLiteral("这一局没有逐拍的经过可画。"));
        return;
    }
    const Frame f = frame();
    const double h = fm.height();
    const std::size_t n = course_.ticks.size();
    const double slot = (f.right - f.left) / n;

    // The key: each mark with its word, along the top.
    {
        double x = f.left;
        const double y = panel.top() + 6 + h / 2;
        const double r = std::min(5.0, h / 2 - 1);
        // Writes the word beside the mark just drawn and then moves x past both, so each mark has
        // to be drawn before its word.
        const auto word = [&](const QString& w) {
            p.setPen(look::kPale);
            p.drawText(QPointF(x + 2 * r + 4, y + fm.ascent() / 2 - 1), w);
            x += 2 * r + 4 + fm.horizontalAdvance(w) + 12;
        };
        const std::pair<Fate, const char*> keys[] = {
            {Fate::Hit, "打中"}, {Fate::LetGo, "漏掉的球"}, {Fate::Left, "没碰的圈"}, {Fate::Struck, "点到的圈"}};
        for (const auto& [fate, w] : keys) {
            mark(p, QPointF(x + r, y), r, fate, false);
            word(QString::fromUtf8(w));
        }
        mark(p, QPointF(x + r, y), r, Fate::Hit, true);
        word(QStringLiteral("猜的（快过 %1 毫秒）").arg(stats::kGuessMs));
        p.setPen(QPen(look::kYellow, 1.5));
        p.drawLine(QPointF(x, y), QPointF(x + 2 * r, y));
        word(QStringLiteral("节奏（毫秒，按倍数画）"));
        breakMark(p, x + r, y - r, y + r);
        word(QStringLiteral("暂停"));
    }

    const double top = panel.top() + 8 + h + 6 + h + 4; // the key, the times' title
    const double axisRoom = 2 * h + 10; // ticks' numbers, seconds
    const double bottom = panel.bottom() - axisRoom;
    const double row = h + 4; // the ticks' kinds
    const double gap = 6;
    // The rows are laid out from the bottom up: the pace takes a quarter of the height but at
    // least 40, so 200 gives 50 and 120 gives 40. The kinds get one line above it, and the bars
    // whatever is left.
    const double paceHeight = std::max(40.0, (bottom - top) * 0.25);
    const QRectF pace(QPointF(f.left, bottom - paceHeight), QPointF(f.right, bottom));
    const QRectF kinds(QPointF(f.left, pace.top() - gap - row), QPointF(f.right, pace.top() - gap));
    const QRectF times(QPointF(f.left, top), QPointF(f.right, kinds.top() - 2));
    const auto centre = [&](std::size_t i) { return f.left + (i + 0.5) * slot; };

    // The paces start from values that the first tick can replace. An interval below 1 counts as
    // 1, because the scale takes logarithms and 0 has none.
    int slowest = 0, fastestPace = 1 << 30, slowestPace = 1;
    for (const stats::CourseTick& t : course_.ticks) {
        slowest = std::max(slowest, t.reactionMs.value_or(0));
        fastestPace = std::min(fastestPace, std::max(1, t.interval));
        slowestPace = std::max(slowestPace, t.interval);
    }
    // Asked to reach at least 400, and otherwise 40 beyond the slowest time: 310 gives 400, 520
    // gives 560. A quick game is thus not stretched to look slow.
    const look::Scale ms = look::scale(0, std::max(400, slowest + 40), 5);

    // Each hit a bar as tall as its time, the kinds and fates below.
    const double barWidth = std::clamp(slot * 0.6, 2.0, 14.0);
    // In a long game the marks stop shrinking at 1.5 and overlap instead of vanishing: a slot of 2
    // would otherwise leave a radius of 0.
    const double r = std::clamp(slot / 2 - 1, 1.5, row / 2 - 1);
    for (std::size_t i = 0; i < n; ++i) {
        const stats::CourseTick& t = course_.ticks[i];
        const double cx = centre(i);
        if (t.reactionMs) {
            const double y = ms.map(*t.reactionMs, times.bottom(), times.top());
            p.fillRect(QRectF(cx - barWidth / 2, y, barWidth, times.bottom() - y), isGuess(t) ? kGuessColour : look::kSoftBlue);
        }
        mark(p, QPointF(cx, kinds.center().y()), r, t.fate, isGuess(t));
    }

    // The pace on a scale of ratios: each step to the next tick.
    const double lo = std::log(fastestPace * 0.8), hi = std::log(std::max(slowestPace * 1.25, fastestPace * 2.0));
    // Equal ratios take equal heights: from 1000 to 500 is as far as from 500 to 250. The upper
    // end is at least twice the fastest pace, so the range is never zero; at a steady 600 it runs
    // from 480 to 1200.
    const auto paceY = [&](double v) { return pace.bottom() - (std::log(v) - lo) / (hi - lo) * pace.height(); };
    QPainterPath line;
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF at(centre(i), paceY(std::max(1, course_.ticks[i].interval)));
        if (i == 0)
            line.moveTo(at);
        else
            line.lineTo(at);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(look::kYellow, 1.5));
    p.drawPath(line);
    p.setBrush(look::kYellow);
    p.setPen(Qt::NoPen);
    // The dots also make a course of a single tick visible, whose path has a starting point but no
    // line.
    for (std::size_t i = 0; i < n; ++i)
        p.drawEllipse(QPointF(centre(i), paceY(std::max(1, course_.ticks[i].interval))), 1.6, 1.6);
    p.setPen(QPen(look::kYellow, 1));
    p.drawLine(QPointF(pace.left(), pace.top()), QPointF(pace.left(), pace.bottom()));
    // Starts far below the chart, so the first label in range has room. After that y shrinks as
    // the paces grow, and each label is measured against the last one drawn, not the last one
    // skipped.
    double lastLabel = 1e9;
    for (const int v : kPaces) {
        if (std::log(v) < lo || std::log(v) > hi)
            continue;
        const double y = paceY(v);
        if (lastLabel - y < fm.height())
            continue; // too near the one below to read
        lastLabel = y;
        p.drawLine(QPointF(pace.left(), y), QPointF(pace.left() - 4, y));
        const QString label = QString::number(v);
        p.drawText(QPointF(pace.left() - 6 - fm.horizontalAdvance(label), y + fm.ascent() / 2 - 1), label);
    }

    // Where the clock stood still: a break between the two ticks around it,
    // one for all the stops between the same two ticks, with their time.
    std::vector<std::pair<std::size_t, int>> breaks; // the tick after it, ms stopped
    // `after` is the first tick later than the stop's start, or n when none is: with ticks at 0,
    // 1000 and 2000, a stop from 1000 gets 2. Stops are merged only with the entry before, so they
    // must come in order of time; 2000 and 500 ms in one gap become one break marked 2.5.
    for (const auto& [from, to] : course_.stopped) {
        std::size_t after = 0;
        while (after < n && course_.ticks[after].atMs <= from)
            ++after;
        const int ms = std::max(0, to - from);
        if (!breaks.empty() && breaks.back().first == after)
            breaks.back().second += ms;
        else
            breaks.emplace_back(after, ms);
    }
    for (const auto& [after, ms] : breaks) {
        // The border between two slots, not a centre: 0 is the left edge and n the right.
        const double x = f.left + after * slot;
        breakMark(p, x, times.top(), pace.bottom());
        const QString len = QStringLiteral("停 %1 秒").arg(seconds(ms));
        p.setPen(look::kPale);
        // Near the right edge the words move left, even across the break, rather than run out of
        // the frame.
        p.drawText(QPointF(std::min(x + 4, f.right - fm.horizontalAdvance(len)), times.top() + fm.ascent()), len);
    }

    // The axis: every tick a notch; its number and the game's seconds where
    // they fit.
    p.setPen(QPen(look::kPale, 1));
    p.drawLine(QPointF(f.left, pace.bottom()), QPointF(f.right, pace.bottom()));
    const double labelWidth = fm.horizontalAdvance(QStringLiteral("00.0")) + 6;
    int every = 1;
    // Takes the first step whose slots are wide enough for a label. With slots of 9 and labels of
    // 30 that is 5, so ticks 1, 5, 10, 15 are numbered. `every` is set inside the condition and
    // thus stays at 100 when no step is wide enough.
    for (const int step : {1, 2, 5, 10, 20, 50, 100})
        if ((every = step) * slot >= labelWidth)
            break;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = centre(i);
        const bool labelled = (i + 1) % every == 0 || i == 0;
        p.drawLine(QPointF(x, pace.bottom()), QPointF(x, pace.bottom() + (labelled ? 4 : 2)));
        if (!labelled)
            continue;
        const QString number = QString::number(i + 1), at = seconds(course_.ticks[i].atMs);
        p.drawText(QPointF(x - fm.horizontalAdvance(number) / 2, pace.bottom() + 5 + fm.ascent()), number);
        p.drawText(QPointF(x - fm.horizontalAdvance(at) / 2, pace.bottom() + 5 + h + fm.ascent()), at);
    }
    // The rows' names in the margin: the tick's number, the game's second.
    for (const auto& [word, y] : {std::pair{QStringLiteral("拍"), pace.bottom() + 5 + fm.ascent()},
                                  std::pair{QStringLiteral("秒"), pace.bottom() + 5 + h + fm.ascent()}})
        p.drawText(QPointF(panel.left() + 6, y), word);

    look::axis(p, times, Qt::LeftEdge, ms, look::kPale, QStringLiteral("反应时间（毫秒）"));

    if (playhead_) {
        // In the slot of the tick it last played, as far through it as the
        // clock has gone toward the next.
        double x = f.left;
        // tick_ counts from 1, and 0 leaves the line at the left edge. A tick beyond the course is
        // held to the last slot.
        if (tick_ > 0) {
            const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(tick_), n) - 1;
            const stats::CourseTick& t = course_.ticks[i];
            // The line starts at the tick's own centre and covers only the right half of its slot.
            // For a tick at 3000 with an interval of 800, a clock at 3400 is half way, which is
            // 0.75 of the slot. The clamp holds it at the slot's edge if the clock runs past the
            // interval.
            const double through = std::clamp((*playhead_ - t.atMs) / std::max(1.0, double(t.interval)), 0.0, 1.0);
            x = f.left + (i + 0.5 + 0.5 * through) * slot;
        }
        p.setPen(QPen(look::kYellow, 2));
        p.drawLine(QPointF(x, times.top()), QPointF(x, pace.bottom()));
    }
}

} // namespace luokapo::recordsview
