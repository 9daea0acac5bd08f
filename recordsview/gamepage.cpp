// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "gamepage.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QStandardPaths>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include "gamefile/gamefile.h"
#include "gamefile/savefile.h"
#include "recordsview/gamelists.h"
#include "recordsview/racepage.h"
#include "recordsview/gametimeline.h"
#include "recordsview/recordslook.h"
#include "recordsview/replayboard.h"
#include "stats/course.h"

namespace luokapo::recordsview {

using record::Event;

namespace {

// The size the page asks look::fitToScreen for. The constructor's minimum of 320 by 240 still lets
// the window go far below it.
constexpr QSize kPreferred(720, 700);

} // namespace

// Counts and times come from stats::figures, rates, dPrime and lapses from stats::measuresOf. The
// page calls this twice: in the constructor with whatever the record holds by then, and in present
// once the course is in game_. The wording therefore has to hold for a game without a course too.
QString figuresText(const record::GameRecord& game)
{
    const stats::Figures f = stats::figures(game);
    const stats::Measures m = stats::measuresOf(game);
    // A rate is a fraction or missing: 0.8333 becomes 83.3%, and a missing one becomes a dash
    // rather than a false 0%.
    const auto share = [](std::optional<double> r) {
        return r ? QStringLiteral("%1%").arg(*r * 100, 0, 'f', 1) : QStringLiteral("—");
    };
    QStringList lines;
    lines << (game.carried == 0 ? QStringLiteral("分数：%1").arg(game.score)
                                : QStringLiteral("分数：%1（开始时带入 %2，这一局挣到 %3）")
                                      .arg(game.score)
                                      .arg(game.carried)
                                      .arg(game.won()));
    // The rates need both totals. If either is unknown, the line falls back to plain counts, with
    // the misses taken from the record itself.
    if (f.ballsShown && f.ringsShown)
        lines << QStringLiteral("蓝球：出现 %1 个，打中 %2 个（命中率 %3）；圆环：出现 %4 个，打到 %5 个（误点率 %6）；分辨力 %7")
                     .arg(*f.ballsShown)
                     .arg(f.ballsHit)
                     .arg(share(m.hitRate()))
                     .arg(*f.ringsShown)
                     .arg(f.ringsStruck)
                     .arg(share(m.falseAlarmRate()))
                     .arg(m.dPrime() ? QString::number(*m.dPrime(), 'f', 2) : QStringLiteral("—"));
    else
        lines << QStringLiteral("蓝球：打中 %1 个，漏掉 %2 个；打到圆环 %3 个").arg(f.ballsHit).arg(game.missed).arg(f.ringsStruck);
    // The branch below dereferences slowestMs untested, so it depends on stats::figures setting it
    // whenever times is not empty.
    if (f.times.empty()) {
        lines << QStringLiteral("反应：这一局没有计了时的命中。");
    } else {
        QString times = QStringLiteral("反应：中位数 %1").arg(look::ms(f.medianMs));
        if (f.spread)
            times += QStringLiteral("，中间一半在 %1 到 %2 毫秒之间").arg(std::lround(f.spread->q1)).arg(std::lround(f.spread->q3));
        // fastestMs may be missing although there are timed hits, since guesses do not count as
        // the fastest. It is turned into an optional double so that look::ms words the missing
        // case as well.
        times += QStringLiteral("；最快 %1，最慢 %2")
                     .arg(look::ms(f.fastestMs ? std::optional<double>(*f.fastestMs) : std::nullopt),
                          look::ms(double(*f.slowestMs)));
        // Not every hit has to carry a time. With 30 hits and 28 times the count of 28 is added,
        // so the median is not taken for one over all the hits; with equal counts nothing is
        // added.
        if (static_cast<int>(f.times.size()) < f.ballsHit)
            times += QStringLiteral("（计了时的 %1 次）").arg(f.times.size());
        lines << times;
    }
    lines << QStringLiteral("猜的：%1 次快过 %2 毫秒（来不及看清，算作猜中，不算最快）；慢了：%3 次 %4 毫秒或更久")
                 .arg(f.guesses)
                 .arg(stats::kGuessMs)
                 .arg(m.lapses)
                 .arg(stats::kLapseMs);
    return lines.join(QLatin1Char('\n'));
}

// Changes origin_ along with the title: from here on fromFile() is false, saveTo writes the
// player's own name, and a race page is told that the game comes from the records.
void GamePage::showNumber(std::size_t number)
{
    origin_ = games::FromRecords{game_.id.value, number};
    setWindowTitle(QStringLiteral("这一局：%1（第 %2 局）").arg(dateText(game_.began), look::count(static_cast<long long>(number))));
}

// Has two kinds of answer. With a parting it names the tick and sets what was kept against what
// the rules made, worded by the kind of difference. Without one only the end totals can be
// compared, the replay's fen and keptScore.
QString partingText(const replay::Replay& whole, int keptScore)
{
    const QString tail = QStringLiteral("记录可能坏了，请把 luokapo --replay 的输出附在问题报告里。");
    const auto& p = whole.parting();
    if (!p)
        return QStringLiteral("重放和记下的这一局不一样：规则照记下的抽签和点击走出来的是 %1 分，记下的是 %2 分。")
                   .arg(whole.game().state.fen)
                   .arg(keptScore)
            + tail;
    using W = replay::Replay::Parting::What;
    const QString where = QStringLiteral("重放和记下的这一局在第 %1 拍不一样：").arg(p->tick);
    // kept and made are plain numbers whose sense depends on `what`: for Kind and Strike nonzero
    // is a ball and 0 a ring, for Cell they are cell indices, for the rest amounts.
    const auto kind = [](int ball) { return ball ? QStringLiteral("蓝球") : QStringLiteral("圆环"); };
    QString what;
    switch (p->what) {
    case W::Opening:
        what = QStringLiteral("记下的经过里开局不止一次。");
        break;
    case W::Cell:
        // Cells count from 0 in the record and from 1 for the player, so a kept 0 reads 第 1 格.
        what = QStringLiteral("记下的亮的是第 %1 格，规则亮的是第 %2 格。").arg(p->kept + 1).arg(p->made + 1);
        break;
    case W::Kind:
        what = QStringLiteral("记下的是%1，规则出的是%2。").arg(kind(p->kept), kind(p->made));
        break;
    case W::Pace:
        what = QStringLiteral("记下的节奏是 %1 毫秒，规则定的是 %2 毫秒。").arg(p->kept).arg(p->made);
        break;
    case W::Score:
        what = QStringLiteral("记下的分数是 %1，规则算出的是 %2。").arg(p->kept).arg(p->made);
        break;
    case W::Highest:
        what = QStringLiteral("记下的最高分是 %1，规则算出的是 %2。").arg(p->kept).arg(p->made);
        break;
    case W::Strike:
        what = QStringLiteral("记下的这一下打到的是%1，规则算的是%2。").arg(kind(p->kept), kind(p->made));
        break;
    }
    return where + what + tail;
}

// Builds the page with timeline and replay hidden and the save and race buttons off; present opens
// them once there is a course. Widgets made here without a parent get one when a layout or the
// scroll area takes them in. raceMenu_ needs raceButton_ and controls_ needs replayPart_, so the
// members' order in the class matters.
GamePage::GamePage(const games::KeptGame& kept, recording::Recorder* recorder, QWidget* parent,
                   platform::Services* services)
    : QDialog(parent)
    , game_(kept.record)
    , recorder_(recorder)
    , services_(platform::orDesktop(services))
    , kept_(recorder)
    , headerLabel_(look::wrappedLabel(this, QStringLiteral("哪一局")))
    , sameBoardLabel_(look::wrappedLabel(nullptr, QStringLiteral("同一盘的")))
    , saveButton_(look::button(QStringLiteral("存为文件…"), QStringLiteral("把这一局存为文件"), this))
    , raceButton_(look::button(QStringLiteral("比一比…"), QStringLiteral("和另一局比一比"), this))
    , raceMenu_(new QMenu(raceButton_))
    , notice_(look::wrappedLabel(nullptr, QStringLiteral("这一局的消息")))
    , figures_(look::wrappedLabel(nullptr, QStringLiteral("这一局的数字")))
    , scroll_(new QScrollArea(this))
    , timeline_(new GameTimeline)
    , replayPart_(new QWidget)
    , board_(new ReplayBoard)
    , controls_(new ReplayControls(ReplayControls::For::OneGame, replayPart_))
{
    setObjectName(QStringLiteral("zheyiju"));
    setWindowTitle(QStringLiteral("这一局：%1").arg(dateText(game_.began)));
    setModal(true);
    look::dress(this);

    QLabel* header = headerLabel_;
    header->setFont(look::font(12));
    header_ = QStringLiteral("%1 的一局 · %2").arg(dateText(game_.began), endText(game_.end));
    look::say(header, header_);
    look::noticeStyle(notice_);
    notice_->hide();
    look::say(figures_, figuresText(game_));
    figures_->setToolTip(look::measuresTip());

    // The replay: the board, and beside it its controls.
    connect(controls_, &ReplayControls::moved, this, &GamePage::showReplay);
    connect(controls_, &ReplayControls::ended, this, &GamePage::replayEnded);
    // The timeline only reports the tick chosen. Its playhead moves when showReplay passes the
    // replay's new position back to it.
    connect(timeline_, &GameTimeline::tickChosen, this, &GamePage::seekTick);
    auto* controls = new QVBoxLayout;
    auto* replayTitle = look::plainLabel(QStringLiteral("重放：游戏的规则照这一局的抽签和点击再走一遍"), replayPart_);
    replayTitle->setWordWrap(true);
    replayTitle->setAccessibleName(QStringLiteral("重放"));
    replayTitle->setAccessibleDescription(replayTitle->text());
    controls->addWidget(replayTitle);
    controls->addLayout(controls_->layout(), 1);
    auto* replayRow = new QHBoxLayout(replayPart_);
    replayRow->setContentsMargins(0, 0, 0, 0);
    replayRow->addWidget(board_);
    replayRow->addLayout(controls, 1);

    auto* content = new QWidget;
    auto* c = new QVBoxLayout(content);
    c->addWidget(figures_);
    c->addWidget(sameBoardLabel_);
    sameBoardLabel_->hide();
    c->addWidget(timeline_, 1);
    c->addWidget(replayPart_);
    look::setUpScroll(scroll_, content, QStringLiteral("这一局"));

    auto* close = look::button(QStringLiteral("关闭"), QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A game without its course is no file and races nobody.
    saveButton_->setEnabled(false);
    raceButton_->setEnabled(false);
    saveButton_->setToolTip(QStringLiteral("把这一局存成一个 .luokapo 文件：别人用洛卡珀打开它，就能看这一局、重放，在同一盘上比一比。"));
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // No path means the player chose none: nothing is written and nothing is told.
        const std::optional<QString> path
            = services_.askFile(this, {platform::FileQuestion::Kind::Save, QStringLiteral("把这一局存为文件"),
                                       QStringLiteral("洛卡珀的一局 (*.luokapo)"),
                                       QDir(folder).filePath(gamefile::suggestedName(game_))});
        if (!path)
            return;
        if (const QString problem = saveTo(*path); !problem.isEmpty())
            services_.tellProblem(this, {QStringLiteral("没能存下这一局"), problem});
    });
    raceButton_->setMenu(raceMenu_);
    // Filled anew at each opening, because the games on the same board and the count of kept games
    // arrive only after the page is up.
    connect(raceMenu_, &QMenu::aboutToShow, this, &GamePage::fillRaceMenu);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(saveButton_);
    bottom->addWidget(raceButton_);
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(notice_);
    layout->addWidget(scroll_, 1);
    layout->addLayout(bottom);

