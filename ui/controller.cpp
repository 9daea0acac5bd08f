// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "controller.h"

#include <QAction>

#include <chrono>
#include <utility>

#include "game/images.h"
#include "platform/windowsystem.h"
#include "ui/messages.h"

namespace luokapo::ui {

using platform::PictureBox;

namespace {

// Every way out: once the windows are gone, the program waits this long at
// most for what is recorded to be written.
constexpr std::chrono::seconds kLastWriteBound(10);

} // namespace

Controller::Controller(platform::Services& services, game::RandomSource& random, recording::Recorder* recorder)
    : services_(services)
    , random_(random)
    , title_(std::make_unique<TitleWindow>())
    , door_(services, timer_, recorder)
    , session_(recorder)
{
    timer_.apply(game_.board.timerEnabled, game_.board.interval);
    connect(&timer_, &timing::TickTimer::timeout, this, &Controller::onTick);
    wireTitle();
}

Controller::~Controller() = default;

void Controller::showTitle()
{
    title_->show();
}

void Controller::wireTitle()
{
    TitleWindow* t = title_.get();
    t->startButton()->makeButton(game::image::StartUp, game::image::StartDown, [this] { goToGame(); });
    t->exitButton()->makeButton(game::image::ExitUp, game::image::ExitDown, [this] { quit(); });
    connect(t->surface(), &Surface::mouseUp, this, [this, t](Qt::MouseButton button, QPoint at) {
        if (button == Qt::RightButton)
            timer_.outsideTick([this, t, at] { services_.popup(t->fileMenu(), at); });
    });
    const auto on = [this, t](MenuItem item, auto action) {
        connect(t->item(item), &QAction::triggered, this, action);
    };
    on(MenuItem::Kaishi, [this] { goToGame(); });
    on(MenuItem::Tuichu, [this] { quit(); });
    on(MenuItem::Youxijieshao, [this, t] { tell(t, helpMessage()); });
    on(MenuItem::Benchengxu, [this, t] { tell(t, aboutMessage(Window::Title)); });
    on(MenuItem::Chengjijilu, [this, t] { openRecords(t); });
    connect(t, &Form::closeRequested, this, [this] { quit(); });
}

void Controller::wireGame()
{
    GameWindow* g = gameWindow_.get();
    for (int i = 0; i < game::kCellCount; ++i)
        connect(g->cell(i), &PictureBox::clicked, this, [this, i](std::optional<timing::Stamp> press) { onStrike(i, press); });
    const auto start = [this](game::StartForm form) {
        newGame(record::End::Start, [this, form] { return game::start(game_, form); });
    };
    const auto restart = [this] { newGame(record::End::Restart, [this] { return game::restart(game_); }); };
    g->startButton()->makeButton(game::image::StartUp, game::image::StartDown, [start] { start(game::StartForm::Button); });
    g->restartButton()->makeButton(game::image::RestartUp, game::image::RestartDown, restart);
    connect(g->pauseButton(), &PictureBox::clicked, this, [this] { pauseResume(false); });
    g->backButton()->makeButton(game::image::BackUp, game::image::BackDown, [this] {
        session_.ending(record::End::Back, game_);
        carryOut(game::back(game_));
    });
    g->exitButton()->makeButton(game::image::ExitUp, game::image::ExitDown, [this] { quit(); });

    const auto on = [this, g](MenuItem item, auto action) {
        connect(g->item(item), &QAction::triggered, this, action);
    };
    on(MenuItem::Kaishi, [start] { start(game::StartForm::Menu); });
    on(MenuItem::Chonglai, restart);
    on(MenuItem::Tuichu, [this] { quit(); });
    on(MenuItem::Dangqianfenshu, [this, g] { tell(g, currentScoreMessage(game_.state)); });
    on(MenuItem::Zuigaofenshu, [this, g] { tell(g, highestScoreMessage(game_.state)); });
    on(MenuItem::Chengxushuoming, [this, g] { tell(g, helpMessage()); });
    on(MenuItem::Shuoming, [this, g] { tell(g, aboutMessage(Window::Game)); });
    on(MenuItem::Chengjijilu, [this, g] { openRecords(g); });
    connect(g, &Form::closeRequested, this, [this] { quit(); });
}

void Controller::goToGame()
{
    title_->hide();
    if (!gameWindow_) {
        // Made on its first showing; its Load runs the full reset once.
        gameWindow_ = std::make_unique<GameWindow>();
        wireGame();
        game::chongzhi(game_);
    }
    gameWindow_->display(game_.board);
    gameWindow_->show();
    session_.describe(platform::programName(), platform::displayOf(gameWindow_.get()));
    if (session_.recording() && !onset_) {
        onset_ = timing::ScreenOnset::watch(gameWindow_.get());
        connect(onset_.get(), &timing::ScreenOnset::shown, this,
                [this](timing::Instant at, timing::ScreenOnset::Source how) { session_.shown(at, how); });
    }
}

void Controller::carryOut(const game::Outcome& outcome)
{
    gameWindow_->display(game_.board);
    session_.stepped(game_);
    timer_.apply(game_.board.timerEnabled, game_.board.interval);
    for (const game::Effect& effect : outcome.effects) {
        switch (effect.kind) {
        case game::Effect::Kind::ShowMessage:
            rulesMessageOpen_ = true;
            services_.showMessage(gameWindow_.get(), effect.message);
            rulesMessageOpen_ = false;
            break;
        case game::Effect::Kind::ShowTitle:
            title_->show();
            gameWindow_->hide();
            break;
        case game::Effect::Kind::End:
            quit();
            return;
        }
    }
    if (outcome.then != game::Followup::None)
        carryOut(game::follow(game_, outcome.then));
}

void Controller::tell(QWidget* parent, const game::Message& message)
{
    // Only informs: behind this box the game goes on.
    timer_.outsideTick([this, parent, message] { services_.showMessage(parent, message); });
}

void Controller::onTick()
{
    if (rulesMessageOpen_ || !gameWindow_)
        return;
    const game::Outcome outcome = game::tick(game_, random_);
    if (onset_)
        onset_->forget();
    session_.ticked(game_, outcome.happened, random_.take());
    carryOut(outcome);
    awaitOnset(outcome.happened);
}

void Controller::onStrike(int cell, std::optional<timing::Stamp> press)
{
    // A strike needs its cell's onset now: a window system that has not
    // told it yet leaves the moment the frame was handed over.
    if (onset_ && session_.awaitingShow())
        onset_->settle();
    const game::Outcome outcome = game::strike(game_, cell);
    session_.struck(game_, outcome.happened, press);
    carryOut(outcome);
}

void Controller::newGame(record::End how, const std::function<game::Outcome()>& command)
{
    session_.ending(how, game_);
    const game::Outcome outcome = command();
    session_.began(game_, how); // a start keeps the score
    carryOut(outcome);
}

void Controller::quit()
{
    timer_.halt();
    // The player sees the program end at once; the process ends once what
    // was recorded is in the file.
    services_.vanish();
    finishRecording();
    services_.end();
}

void Controller::finishRecording()
{
    session_.finish(kLastWriteBound, game_);
}

void Controller::openRecords(QWidget* parent)
{
    // The game waits for the player: a running clock stops as a click on
    // the pause button stops it, and stays stopped when the window closes.
    const bool pausing = gameWindow_ && game_.board.timerEnabled;
    if (pausing)
        pauseResume(true);
    door_.openRecords(parent, pausing);
}

void Controller::openFile(const QString& path)
{
    door_.openFile(title_.get(), title_->surface(), path);
}

void Controller::pauseResume(bool forRecords)
{
    const game::Outcome outcome = game::pauseResume(game_);
    session_.pausedOrResumed(game_, forRecords);
    carryOut(outcome);
}

void Controller::awaitOnset(const game::Happened& happened)
{
    if (!onset_ || !happened.lit || !session_.awaitingShow() || !gameWindow_->isVisible())
        return;
    // Every ball and ring comes on the screen in a frame of its own, even
    // where the same face showed before: that frame's time is its onset.
    PictureBox* lit = gameWindow_->cell(happened.lit->cell);
    lit->update();
    const QRect face = lit->contentsRect();
    onset_->expect(QRect(lit->mapTo(gameWindow_.get(), face.topLeft()), face.size()));
}

} // namespace luokapo::ui
