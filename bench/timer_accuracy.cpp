// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A whole game at real speed on the offscreen platform, 2000 ms down to the
// 59 ms ticks: each tick's time by the clock against the interval set at the
// tick before. Prints result rows "row|measure|game|reference|ratio|target|met".

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "stats.h"
#include "platform/random.h"
#include "ui/controller.h"

namespace {

using luokapo::bench::median;

// The time-up message ends the measured game.
class Quiet final : public luokapo::platform::SilentServices {
public:
    void end() override { QApplication::exit(0); }
};

// Each interval's time by the clock less the interval that was set for it.
std::vector<double> deviations(const std::vector<double>& at, const std::vector<int>& intervals, const char* who)
{
    std::vector<double> off;
    const bool verbose = qEnvironmentVariableIsSet("LUOKAPO_BENCH_VERBOSE");
    for (size_t i = 1; i < at.size(); ++i) {
        const double d = (at[i] - at[i - 1]) - intervals[i - 1];
        if (verbose)
            std::fprintf(stderr, "%s tick %2zu: interval %4d ms, came %+.2f ms off\n", who, i, intervals[i - 1], d);
        off.push_back(std::abs(d));
    }
    return off;
}

// A bare Qt precise timer through the same intervals, as a program that
// sets each new interval in its handler would run it.
std::vector<double> bareTimer(const std::vector<int>& intervals)  // tick times, ms
{
    QElapsedTimer clock;
    std::vector<double> at;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    size_t next = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        at.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (++next >= intervals.size()) {
            timer.stop();
            QApplication::exit(0);
        } else if (intervals[next] != timer.interval()) {
            timer.setInterval(intervals[next]);
        }
    });
    timer.start(intervals[0]);
    clock.start();
    at.push_back(0.0);
    QApplication::exec();
    return at;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Quiet quiet;
    luokapo::platform::FixedRandom random;
    luokapo::ui::Controller controller(quiet, random);
    controller.showTitle();

    QElapsedTimer clock;
    std::vector<double> at;      // ms, just after each tick's handler
    std::vector<int> intervals;  // the interval in force from that moment
    QObject::connect(&controller.timer(), &luokapo::timing::TickTimer::timeout, &app, [&] {
        at.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        intervals.push_back(controller.timer().interval());
    });

    Q_EMIT controller.titleWindow().startButton()->mouseUp(Qt::LeftButton);
    Q_EMIT controller.gameWindow()->startButton()->mouseUp(Qt::LeftButton);
    clock.start();
    at.push_back(0.0);
    intervals.push_back(controller.timer().interval());
    QApplication::exec();
    const std::vector<double> game = deviations(at, intervals, "game");
    intervals.pop_back(); // the last tick's interval never ran
    const std::vector<double> bareAt = bareTimer(intervals);
    const std::vector<double> bare = deviations(bareAt, intervals, "bare");
    const double ideal = std::accumulate(intervals.begin(), intervals.end(), 0.0);

    const double med = median(game);
    const double bareMed = median(bare);
    const double worst = *std::max_element(game.begin(), game.end());
    const double ratio = bareMed > 0 ? med / bareMed : 0;
    // A bare timer's median is a fraction of a millisecond: the ratio holds
    // the game to it, with a floor of a tenth of a millisecond for noise.
    const bool met = med <= std::max(1.2 * bareMed, bareMed + 0.1);
    std::printf("row|timer: median deviation of an interval over %zu ticks (ms)|%.2f|%.2f|%.2f|<= 1.2 x bare|%s\n",
                game.size(), med, bareMed, ratio, met ? "yes" : "NO");
    std::printf("row|timer: drift over the whole game (ms)|%.2f|%.2f|-|-|-\n", at.back() - ideal, bareAt.back() - ideal);
    // A tick the system woke late shows twice here: its interval long and
    // the next one short by as much, since the next still counts from when
    // it was due. A hiccup of the system's shows in the bare timer too.
    const double bareWorst = *std::max_element(bare.begin(), bare.end());
    std::printf("row|timer: largest deviation (ms)|%.2f|%.2f|-|<= 3 ms or bare|%s\n", worst, bareWorst,
                worst <= std::max(3.0, bareWorst) ? "yes" : "NO");
    return 0;
}
