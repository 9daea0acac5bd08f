// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "recordslook.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/fonts.h"

namespace luokapo::recordsview::look {

QFont font(qreal points)
{
    return platform::readingFont(points);
}

QString ms(std::optional<double> value)
{
    // Only a missing value gives the dash; a measured 0 still reads "0 毫秒". Halves round away from
    // zero, so 312.5 shows as 313.
    return value ? QStringLiteral("%1 毫秒").arg(std::lround(*value)) : QStringLiteral("—");
}

QString count(long long n)
{
    // The locale is built once, on the first call, and is fixed to Chinese, so the grouping
    // doesn't follow the system's own settings.
    static const QLocale chinese(QLocale::Chinese, QLocale::China);
    return chinese.toString(n);
}

QString measures(const stats::Measures& m)
{
    const auto share = [](std::optional<double> r) {
        return r ? QStringLiteral("%1%").arg(*r * 100, 0, 'f', 1) : QStringLiteral("—");
    };
    const QString d = m.dPrime() ? QString::number(*m.dPrime(), 'f', 2) : QStringLiteral("—");
    return QStringLiteral("反应测验：蓝球亮了 %1 个，打中 %2 个（命中率 %3），放过 %4 个；圆环亮了 %5 个，点错 %6 个（误点率 %7）；"
                          "分辨力 %8；慢了（%9 毫秒或更久）%10 次，猜的（不到 %11 毫秒）%12 次。")
        .arg(count(m.ballsShown), count(m.hits), share(m.hitRate()), count(m.ballsLetGo), count(m.ringsShown),
             count(m.ringsStruck), share(m.falseAlarmRate()), d)
        .arg(stats::kLapseMs)
        .arg(count(m.lapses))
        .arg(stats::kGuessMs)
        .arg(count(m.guesses));
}

QString measuresTip()
{
    return QStringLiteral("命中率：亮过的蓝球里打中的比例。误点率（虚报率）：亮过的圆环里点了的比例。"
                          "分辨力 d′（信号检测论）= z(命中率) − z(误点率)，越大越分得清蓝球和圆环；"
                          "两个比例都按 (个数 + 0.5) ÷ (亮过的个数 + 1) 算，比例是 0 或 1 时也有数。"
                          "慢了的一次叫“走神”（lapse），猜的一次快得来不及看清。");
}

// Linear, with no clamping: a value outside lo..hi lands outside from..to. On a scale of 0 to 400
// drawn from y 200 up to y 0, 100 maps to 200 - 200 * 100 / 400 = 150. A scale of no width gives
// `from` instead of dividing by zero.
double Scale::map(double value, double from, double to) const
{
    return hi == lo ? from : from + (to - from) * (value - lo) / (hi - lo);
}

// Picks the smallest round step that is no finer than an even split, then moves both ends outward
// to multiples of it. For 0 to 312 with `most` 5 the even split is 78, the step becomes 100, and
// the ticks are 0, 100, 200, 300 and 400.
Scale scale(double lo, double hi, int most)
{
    // An empty or reversed range becomes one unit wide; the logarithm below needs a rough step
    // above zero.
    if (hi <= lo)
        hi = lo + 1;
    // `most` ticks have one fewer gaps between them; the floor of 1 covers a `most` of 1 or less.
    const double rough = (hi - lo) / std::max(1, most - 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= rough)
            break;
    }
    step = std::max(step, 1.0); // counts, milliseconds and games are whole
    Scale s;
    s.lo = std::floor(lo / step) * step;
    s.hi = std::ceil(hi / step) * step;
    // The half step of slack keeps the last tick when repeated adding leaves t a hair above hi.
    for (double t = s.lo; t <= s.hi + step / 2; t += step)
        s.ticks.push_back(t);
    return s;
}

void panel(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kDeep);
    p.drawRoundedRect(r, 8, 8);
    p.restore();
}

// The font and antialiasing set here stay on the painter for the rest of the chart, while panel()
// restores what it changes. Call this before axis(), which measures and draws its labels in the
// painter's current font.
QRectF beginChart(QPainter& p, const QRect& r)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font(9));
    const QRectF frame = QRectF(r).adjusted(1, 1, -1, -1);
    panel(p, frame);
    return frame;
}

