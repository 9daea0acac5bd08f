// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "recordswindow.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "platform/fonts.h"
#include "records/stats.h"

namespace luokapo::ui {

namespace {

// Shows the recorded games in a dialog: a histogram of reaction times, a table of the best games,
// totals and, if needed, a word on the records file. The constructor builds the widgets and asks
// the recorder for a snapshot, which arrives later through the event loop. present() then spreads
// that snapshot over the widgets. Histogram keeps only the binned counts, the median and the
// minimum, and each repaint draws from those. Without a recorder, present() runs at once on an
// empty snapshot.
constexpr int kBinMs = 20;
const QColor kAllColour(40, 90, 200);
const QColor kLastColour(240, 130, 20);

// Rounds to the nearest whole millisecond, halves away from zero, so 212.5 reads 213. A missing
// value becomes a dash. An optional<int> converts implicitly, which lets best_ be passed as it is.
QString ms(std::optional<double> v)
{
    return v ? QStringLiteral("%1 毫秒").arg(std::lround(*v)) : QStringLiteral("—");
}

QFont plainKai(qreal points)
{
    QFont f = platform::kaiFont(points);
    f.setBold(false);
    return f;
}

} // namespace

QString reactionTimeText(records::Onset onset)
{
    switch (onset) {
    case records::Onset::Presented:
        return QStringLiteral("反应时间：从合成器把蓝球显示到屏幕上，到按下鼠标键，两头都是窗口系统自己记的时刻，只差显示器自身的几毫秒。");
    case records::Onset::Server:
        return QStringLiteral("反应时间：从 X 服务器把蓝球画进窗口，到它收到鼠标键按下，两头都是 X 服务器自己记的时刻，只差显示器自身的几毫秒。");
    case records::Onset::Composited:
        return QStringLiteral("反应时间：从 X 服务器把蓝球画进窗口，到它收到鼠标键按下；这台机器的合成窗口管理器可能再晚一帧才把蓝球显示出来。");
    case records::Onset::Delivered:
        // Leaves the switch for the sentence at the end, which also serves as the return for a
        // value outside the enum.
        break;
    }
    return QStringLiteral("反应时间：从游戏把蓝球交出去显示，到游戏收到鼠标键按下；这台机器的窗口系统没有告诉游戏蓝球上屏的时刻。");
}

QString statusText(const records::StoreStatus& status)
{
    using State = records::StoreStatus::State;
    QStringList lines;
    // Independent of the state below: a damaged file may have been moved away while its
    // replacement works well, so this line can appear even with Ok.
    if (!status.setAside.empty())
        lines << QStringLiteral("原来的成绩记录文件已损坏，已原样移到：%1。现在用的是新建的记录文件。")
                     .arg(QString::fromStdString(status.setAside));
    switch (status.state) {
    case State::Ok:
        // Ok can still carry a remark; without one, and with nothing set aside, the result stays
        // empty and present() hides the label.
        if (!status.why.empty())
            lines << QString::fromStdString(status.why) + QStringLiteral("。");
        break;
    case State::Newer:
        lines << QString::fromStdString(status.why) + QStringLiteral("。");
        break;
    case State::Unwritable:
        lines << QStringLiteral("成绩没有保存：%1。游戏照常进行。").arg(QString::fromStdString(status.why));
        break;
    case State::Closed:
        break;
    }
    return lines.join(QLatin1Char('\n'));
}

Histogram::Histogram(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(520, 240);
    setAccessibleName(QStringLiteral("反应时间分布图"));
}

// Replaces the whole data set. An empty `all` leaves best_ without a value, so no mark is drawn
// for it.
void Histogram::setTimes(std::vector<int> all, std::vector<int> lastGame)
{
    bins_ = records::bins(all, kBinMs);
    lastBins_ = records::bins(lastGame, kBinMs);
    best_ = all.empty() ? std::nullopt : std::optional<int>(*std::min_element(all.begin(), all.end()));
    // `all` is moved from here, so the bins and the minimum have to be taken first.
    median_ = records::median(std::move(all));
    // The chart is only painted, so its key figures are also given as text for screen readers. The
    // 20 in the wording is the value of kBinMs and has to change with it.
    setAccessibleDescription(QStringLiteral("每 20 毫秒一格；最快 %1，中位数 %2").arg(ms(best_), ms(median_)));
    update();
}

void Histogram::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const QFont font = plainKai(9);
    p.setFont(font);
    const QFontMetrics fm(font);
    const double top0 = 8 + 2 * fm.height(); // room above for the marks' words
    // The margins hold the words: 44 pixels on the left for the counts, 16 on the right, and two
    // text rows below for the tick labels and the axis title. A widget 520 wide leaves a plot of
    // 460.
    const QRectF plot(44, top0, width() - 60, height() - top0 - 2 * fm.height() - 8);

