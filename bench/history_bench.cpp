// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Long histories against none, each in a process of its own:
//   luokapo-bench-history window FILE
//     the recorder opened on FILE as the game opens it and idle, then the
//     records window: its time from its making to its first page painted with
//     everything read, each page's paint, a game's page opened on the last
//     game, and the resident memory once the file is open and with the
//     window open. Prints "window|open ms|page ms (worst)|game page ms|
//     rss open MiB|rss window MiB", the game page "-" with no game and
//     "failed" where it never showed.
//   luokapo-bench-history move FILE V4
//     writes V4: the games of FILE (any version) as version 4 kept them,
//     every event a row; then times taking copies of it on to the present
//     version (three runs) and prints "move|ms|bytes before|bytes after".

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "record/names.h"
#include "recording/recorder.h"
#include "recordsview/gamepage.h"
#include "recordsview/recordswindow.h"
#include "stats.h"
#include "olderfile.h"
#include "store/store.h"

namespace {

namespace fs = std::filesystem;

// Reads Linux's /proc, where the figure is in kB: 204800 gives 200.0. The result is -1 if the line
// is not found.
double rssMiB()
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

int window(const std::string& file)
{
    luokapo::recording::Recorder recorder(file);
    recorder.start();
    // The file opened, and the writer idle: as when the player opens the
    // window, a few seconds after the start.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::promise<void> idle;
    recorder.query([&idle](const luokapo::store::Store&) { idle.set_value(); });
    idle.get_future().wait();
    QApplication::processEvents();
    const double open = rssMiB();
    QElapsedTimer clock;
    clock.start();
    luokapo::recordsview::RecordsWindow w(&recorder);
    QSignalSpy shown(&w, &luokapo::recordsview::RecordsWindow::shown);
    if (!w.loaded() && !shown.wait(60000))
        return 1;
    w.show();
    w.grab();
    const double openMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    double worstPage = 0;
    auto* pages = w.findChild<QTabWidget*>();
    for (int page = 0; page < pages->count(); ++page) {
        clock.restart();
        pages->setCurrentIndex(page);
        w.grab();
        worstPage = std::max(worstPage, static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    const double withWindow = rssMiB();
    std::string gamePage = "-";
    if (luokapo::store::Store probe; true) {
        probe.openToRead(file);
        const std::size_t n = probe.games().size();
        if (n > 0) {
            gamePage = "failed";
            clock.restart();
            w.openGame(n - 1);
            if (auto* p = w.findChild<luokapo::recordsview::GamePage*>()) {
                QSignalSpy read(p, &luokapo::recordsview::GamePage::shown);
                if (p->loaded() || read.wait(60000)) {
                    p->grab();
                    char ms[32];
                    std::snprintf(ms, sizeof ms, "%.1f", static_cast<double>(clock.nsecsElapsed()) / 1e6);
                    gamePage = ms;
                }
            }
        }
    }
    std::printf("window|%.1f|%.1f|%s|%.1f|%.1f\n", openMs, worstPage, gamePage.c_str(), open, withWindow);
    return 0;
}

int move(const std::string& file, const std::string& v4)
{
    using namespace luokapo::record;
    using namespace luokapo::store;
    if (!writeAsVersion(file, v4, 4))
        return 1;

    std::vector<double> ms;
    std::uintmax_t after = 0;
    for (int run = 0; run < 3; ++run) {
        const std::string copy = v4 + ".copy";
        fs::copy_file(v4, copy, fs::copy_options::overwrite_existing);
        QElapsedTimer clock;
        clock.start();
        {
            Store s;
            s.open(copy);
            if (!s.writable())
                return 1;
            s.close();
        }
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        after = fs::file_size(copy);
        fs::remove(copy);
    }
    std::printf("move|%.0f|%ju|%ju\n", luokapo::bench::median(ms), fs::file_size(v4), after);
    fs::remove(v4);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is made, which picks its platform then. A platform already
    // chosen is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // argc counts the program's name too. Wrong usage exits with 2, a failed run with 1.
    if (argc == 3 && std::string(argv[1]) == "window")
        return window(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "move")
        return move(argv[2], argv[3]);
    std::fprintf(stderr, "usage: luokapo-bench-history window FILE | move FILE V4\n");
    return 2;
}
