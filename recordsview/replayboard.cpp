// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "replayboard.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "assets/images.h"
#include "platform/teller.h"
#include "recordsview/recordslook.h"

namespace luokapo::recordsview {

namespace {

// Draws one moment of a replay and runs the buttons that move it. ReplayBoard keeps a copy of the
// board handed to show(), turns it into words for a screen reader and paints it later from that
// copy. ReplayControls owns the clock that start() makes; a button calls act(), the clock answers
// with its moved signal, follow() sets the buttons right and passes moved() on. The page then
// calls say() with the position, which decides what is spoken.
constexpr int kGap = 4;

// The replay's speeds, slowest first, and their names.
constexpr std::pair<const char*, double> kSpeeds[] = {{"¼×", 0.25}, {"½×", 0.5}, {"1×", 1.0}, {"2×", 2.0}};
// Matched to kSpeeds by index, so both arrays must keep the same order and length: entry 1 names
// 0.5.
const char* const kSpeedNames[] = {"四分之一速", "半速", "原速", "两倍速"};

// Folds a text to a single line, so that the score and the feedback take one line each and the
// break paintEvent puts between them is the only one.
QString plain(const std::string& s)
{
    return QString::fromStdString(s).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

ReplayBoard::ReplayBoard(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("重放的棋盘"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Blank cells let paintEvent run before the first show(): it fills their squares and asks for
    // no face.
    for (auto& c : board_.cells)
        c = {game::image::Blank, false};
}

QSize ReplayBoard::sizeHint() const
{
    return {3 * 46 + 4 * kGap, 3 * 46 + 4 * kGap + 2 * fontMetrics().height() + 8};
}

QSize ReplayBoard::minimumSizeHint() const
{
    return {3 * 32 + 4 * kGap, 3 * 32 + 4 * kGap + 2 * fontMetrics().height() + 8};
}

// Stores the moment for paintEvent and builds its spoken form. Cells are counted from 1 in the
// words, so index 0 is read as 第 1 格; blank ones, whose description is empty, are left out.
void ReplayBoard::show(const game::Board& board, std::optional<int> pressed)
{
    board_ = board;
    pressed_ = pressed;
    QStringList cells;
    for (int i = 0; i < game::kCellCount; ++i) {
        const QString what = assets::faceDescription(board.cells[static_cast<std::size_t>(i)].face);
        if (!what.isEmpty())
            cells << QStringLiteral("第 %1 格：%2").arg(i + 1).arg(what);
    }
    if (pressed)
        cells << QStringLiteral("按了第 %1 格").arg(*pressed + 1);
    QStringList parts;
    for (const QString& words : {plain(board.score), plain(board.feedback)})
        if (!words.trimmed().isEmpty())
            parts << words;
    // A press is in this list too, so the words for an empty board are used only when no cell has
    // a description and nothing was pressed.
    parts << (cells.isEmpty() ? QStringLiteral("格子都是空的") : cells.join(QStringLiteral("，")));
    look::tellOnFocus(this, parts.join(QStringLiteral("；")));
    update();
}

void ReplayBoard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(look::font(10));
    const QFontMetrics fm(p.font());
    const int words = 2 * fm.height() + 8;
    // The smaller of what the width and the height allow, so the board stays square and leaves
    // room for two lines of words. A width of 154 gives (154 - 16) / 3 = 46; below 12 a cell does
    // not shrink, even if the board then overflows the widget.
    const int side = std::max(12, std::min((width() - 4 * kGap) / 3, (height() - words - 4 * kGap) / 3));
    const int boardSide = 3 * side + 4 * kGap;
    const QRect board((width() - boardSide) / 2, 0, boardSide, boardSide);
    look::panel(p, board);
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < game::kCellCount; ++i) {
        // Row by row, three to a row: with a side of 46, cell 5 is column 2, row 1, and starts 4 +
        // 2 * 50 = 104 right of and 4 + 50 = 54 below the board's corner.
        const QRect cell(board.left() + kGap + (i % 3) * (side + kGap), board.top() + kGap + (i / 3) * (side + kGap),
                         side, side);
        p.fillRect(cell, look::kCyan.darker(160));
        const int face = board_.cells[static_cast<std::size_t>(i)].face;
        if (face != game::image::Blank)
            p.drawPixmap(cell, assets::face(face, ratio));
        // An empty optional equals no index, so without a press no ring is drawn.
        if (pressed_ == i) {
            p.setPen(QPen(look::kYellow, 3));
            p.setBrush(Qt::NoBrush);
            // Pulled in so that the pen, 3 wide and centred on the outline, stays within the cell
            // instead of running into the gap.
            p.drawRect(cell.adjusted(1, 1, -2, -2));
        }
    }
    p.setPen(look::kDeep);
    const QRect text(0, board.bottom() + 6, width(), words);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
               plain(board_.score) + QStringLiteral("\n") + plain(board_.feedback));
}

// Builds the strip for one of the two uses. For::TwoInStep gets no back button and no speeds, so
// backButton_ stays null and speeds_ empty there; code that touches backButton_ must check the use
// first, as follow() does.
ReplayControls::ReplayControls(For use, QWidget* parent)
    : QObject(parent)
    , use_(use)
    , strip_(new QVBoxLayout)
    , teller_(new platform::Teller(parent))
{
    QBoxLayout* strip = strip_;
    if (use == For::OneGame) {
        playButton_ = look::button(QStringLiteral("播放"), QStringLiteral("播放重放"), parent);
        backButton_ = look::button(QStringLiteral("退一拍"), QStringLiteral("重放退一拍"), parent);
        stepButton_ = look::button(QStringLiteral("一拍"), QStringLiteral("重放一拍"), parent);
        rewindButton_ = look::button(QStringLiteral("从头"), QStringLiteral("从头重放"), parent);
        auto* buttons = new QHBoxLayout;
        for (QPushButton* b : {playButton_, backButton_, stepButton_, rewindButton_})
            buttons->addWidget(b);
        strip->addLayout(buttons);
        // Four buttons, one checked (setSpeed keeps them so), each reached
        // by Tab in turn: not a group, where Tab would stop on one of them
        // only.
        auto* speedRow = new QHBoxLayout;
        for (std::size_t i = 0; i < std::size(kSpeeds); ++i) {
            auto* b = look::button(QString::fromUtf8(kSpeeds[i].first), QString::fromUtf8(kSpeedNames[i]), parent);
            b->setToolTip(QStringLiteral("重放快慢：%1").arg(QString::fromUtf8(kSpeedNames[i])));
            b->setCheckable(true);
            // Agrees with speed_, which starts at 1.0. The four speeds are exact in binary, so
            // comparing them with == is sound here and in setSpeed.
            b->setChecked(kSpeeds[i].second == 1.0);
            speedRow->addWidget(b);
            const double speed = kSpeeds[i].second;
            // A click toggles a checkable button by itself, so clicking the speed already set
            // would uncheck it; setSpeed puts the checks back.
            connect(b, &QPushButton::clicked, this, [this, speed] { setSpeed(speed); });
            speeds_.push_back(b);
        }
        strip->addLayout(speedRow);
        connect(backButton_, &QPushButton::clicked, this, [this] { act(&games::ReplayClock::stepBack); });
    } else {
        playButton_ = look::button(QStringLiteral("播放"), QStringLiteral("播放两局的重放"), parent);
        stepButton_ = look::button(QStringLiteral("一拍"), QStringLiteral("两局都重放一拍"), parent);
        rewindButton_ = look::button(QStringLiteral("从头"), QStringLiteral("两局都从头重放"), parent);
        for (QPushButton* b : {playButton_, stepButton_, rewindButton_})
            strip->addWidget(b);
    }
    using games::ReplayClock;
    // The move is chosen at each click from the state at that moment, so one button both plays and
    // pauses. Before start() playing() is false and act() does nothing.
    connect(playButton_, &QPushButton::clicked, this, [this] { act(playing() ? &ReplayClock::pause : &ReplayClock::play); });
    connect(stepButton_, &QPushButton::clicked, this, [this] { act(&ReplayClock::stepTick); });
    connect(rewindButton_, &QPushButton::clicked, this, [this] { act(&ReplayClock::rewind); });
    where_ = look::wrappedLabel(parent, QStringLiteral("重放到哪里了"));
    strip->addWidget(where_);
    strip->addStretch(1);
}

// Replaces any earlier clock, and its connections go with it. The new one takes the speed chosen
// so far, even if that was set before there was a clock.
bool ReplayControls::start(std::vector<record::Event> events)
{
    clock_ = std::make_unique<games::ReplayClock>(std::move(events), speed_, this);
    if (!clock_->playable()) {
        // With no clock kept, act(), playing() and scheduledMs() all behave as if nothing had been
        // started.
        clock_.reset();
        return false;
    }
    connect(clock_.get(), &games::ReplayClock::moved, this, &ReplayControls::follow);
    connect(clock_.get(), &games::ReplayClock::ended, this, &ReplayControls::ended);
    // Comes after the connects, so that what the clock signals on rewinding reaches follow().
    clock_->rewind();
    return true;
}

// Works without a clock too: the speed is kept for start(). setChecked does not emit clicked, so
// this does not call itself again, and a value not in kSpeeds leaves every button unchecked.
void ReplayControls::setSpeed(double speed)
{
    speed_ = speed;
    for (std::size_t i = 0; i < speeds_.size(); ++i)
        speeds_[i]->setChecked(kSpeeds[i].second == speed);
    if (clock_)
        clock_->setSpeed(speed);
}

QString ReplayControls::told() const
{
    return teller_->told();
}

// Runs only on the clock's own signal, so clock_ is set. The buttons are brought up to date before
// moved() goes out, so a page that reacts to it finds them right.
void ReplayControls::follow()
{
    const replay::Playback& playback = clock_->playback();
    const bool running = playback.playing();
    playButton_->setText(running ? QStringLiteral("暂停") : QStringLiteral("播放"));
    if (use_ == For::OneGame) {
        // The button's name turns with it; a screen reader is told the turn.
        if (const QString name = running ? QStringLiteral("暂停重放") : QStringLiteral("播放重放");
            playButton_->accessibleName() != name)
            playButton_->setAccessibleName(name);
        // Off where the move has nowhere to go: no step past the last event, no step back from
        // tick 0. The play button stays on, since Playback::play begins again from the end.
        stepButton_->setEnabled(!playback.replay().atEnd());
        backButton_->setEnabled(playback.tick() > 0);
    }
    Q_EMIT moved();
}

// Shows every position but speaks only some. The told fields remember what was last spoken, so
// repeated calls within a tick stay quiet.
void ReplayControls::say(const QString& where, int tick)
{
    where_->setText(where);
    if (use_ == For::TwoInStep) {
        // Once a tick, as a game's page tells its replay's place.
        if (tick != toldTick_ && toldTick_ >= 0)
            teller_->tell(where);
        toldTick_ = tick;
        return;
    }
    // The eye sees every event; a screen reader hears the position once a
    // tick (and at the turns and the end).
    const bool running = playing();
    // Compared before toldPlaying_ is overwritten on the next line; the other way round no turn
    // would ever be noticed.
    const bool turned = running != toldPlaying_;
    toldPlaying_ = running;
    const bool atEnd = clock_ && clock_->playback().replay().atEnd();
    if (turned) {
        toldTick_ = tick;
        look::tellOnFocus(where_, where);
        teller_->tell((running ? QStringLiteral("重放开始，") : QStringLiteral("重放暂停，")) + where);
    } else if (tick != toldTick_ || (atEnd && teller_->told() != where)) {
        toldTick_ = tick;
        look::tellOnFocus(where_, where);
        teller_->tell(where);
    }
}

} // namespace luokapo::recordsview