    // At least 25 bins are shown, so the axis spans 500 ms or more even with few or no times.
    const std::size_t shownBins = std::max<std::size_t>({bins_.size(), lastBins_.size(), 25});
    const double span = static_cast<double>(shownBins) * kBinMs; // ms across the axis
    // The floor of 1 keeps yOf from dividing by zero when there are no times. Only bins_ sets the
    // scale, so the last game's bars fit as long as its times are also among all the times.
    const int top = std::max(1, bins_.empty() ? 1 : *std::max_element(bins_.begin(), bins_.end()));
    const auto xOf = [&](double msAt) { return plot.left() + plot.width() * msAt / span; };
    const auto yOf = [&](double count) { return plot.bottom() - plot.height() * count / top; };

    // Bars: all the recorded times, then the last game's over them.
    const double w = plot.width() / static_cast<double>(shownBins);
    for (std::size_t i = 0; i < bins_.size(); ++i)
        if (bins_[i])
            p.fillRect(QRectF(xOf(i * kBinMs), yOf(bins_[i]), w - 1, plot.bottom() - yOf(bins_[i])), kAllColour);
    for (std::size_t i = 0; i < lastBins_.size(); ++i)
        if (lastBins_[i]) {
            // One hit among many would be almost invisible: with a top of 100 and a plot 150
            // pixels high it is 1.5 pixels tall, so it is raised to 3. The bar takes the middle
            // half of its bin, leaving the blue one visible on both sides.
            const double h = std::max(3.0, plot.bottom() - yOf(lastBins_[i]));
            p.fillRect(QRectF(xOf(i * kBinMs) + w * 0.25, plot.bottom() - h, w * 0.5, h), kLastColour);
        }

    // Axes, with milliseconds along the bottom.
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    // Wider spans get sparser labels: 500 ms is marked every 100, 800 every 200 and 1600 every
    // 500.
    const int step = span > 1500 ? 500 : span > 600 ? 200 : 100;
    for (int t = 0; t <= span; t += step) {
        const double x = xOf(t);
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        const QString label = QString::number(t);
        p.drawText(QPointF(x - fm.horizontalAdvance(label) / 2.0, plot.bottom() + 4 + fm.ascent()), label);
    }
    const QString axis = QStringLiteral("反应时间（毫秒）");
    p.drawText(QPointF(plot.center().x() - fm.horizontalAdvance(axis) / 2.0, height() - 4), axis);
    p.drawText(QPointF(4, plot.top() + fm.ascent()), QString::number(top));
    p.drawText(QPointF(4, plot.top() - 4), QStringLiteral("次数"));

