// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "controller.h"

#include <QAction>

#include "game/images.h"
#include "ui/messages.h"

namespace luokapo::ui {

using platform::PictureBox;

namespace {

// A picture button: its down face while pressed, its up face on release,
// then its command. Any mouse button; the release acts wherever it happens.
template <typename Command>
void pressable(PictureBox* box, int up, int down, Command command)
{
    QObject::connect(box, &PictureBox::mouseDown, box, [box, down](Qt::MouseButton) { box->setFace(down); });
    QObject::connect(box, &PictureBox::mouseUp, box, [box, up, command](Qt::MouseButton) {
        box->setFace(up);
        command();
    });
}

} // namespace

Controller::Controller(platform::Services& services, game::RandomSource& random)
    : services_(services)
    , random_(random)
    , title_(std::make_unique<TitleWindow>())
{
    timer_.apply(game_.board.timerEnabled, game_.board.interval);
    connect(&timer_, &platform::TickTimer::timeout, this, &Controller::onTick);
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
    pressable(t->startButton(), image::StartUp, image::StartDown, [this] { goToGame(); });
    pressable(t->exitButton(), image::ExitUp, image::ExitDown, [this] { services_.end(); });
    connect(t->surface(), &Surface::mouseUp, this, [this, t](Qt::MouseButton button, QPoint at) {
        if (button == Qt::RightButton)
            services_.popup(t->fileMenu(), at);
    });
    connect(t->item(QStringLiteral("kaishi")), &QAction::triggered, this, [this] { goToGame(); });
    connect(t->item(QStringLiteral("tuichu")), &QAction::triggered, this, [this] { services_.end(); });
    connect(t->item(QStringLiteral("youxijieshao")), &QAction::triggered, this,
            [this, t] { tell(t, helpMessage()); });
    connect(t->item(QStringLiteral("benchengxu")), &QAction::triggered, this,
            [this, t] { tell(t, aboutMessage(Window::Title)); });
    connect(t, &Form::closeRequested, this, [this] { services_.end(); });
}

void Controller::wireGame()
{
    GameWindow* g = gameWindow_.get();
    for (int i = 0; i < game::kCellCount; ++i)
        connect(g->cell(i), &PictureBox::clicked, this, [this, i] { carryOut(game::strike(game_, i)); });
    pressable(g->startButton(), image::StartUp, image::StartDown,
              [this] { carryOut(game::start(game_, game::StartForm::Button)); });
    pressable(g->restartButton(), image::RestartUp, image::RestartDown,
              [this] { carryOut(game::restart(game_)); });
    connect(g->pauseButton(), &PictureBox::clicked, this, [this] { carryOut(game::pauseResume(game_)); });
    pressable(g->backButton(), image::BackUp, image::BackDown, [this] { carryOut(game::back(game_)); });
    pressable(g->exitButton(), image::ExitUp, image::ExitDown, [this] { services_.end(); });

    const auto on = [this, g](const char* item, auto action) {
        connect(g->item(QLatin1String(item)), &QAction::triggered, this, action);
    };
    on("kaishi", [this] { carryOut(game::start(game_, game::StartForm::Menu)); });
    on("chonglai", [this] { carryOut(game::restart(game_)); });
    on("tuichu", [this] { services_.end(); });
    on("dangqianfenshu", [this, g] { tell(g, currentScoreMessage(game_.state)); });
    on("zuigaofenshu", [this, g] { tell(g, highestScoreMessage(game_.state)); });
    on("chengxushuoming", [this, g] { tell(g, helpMessage()); });
    on("shuoming", [this, g] { tell(g, aboutMessage(Window::Game)); });
    connect(g, &Form::closeRequested, this, [this] { services_.end(); });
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
}

void Controller::carryOut(const game::Outcome& outcome)
{
    gameWindow_->display(game_.board);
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
            services_.end();
            return;
        }
    }
    if (outcome.then != game::Followup::None)
        carryOut(game::follow(game_, outcome.then));
}

void Controller::tell(QWidget* parent, const game::Message& message)
{
    // Only informs: behind this box the game goes on.
    services_.showMessage(parent, message);
}

void Controller::onTick()
{
    if (rulesMessageOpen_ || !gameWindow_)
        return;
    carryOut(game::tick(game_, random_));
}

} // namespace luokapo::ui