    timeline_->hide();
    replayPart_->hide();
    setMinimumSize(320, 240);
    fitScreen();

    // The origin decides the title: a game from a file is shown with its player, one of the
    // player's own with its number. Number 0 means none is known, and the plain title set above
    // stays.
    if (const auto* file = std::get_if<games::FromFile>(&kept.origin))
        markFromFile(file->player, file->program);
    else if (kept.number() > 0)
        showNumber(kept.number());
    const record::GameRecord& game = kept.record;
    // Anything but NotRead is a finished reading, whether it went well or not. playable() then
    // gives the events or nothing, and present finds the words for either.
    if (kept.course != games::KeptGame::Course::NotRead) {
        present(kept.playable(), game.courseDamaged, game.rules);
        return;
    }
    // Events already in the record are used as they are. Without events, and with no records to
    // reach or no id to look up, the empty list goes to present, which treats it as a game kept
    // with totals only.
    if (!game.events.empty() || !kept_.reachable() || game.id.value == 0) {
        present(game.events, false, game.rules);
        return;
    }
    look::say(controls_->line(), QStringLiteral("正在读取这一局…"));
    // The course comes in a callback; until then loaded_ stays false and only the figures stand.
    // `rules` is copied into the lambda because `game` refers to the caller's object, which may be
    // gone by then. A lookup that finds nothing is passed on as unreadable, not as damaged.
    kept_.byId(game.id.value, kept.number(), this, [this, rules = game.rules](std::optional<games::KeptGame> read) {
        if (read)
            present(read->playable(), read->record.courseDamaged, read->record.rules);
        else
            present(std::nullopt, false, rules);
    });
}

