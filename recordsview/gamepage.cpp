// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "gamepage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "recordsview/gamelists.h"
#include "recordsview/gametimeline.h"
#include "recordsview/recordslook.h"
#include "recordsview/replayboard.h"
#include "stats/course.h"
#include "store/store.h"

namespace luokapo::recordsview {

using records::Event;

namespace {

constexpr QSize kPreferred(720, 700);

// The replay's speeds, slowest first, and their names.
constexpr std::pair<const char*, double> kSpeeds[] = {{"¼×", 0.25}, {"½×", 0.5}, {"1×", 1.0}, {"2×", 2.0}};
const char* const kSpeedNames[] = {"四分之一速", "半速", "原速", "两倍速"};

QPushButton* button(const QString& text, const QString& accessibleName, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setAccessibleName(accessibleName);
    b->setAutoDefault(false);
    return b;
}

} // namespace

QString figuresText(const records::GameRecord& game)
{
    const records::Figures f = records::figures(game);
    const records::Measures m = records::measuresOf(game);
    const auto share = [](std::optional<double> r) {
        return r ? QStringLiteral("%1%").arg(*r * 100, 0, 'f', 1) : QStringLiteral("—");
    };
    QStringList lines;
    lines << (game.carried == 0 ? QStringLiteral("分数：%1").arg(game.score)
                                : QStringLiteral("分数：%1（开始时带入 %2，这一局挣到 %3）")
                                      .arg(game.score)
                                      .arg(game.carried)
                                      .arg(game.won()));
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
    if (f.times.empty()) {
        lines << QStringLiteral("反应：这一局没有计了时的命中。");
    } else {
        QString times = QStringLiteral("反应：中位数 %1").arg(look::ms(f.medianMs));
        if (f.spread)
            times += QStringLiteral("，中间一半在 %1 到 %2 毫秒之间").arg(std::lround(f.spread->q1)).arg(std::lround(f.spread->q3));
        times += QStringLiteral("；最快 %1，最慢 %2")
                     .arg(look::ms(f.fastestMs ? std::optional<double>(*f.fastestMs) : std::nullopt),
                          look::ms(double(*f.slowestMs)));
        if (static_cast<int>(f.times.size()) < f.ballsHit)
            times += QStringLiteral("（计了时的 %1 次）").arg(f.times.size());
        lines << times;
    }
    lines << QStringLiteral("猜的：%1 次快过 %2 毫秒（来不及看清，算作猜中，不算最快）；慢了：%3 次 %4 毫秒或更久")
                 .arg(f.guesses)
                 .arg(records::kGuessMs)
                 .arg(m.lapses)
                 .arg(records::kLapseMs);
    return lines.join(QLatin1Char('\n'));
}

void GamePage::showNumber(std::size_t number)
{
    setWindowTitle(QStringLiteral("这一局：%1（第 %2 局）").arg(dateText(game_.began), look::count(static_cast<long long>(number))));
}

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
    const auto kind = [](int ball) { return ball ? QStringLiteral("蓝球") : QStringLiteral("圆环"); };
    QString what;
    switch (p->what) {
    case W::Opening:
        what = QStringLiteral("记下的经过里开局不止一次。");
        break;
    case W::Cell:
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

ReadCourse ReadCourse::of(const records::Store& store, std::int64_t id)
{
    ReadCourse read;
    read.events = store.events(id, &read.damaged, &read.rules);
    return read;
}

GamePage::GamePage(const records::GameRecord& game, records::Recorder* recorder, QWidget* parent,
                   std::optional<ReadCourse> course)
    : QDialog(parent)
    , game_(game)
    , notice_(look::wrappedLabel(nullptr, QStringLiteral("这一局的消息")))
    , figures_(look::wrappedLabel(nullptr, QStringLiteral("这一局的数字")))
    , scroll_(new QScrollArea(this))
    , timeline_(new GameTimeline)
    , replayPart_(new QWidget)
    , board_(new ReplayBoard)
    , where_(look::wrappedLabel(nullptr, QStringLiteral("重放到哪里了")))
    , teller_(new platform::Teller(this))
{
    setObjectName(QStringLiteral("zheyiju"));
    setWindowTitle(QStringLiteral("这一局：%1").arg(dateText(game.began)));
    setModal(true);
    look::dress(this);

    auto* header = look::wrappedLabel(this, QStringLiteral("哪一局"));
    header->setFont(look::font(12));
    look::say(header, QStringLiteral("%1 的一局 · %2").arg(dateText(game.began), endText(game.end)));
    look::noticeStyle(notice_);
    notice_->hide();
    look::say(figures_, figuresText(game));
    figures_->setToolTip(look::measuresTip());

    // The replay: the board, and beside it its controls.
    playButton_ = button(QStringLiteral("播放"), QStringLiteral("播放重放"), replayPart_);
    backButton_ = button(QStringLiteral("退一拍"), QStringLiteral("重放退一拍"), replayPart_);
    stepButton_ = button(QStringLiteral("一拍"), QStringLiteral("重放一拍"), replayPart_);
    rewindButton_ = button(QStringLiteral("从头"), QStringLiteral("从头重放"), replayPart_);
    // Four buttons, one checked (setSpeed keeps them so), each reached by
    // Tab in turn: not a group, where Tab would stop on one of them only.
    auto* speedRow = new QHBoxLayout;
    for (std::size_t i = 0; i < std::size(kSpeeds); ++i) {
        auto* b = button(QString::fromUtf8(kSpeeds[i].first), QString::fromUtf8(kSpeedNames[i]), replayPart_);
        b->setToolTip(QStringLiteral("重放快慢：%1").arg(QString::fromUtf8(kSpeedNames[i])));
        b->setCheckable(true);
        b->setChecked(kSpeeds[i].second == 1.0);
        speedRow->addWidget(b);
        const double speed = kSpeeds[i].second;
        connect(b, &QPushButton::clicked, this, [this, speed] { setSpeed(speed); });
        speeds_.push_back(b);
    }
    connect(playButton_, &QPushButton::clicked, this, [this] { playing() ? pause() : play(); });
    connect(stepButton_, &QPushButton::clicked, this, &GamePage::stepTick);
    connect(backButton_, &QPushButton::clicked, this, &GamePage::stepBack);
    connect(timeline_, &GameTimeline::tickChosen, this, &GamePage::seekTick);
    connect(rewindButton_, &QPushButton::clicked, this, &GamePage::rewind);
    auto* controls = new QVBoxLayout;
    auto* replayTitle = new QLabel(QStringLiteral("重放：游戏的规则照这一局的抽签和点击再走一遍"), replayPart_);
    replayTitle->setWordWrap(true);
    replayTitle->setAccessibleName(QStringLiteral("重放"));
    replayTitle->setAccessibleDescription(replayTitle->text());
    controls->addWidget(replayTitle);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(playButton_);
    buttons->addWidget(backButton_);
    buttons->addWidget(stepButton_);
    buttons->addWidget(rewindButton_);
    controls->addLayout(buttons);
    controls->addLayout(speedRow);
    controls->addWidget(where_);
    controls->addStretch(1);
    auto* replayRow = new QHBoxLayout(replayPart_);
    replayRow->setContentsMargins(0, 0, 0, 0);
    replayRow->addWidget(board_);
    replayRow->addLayout(controls, 1);

    auto* content = new QWidget;
    auto* c = new QVBoxLayout(content);
    c->addWidget(figures_);
    c->addWidget(timeline_, 1);
    c->addWidget(replayPart_);
    look::setUpScroll(scroll_, content, QStringLiteral("这一局"));

    auto* close = button(QStringLiteral("关闭"), QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(notice_);
    layout->addWidget(scroll_, 1);
    layout->addWidget(close, 0, Qt::AlignRight);

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &GamePage::advance);
    timeline_->hide();
    replayPart_->hide();
    setMinimumSize(320, 240);
    fitScreen();

    if (course) {
        present(std::move(course->events), course->damaged, course->rules);
        return;
    }
    if (!game.events.empty() || !recorder || game.id.value == 0) {
        present(game.events, false, game.rules);
        return;
    }
    look::say(where_, QStringLiteral("正在读取这一局…"));
    QPointer<GamePage> self(this);
    const std::int64_t id = game.id.value;
    recorder->query([self, id](const records::Store& store) {
        QMetaObject::invokeMethod(
            qApp, [self, read = ReadCourse::of(store, id)] {
                if (self)
                    self->present(read.events, read.damaged, read.rules);
            },
            Qt::QueuedConnection);
    });
}

void GamePage::fitScreen()
{
    look::fitToScreen(this, kPreferred);
}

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
        game_.events = std::move(*events);
        look::say(figures_, figuresText(game_)); // now with what was shown
        timeline_->setCourse(records::course(game_));
        timeline_->show();
        replayPart_->show();
        rewind();
        // The whole course through the rules at once: where they part from
        // what was kept is told now, not when the playback gets there.
        replay::Replay whole(game_.events);
        whole.finish();
        if (whole.playable() && (whole.parting() || whole.game().state.fen != game_.score)) {
            look::say(notice_, partingText(whole, game_.score));
            notice_->show();
        }
    }
    Q_EMIT shown();
}

