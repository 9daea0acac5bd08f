// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "gamewindow.h"

#include <QLabel>
#include <QPalette>
#include <QScrollBar>

#include "assets/images.h"
#include "game/images.h"
#include "platform/fonts.h"

namespace luokapo::ui {

namespace {

// Builds the game window's widgets once, in the constructor, and afterwards copies each board it
// is handed into those same widgets. display compares the board's texts with what the labels still
// hold, updates the widgets, then calls tell, which sends at most one announcement per board to
// the screen reader. Between boards the window remembers only what its widgets show and the pause
// face it last saw, so the order of steps inside display matters.
void setBackground(QWidget* w, QPalette::ColorRole from)
{
    QPalette pal = w->palette();
    // pal is a copy, so nothing changes on the widget until setPalette. Window is the role a
    // background is filled from; the colour is taken from the widget's own palette.
    pal.setColor(QPalette::Window, pal.color(from));
    w->setPalette(pal);
}

// Only the top left corner of `at` is used. The size comes from the 84 by 35 picture size given to
// the PictureBox, so changing the rectangle's width or height has no effect.
platform::PictureBox* button(QWidget* parent, const char* name, QRect at, int face, bool enabled,
                             const QString& tip)
{
    auto* b = new platform::PictureBox(QSize(84, 35), parent);
    b->setObjectName(QLatin1String(name));
    b->move(at.topLeft());
    b->setFace(face);
    b->setEnabled(enabled);
    b->setToolTip(tip);
    // The button shows only a picture, so the tip doubles as the name a screen reader speaks.
    b->setAccessibleName(tip);
    setBackground(b, QPalette::Button);
    return b;
}

// Yellow on blue in a single border, centred, breaking only at line feeds.
QLabel* label(QWidget* parent, const char* name, QRect at, const QString& caption, qreal points)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(at);
    l->setFont(platform::kaiFont(points));
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setLineWidth(1);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(false);
    // Plain text keeps Qt from guessing at rich text in captions that later come from the board.
    l->setTextFormat(Qt::PlainText);
    // A QLabel does not fill its background by default; without this the blue set below would not
    // be painted.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    pal.setColor(QPalette::WindowText, QColor(255, 255, 0));
    l->setPalette(pal);
    return l;
}

} // namespace

GameWindow::GameWindow()
    : Form(QStringLiteral("zedera1vi"), QSize(7035, 6105), QPoint(3990, 1710), assets::gameBackground)
{
    setObjectName(QStringLiteral("Form2"));
    QWidget* s = surface();
    // A default board supplies the first faces and enabled flags, so the cells start from the
    // rules' own values.
    const game::Board initial;
    for (int i = 0; i < game::kCellCount; ++i) {
        auto* c = new platform::PictureBox(QSize(71, 71), s);
        c->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        // Cells run row by row, three to a row. Cell 5 is column 2, row 1: x = 360 + 2400 = 2760,
        // y = 360 + 1200 = 1560. The step of 1200 less the width of 1125 leaves a gap of 75.
        c->move(twipRect(360 + 1200 * (i % 3), 360 + 1200 * (i / 3), 1125, 1125).topLeft());
        c->setFace(initial.cells[i].face);
        c->setEnabled(initial.cells[i].enabled);
        c->setCursor(assets::handCursor());
        // Spoken cell numbers start at 1, while the object names above start at 0.
        c->setAccessibleName(QStringLiteral("第%1格").arg(i + 1));
        setBackground(c, QPalette::HighlightedText);
        cells_[i] = c;
    }
    level_ = label(s, "Label3", twipRect(4560, 480, 1935, 375), QStringLiteral("这是第几关"), 14.25);
    score_ = label(s, "Label1", twipRect(4560, 1200, 1935, 735), QStringLiteral("您的分数"), 15);
    feedback_ = label(s, "Label2", twipRect(4560, 2160, 1935, 735), QStringLiteral("恭喜您"), 12);

    gauge_ = new QScrollBar(Qt::Horizontal, s);
    gauge_->setObjectName(QStringLiteral("HScroll1"));
    gauge_->setGeometry(twipRect(4200, 3360, 2655, 255));
    gauge_->setRange(0, game::kGameLength);
    gauge_->setSingleStep(1);
    gauge_->setPageStep(1);
    // Tab reaches the gauge, but a click on it does not take the focus.
    gauge_->setFocusPolicy(Qt::TabFocus);
    gauge_->setAccessibleName(QStringLiteral("时间"));
    // A display of the clock: no menu of Qt's own on a right click.
    gauge_->setContextMenuPolicy(Qt::PreventContextMenu);

    start_ = button(s, "Picture10", twipRect(1200, 4320, 1320, 585), game::image::StartUp, true, QStringLiteral("开始游戏"));
    pause_ = button(s, "Picture2", twipRect(2880, 4320, 1320, 585), game::image::PauseUp, false, QStringLiteral("暂停游戏"));
    back_ = button(s, "Picture11", twipRect(4560, 4320, 1320, 585), game::image::BackUp, true, QStringLiteral("返回游戏"));
    restart_ = button(s, "Picture12", twipRect(1920, 5160, 1320, 585), game::image::RestartUp, false,
                      QStringLiteral("重来游戏"));
    exit_ = button(s, "Picture13", twipRect(3720, 5160, 1320, 585), game::image::ExitUp, true, QStringLiteral("退出游戏"));

    // Keyboard focus order of the original layout; labels never take focus.
    const QList<QWidget*> order = {cells_[0], start_,   back_,     restart_, exit_,    cells_[1],
                                   cells_[2], cells_[3], cells_[4], cells_[5], cells_[6], cells_[7],
                                   cells_[8], pause_,   gauge_};
    // Each call puts the second widget right after the first, so the pairs are linked from the
    // front: 15 entries make 14 calls.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    QMenu* file = addMenu(QStringLiteral("wenjian"), QStringLiteral("文件"));
    addItem(file, MenuItem::Kaishi, QStringLiteral("开始"));
    addItem(file, MenuItem::Chonglai, QStringLiteral("重来"));
    addItem(file, MenuItem::Tuichu, QStringLiteral("退出"));
    QMenu* score = addMenu(QStringLiteral("fenshu"), QStringLiteral("分数"));
    addItem(score, MenuItem::Dangqianfenshu, QStringLiteral("当前分数"));
    addItem(score, MenuItem::Zuigaofenshu, QStringLiteral("最高分数"));
    addItem(score, MenuItem::Chengjijilu, QStringLiteral("成绩记录…"));
    QMenu* help = addMenu(QStringLiteral("bangzhu"), QStringLiteral("帮助"));
    addItem(help, MenuItem::Chengxushuoming, QStringLiteral("游戏介绍"));
    addItem(help, MenuItem::Shuoming, QStringLiteral("本程序"));
    teller_ = new platform::Teller(s);
    // Starts from the face the button already shows, so a first board with that same face is not
    // announced as a pause or resume.
    toldPauseFace_ = pause_->face();
    place();
    // cells_[0] heads the tab order, so the start button has to be given the focus explicitly.
    start_->setFocus();
}

