// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "racepage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "recordsview/gamepage.h"
#include "recordsview/recordslook.h"
#include "recordsview/replayboard.h"

namespace luokapo::recordsview {

using stats::CourseTick;

namespace {

// Words for one game's side of a race tick, used both in the table cells and in what the replay
// controls say. An empty optional stands for a tick this game did not reach because it was over.
QString fateText(const std::optional<CourseTick>& t)
{
    if (!t)
        return QStringLiteral("（已结束）");
    switch (t->fate) {
    case CourseTick::Fate::Hit:
        // A hit may carry no reaction time, and then it is named without a figure.
        return t->reactionMs ? QStringLiteral("打中 %1 毫秒").arg(*t->reactionMs) : QStringLiteral("打中");
    case CourseTick::Fate::LetGo:
        return QStringLiteral("漏掉");
    case CourseTick::Fate::Left:
        return QStringLiteral("没碰");
    case CourseTick::Fate::Struck:
        return QStringLiteral("碰了");
    }
    // Reached only when the fate is none of the four cases above; the text is then empty.
    return {};
}

// How the race calls a game: by its place among the player's own, or by
// whose it is; `unnamed` where neither is known.
QString raceName(const games::KeptGame& game, const QString& unnamed)
{
    // A number of 0 means the game has no place among the player's own, so its origin is looked at
    // instead. Game 1234 reads "第 1,234 局", since look::count groups the digits.
    if (game.number() > 0)
        return QStringLiteral("第 %1 局").arg(look::count(static_cast<long long>(game.number())));
    // get_if gives null when the origin is of another kind, so both that and an empty player name
    // fall back to `unnamed`. The name is isolated so that a right-to-left one cannot reorder the
    // words around it.
    const auto* file = std::get_if<games::FromFile>(&game.origin);
    return file && !file->player.isEmpty() ? QStringLiteral("%1的一局").arg(look::isolated(file->player)) : unnamed;
}

} // namespace

// Builds the scores clause first, without a closing full stop, because each of the two returns
// sets it inside a different sentence and closes it there.
QString raceSummary(const stats::Race& race, const record::GameRecord& a, const QString& aName,
                    const record::GameRecord& b, const QString& bName)
{
    const auto scoreOf = [](const record::GameRecord& g, const QString& name) {
        return g.carried == 0 ? QStringLiteral("%1 %2 分").arg(name).arg(g.score)
                              : QStringLiteral("%1 %2 分（开始时带入 %3）").arg(name).arg(g.score).arg(g.carried);
    };
    QString scores = scoreOf(a, aName) + QStringLiteral("，") + scoreOf(b, bName);
    // Who won more in the game itself: a score carried in is not its play.
    if (a.won() == b.won())
        scores += QStringLiteral("：这一局里挣到的一样多");
    else
        scores += QStringLiteral("：%1多挣 %2 分").arg(a.won() > b.won() ? aName : bName).arg(std::abs(a.won() - b.won()));
    // How often each was faster is told only for the same board.
    if (!race.sameBoard)
        return QStringLiteral("不是同一盘：两局亮的格子不一样，只比数字。") + scores + QStringLiteral("。");
    // The two-argument arg fills %1 and %2 at once; each later arg fills the lowest number left,
    // so aFaster goes to %3, bName to %4 and bFaster to %5. The calls must stay in that order.
    return QStringLiteral("同一盘：两局一拍一拍亮的格子和种类都一样。%1。两局都打中的球里，%2快的有 %3 个，%4快的有 %5 个。")
        .arg(scores, aName)
        .arg(race.aFaster)
        .arg(bName)
        .arg(race.bFaster);
}

// The race is worked out before any widget is made, because race_.sameBoard decides whether the
// table and replays exist at all. Without them table_, controls_ and b_ stay unset, which the
// accessors in the header allow for.
RacePage::RacePage(const games::KeptGame& keptA, const games::KeptGame& keptB, QWidget* parent)
    : QDialog(parent)
    , race_(stats::race(keptA.record, keptB.record))
    , bName_(raceName(keptB, QStringLiteral("文件里的一局")))
{
    const record::GameRecord& a = keptA.record;
    const record::GameRecord& b = keptB.record;
    aName_ = raceName(keptA, QStringLiteral("这一局"));
    // Two files by one player would both be called, say, "张三的一局"; only a is renamed, so b's name
    // has to be known before this test.
    if (aName_ == bName_)
        aName_ = QStringLiteral("这一局");
    const QString& aName = aName_;
    const QString& bName = bName_;
    setObjectName(QStringLiteral("biyibi"));
    setWindowTitle(QStringLiteral("比一比：%1和%2").arg(aName, bName));
    setModal(true);
    look::dress(this);
    auto* layout = new QVBoxLayout(this);

    auto* summary = look::wrappedLabel(this, QStringLiteral("比的结果"));
    // Orca reads a dialog's words as it opens: the summary among them.
    look::say(summary, raceSummary(race_, a, aName, b, bName));
    layout->addWidget(summary);

    // Each game's figures, side by side.
    auto* sides = new QHBoxLayout;
    for (const auto& [game, name] : {std::pair{&a, aName}, std::pair{&b, bName}}) {
        auto* figures = look::wrappedLabel(this, QStringLiteral("%1的数字").arg(name));
        // The words start with the game's name, not with the label's whole heading, so look::say
        // puts the heading in front of them in the accessible name.
        look::say(figures, name + QLatin1Char('\n') + figuresText(*game));
        sides->addWidget(figures, 1);
    }
    layout->addLayout(sides);

    if (race_.sameBoard) {
        // One row for each race tick, tick n on row n - 1; the click handler and follow() both
        // count on this. The 8 columns must agree with the header labels, the cells array and the
        // loop that fills them.
        table_ = new QTableWidget(static_cast<int>(race_.ticks.size()), 8, this);
        table_->setAccessibleName(QStringLiteral("一拍一拍"));
        table_->setHorizontalHeaderLabels({QStringLiteral("拍"), QStringLiteral("格"), QStringLiteral("亮的"), aName,
                                           bName, QStringLiteral("差（毫秒）"), QStringLiteral("%1的分").arg(aName),
                                           QStringLiteral("%1的分").arg(bName)});
        table_->verticalHeader()->hide();
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        table_->setSelectionMode(QAbstractItemView::SingleSelection);
        // The arrows move through the ticks; Tab leaves for the replay's buttons.
        table_->setTabKeyNavigation(false);
        for (int row = 0; row < table_->rowCount(); ++row) {
            const stats::RaceTick& t = race_.ticks[static_cast<std::size_t>(row)];
            const auto d = t.differenceMs();
            // Cells are counted from 0 in the race and from 1 on the page. A dash marks a
            // difference or score that does not exist, so it can't be taken for a zero.
            const QString cells[] = {QString::number(t.tick),
                                     QString::number(t.cell + 1),
                                     t.ball ? QStringLiteral("蓝球") : QStringLiteral("圆环"),
                                     fateText(t.a),
                                     fateText(t.b),
                                     d ? QString::number(*d) : QStringLiteral("—"),
                                     t.a ? QString::number(t.a->score) : QStringLiteral("—"),
                                     t.b ? QString::number(t.b->score) : QStringLiteral("—")};
            for (int c = 0; c < 8; ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                // Columns 2 to 4 hold words and sit left; the others hold numbers and sit right,
                // so that their digits line up.
                item->setTextAlignment(c == 2 || c == 3 || c == 4 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                 : Qt::AlignRight | Qt::AlignVCenter);
                table_->setItem(row, c, item);
            }
        }
        // The tick, cell and kind as wide as their words; the rest share what is left.
        table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        for (int c = 0; c < 3; ++c)
            table_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        layout->addWidget(table_, 1);

        // Both replays, in step: a leads at its own pace, b stands at the
        // same tick.
        b_.emplace(b.events);
        boardA_ = new ReplayBoard(this);
        boardB_ = new ReplayBoard(this);
        boardA_->setAccessibleName(QStringLiteral("%1的重放").arg(aName));
        boardB_->setAccessibleName(QStringLiteral("%1的重放").arg(bName));
        controls_ = new ReplayControls(ReplayControls::For::TwoInStep, this);
        connect(controls_, &ReplayControls::moved, this, &RacePage::follow);
        connect(controls_, &ReplayControls::ended, this, &RacePage::replayEnded);
        // Only a's clock is moved here; b is brought to the same tick by follow(). Row 11 seeks
        // tick 12.
        connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) {
            if (games::ReplayClock* clock = controls_->clock())
                clock->seekTick(row + 1);
        });
        auto* replays = new QHBoxLayout;
        auto* left = new QVBoxLayout;
        left->addWidget(look::plainLabel(aName, this), 0, Qt::AlignHCenter);
        left->addWidget(boardA_);
        auto* right = new QVBoxLayout;
        right->addWidget(look::plainLabel(bName, this), 0, Qt::AlignHCenter);
        right->addWidget(boardB_);
        replays->addLayout(left);
        replays->addLayout(controls_->layout(), 1);
        replays->addLayout(right);
        layout->addLayout(replays);
        // Started last: follow() uses b_ and both boards without checking them, so they must exist
        // and be connected before a's replay can report a move.
        controls_->start(a.events);
    }
    auto* close = look::button(QStringLiteral("关闭"), QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    // The larger height makes room for the table and the boards; either size is cut down to what
    // the screen has free.
    look::fitToScreen(this, QSize(760, race_.sameBoard ? 760 : 360));
}