void emptyText(QPainter& p, const QRectF& r, const QString& text)
{
    p.save();
    p.setPen(kPale);
    p.setFont(font(11));
    p.drawText(r.adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, text);
    p.restore();
}

void axis(QPainter& p, const QRectF& plot, Qt::Edge edge, const Scale& s, const QColor& colour,
          const QString& title)
{
    p.save();
    p.setPen(QPen(colour, 1));
    const QFontMetricsF fm(p.font());
    const bool vertical = edge == Qt::LeftEdge || edge == Qt::RightEdge;
    const double x0 = edge == Qt::RightEdge ? plot.right() : plot.left();
    const double y0 = plot.bottom();
    if (vertical)
        p.drawLine(QPointF(x0, plot.top()), QPointF(x0, plot.bottom()));
    else
        p.drawLine(QPointF(plot.left(), y0), QPointF(plot.right(), y0));
    for (const double t : s.ticks) {
        // Up to ten significant digits, so large counts are written out in full and not with an
        // exponent.
        const QString label = QString::number(t, 'g', 10);
        if (vertical) {
            // Bottom comes before top because y grows downwards: lo sits at the foot of the plot.
            const double y = s.map(t, plot.bottom(), plot.top());
            const double dir = edge == Qt::LeftEdge ? -1 : 1;
            p.drawLine(QPointF(x0, y), QPointF(x0 + 4 * dir, y));
            const double w = fm.horizontalAdvance(label);
            const double x = edge == Qt::LeftEdge ? x0 - 6 - w : x0 + 6;
            // The point given to drawText is the text's baseline, so it goes about half an ascent
            // below the tick to centre the digits on it.
            p.drawText(QPointF(x, y + fm.ascent() / 2 - 1), label);
        } else {
            const double x = s.map(t, plot.left(), plot.right());
            p.drawLine(QPointF(x, y0), QPointF(x, y0 + 4));
            p.drawText(QPointF(x - fm.horizontalAdvance(label) / 2, y0 + 5 + fm.ascent()), label);
        }
    }
    if (!title.isEmpty()) {
        const double w = fm.horizontalAdvance(title);
        if (edge == Qt::BottomEdge)
            p.drawText(QPointF(plot.center().x() - w / 2, y0 + 6 + fm.height() + fm.ascent()), title);
        else if (edge == Qt::LeftEdge)
            p.drawText(QPointF(std::max(plot.left() - 40, 2.0), plot.top() - fm.descent() - 6), title);
        else
            p.drawText(QPointF(plot.right() + 40 - w, plot.top() - fm.descent() - 6), title);
    }
    p.restore();
}

namespace {

// What the window manager adds around the window, which Qt learns only once
// the window is up: a title bar and thin borders, in the desktop's pixels.
constexpr QMargins kFrameRoom(8, 40, 8, 8);

} // namespace

const char kHeading[] = "luokapoHeading";

