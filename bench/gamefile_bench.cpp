// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The largest game file the reader takes in: a whole game with pauses up to
// the steps a file may hold, opened as a friend opens one and painted, then
// painted again at every tick its replay steps to. Printed as rows of
// bench/run.sh's table.

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gamefile/gamefile.h"
#include "tools/madeup/madeup.h"
#include "recordsview/gamepage.h"
#include "stats.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    using luokapo::record::Event;
    const std::size_t most = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : luokapo::gamefile::kMostEvents;
    luokapo::record::GameRecord big = luokapo::madeup::madeUpGame(99);
    Event stop = big.events.back(), go = big.events.back();
    stop.kind = Event::Kind::Stop;
    go.kind = Event::Kind::Go;
    while (big.events.size() + 2 <= most) {
        big.events.insert(big.events.end() - 1, stop);
        big.events.insert(big.events.end() - 1, go);
    }
    const auto bytes = luokapo::gamefile::write(big, QStringLiteral("张三"), QStringLiteral("luokapo bench"));
    const luokapo::gamefile::Read read = bytes ? luokapo::gamefile::read(*bytes) : luokapo::gamefile::Read{};
    if (!read.game) {
        std::fprintf(stderr, "the largest file was refused: %s\n", qPrintable(read.problem));
        return 1;
    }
    std::vector<double> page, frame;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        luokapo::recordsview::GamePage p(read.game->game, nullptr);
        p.markFromFile(read.game->player, read.game->program);
        p.grab();
        page.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (i == 0)
            for (int t = 0; t < read.game->game.ticks; ++t) {
                clock.restart();
                p.stepTick();
                p.grab();
                frame.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            }
    }
    const double pg = luokapo::bench::median(page), worst = *std::max_element(frame.begin(), frame.end());
    std::printf("row|the largest game file (%zu steps, %d ticks): its page opened and painted (ms, median)|%.1f|-|-|< 100 ms|%s\n",
                read.game->game.events.size(), read.game->game.ticks, pg, pg < 100 ? "yes" : "NO");
    std::printf("row|  its replay stepped tick by tick, painted (ms, slowest frame)|%.1f|-|-|< 100 ms|%s\n", worst,
                worst < 100 ? "yes" : "NO");
    return 0;
}