// Runs on each move of the leading replay. It seeks b, redraws both boards, then tells the tick
// and selects its row.
void RacePage::follow()
{
    const replay::Playback& a = controls_->clock()->playback();
    // At a's end b plays out its own last ticks too.
    const int tick = a.replay().atEnd() ? static_cast<int>(race_.ticks.size()) : a.tick();
    // While a moves within one tick b is already there and is not sought again. The second test
    // covers b standing on the last tick with its replay not yet at its end. If a ends at tick 40
    // of a 55-tick race, b is sent to 55.
    if (b_->tick() != tick || (a.replay().atEnd() && !b_->replay().atEnd()))
        b_->seekTick(tick);
    boardA_->show(a.replay().game().board, a.replay().pressed());
    boardB_->show(b_->replay().game().board, b_->replay().pressed());
    QString where = QStringLiteral("第 %1 拍").arg(a.tick());
    // Tick 0 is before the first ball or ring and has no entry; tick n is entry n - 1. The words
    // and the row follow a's own tick, even when b has been sent on to the race's end.
    if (a.tick() > 0 && a.tick() <= static_cast<int>(race_.ticks.size())) {
        const stats::RaceTick& t = race_.ticks[static_cast<std::size_t>(a.tick() - 1)];
        where += QStringLiteral("，%1：%2%3，%4%5")
                     .arg(t.ball ? QStringLiteral("蓝球") : QStringLiteral("圆环"), aName_, fateText(t.a), bName_,
                          fateText(t.b));
    }
    controls_->say(where, a.tick());
    // Selecting a row from code does not emit cellClicked, so this cannot seek the clock in turn.
    if (table_ && a.tick() > 0 && a.tick() <= table_->rowCount())
        table_->setCurrentCell(a.tick() - 1, 0);
}

} // namespace luokapo::recordsview
