// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A long history: ten thousand recorded games of sixty ticks, written into a
// records file in FOLDER; then the records window opened on it (from the
// window's making to its first paint with everything read), and the export
// `luokapo --records` timed as a whole program. The window's time runs from
// its making to the last of its pages painted, everything read. Prints table
// rows.
//   luokapo-bench-records LUOKAPO FOLDER

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTabWidget>

#include <cstdio>
#include <random>

#include "records/recorder.h"
#include "records/store.h"
#include "stats.h"
#include "recordsview/recordswindow.h"

namespace {

constexpr int kGames = 10000;

void writeHistory(const std::string& file)
{
    luokapo::records::Store store;
    store.open(file);
    std::mt19937 gen(2026);
    std::normal_distribution<double> reaction(330, 70);
    for (int g = 0; g < kGames; ++g) {
        luokapo::records::GameRecord r;
        r.began = 1767225600 + g * 180;
        r.ended = r.began + 75;
        r.end = g % 3 ? luokapo::records::End::TimeUp : luokapo::records::End::GameOver;
        r.ticks = 60;
        r.level = 29;
        const int hits = 20 + static_cast<int>(gen() % 15);
        for (int h = 0; h < hits; ++h) {
            r.hits.emplace_back(std::max(120, static_cast<int>(reaction(gen))));
            r.cells.emplace_back(1 + static_cast<int>(gen() % 9));
        }
        r.carried = g % 7 ? 0 : 300;
        r.rings = 1;
        r.score = r.highest = r.carried + hits * 100 - r.rings * 300;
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
    if (argc != 3)
        return 2;
    const std::string file = luokapo::records::recordsFileIn(std::string(argv[2]) + "/luokapo");
    writeHistory(file);

    // A game's writes: while it runs (the log is not synced), and the write
    // that ends it (synced, so a power cut a moment later keeps it), pair by
    // pair, in a file of their own on the same disk.
    std::vector<double> running, ending;
    {
        luokapo::records::Store store;
        store.open(luokapo::records::recordsFileIn(std::string(argv[2]) + "/writes"));
        for (int i = 0; i < 41; ++i) {
            luokapo::records::GameRecord r;
            r.began = 1797200000 + i;
            for (int h = 0; h < 20; ++h) {
                r.hits.emplace_back(300);
                r.cells.emplace_back(5);
            }
            r.score = r.highest = 2000;
            const auto token = static_cast<std::uint64_t>(kGames + 100 + i);
            QElapsedTimer clock;
            clock.start();
            store.save(token, r);
            running.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            r.end = luokapo::records::End::TimeUp;
            r.hits.emplace_back(310);
            r.cells.emplace_back(4);
            r.score = r.highest = 2100;
            clock.restart();
            store.save(token, r);
            ending.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
    }

    // The window: the game's recorder has opened the file long before.
    luokapo::records::Recorder recorder(file);
    recorder.start();
    recorder.flush(std::chrono::seconds(30));
    std::vector<double> window;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer clock;
        clock.start();
        luokapo::recordsview::RecordsWindow w(&recorder);
        QSignalSpy shown(&w, &luokapo::recordsview::RecordsWindow::shown);
        if (!w.loaded() && !shown.wait(5000))
            return 1;
        w.show();
        // Every page painted, with all it shows.
        auto* pages = w.findChild<QTabWidget*>();
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            w.grab();
        }
        window.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }

    std::vector<double> exported;
    QByteArray lines;
    for (int i = 0; i < 5; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromLocal8Bit(argv[2]));
        p.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        p.start(QString::fromLocal8Bit(argv[1]), {QStringLiteral("--records")});
        p.waitForFinished(30000);
        exported.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        lines = p.readAllStandardOutput();
    }
    const double w = luokapo::bench::median(window), e = luokapo::bench::median(exported);
    const double run = luokapo::bench::median(running), end = luokapo::bench::median(ending);
    std::printf("row|a game's write while it runs (ms, median)|%.2f|-|-|-|-\n", run);
    std::printf("row|the write that ends a game, synced (ms, median)|%.2f|-|-|< 150 ms (time up's box)|%s\n", end,
                end < 150 ? "yes" : "NO");
    std::printf("row|records window, %d games (ms, median)|%.1f|-|-|< 100 ms|%s\n", kGames, w, w < 100 ? "yes" : "NO");
    std::printf("row|--records, %lld lines (ms, median)|%.0f|-|-|< 1000 ms|%s\n",
                static_cast<long long>(lines.count('\n')), e, e < 1000 ? "yes" : "NO");
    return 0;
}