void GamePage::fitScreen()
{
    look::fitToScreen(this, kPreferred);
}

// The order of the tests picks the notice. An unknown version of the rules comes first, since no
// course could be replayed by it; then a damaged course, an unreadable one, and an empty one,
// which was read but holds no ticks. Only the last branch opens timeline, replay and buttons.
// loaded_ is set and shown emitted on every way through.
void GamePage::present(std::optional<std::vector<Event>> events, bool damaged, int rules)
{
    loaded_ = true;
    if (!game::hasRules(rules)) {
        look::say(notice_, QStringLiteral("这一局是按第 %1 版规则玩的，这一版游戏没有那一版规则：上面的数字是这一局的总数，看不了经过，也不能重放。")
                               .arg(rules));
        notice_->show();
    } else if (!events && damaged) {
        look::say(notice_, QStringLiteral("这一局的经过读不出来：记下的经过坏了。上面的数字是这一局的总数。"));
        notice_->show();
    } else if (!events) {
        look::say(notice_, QStringLiteral("这一局的经过读不出来：记录文件读不了。上面的数字是这一局的总数。"));
        notice_->show();
    } else if (events->empty()) {
        look::say(notice_, QStringLiteral("这一局是旧版本的游戏记下的，那时还不记每一拍的经过：这一局只有总数，看不了经过，也不能重放。"));
        notice_->show();
    } else {
        // Must come before the calls below: the figures, the timeline's course, the replay and the
        // search for the same board all work from game_.
        game_.events = std::move(*events);
        look::say(figures_, figuresText(game_)); // now with what was shown
        timeline_->setCourse(stats::course(game_));
        timeline_->show();
        replayPart_->show();
        rewind();
        // The whole course through the rules at once: where they part from
        // what was kept is told now, not when the playback gets there.
        replay::Replay whole(game_.events);
        whole.finish();
        // A course the rules cannot play is not judged here; rewind has its own notice for one
        // that will not start. The score is compared as well, because a replay can show no parting
        // and still end on another total.
        if (whole.playable() && (whole.parting() || whole.game().state.fen != game_.score)) {
            look::say(notice_, partingText(whole, game_.score));
            notice_->show();
        }
        // A game without an end can be raced but not saved as a file.
        saveButton_->setEnabled(game_.end.has_value());
        raceButton_->setEnabled(true);
        lookForSameBoard();
    }
    Q_EMIT shown();
}

