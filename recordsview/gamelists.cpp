// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "gamelists.h"

#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QScrollBar>

#include "recordsview/access.h"
#include "recordsview/recordslook.h"

namespace luokapo::recordsview {

namespace {

constexpr int kBestRows = 10;
constexpr int kRecentRows = 20;

QString scoreText(const record::GameRecord& g)
{
    // The score the player saw; a score carried in from the game before is
    // told apart.
    if (g.carried == 0)
        return QString::number(g.score);
    return QStringLiteral("%1（带入 %2）").arg(g.score).arg(g.carried);
}

// How a game ended, in a word or two: the list's column is narrow. The whole
// words are the cell's tip and what a screen reader says.
QString shortEndText(std::optional<record::End> end)
{
    using record::End;
    switch (end.value_or(End::Interrupted)) {
    case End::Restart:
        return QStringLiteral("重来");
    case End::Start:
        return QStringLiteral("再按开始");
    default:
        return endText(end);
    }
}

// When a game began, as short as it reads: the day and the time within this
// year, the whole date for a game of a year before.
QString shortDateText(std::int64_t began)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(began).toLocalTime();
    if (at.date().year() == QDate::currentDate().year())
        return at.toString(QStringLiteral("MM-dd HH:mm"));
    return at.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// A cell's words as shown, and whole where shown shortened.
struct GameTable::Words {
    QString shown;
    QString whole = {};
    bool number = false; // right-aligned, as figures are read
};

// `began` is in seconds since the epoch, not milliseconds; the zone is that of the machine showing
// it, so one game can read differently on two machines.
QString dateText(std::int64_t began)
{
    return QDateTime::fromSecsSinceEpoch(began).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString endText(std::optional<record::End> end)
{
    using record::End;
    switch (end.value_or(End::Interrupted)) {
    case End::TimeUp:
        return QStringLiteral("时间到");
    case End::GameOver:
        return QStringLiteral("分数扣光");
    case End::Back:
        return QStringLiteral("返回标题");
    case End::Restart:
        return QStringLiteral("重来（分数清零）");
    case End::Start:
        return QStringLiteral("再按开始（分数带入下一局）");
    case End::Exit:
        return QStringLiteral("退出游戏");
    case End::Interrupted:
        break;
    }
    return QStringLiteral("意外中断");
}

QString bestText(const stats::NewBest& best)
{
    if (best.score && best.median)
        return QStringLiteral("新纪录：分数、反应中位数");
    if (best.score)
        return QStringLiteral("新纪录：分数");
    if (best.median)
        return QStringLiteral("新纪录：反应中位数");
    return {};
}

GameTable::GameTable(Kind kind, QWidget* parent)
    : QTableWidget(parent)
    , kind_(kind)
{
    installAccess(); // before the list is first told of
    const std::vector<Words> best = {{QStringLiteral("编号"), QStringLiteral("第几局（按先后，看第几局和 --replay 用的号）")},
                                     {QStringLiteral("名次")},
                                     {QStringLiteral("分数")},
                                     {QStringLiteral("最高分")},
                                     {QStringLiteral("日期")},
                                     {QStringLiteral("命中")},
                                     {QStringLiteral("中位数"), QStringLiteral("反应中位数")},
                                     {QStringLiteral("纪录"), QStringLiteral("新纪录")}};
    const std::vector<Words> recent = {{QStringLiteral("编号"), QStringLiteral("第几局（按先后，看第几局和 --replay 用的号）")},
                                       {QStringLiteral("日期")},
                                       {QStringLiteral("结局")},
                                       {QStringLiteral("分数")},
                                       {QStringLiteral("命中")},
                                       {QStringLiteral("打圈"), QStringLiteral("打到的圈")},
                                       {QStringLiteral("漏球"), QStringLiteral("漏掉的球")},
                                       {QStringLiteral("中位数"), QStringLiteral("反应中位数")},
                                       {QStringLiteral("纪录"), QStringLiteral("新纪录")}};
    const std::vector<Words>& headers = kind == Kind::Best ? best : recent;
    setColumnCount(static_cast<int>(headers.size()));
    for (int c = 0; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, cellOf(headers[static_cast<std::size_t>(c)], false));
    setAccessibleName(kind == Kind::Best ? QStringLiteral("最好的十局") : QStringLiteral("最近二十局"));
    verticalHeader()->hide();
    setCornerButtonEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A game opens with a click, or from the keyboard with Enter or Space
    // on its row; Tab goes on to the window's next control, the arrow keys
    // move from row to row.
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    setAccessibleDescription(QStringLiteral("每一行是一局；按回车打开这一局的经过与重放"));
    teller_ = new platform::Teller(this);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int) { chooseRow(row); });
    setContextMenuPolicy(Qt::PreventContextMenu);
    for (QScrollBar* bar : findChildren<QScrollBar*>()) // the table's and its headers'
        bar->setContextMenuPolicy(Qt::PreventContextMenu); // no menu of Qt's own
    setAlternatingRowColors(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, look::kPale);
    pal.setColor(QPalette::AlternateBase, QColor(190, 236, 242));
    setPalette(pal);
    // Every column as wide as its words at least, the room left shared
    // among them (fitColumns): on a narrow screen the table scrolls
    // sideways rather than cut one down to a stub.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QTableWidgetItem* GameTable::cellOf(const Words& words, bool opens)
{
    auto* item = new QTableWidgetItem(words.shown);
    item->setTextAlignment((words.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (!words.whole.isEmpty())
        item->setData(Qt::AccessibleTextRole, words.whole);
    // A row opens its game: the list has no column of its own to say so.
    QStringList tip;
    if (!words.whole.isEmpty())
        tip << words.whole;
    if (opens)
        tip << QStringLiteral("点这一行，看这一局的经过与重放。");
    item->setToolTip(tip.join(QLatin1Char('\n')));
    return item;
}

void GameTable::setGames(const stats::Digest& games)
{
    std::vector<std::vector<Words>> rows;
    indices_.clear();
    const auto date = [](const record::GameRecord& g) { return Words{shortDateText(g.began), dateText(g.began)}; };
    // The record a game set: short under its heading (新纪录), whole in its
    // tip and to a screen reader.
    const auto best = [](const stats::NewBest& b) {
        // In words, under the heading 纪录: what it beat.
        QStringList shown;
        if (b.score)
            shown << QStringLiteral("最高分");
        if (b.median)
            shown << QStringLiteral("最快中位数");
        return Words{shown.join(QStringLiteral("、")), bestText(b)};
    };
    const auto number = [](auto n) { return Words{look::count(static_cast<long long>(n)), {}, true}; };
    const auto ms = [](std::optional<double> v) { return Words{look::ms(v), {}, true}; };
    if (kind_ == Kind::Best) {
        int rank = 0;
        for (const stats::Digest::Kept& r : games.bestTen()) {
            indices_.push_back(r.index);
            rows.push_back({number(r.index + 1), number(++rank), {scoreText(r.game), {}, true}, number(r.game.highest),
                            date(r.game), number(r.game.hits.size()), ms(r.medianMs), best(r.best)});
        }
    } else {
        for (const stats::Digest::Kept* r : games.recent(kRecentRows)) {
            const record::GameRecord& g = r->game;
            indices_.push_back(r->index);
            rows.push_back({number(r->index + 1), date(g), {shortEndText(g.end), endText(g.end)},
                            {scoreText(g), {}, true}, number(g.hits.size()), number(g.rings), number(g.missed),
                            ms(r->medianMs), best(r->best)});
        }
    }
    setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col)
            setItem(row, col, cellOf(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)], true));
    fitColumns();
    updateGeometry();
}

// The full length of the list, not the number of games in it: the table asks for the same number
// of rows with two games as with ten.
int GameTable::rowsShown() const
{
    return kind_ == Kind::Best ? kBestRows : kRecentRows;
}

void GameTable::fitColumns()
{
    std::vector<int> widths;
    int total = 0;
    for (int c = 0; c < columnCount(); ++c) {
        widths.push_back(std::max(horizontalHeader()->sectionSizeHint(c), sizeHintForColumn(c)));
        total += widths.back();
    }
    const int room = viewport()->width();
    if (total < room && !widths.empty()) {
        const int extra = room - total, each = extra / static_cast<int>(widths.size());
        for (int& w : widths)
            w += each;
        widths.back() += extra - each * static_cast<int>(widths.size());
    }
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

void GameTable::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    fitColumns();
}

// Each column counts with its header or its widest cell, whichever is wider. With a font height of
// 16 a row is 24 high, so the best list asks for 240 plus header and frame.
QSize GameTable::sizeHint() const
{
    int w = 2 * frameWidth();
    for (int c = 0; c < columnCount(); ++c)
        w += std::max(horizontalHeader()->sectionSizeHint(c), sizeHintForColumn(c));
    const int h = horizontalHeader()->sizeHint().height() + rowsShown() * verticalHeader()->defaultSectionSize()
        + 2 * frameWidth();
    return {w, h};
}

QSize GameTable::minimumSizeHint() const
{
    // A row at least, and the bar to scroll sideways; the rest scroll.
    return {240, horizontalHeader()->sizeHint().height() + verticalHeader()->defaultSectionSize()
                     + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2 * frameWidth()};
}

void GameTable::chooseRow(int row)
{
    if (row >= 0 && static_cast<std::size_t>(row) < indices_.size())
        Q_EMIT gameChosen(indices_[static_cast<std::size_t>(row)]);
}

QString GameTable::emptyText() const
{
    return kind_ == Kind::Best ? QStringLiteral("还没有时间走满的一局：玩满六十下，最好的十局就排在这里。")
                               : QStringLiteral("还没有玩过的局：玩一局，它就列在这里。");
}

void GameTable::paintEvent(QPaintEvent* event)
{
    QTableWidget::paintEvent(event);
    if (rowCount() > 0)
        return;
    QPainter p(viewport());
    p.setPen(look::kDeep);
    p.setFont(look::font(11));
    p.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, emptyText());
}

