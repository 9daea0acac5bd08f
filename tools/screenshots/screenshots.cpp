// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// luokapo-screenshots OUTDIR: renders the real title and game windows
// offscreen, a few moves into a game, as OUTDIR/title.png and
// OUTDIR/game.png. The README's pictures come from here.

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>
#include <deque>

#include "platform/services.h"
#include "ui/controller.h"

namespace {

class Draws final : public luokapo::game::RandomSource {
public:
    explicit Draws(std::initializer_list<float> values)
        : values_(values)
    {
    }
    float next() override
    {
        const float v = values_.empty() ? 0.0f : values_.front();
        if (!values_.empty())
            values_.pop_front();
        return v;
    }

private:
    std::deque<float> values_;
};

bool save(QWidget& window, const QString& path)
{
    if (window.grab().save(path, "PNG"))
        return true;
    std::fprintf(stderr, "luokapo-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: luokapo-screenshots OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    using luokapo::platform::PictureBox;
    luokapo::platform::SilentServices posing; // the windows only pose
    // Three hits in cells 0, 4 and 8, then a ball waiting in cell 5.
    Draws draws{0.9f, 0.05f, 0.9f, 0.5f, 0.9f, 0.95f, 0.9f, 0.6f};
    luokapo::ui::Controller controller(posing, draws);
    controller.timer().setDriven(true);
    controller.showTitle();
    QApplication::processEvents();
    bool ok = save(controller.titleWindow(), out.filePath(QStringLiteral("title.png")));

    Q_EMIT controller.titleWindow().startButton()->mouseUp(Qt::LeftButton);
    luokapo::ui::GameWindow& game = *controller.gameWindow();
    Q_EMIT game.startButton()->mouseUp(Qt::LeftButton);
    for (int cell : {0, 4, 8}) {
        controller.timer().fire();
        Q_EMIT game.cell(cell)->clicked();
    }
    controller.timer().fire();
    QApplication::processEvents();
    ok &= save(game, out.filePath(QStringLiteral("game.png")));
    return ok ? 0 : 1;
}