// The counterpart of showNumber for a game from a file. origin_ keeps the player's name as it
// came, even when empty; 别人 is only for display, so saving the game again does not write that word
// as a name.
void GamePage::markFromFile(const QString& player, const QString& program)
{
    origin_ = games::FromFile{player, program};
    const QString who = player.isEmpty() ? QStringLiteral("别人") : look::isolated(player);
    header_ = QStringLiteral("来自文件：%1的一局 · %2 · %3 · 由 %4 存下")
                  .arg(who, dateText(game_.began), endText(game_.end), program.isEmpty() ? QStringLiteral("不知哪一版洛卡珀") : look::isolated(program));
    look::say(headerLabel_, header_);
    setWindowTitle(QStringLiteral("这一局（来自文件）：%1的一局，%2").arg(who, dateText(game_.began)));
}

// Shows nothing itself: the caller gets the words to show. The bytes are made before the path is
// touched, so a game that cannot become a file leaves nothing on the disk. Only then can saveWhole
// fail, and its fault supplies the reason.
QString GamePage::saveTo(const QString& path) const
{
    // A game from a file stays its player's.
    const auto* file = std::get_if<games::FromFile>(&origin_);
    const auto bytes = gamefile::write(game_, file ? file->player : gamefile::playerName(),
                                       QStringLiteral("luokapo %1").arg(QCoreApplication::applicationVersion()));
    if (!bytes)
        return QStringLiteral("这一局没有记下完整的经过，存不成文件。");
    if (const gamefile::Saved saved = gamefile::saveWhole(path, *bytes); !saved.ok)
        return QStringLiteral("写不进 %1：%2").arg(path, saved.fault.chineseWhy());
    return {};
}