QString GameTable::rowWords(int row) const
{
    QStringList words;
    for (int c = 0; c < columnCount(); ++c) {
        const QTableWidgetItem* head = horizontalHeaderItem(c);
        const QTableWidgetItem* cell = item(row, c);
        if (!head || !cell)
            continue;
        const QString whole = cell->data(Qt::AccessibleTextRole).toString();
        // The column's whole name without what it adds in brackets.
        const QString name = head->data(Qt::AccessibleTextRole).toString().section(QStringLiteral("（"), 0, 0);
        const QString value = whole.isEmpty() ? cell->text() : whole;
        words << QStringLiteral("%1 %2").arg(name.isEmpty() ? head->text() : name,
                                             value.isEmpty() ? QStringLiteral("无") : value);
    }
    return words.join(QStringLiteral("，"));
}

void GameTable::focusInEvent(QFocusEvent* event)
{
    // Coming into the list, a screen reader hears the row it is on, with
    // the columns' names: the first row when none was chosen yet.
    if (rowCount() > 0 && indices_.size() == static_cast<std::size_t>(rowCount())) {
        if (!currentIndex().isValid())
            setCurrentCell(0, 0);
        teller_->tell(rowWords(currentRow()));
    }
    QTableWidget::focusInEvent(event);
}

void GameTable::keyPressEvent(QKeyEvent* event)
{
    // Enter and Space open the row's game, and go no further: the window
    // around the list stays open.
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (opens && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        chooseRow(currentIndex().row());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace luokapo::recordsview