void GamePage::rewind()
{
    timer_.stop();
    if (!playback_) {
        playback_.emplace(game_.events);
        playback_->setSpeed(speed_);
    } else {
        playback_->rewind();
    }
    if (!playback_->replay().playable()) {
        look::say(notice_, QStringLiteral("这一局的经过不完整，不能重放。"));
        notice_->show();
        replayPart_->setEnabled(false);
        return;
    }
    schedule();
    showReplay();
}

void GamePage::play()
{
    if (!playback_ || !playback_->replay().playable())
        return;
    playback_->play();
    schedule();
    showReplay();
}

void GamePage::pause()
{
    if (!playback_)
        return;
    playback_->pause();
    schedule();
    showReplay();
}

void GamePage::stepTick()
{
    if (!playback_ || playback_->replay().atEnd())
        return;
    playback_->stepTick();
    schedule();
    showReplay();
    if (playback_->replay().atEnd())
        Q_EMIT replayEnded();
}

void GamePage::stepBack()
{
    if (!playback_ || !playback_->replay().playable())
        return;
    playback_->stepBack();
    schedule();
    showReplay();
}

void GamePage::seekTick(int tick)
{
    if (!playback_ || !playback_->replay().playable())
        return;
    playback_->seekTick(tick);
    schedule();
    showReplay();
    if (playback_->replay().atEnd())
        Q_EMIT replayEnded();
}