// The answer comes in a callback. The count is stored before showSameBoard runs, so whoever hears
// sameBoardFound finds both the list and the count in place.
void GamePage::lookForSameBoard()
{
    kept_.sameBoardAs(game_, this, [this](games::SameBoard found) {
        gamesKept_ = found.kept;
        showSameBoard(std::move(found.games));
    });
}

// The label appears only when there is something to name, but the flag is set and the signal sent
// either way. That lets an empty sameBoard() be told from a search still under way.
void GamePage::showSameBoard(std::vector<games::SameBoardGame> games)
{
    sameBoard_ = std::move(games);
    sameBoardKnown_ = true;
    if (!sameBoard_.empty()) {
        QStringList named;
        for (const games::SameBoardGame& g : sameBoard_)
            named << QStringLiteral("第 %1 局 %2 分").arg(look::count(static_cast<long long>(g.number))).arg(g.score);
        look::say(sameBoardLabel_,
                  QStringLiteral("同一盘：你自己的局里，和这一局亮的格子一样的有这些（最好的在前）：%1。点“比一比…”和其中一局比。")
                      .arg(named.join(QStringLiteral("，"))));
        sameBoardLabel_->show();
    }
    Q_EMIT sameBoardFound();
}

// Offers the games on the same board, then any of the player's games by number, then a file. The
// first two depend on the records and on the search having come back; the file entry is always
// added, so the menu is never empty.
void GamePage::fillRaceMenu()
{
    raceMenu_->clear();
    for (const games::SameBoardGame& g : sameBoard_) {
        // The action outlives this loop, so it captures copies of the id and number rather than
        // the reference g.
        const std::int64_t id = g.id;
        const std::size_t number = g.number;
        raceMenu_->addAction(QStringLiteral("同一盘：第 %1 局，%2 分（%3）").arg(look::count(static_cast<long long>(number))).arg(g.score).arg(dateText(g.began)),
                             this, [this, id, number] { raceWithOwn(id, number); });
    }
    if (!sameBoard_.empty())
        raceMenu_->addSeparator();
    // With a count of 0 the range from 1 to gamesKept_ would hold no number to ask for, so the
    // entry is left out.
    if (recorder_ && gamesKept_ > 0)
        raceMenu_->addAction(QStringLiteral("我的第几局…"), this, [this] {
            const std::optional<int> asked
                = services_.askNumber(this, {QStringLiteral("和我的第几局比"), QStringLiteral("第几局（按玩的先后，从 1 起）："),
                                             static_cast<int>(gamesKept_), 1, static_cast<int>(gamesKept_)});
            if (!asked)
                return;
            const auto n = static_cast<std::size_t>(*asked);
            // Two lookups in a row: the number gives an id, and raceWithOwn reads the game by that
            // id. An id of 0 means there is no such game, and no race opens.
            kept_.idOf(n, this, [this, n](std::int64_t id) {
                if (id != 0)
                    raceWithOwn(id, n);
            });
        });
    raceMenu_->addAction(QStringLiteral("打开文件…"), this, [this] {
        const std::optional<QString> path = services_.askFile(
            this, {platform::FileQuestion::Kind::Open, QStringLiteral("和文件里的一局比"), QStringLiteral("洛卡珀的一局 (*.luokapo)"), {}});
        if (!path)
            return;
        const gamefile::Read read = gamefile::readFile(*path);
        if (!read.game) {
            services_.tellProblem(this, {QStringLiteral("打不开这一局"), read.problem, true});
            return;
        }
        raceWith(games::fromFile(*read.game));
    });
}

