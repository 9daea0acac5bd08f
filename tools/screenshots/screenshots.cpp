// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// luokapo-screenshots OUTDIR: renders the real title and game windows
// offscreen, a few moves into a game, as OUTDIR/title.png and
// OUTDIR/game.png, and the records window over a made-up history of twelve
// games as OUTDIR/records.png. The README's pictures come from here.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <deque>
#include <random>

#include "platform/services.h"
#include "records/recorder.h"
#include "records/store.h"
#include "ui/controller.h"
#include "ui/recordswindow.h"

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

// Twelve games a player might have played, in a file of their own.
void madeUpHistory(const std::string& file)
{
    luokapo::records::Store store;
    store.open(file);
    std::mt19937 gen(11);
    std::normal_distribution<double> reaction(310, 60);
    for (int g = 0; g < 12; ++g) {
        luokapo::records::GameRecord r;
        r.began = 1797100000 + g * 5400;
        r.ended = r.began + 70;
        r.end = g == 3 || g == 7 ? luokapo::records::End::GameOver : luokapo::records::End::TimeUp;
        r.ticks = r.end == luokapo::records::End::TimeUp ? 60 : 12 + g;
        r.level = r.ticks / 2 - 1;
        const int hits = r.end == luokapo::records::End::TimeUp ? 14 + g : 3;
        for (int h = 0; h < hits; ++h)
            r.hits.emplace_back(std::max(150, static_cast<int>(reaction(gen) - 6 * g)));
        r.score = r.highest = hits * 100 - (g % 4) * 300;
        r.rings = g % 4;
        r.missed = 30 - hits / 2;
        store.save(static_cast<std::uint64_t>(g + 1), r);
    }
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

    QTemporaryDir history;
    const std::string file = (history.path() + QStringLiteral("/records.sqlite")).toStdString();
    madeUpHistory(file);
    luokapo::records::Recorder recorder(file);
    recorder.start();
    luokapo::ui::RecordsWindow records(&recorder);
    // The records are read on the recorder's thread: wait for them by the
    // clock, not by a count of passes, however slow the machine is.
    for (QDeadlineTimer patience(30000); !records.loaded() && !patience.hasExpired();) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    records.resize(records.sizeHint());
    records.show();
    QApplication::processEvents();
    ok &= records.loaded() && save(records, out.filePath(QStringLiteral("records.png")));
    return ok ? 0 : 1;
}