void GamePage::setSpeed(double speed)
{
    speed_ = speed;
    for (std::size_t i = 0; i < speeds_.size(); ++i)
        speeds_[i]->setChecked(kSpeeds[i].second == speed);
    if (!playback_)
        return;
    playback_->setSpeed(speed);
    schedule();
}

std::optional<int> GamePage::scheduledMs() const
{
    if (!timer_.isActive())
        return std::nullopt;
    return timer_.interval();
}

void GamePage::schedule()
{
    // One timer to the next event; nothing runs between two.
    if (const auto wait = playback_ ? playback_->wait() : std::nullopt)
        timer_.start(*wait);
    else
        timer_.stop();
}

void GamePage::advance()
{
    if (!playback_)
        return;
    const bool ended = playback_->advance();
    showReplay();
    if (ended) {
        Q_EMIT replayEnded();
        return;
    }
    schedule();
}

void GamePage::showReplay()
{
    if (!playback_)
        return;
    const replay::Replay& played = playback_->replay();
    const bool running = playback_->playing();
    const int clock = playback_->clockMs();
    board_->show(played.game().board, played.pressed());
    timeline_->setPlayhead(played.position() > 1 ? std::optional<int>(clock) : std::nullopt, playback_->tick());
    // The button's name turns with it; a screen reader is told the turn.
    playButton_->setText(running ? QStringLiteral("暂停") : QStringLiteral("播放"));
    if (const QString name = running ? QStringLiteral("暂停重放") : QStringLiteral("播放重放");
        playButton_->accessibleName() != name)
        playButton_->setAccessibleName(name);
    const bool turned = running != toldPlaying_;
    toldPlaying_ = running;
    stepButton_->setEnabled(!played.atEnd());
    backButton_->setEnabled(playback_->tick() > 0);
    const int ticks = played.game().state.shijian;
    QString where = QStringLiteral("第 %1 拍，这一局的第 %2 秒").arg(ticks).arg(clock / 1000.0, 0, 'f', 1);
    if (played.atEnd())
        where = QStringLiteral("重放完了：%1 分，和记下的一样。").arg(played.game().state.fen);
    if (played.atEnd() && (played.mismatch() || played.game().state.fen != game_.score))
        where = QStringLiteral("重放完了：%1 分，和记下的 %2 分不一样。").arg(played.game().state.fen).arg(game_.score);
    // The eye sees every event; a screen reader hears the position once a
    // tick, and the end.
    where_->setText(where);
    // Its name, and a screen reader, follow once a tick (and at the turns
    // and the end), not at every event the eye sees.
    if (turned) {
        spokenTick_ = ticks;
        look::tellOnFocus(where_, where);
        teller_->tell((running ? QStringLiteral("重放开始，") : QStringLiteral("重放暂停，")) + where);
    } else if (ticks != spokenTick_ || (played.atEnd() && teller_->told() != where)) {
        spokenTick_ = ticks;
        look::tellOnFocus(where_, where);
        teller_->tell(where);
    }
}

} // namespace luokapo::recordsview
