// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A long history: ten thousand recorded games of sixty ticks, written into a
// records file in FOLDER; then the records window opened on it (from the
// window's making to its first paint with everything read), and the export
// `luokapo --records` timed as a whole program. The window's time runs from
// its making to the last of its pages painted, everything read. Then a game's
// course: the bytes it adds to the file and the writer's time for a whole
// game, with and without it; a game's page opened on the long history; a
// replay's CPU time against the same span idle. Prints table rows. (Longer
// histories, their start, memory and the move from version 4: history.sh.)
//   luokapo-bench-records LUOKAPO FOLDER

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "tools/madeup/madeup.h"
#include "recording/recorder.h"
#include "recordsview/gamepage.h"
#include "recordsview/recordswindow.h"
#include "replay/replay.h"
#include "stats.h"
#include "store/store.h"

namespace {

constexpr int kGames = 10000;

void writeHistory(const std::string& file)
{
    luokapo::store::Store store;
    store.open(file);
    std::mt19937 gen(2026);
    std::normal_distribution<double> reaction(330, 70);
    for (int g = 0; g < kGames; ++g) {
        luokapo::record::GameRecord r;
        r.began = 1767225600 + g * 180;
        r.ended = r.began + 75;
        r.end = g % 3 ? luokapo::record::End::TimeUp : luokapo::record::End::GameOver;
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

// The process's CPU time so far, in ms.
double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Writes `games` made-up games as the game writes them, the record saved
// again at every tick and strike; with `course` false, without their events.
// Returns the writer's time for each whole game, in ms.
std::vector<double> writeGames(const std::string& file, int games, bool course)
{
    luokapo::store::Store store;
    store.open(file);
    std::vector<double> times;
    for (int g = 0; g < games; ++g) {
        const luokapo::record::GameRecord whole = luokapo::madeup::madeUpGame(static_cast<unsigned>(g + 1));
        // The record as it stood after each event.
        luokapo::replay::Replay replay(whole.events);
        luokapo::record::GameRecord r = whole;
        QElapsedTimer clock;
        double total = 0;
        std::size_t hits = 0;
        for (std::size_t i = 1; i <= whole.events.size(); ++i) {
            const luokapo::record::Event& e = whole.events[i - 1];
            if (e.kind == luokapo::record::Event::Kind::Press && e.ball)
                ++hits;
            if (e.kind != luokapo::record::Event::Kind::Tick && e.kind != luokapo::record::Event::Kind::Press
                && e.kind != luokapo::record::Event::Kind::End)
                continue;
            r.events.assign(whole.events.begin(), whole.events.begin() + static_cast<std::ptrdiff_t>(course ? i : 0));
            r.hits.assign(whole.hits.begin(), whole.hits.begin() + static_cast<std::ptrdiff_t>(hits));
            r.cells.assign(whole.cells.begin(), whole.cells.begin() + static_cast<std::ptrdiff_t>(hits));
            r.end = e.kind == luokapo::record::Event::Kind::End ? whole.end : std::nullopt;
            clock.start();
            store.save(static_cast<std::uint64_t>(g + 1), r);
            total += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        }
        times.push_back(total);
    }
    store.close();
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const std::string file = luokapo::store::recordsFileIn(std::string(argv[2]) + "/luokapo");
    writeHistory(file);

    // A game's writes: while it runs (the log is not synced), and the write
    // that ends it (synced, so a power cut a moment later keeps it), pair by
    // pair, in a file of their own on the same disk.
    std::vector<double> running, ending, syncing;
    {
        luokapo::store::Store store;
        store.open(luokapo::store::recordsFileIn(std::string(argv[2]) + "/writes"));
        for (int i = 0; i < 41; ++i) {
            luokapo::record::GameRecord r;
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
            // What the writer spends at most every ten seconds of a game
            // still running: its writes brought to the disk.
            r.hits.emplace_back(305);
            r.cells.emplace_back(6);
            r.score = r.highest = 2100;
            store.save(token, r);
            clock.restart();
            store.sync();
            syncing.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            r.end = luokapo::record::End::TimeUp;
            r.hits.emplace_back(310);
            r.cells.emplace_back(4);
            r.score = r.highest = 2200;
            clock.restart();
            store.save(token, r);
            ending.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
    }

    // The window: the game's recorder has opened the file long before.
    luokapo::recording::Recorder recorder(file);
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
    namespace fs = std::filesystem;
    using luokapo::bench::median;
    const std::string folder = argv[2];

    // A game's course: bytes and the writer's time, with it and without.
    constexpr int kCourseGames = 40;
    const std::vector<double> withCourse = writeGames(folder + "/course.sqlite", kCourseGames, true);
    const std::vector<double> without = writeGames(folder + "/nocourse.sqlite", kCourseGames, false);
    const double bytesWith = static_cast<double>(fs::file_size(folder + "/course.sqlite")) / kCourseGames;
    const double bytesWithout = static_cast<double>(fs::file_size(folder + "/nocourse.sqlite")) / kCourseGames;
    std::size_t events = 0;
    for (int g = 0; g < kCourseGames; ++g)
        events += luokapo::madeup::madeUpGame(static_cast<unsigned>(g + 1)).events.size();

    // A game's page, opened from the long history's last game, kept with its course.
    {
        luokapo::store::Store store;
        store.open(file);
        luokapo::record::GameRecord last = luokapo::madeup::madeUpGame(99);
        last.began = 1767225600 + kGames * 180;
        store.save(static_cast<std::uint64_t>(kGames + 1), last);
    }
    luokapo::recording::Recorder again(file);
    again.start();
    again.flush(std::chrono::seconds(30));
    std::vector<double> page;
    double replayCpu = 0, idleCpu = 0;
    {
        luokapo::recordsview::RecordsWindow w(&again);
        QSignalSpy shown(&w, &luokapo::recordsview::RecordsWindow::shown);
        if (!w.loaded() && !shown.wait(5000))
            return 1;
        w.show();
        for (int i = 0; i < 9; ++i) {
            QElapsedTimer clock;
            clock.start();
            w.openGame(kGames); // the last
            auto* p = w.findChild<luokapo::recordsview::GamePage*>();
            if (!p) {
                std::fprintf(stderr, "no page opened\n");
                return 1;
            }
            QSignalSpy read(p, &luokapo::recordsview::GamePage::shown);
            if (!p->loaded() && !read.wait(5000)) {
                std::fprintf(stderr, "the page never read its game\n");
                return 1;
            }
            p->grab();
            page.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            if (i + 1 < 9)
                delete p;
        }
        // A replay playing for five seconds against five seconds idle, in turn.
        auto* p = w.findChild<luokapo::recordsview::GamePage*>();
        p->show();
        for (int round = 0; round < 2; ++round) {
            double before = cpuMs();
            QTest::qWait(5000);
            idleCpu += cpuMs() - before;
            p->rewind();
            p->play();
            before = cpuMs();
            QTest::qWait(5000);
            replayCpu += cpuMs() - before;
            p->pause();
        }
    }

    const double w = luokapo::bench::median(window), e = luokapo::bench::median(exported);
    const double run = luokapo::bench::median(running), end = luokapo::bench::median(ending);
    std::printf("row|a game's write while it runs (ms, median)|%.2f|-|-|-|-\n", run);
    std::printf("row|  its writes synced, at most every 10 s (ms, median; writer's thread)|%.2f|-|-|-|-\n",
                luokapo::bench::median(syncing));
    std::printf("row|the write that ends a game, synced (ms, median)|%.2f|-|-|< 150 ms (time up's box)|%s\n", end,
                end < 150 ? "yes" : "NO");
    std::printf("row|records window, %d games (ms, median)|%.1f|-|-|< 100 ms|%s\n", kGames, w, w < 100 ? "yes" : "NO");
    std::printf("row|--records, %lld lines (ms, median)|%.0f|-|-|< 1000 ms|%s\n",
                static_cast<long long>(lines.count('\n')), e, e < 1000 ? "yes" : "NO");
    std::printf("row|a game's course: bytes it adds, per game|%.0f|-|-|-|-\n", bytesWith - bytesWithout);
    std::printf("row|  file per game with its course / without (bytes)|%.0f|%.0f|%.2f|-|-\n", bytesWith, bytesWithout,
                bytesWith / bytesWithout);
    std::printf("row|  events per game (mean)|%.0f|-|-|-|-\n", static_cast<double>(events) / kCourseGames);
    std::printf("row|writer's time for a whole game, with course / without (ms, median)|%.2f|%.2f|%.2f|-|-\n",
                median(withCourse), median(without), median(withCourse) / median(without));
    const double pg = median(page);
    std::printf("row|a game's page on %d games, opened and painted (ms, median)|%.1f|-|-|< 100 ms|%s\n", kGames, pg,
                pg < 100 ? "yes" : "NO");
    std::printf("row|replay playing / idle, CPU (ms per second)|%.1f|%.1f|-|nearly nothing|%s\n", replayCpu / 10,
                idleCpu / 10, replayCpu / 10 < 20 ? "yes" : "NO");
    return 0;
}