    // The median and the best, marked.
    const auto mark = [&](double at, const QColor& colour, const QString& text, int row) {
        QPen pen(colour, 1.5, Qt::DashLine);
        p.setPen(pen);
        p.drawLine(QPointF(xOf(at), plot.top()), QPointF(xOf(at), plot.bottom()));
        p.setPen(colour);
        // Only the words are kept inside the plot; the dashed line stays at the true value.
        // std::clamp needs its lower bound not to exceed the upper, so the text has to be narrower
        // than the plot.
        const double x = std::clamp(xOf(at) - fm.horizontalAdvance(text) / 2.0, plot.left(),
                                    plot.right() - fm.horizontalAdvance(text));
        p.drawText(QPointF(x, 4 + fm.ascent() + row * fm.height()), text);
    };
    // The two marks use separate text rows, so their words don't collide when the best and the
    // median lie close together.
    if (best_)
        mark(*best_, QColor(0, 140, 60), QStringLiteral("最快 %1").arg(ms(*best_)), 0);
    if (median_)
        mark(*median_, QColor(200, 0, 0), QStringLiteral("中位数 %1").arg(ms(median_)), 1);

    // Legend.
    const QString allText = QStringLiteral("全部"), lastText = QStringLiteral("上一局");
    // Laid out back from the right edge. Beside the two words, the swatches and gaps take 14 + 8 +
    // 14 = 36 of the 40 pixels, which leaves about 4 free.
    double lx = plot.right() - fm.horizontalAdvance(allText + lastText) - 40;
    const double ly = plot.top() + 4;
    p.fillRect(QRectF(lx, ly, 10, 10), kAllColour);
    p.setPen(Qt::black);
    p.drawText(QPointF(lx + 14, ly + fm.ascent() - 2), allText);
    lx += 14 + fm.horizontalAdvance(allText) + 8;
    p.fillRect(QRectF(lx, ly, 10, 10), kLastColour);
    p.drawText(QPointF(lx + 14, ly + fm.ascent() - 2), lastText);
}

