// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// luokapo-screenshots OUTDIR [records]: renders the real title and game
// windows offscreen, a few moves into a game, as OUTDIR/title.png and
// OUTDIR/game.png, and the records window over a made-up history of forty
// games: its overview as OUTDIR/records.png and its other pages as
// records-progress.png, records-board.png and records-recent.png. With
// `records`, only the overview, named for the scale (records@2x.png under
// QT_SCALE_FACTOR=2), and the page of the last game, its replay a third of
// the way in, as records-game.png (records-game@2x.png). The README's
// pictures come from here.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <random>

#include "game/scripteddraws.h"
#include "platform/services.h"
#include "tools/madeup/madeup.h"
#include "recording/recorder.h"
#include "recordsview/gamepage.h"
#include "recordsview/recordswindow.h"
#include "store/store.h"
#include "ui/controller.h"

namespace {

bool save(QWidget& window, const QString& path)
{
    if (window.grab().save(path, "PNG"))
        return true;
    std::fprintf(stderr, "luokapo-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

// Forty games a player might have played, getting quicker, in a file of
// their own; the corners of the board are slower than its middle.
void madeUpHistory(const std::string& file)
{
    using luokapo::record::End;
    luokapo::store::Store store;
    store.open(file);
    std::mt19937 gen(11);
    std::normal_distribution<double> reaction(330, 55);
    std::uniform_int_distribution<int> cell(1, 9);
    for (int g = 0; g < 40; ++g) {
        luokapo::record::GameRecord r;
        r.began = 1797100000 + g * 5400;
        r.ended = r.began + 70;
        r.end = g % 9 == 3 ? End::GameOver : g % 13 == 5 ? End::Back : End::TimeUp;
        r.ticks = r.end == End::TimeUp ? 60 : 12 + g % 20;
        r.level = r.ticks / 2 - 1;
        const int hits = r.end == End::TimeUp ? 14 + g % 17 : 3;
        for (int h = 0; h < hits; ++h) {
            const int c = cell(gen);
            const int corner = (c == 1 || c == 3 || c == 7 || c == 9) ? 35 : 0;
            r.hits.emplace_back(std::max(150, static_cast<int>(reaction(gen) - 2.5 * g + corner)));
            r.cells.emplace_back(c);
        }
        r.score = hits * 100 - (g % 4) * 300;
        r.highest = std::max(0, r.score);
        r.rings = g % 4;
        r.missed = std::min(30 - hits / 2, r.ticks - hits - r.rings);
        store.save(static_cast<std::uint64_t>(g + 1), r);
    }
    // The last game, kept with its course, for its page.
    luokapo::record::GameRecord last = luokapo::madeup::madeUpGame(5, 300);
    last.began = 1797100000 + 40 * 5400;
    last.ended = last.began + 120;
    store.save(41, last);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: luokapo-screenshots OUTDIR [records]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    const bool recordsOnly = argc == 3 && QByteArray(argv[2]) == "records";

    bool ok = true;
    if (!recordsOnly) {
        using luokapo::platform::PictureBox;
        luokapo::platform::SilentServices posing; // the windows only pose
        // Three hits in cells 0, 4 and 8, then a ball waiting in cell 5.
        luokapo::game::ScriptedDraws draws{0.9f, 0.05f, 0.9f, 0.5f, 0.9f, 0.95f, 0.9f, 0.6f};
        luokapo::ui::Controller controller(posing, draws);
        controller.timer().setDriven(true);
        controller.showTitle();
        QApplication::processEvents();
        ok &= save(controller.titleWindow(), out.filePath(QStringLiteral("title.png")));

        Q_EMIT controller.titleWindow().startButton()->mouseUp(Qt::LeftButton);
        luokapo::ui::GameWindow& game = *controller.gameWindow();
        Q_EMIT game.startButton()->mouseUp(Qt::LeftButton);
        for (int cell : {0, 4, 8}) {
            controller.timer().fire();
            Q_EMIT game.cell(cell)->clicked(std::nullopt);
        }
        controller.timer().fire();
        QApplication::processEvents();
        ok &= save(game, out.filePath(QStringLiteral("game.png")));
    }

    QTemporaryDir history;
    const std::string file = (history.path() + QStringLiteral("/records.sqlite")).toStdString();
    madeUpHistory(file);
    luokapo::recording::Recorder recorder(file);
    recorder.start();
    luokapo::recordsview::RecordsWindow records(&recorder);
    // The records are read on the recorder's thread: wait for them by the
    // clock, not by a count of passes, however slow the machine is.
    for (QDeadlineTimer patience(30000); !records.loaded() && !patience.hasExpired();) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    records.resize(680, 660);
    records.show();
    QApplication::processEvents();
    ok &= records.loaded();
    const QString scale = qApp->devicePixelRatio() > 1 ? QStringLiteral("@%1x").arg(qApp->devicePixelRatio()) : QString();
    auto* pages = records.findChild<QTabWidget*>();
    const char* const names[] = {"records", "records-progress", "records-board", "records-recent"};
    for (int page = 0; ok && page < (recordsOnly ? 1 : 4); ++page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        ok &= save(records, out.filePath(QLatin1String(names[page]) + scale + QStringLiteral(".png")));
    }

    // The last game's page, its replay stopped a third of the way in.
    records.openGame(40);
    auto* page = records.findChild<luokapo::recordsview::GamePage*>();
    for (QDeadlineTimer patience(30000); page && !page->loaded() && !patience.hasExpired();) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    ok &= page && page->loaded() && page->replaying();
    if (ok) {
        page->resize(720, 700);
        for (int tick = 0; tick < 20; ++tick)
            page->stepTick();
        QApplication::processEvents();
        ok &= save(*page, out.filePath(QStringLiteral("records-game") + scale + QStringLiteral(".png")));
    }
    return ok ? 0 : 1;
}
