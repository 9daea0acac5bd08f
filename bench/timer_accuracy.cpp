// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A whole game at real speed on the offscreen platform, 2000 ms down to the
// 59 ms ticks: each tick's time by the clock against the interval set at the
// tick before. Prints result rows "row|measure|game|reference|ratio|target|met".

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

    std::vector<double> deviations;
    const bool verbose = qEnvironmentVariableIsSet("LUOKAPO_BENCH_VERBOSE");
    for (size_t i = 1; i < at.size(); ++i) {
        const double off = (at[i] - at[i - 1]) - intervals[i - 1];
        if (verbose)
            std::fprintf(stderr, "tick %2zu: interval %4d ms, came %+.2f ms off\n", i, intervals[i - 1], off);
        deviations.push_back(std::abs(off));
    }
    const double med = median(deviations);
    const double worst = *std::max_element(deviations.begin(), deviations.end());
    std::printf("row|timer: median deviation over %zu ticks (ms)|%.2f|-|-|<= 1 ms|%s\n", deviations.size(), med,
                med <= 1.0 ? "yes" : "NO");
    std::printf("row|timer: largest deviation (ms)|%.2f|-|-|<= 3 ms|%s\n", worst, worst <= 3.0 ? "yes" : "NO");
    return 0;
}