void GamePage::raceWithOwn(std::int64_t id, std::size_t number)
{
    kept_.byId(id, number, this, [this, number](std::optional<games::KeptGame> other) {
        if (other)
            raceWith(*other);
    });
}

void GamePage::raceWith(const games::KeptGame& other)
{
    // One race page at a time. The page is a child of this one and deletes itself on closing, so
    // it is found here for as long as it exists.
    if (findChild<RacePage*>())
        return;
    // Course::Read says that game_ already holds its course, so the race page has no need to look
    // it up.
    auto* race = new RacePage({game_, origin_, games::KeptGame::Course::Read}, other, this);
    race->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and does not wait for the dialog to close, so raceOpened goes out
    // while the race page is up.
    race->open();
    Q_EMIT raceOpened();
}

// Also serves as the first start: without a clock it starts one on the kept events, and later
// calls wind the same clock back. If the course cannot be started, the whole replay part is
// switched off and the notice says why.
void GamePage::rewind()
{
    if (controls_->clock()) {
        controls_->act(&games::ReplayClock::rewind);
    } else if (!controls_->start(game_.events)) {
        look::say(notice_, QStringLiteral("这一局的经过不完整，不能重放。"));
        notice_->show();
        replayPart_->setEnabled(false);
    }
}

void GamePage::seekTick(int tick)
{
    // No clock exists before the course is in, or when it could not be started; the request is
    // then dropped.
    if (games::ReplayClock* clock = controls_->clock())
        clock->seekTick(tick);
}

// Runs whenever the controls report a move, and needs their clock to exist. It brings board,
// timeline and words to the same position.
void GamePage::showReplay()
{
    const replay::Playback& playback = controls_->clock()->playback();
    const replay::Replay& played = playback.replay();
    const int clock = playback.clockMs();
    board_->show(played.game().board, played.pressed());
    // At position 0 or 1 the playhead is taken away. The tick is passed all the same, because the
    // timeline's arrow keys step from it.
    timeline_->setPlayhead(played.position() > 1 ? std::optional<int>(clock) : std::nullopt, playback.tick());
    const int ticks = played.game().state.shijian;
    // The words for a replay under way; at 12340 ms they give the second as 12.3. At the end they
    // are replaced, first by the wording for an equal result, then by the one for a differing
    // result if the replay found a mismatch or the scores differ.
    QString where = QStringLiteral("第 %1 拍，这一局的第 %2 秒").arg(ticks).arg(clock / 1000.0, 0, 'f', 1);
    if (played.atEnd())
        where = QStringLiteral("重放完了：%1 分，和记下的一样。").arg(played.game().state.fen);
    if (played.atEnd() && (played.mismatch() || played.game().state.fen != game_.score))
        where = QStringLiteral("重放完了：%1 分，和记下的 %2 分不一样。").arg(played.game().state.fen).arg(game_.score);
    controls_->say(where, ticks);
}

} // namespace luokapo::recordsview