// With a null recorder, shown() is emitted before the constructor returns and no caller can have
// connected yet, so check loaded() as well as the signal.
RecordsWindow::RecordsWindow(records::Recorder* recorder, QWidget* parent)
    : QDialog(parent)
    , histogram_(new Histogram(this))
    , table_(new QTableWidget(0, 6, this))
    , totals_(new QLabel(this))
    , timing_(new QLabel(this))
    , status_(new QLabel(this))
    , empty_(new QLabel(this))
{
    setObjectName(QStringLiteral("chengjijilu"));
    setWindowTitle(QStringLiteral("成绩记录"));
    setModal(true);
    setFont(plainKai(11));

    empty_->setText(QStringLiteral("还没有成绩记录。\n在游戏窗口按“开始”玩一局：打中蓝球，成绩和反应时间就会记在这里。"));
    empty_->setAccessibleName(QStringLiteral("还没有成绩记录"));
    empty_->setWordWrap(true);
    empty_->setFont(platform::kaiFont(12));
    status_->setWordWrap(true);
    status_->setAccessibleName(QStringLiteral("记录文件的情况"));
    status_->setStyleSheet(QStringLiteral("color: #b00000"));
    totals_->setAccessibleName(QStringLiteral("总计"));

    table_->setHorizontalHeaderLabels({QStringLiteral("名次"), QStringLiteral("分数"), QStringLiteral("最高分"),
                                       QStringLiteral("日期"), QStringLiteral("命中"),
                                       QStringLiteral("反应中位数")});
    table_->setAccessibleName(QStringLiteral("最好的十局"));
    table_->verticalHeader()->hide();
    table_->setCornerButtonEnabled(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setContextMenuPolicy(Qt::PreventContextMenu);
    for (QScrollBar* bar : table_->findChildren<QScrollBar*>()) // the table's and its headers'
        bar->setContextMenuPolicy(Qt::PreventContextMenu);        // no menu of Qt's own

    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Has to follow the call for all columns, which would otherwise overwrite it. The date column
    // takes the width of its text and the others share the rest.
    table_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(table_->font()).height() + 8);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the vertical scroll bar off, the height has to hold the header, ten rows and both frame
    // edges. The 10 goes with bestTen(); a longer list would be cut off.
    table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height()
                             + 10 * table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth());

    auto* best = new QLabel(QStringLiteral("最好的十局（时间走满的）"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setAccessibleName(QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(empty_);
    layout->addWidget(histogram_);
    layout->addWidget(best);
    layout->addWidget(table_);
    layout->addWidget(totals_);
    layout->addWidget(timing_);
    layout->addWidget(close, 0, Qt::AlignRight);
    // Hidden explicitly, so that showing the dialog does not reveal these labels before present()
    // has decided which apply.
    status_->hide();
    timing_->setWordWrap(true);
    timing_->setAccessibleName(QStringLiteral("反应时间是怎么计的"));
    timing_->hide();
    empty_->hide();

    if (!recorder) {
        present(records::Snapshot{{records::StoreStatus::State::Unwritable, "这次运行不记录成绩", {}}, {}});
        return;
    }
    totals_->setText(QStringLiteral("正在读取成绩记录…"));
    // The dialog may be closed and destroyed before the read finishes; the QPointer then becomes
    // null. qApp is the target of the queued call, so the recorder's thread never has to touch the
    // window itself.
    QPointer<RecordsWindow> self(this);
    recorder->read([self](records::Snapshot snapshot) {
        // On the recorder's thread: hand it over to the window's.
        QMetaObject::invokeMethod(
            qApp, [self, s = std::move(snapshot)] {
                // Tested on the window's own thread, so the window cannot be destroyed between the
                // test and the call.
                if (self)
                    self->present(s);
            },
            Qt::QueuedConnection);
    });
}

void RecordsWindow::present(const records::Snapshot& snapshot)
{
    const QString status = statusText(snapshot.status);
    status_->setText(status);
    status_->setVisible(!status.isEmpty());
    empty_->setVisible(snapshot.games.empty());

    // Hits without a measured time are left out of the chart.
    std::vector<int> all;
    for (const records::GameRecord& g : snapshot.games)
        for (const auto& h : g.hits)
            if (h)
                all.push_back(*h);
    // The last element is taken as the last game, which relies on the games being in playing
    // order. back() on an empty vector is undefined, hence the test.
    histogram_->setTimes(std::move(all),
                         snapshot.games.empty() ? std::vector<int>{} : records::timesOf(snapshot.games.back()));

    const auto ten = records::bestTen(snapshot.games);
    table_->setRowCount(static_cast<int>(ten.size()));
    for (int row = 0; row < static_cast<int>(ten.size()); ++row) {
        const records::Ranked& r = ten[static_cast<std::size_t>(row)];
        const QString date = QDateTime::fromSecsSinceEpoch(r.game.began).toLocalTime().toString(
            QStringLiteral("yyyy-MM-dd HH:mm"));
        // Same order as the header labels. The hit column counts hits without a time too, so it
        // can exceed the number of times behind the median.
        const QStringList cells = {QString::number(r.rank),  QString::number(r.game.score),
                                   QString::number(r.game.highest), date,
                                   QString::number(r.game.hits.size()), ms(r.medianMs)};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the item and deletes any it replaces.
            table_->setItem(row, col, item);
        }
    }

    const records::Totals t = records::totals(snapshot.games);
    // Each single arg() fills the lowest place left, so games and hits go first; the last call
    // fills %3 and %4 together.
    totals_->setText(QStringLiteral("总计：%1 局，命中 %2 次，最快反应 %3，反应中位数 %4")
                         .arg(t.games)
                         .arg(t.hits)
                         .arg(t.bestMs ? ms(double(*t.bestMs)) : QStringLiteral("—"), ms(t.medianMs)));
    // How the last game was timed is how this machine times them.
    timing_->setVisible(!snapshot.games.empty());
    if (!snapshot.games.empty())
        timing_->setText(reactionTimeText(snapshot.games.back().onset));
    // Set before the signal, so a slot connected to shown() already finds loaded() true.
    loaded_ = true;
    Q_EMIT shown();
}

} // namespace luokapo::ui