QPushButton* button(const QString& text, const QString& accessibleName, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setAccessibleName(accessibleName);
    b->setAutoDefault(false);
    return b;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

QString isolated(const QString& name)
{
    // FIRST STRONG ISOLATE … POP DIRECTIONAL ISOLATE, drawn as nothing.
    return QChar(0x2068) + name + QChar(0x2069);
}

QLabel* wrappedLabel(QWidget* parent, const QString& accessibleName)
{
    auto* l = new QLabel(parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setAccessibleName(accessibleName);
    l->setProperty(kHeading, accessibleName);
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return l;
}

QString unbroken(QString text)
{
    // A line may break between any two Chinese characters: inside these
    // words, a word joiner (U+2060, drawn as nothing) forbids it.
    static const QStringList words = [] {
        QStringList w;
        for (const char* word : {"反应时间", "反应中位数", "中位数", "分辨力", "命中率", "误点率", "稳定程度", "毫秒", "蓝球",
                                 "圆环", "分数", "命中", "最快", "最慢", "开始时", "计了时", "猜中", "新纪录", "最高分",
                                 "中间一半", "四分位距", "暂停", "重放", "这一局", "显示器", "显示系统", "鼠标键", "屏幕",
                                 "窗口", "记录文件", "成绩记录"})
            w << QString::fromUtf8(word);
        // The longest first: a word inside a longer one is joined with it.
        std::sort(w.begin(), w.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return w;
    }();
    const QChar joiner(0x2060);
    for (const QString& w : words) {
        QString joined;
        for (qsizetype i = 0; i < w.size(); ++i)
            joined += (i ? QString(joiner) : QString()) + w[i];
        text.replace(w, joined);
    }
    return text;
}

void say(QLabel* label, const QString& words)
{
    label->setText(unbroken(words));
    tellOnFocus(label, words);
}

void tellOnFocus(QWidget* widget, const QString& words)
{
    // A screen reader speaks a name on focus, in flat review and in "where
    // am I", and never a label's description: the words are in the name,
    // after their heading unless they begin with it. The description keeps
    // the words alone.
    if (!widget->property(kHeading).isValid())
        widget->setProperty(kHeading, widget->accessibleName());
    const QString heading = widget->property(kHeading).toString();
    const QString name = words.isEmpty() || heading.isEmpty() || words.startsWith(heading)
        ? (words.isEmpty() ? heading : words)
        : QStringLiteral("%1：%2").arg(heading, words);
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
    if (widget->accessibleDescription() != words)
        widget->setAccessibleDescription(words);
    // A chart is reached by Tab, so that it is spoken as the focus comes to
    // it; a label is read where it stands (flat review), as a label is.
    if (!qobject_cast<QLabel*>(widget) && widget->focusPolicy() == Qt::NoFocus)
        widget->setFocusPolicy(Qt::TabFocus);
}

void dress(QWidget* window)
{
    window->setFont(font(10));
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, kCyan);
    pal.setColor(QPalette::WindowText, kDeep);
    window->setPalette(pal);
}

void noticeStyle(QLabel* label)
{
    label->setStyleSheet(QStringLiteral("color: #a00000; background: #fff6c0; padding: 4px"));
    label->setFont(font(10)); // a widget with a style sheet takes no font from its parent
}

void setUpScroll(QScrollArea* area, QWidget* inside, const QString& accessibleName)
{
    area->setWidget(inside);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setAccessibleName(accessibleName);
    area->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget(), which turns the inside widget's background filling on.
    inside->setAutoFillBackground(false);
    // The search goes through all descendants, so scroll bars already inside `inside` are covered
    // too; ones added later are not.
    for (QScrollBar* bar : area->findChildren<QScrollBar*>())
        bar->setContextMenuPolicy(Qt::PreventContextMenu); // no menu of Qt's own
}

// Set the window's minimum size before calling this, as the size is worked out from it. With 1024
// by 600 free and 680 by 660 preferred, the frame's 16 by 48 leaves 1008 by 552, so the window
// becomes 680 by 552.
void fitToScreen(QWidget* window, QSize preferred)
{
    const QWidget* over = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    const QSize frame(kFrameRoom.left() + kFrameRoom.right(), kFrameRoom.top() + kFrameRoom.bottom());
    // The minimum is applied last, so it wins even where the free area is smaller.
    window->resize(preferred.boundedTo(free.size() - frame).expandedTo(window->minimumSize()));
    // A window's position is its frame's: the frame, title bar and all, as
    // near the parent's centre as the free area allows.
    const QSize outer = window->size() + frame;
    const QPoint centre = over ? over->frameGeometry().center() : free.center();
    // QRect::right() is the last pixel inside, hence the + 1. The inner max keeps the upper bound
    // from dropping below the lower, which std::clamp does not allow; a window too wide for the
    // area starts at its left edge.
    const int x = std::clamp(centre.x() - outer.width() / 2, free.left(), std::max(free.left(), free.right() + 1 - outer.width()));
    const int y = std::clamp(centre.y() - outer.height() / 2, free.top(), std::max(free.top(), free.bottom() + 1 - outer.height()));
    window->move(x, y);
}

} // namespace luokapo::recordsview::look