bool GameWindow::hasItem(const QString& codeName)
{
    // Every item but the title window's own help and about.
    const auto item = menuItemNamed(codeName);
    // The lookup covers both windows, and an unknown name gives false. An item added to the enum
    // counts as this window's unless it is excluded here.
    return item && *item != MenuItem::Youxijieshao && *item != MenuItem::Benchengxu;
}

void GameWindow::display(const game::Board& board)
{
    for (int i = 0; i < game::kCellCount; ++i) {
        cells_[i]->setFace(board.cells[i].face);
        cells_[i]->setEnabledHoldingFocus(board.cells[i].enabled);
    }
    const QString score = QString::fromStdString(board.score), feedback = QString::fromStdString(board.feedback);
    // Must be worked out before the setText calls below, which overwrite the old texts. A change
    // of level alone does not count.
    const bool scoreChanged = score != score_->text() || feedback != feedback_->text();
    score_->setText(score);
    feedback_->setText(feedback);
    level_->setText(QString::fromStdString(board.level));
    gauge_->setValue(board.gauge);
    start_->setEnabled(board.startEnabled);
    restart_->setEnabled(board.restartEnabled);
    pause_->setEnabled(board.pauseEnabled);
    pause_->setFace(board.pauseFace);
    // Comes last because tell reads the new texts back from the labels.
    tell(board, scoreChanged);
}

void GameWindow::tell(const game::Board& board, bool scoreChanged)
{
    // What the eye sees change away from the focus, in the game's words: a
    // pause and a resume (whoever made them), else the score with its
    // feedback (its first line: the face under it is for the eye).
    if (board.pauseFace != toldPauseFace_) {
        const bool paused = board.pauseFace == game::image::Resume;
        // Stored even when nothing is said. If the face turns back while the pause button is
        // disabled, no resume is announced, and the score check below still runs.
        toldPauseFace_ = board.pauseFace;
        if (paused || board.pauseEnabled) {
            teller_->tell(paused ? QStringLiteral("游戏暂停了") : QStringLiteral("游戏继续"));
            // A pause or resume wins over a score change in the same board, which is then not
            // spoken.
            return;
        }
    }
    if (!scoreChanged)
        return;
    QStringList words;
    // Section 0 to 0 is the text before the first line feed: "恭喜您\nX" gives "恭喜您". An empty first
    // line is left out, so no stray comma precedes the score.
    if (const QString said = feedback_->text().section(QLatin1Char('\n'), 0, 0).trimmed(); !said.isEmpty())
        words << said;
    words << score_->text(); // "您的分数" over the figure
    teller_->tell(words.join(QStringLiteral("，")));
}

} // namespace luokapo::ui
