// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "recordswindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QSpinBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "assets/images.h"
#include "game/images.h"
#include "games/keptgames.h"
#include "recordsview/access.h"
#include "recordsview/boardheat.h"
#include "recordsview/gamelists.h"
#include "recordsview/gamepage.h"
#include "recordsview/histogram.h"
#include "recordsview/problemwords.h"
#include "recordsview/progresschart.h"
#include "recordsview/recordslook.h"
#include "stats/stats.h"

namespace luokapo::recordsview {

namespace {

// The size the window asks for where the screen has the room.
constexpr QSize kPreferred(680, 660);

// The notices' area: its words wrap, so it scrolls only up and down, and it
// can be as short as one line of them.
class NoticeArea final : public QScrollArea {
public:
    explicit NoticeArea(QWidget* parent)
        : QScrollArea(parent)
    {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    QSize minimumSizeHint() const override { return {QScrollArea::minimumSizeHint().width(), fontMetrics().height() + 4}; }
};

} // namespace

QString reactionTimeText(record::Onset onset)
{
    switch (onset) {
    case record::Onset::Presented:
        return QStringLiteral("反应时间：从蓝球出现在屏幕上，到按下鼠标键；两头都是电脑的显示系统自己记下的时刻，只差显示器本身的几毫秒。");
    case record::Onset::Server:
        return QStringLiteral("反应时间：从蓝球画进窗口，到按下鼠标键；两头都是电脑的显示系统自己记下的时刻，只差显示器本身的几毫秒。");
    case record::Onset::Composited:
        return QStringLiteral("反应时间：从蓝球画进窗口，到按下鼠标键；这台电脑的桌面可能再晚一帧才把蓝球显示出来。");
    case record::Onset::Delivered:
        break;
    }
    return QStringLiteral("反应时间：从游戏把蓝球交出去显示，到游戏收到鼠标键按下；这台电脑的显示系统没有告诉游戏蓝球上屏的时刻。");
}

QString reactionTimeTip(record::Onset onset)
{
    switch (onset) {
    case record::Onset::Presented:
        return QStringLiteral("两个时刻都来自 Wayland 合成器：它把画面送上屏幕的时刻（presentation-time），和它收到按键的时刻。");
    case record::Onset::Server:
        return QStringLiteral("两个时刻都来自 X 服务器：它画完蓝球的时刻（Damage 和 Present 扩展），和它收到按键的时刻。");
    case record::Onset::Composited:
        return QStringLiteral("两个时刻都来自 X 服务器；这台电脑开着合成窗口管理器，它可能再晚一帧才把画面送上屏幕。");
    case record::Onset::Delivered:
        break;
    }
    return QStringLiteral("窗口系统没有给出画面上屏的时刻：从游戏交出画面的时刻算起。");
}

QString statusText(const store::StoreStatus& status)
{
    using State = store::StoreStatus::State;
    QStringList lines;
    // For as long as a damaged file lies beside the records, the player is
    // told where; deleting it ends the notice.
    for (const std::string& aside : status.setAside)
        lines << QStringLiteral("有一个损坏的成绩记录文件原样留在：%1。现在用的是新建的记录文件；不再需要它，可以删掉。")
                     .arg(QString::fromStdString(aside));
    const QString why = status.problem ? QString::fromStdString(chinese(*status.problem)) : QString();
    switch (status.state) {
    case State::Ok:
        if (!why.isEmpty())
            lines << why + QStringLiteral("。");
        if (status.waiting > 0)
            lines << QStringLiteral("还有 %1 局在等着写进记录文件：能写的时候，游戏会自己写进去。").arg(status.waiting);
        break;
    case State::Newer:
        lines << why + QStringLiteral("。");
        break;
    case State::Unwritable:
        lines << QStringLiteral("成绩没有保存：%1。游戏照常进行。").arg(why);
        break;
    case State::Closed:
        break;
    }
    return lines.join(QLatin1Char('\n'));
}

QString movingText(std::int64_t done, std::int64_t of)
{
    const long long percent = of > 0 ? std::min<long long>(100, done * 100 / of) : 0;
    return QStringLiteral("正在把以前的成绩记录换成新的存法（只有这一次）：%1 局里已经换好 %2 局（%3%）……")
        .arg(look::count(of), look::count(done))
        .arg(percent);
}

QString spreadText(const stats::Digest& games)
{
    const auto overall = games.times().spread();
    if (!overall)
        return QStringLiteral("稳定程度：至少要有四次计了时的命中，才看得出反应时间稳不稳。");
    const auto one = [](const stats::Spread& s) {
        return QStringLiteral("%1（中间一半的反应在 %2 到 %3 毫秒之间）")
            .arg(look::ms(s.iqr()))
            .arg(std::lround(s.q1))
            .arg(std::lround(s.q3));
    };
    QString text = QStringLiteral("稳定程度（中间一半的反应相差多少，越小越稳）：全部 %1").arg(one(*overall));
    const auto last = games.last() ? stats::spread(stats::timesOf(*games.last())) : std::nullopt;
    text += last ? QStringLiteral("；上一局 %1。").arg(one(*last))
                 : QStringLiteral("；上一局计了时的命中不到四次。");
    return text;
}

RecordsWindow::RecordsWindow(recording::Recorder* recorder, QWidget* parent, platform::Services* services)
    : QDialog(parent)
    , status_(look::wrappedLabel(nullptr, QStringLiteral("记录文件的情况")))
    , empty_(look::wrappedLabel(nullptr, QStringLiteral("还没有成绩记录")))
    , paused_(look::wrappedLabel(nullptr, QStringLiteral("游戏暂停了")))
    , scroll_(new NoticeArea(this))
    , pages_(new QTabWidget)
    , histogram_(new Histogram)
    , spread_(look::wrappedLabel(nullptr, QStringLiteral("稳定程度")))
    , totals_(look::wrappedLabel(nullptr, QStringLiteral("总计")))
    , measures_(look::wrappedLabel(nullptr, QStringLiteral("反应测验")))
    , timing_(look::wrappedLabel(nullptr, QStringLiteral("反应时间是怎么计的")))
    , progress_(new ProgressChart)
    , range_(new QComboBox)
    , gameNumber_(new QSpinBox)
    , board_(new BoardHeat)
    , recent_(new GameTable(GameTable::Kind::Recent))
    , best_(new GameTable(GameTable::Kind::Best))
    , recorder_(recorder)
    , services_(services)
{
    setObjectName(QStringLiteral("chengjijilu"));
    setWindowTitle(QStringLiteral("成绩记录"));
    setModal(true);
    look::dress(this);

    markPages(pages_); // before a tab is added and told of
    look::noticeStyle(status_);
    empty_->setFont(look::font(12));

    auto* overview = new QWidget;
    auto* o = new QVBoxLayout(overview);
    o->addWidget(histogram_, 1);
    o->addWidget(spread_);
    spread_->setToolTip(QStringLiteral("统计上叫四分位距：把反应时间从快到慢排好，慢的四分之一的起点减去快的四分之一的终点。"));
    o->addWidget(totals_);
    o->addWidget(measures_);
    measures_->setToolTip(look::measuresTip());
    o->addWidget(timing_);
    auto* bestPage = new QWidget;
    auto* b = new QVBoxLayout(bestPage);
    auto* bestNote = look::wrappedLabel(bestPage, QStringLiteral("怎么排名"));
    look::say(bestNote, QStringLiteral("时间走满的局，按这一局里挣到的分数排；开始时带入的分数不算。"));
    b->addWidget(bestNote);
    b->addWidget(best_, 1);
    for (GameTable* table : {recent_, best_})
        connect(table, &GameTable::gameChosen, this, &RecordsWindow::openGame);
    connect(progress_, &ProgressChart::gameChosen, this, &RecordsWindow::openGame);
    recent_->setObjectName(QStringLiteral("recent"));
    best_->setObjectName(QStringLiteral("best"));
    const auto scrolled = [](QWidget* page, const QString& name) {
        auto* area = new QScrollArea;
        look::setUpScroll(area, page, name);
        return area;
    };
    pages_->addTab(scrolled(overview, QStringLiteral("概况")), QStringLiteral("概况"));
    // However long the history, every game can be opened: by its dot, or
    // by its number in the order played.
    auto* progressPage = new QWidget;
    auto* pp = new QVBoxLayout(progressPage);
    pp->setContentsMargins(0, 0, 0, 0);
    pp->addWidget(progress_, 1);
    auto* pick = new QHBoxLayout;
    auto* pickLabel = look::plainLabel(QStringLiteral("看第几局："), nullptr);
    pickLabel->setFont(look::font(10));
    gameNumber_->setRange(1, 1);
    gameNumber_->setAccessibleName(QStringLiteral("第几局（按先后）"));
    gameNumber_->setFont(look::font(10));
    gameNumber_->setContextMenuPolicy(Qt::PreventContextMenu); // no menu of Qt's own
    for (QWidget* part : gameNumber_->findChildren<QWidget*>())
        part->setContextMenuPolicy(Qt::PreventContextMenu);
    pickLabel->setBuddy(gameNumber_);
    auto* openNumbered = new QPushButton(QStringLiteral("看经过与重放 ▸"));
    // Enter in the box opens the game numbered there.
    gameNumber_->installEventFilter(this);
    openNumbered_ = openNumbered;
    openNumbered->setObjectName(QStringLiteral("openNumbered"));
    openNumbered->setAccessibleName(QStringLiteral("看这一局的经过与重放"));
    openNumbered->setFont(look::font(10));
    openNumbered->setAutoDefault(false);
    connect(openNumbered, &QPushButton::clicked, this,
            [this] { openGame(static_cast<std::size_t>(gameNumber_->value() - 1)); });
    // Which games the chart draws: all, the last 50 or 500, the last year;
    // a group opened out is one more choice, until another is made.
    auto* rangeLabel = look::plainLabel(QStringLiteral("画哪些局："), nullptr);
    rangeLabel->setFont(look::font(10));
    range_->setFont(look::font(10));
    range_->setAccessibleName(QStringLiteral("进步图画哪些局"));
    for (const QString& r : {QStringLiteral("全部"), QStringLiteral("最近 50 局"), QStringLiteral("最近 500 局"), QStringLiteral("最近一年")})
        range_->addItem(r);
    rangeLabel->setBuddy(range_);
    connect(range_, &QComboBox::activated, this, [this](int index) {
        if (index >= 4)
            return; // the group opened out, as it is
        while (range_->count() > 4)
            range_->removeItem(4);
        progress_->setRange(static_cast<ProgressChart::Range>(index));
    });
    connect(progress_, &ProgressChart::groupOpened, this, [this](std::size_t first, std::size_t last) {
        while (range_->count() > 4)
            range_->removeItem(4);
        range_->addItem(QStringLiteral("第 %1 到 %2 局").arg(look::count(static_cast<long long>(first + 1)),
                                                          look::count(static_cast<long long>(last))));
        range_->setCurrentIndex(4);
    });
    pick->addWidget(rangeLabel);
    pick->addWidget(range_);
    pick->addStretch(1);
    pick->addWidget(pickLabel);
    pick->addWidget(gameNumber_);
    pick->addWidget(openNumbered);
    pp->addLayout(pick);
    pages_->addTab(scrolled(progressPage, QStringLiteral("进步")), QStringLiteral("进步"));
    pages_->addTab(scrolled(board_, QStringLiteral("棋盘")), QStringLiteral("棋盘"));
    pages_->addTab(recent_, QStringLiteral("最近二十局")); // a table scrolls itself
    pages_->addTab(bestPage, QStringLiteral("最好的十局"));
    pages_->setAccessibleName(QStringLiteral("成绩记录的各页"));
    pages_->setDocumentMode(true);
    // From anywhere in the window, as in every tabbed window of the desktop:
    // the next page and the one before, the tabs then holding the focus.
    const auto turn = [this](int by) {
        pages_->tabBar()->setFocus(Qt::TabFocusReason);
        pages_->setCurrentIndex((pages_->currentIndex() + by + pages_->count()) % pages_->count());
        tellPage(pages_);
    };
    for (const auto& [keys, by] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                   std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                   std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                   std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
                                   std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [turn, step = by] { turn(step); });

    // The notices above the pages scroll on their own when a long path or a
    // small screen leaves them too little room; the tabs and 关闭 stay in
    // view, and each page scrolls itself where it has to.
    auto* content = new QWidget;
    auto* c = new QVBoxLayout(content);
    c->setContentsMargins(0, 0, 0, 0);
    c->addWidget(status_);
    c->addWidget(empty_);
    look::setUpScroll(scroll_, content, QStringLiteral("记录文件的消息"));
    scroll_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setAccessibleName(QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paused_);
    layout->addWidget(scroll_);
    layout->addWidget(pages_, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    paused_->hide();
    status_->hide();
    timing_->hide();
    empty_->hide();
    scroll_->hide();
    setMinimumSize(320, 240); // smaller than that, the views scroll
    fitScreen();

    if (!recorder) {
        present(recording::Snapshot{{store::StoreStatus::State::Unwritable, store::Problem{store::Problem::Kind::NotRecording}, {}}});
        return;
    }
    look::say(totals_, QStringLiteral("正在读取成绩记录…"));
    // A file kept by an earlier version is moved to this one the first time
    // it opens (for a long history, some seconds): how far, while it lasts.
    auto* moving = new QTimer(this);
    connect(moving, &QTimer::timeout, this, [this, moving] {
        if (loaded_)
            return moving->stop();
        if (const auto at = recorder_->moving())
            look::say(totals_, movingText(at->first, at->second));
    });
    moving->start(200);
    games::KeptGames(recorder).records(this, [this](recording::Snapshot snapshot) { present(snapshot); });
}

bool RecordsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == gameNumber_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            gameNumber_->interpretText();
            openNumbered_->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecordsWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitNotices();
}

void RecordsWindow::tellGamePaused()
{
    // First in the window: the eye sees it, and a screen reader reads it
    // with the window as it opens.
    // The pause button by the words its face shows while the game is paused.
    look::say(paused_, QStringLiteral("游戏暂停了：关上成绩记录后，点 “%1” 接着玩。")
                           .arg(assets::faceDescription(game::image::Resume)));
    paused_->show();
    fitNotices();
}

void RecordsWindow::fitNotices()
{
    QWidget* notices = scroll_->widget();
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    const int across = std::max(1, width() - margins.left() - margins.right());
    // As the scroll area lays its words out: at their width, and never below
    // their least height.
    const int want = std::max(notices->layout()->hasHeightForWidth() ? notices->layout()->heightForWidth(across) : 0,
                              notices->minimumSizeHint().height());
    // What the pages need at least, and the close button, come first.
    int room = height() - margins.top() - margins.bottom() - pages_->minimumSizeHint().height();
    if (const QLayout* l = layout())
        for (int i = 0; i < l->count(); ++i)
            if (QWidget* w = l->itemAt(i)->widget(); w && w != scroll_ && w != pages_)
                room -= w->sizeHint().height() + 2 * l->spacing();
    int tall = std::min(want, height() / 3);
    if (room < tall)
        tall = std::max(room, std::min(want, fontMetrics().height() + 4));
    scroll_->setFixedHeight(std::max(1, tall));
}

void RecordsWindow::fitScreen()
{
    look::fitToScreen(this, kPreferred);
}

void RecordsWindow::openGame(std::size_t index)
{
    if (!digest_ || index >= digest_->size() || findChild<GamePage*>() || opening_)
        return; // one page at a time
    if (const stats::Digest::Kept* kept = digest_->kept(index))
        return openPage({kept->game, games::FromRecords{kept->game.id.value, index + 1}, games::KeptGame::Course::NotRead});
    // A game the lists do not hold is read from the file, that one alone,
    // with its course.
    const std::int64_t id = digest_->idOf(index);
    if (!recorder_ || id == 0)
        return;
    opening_ = true;
    games::KeptGames(recorder_).byId(id, index + 1, this, [this](std::optional<games::KeptGame> game) {
        opening_ = false;
        if (game)
            openPage(*game);
    });
}

void RecordsWindow::openPage(const games::KeptGame& game)
{
    if (findChild<GamePage*>())
        return;
    auto* page = new GamePage(game, recorder_, this, services_);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->open();
}

void RecordsWindow::present(const recording::Snapshot& snapshot)
{
    digest_ = snapshot.digest;
    const stats::Digest& games = *snapshot.digest;
    const QString status = statusText(snapshot.status);
    look::say(status_, status);
    status_->setVisible(!status.isEmpty());
    const bool recording = snapshot.status.state == store::StoreStatus::State::Ok;
    // A damaged file left where it lies holds a history nobody can read
    // here: it is not an empty one.
    const bool unread = snapshot.status.problem && snapshot.status.problem->kind == store::Problem::Kind::Damaged;
    look::say(empty_, unread      ? QStringLiteral("以前的成绩读不出来：记录文件已损坏，它原样留在原处，没有删掉。")
                    : recording ? QStringLiteral("还没有成绩记录。\n在游戏窗口按“开始”玩一局：打中蓝球，成绩和反应时间就会记在这里。")
                                : QStringLiteral("还没有成绩记录。"));
    pages_->setVisible(!unread); // nothing in them but the words for no games
    empty_->setVisible(games.size() == 0);
    scroll_->setVisible(!status.isEmpty() || games.size() == 0);
    fitNotices();

    histogram_->setTimes(games.times(), games.last() ? stats::timesOf(*games.last()) : std::vector<int>{});
    look::say(spread_, spreadText(games));
    progress_->setGames(snapshot.digest);
    gameNumber_->setRange(1, static_cast<int>(std::max<std::size_t>(1, games.size())));
    gameNumber_->setValue(gameNumber_->maximum());
    // With no game there is none to open.
    gameNumber_->setEnabled(games.size() > 0);
    openNumbered_->setEnabled(games.size() > 0);
    board_->setGames(games);
    recent_->setGames(games);
    best_->setGames(games);

    const stats::Totals t = games.totals();
    // A hit across a stopped clock has no time: the times count only the
    // timed ones, and say so when that is fewer.
    const QString timedHits = t.timed == t.hits ? QString() : QStringLiteral("（计了时的 %1 次）").arg(look::count(t.timed));
    look::say(totals_, QStringLiteral("总计：%1 局，命中 %2 次%3，最快反应 %4，反应中位数 %5")
                         .arg(look::count(t.games), look::count(t.hits), timedHits)
                         .arg(t.bestMs ? look::ms(double(*t.bestMs)) : QStringLiteral("—"), look::ms(t.medianMs)));
    look::say(measures_, look::measures(games.measures()));
    // How the last game was timed is how this machine times them.
    timing_->setVisible(games.last() != nullptr);
    if (games.last()) {
        look::say(timing_, reactionTimeText(games.last()->onset));
        timing_->setToolTip(reactionTimeTip(games.last()->onset));
    }
    loaded_ = true;
    Q_EMIT shown();
}

} // namespace luokapo::recordsview
