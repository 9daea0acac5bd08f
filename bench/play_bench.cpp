// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The cost of play on the offscreen platform: one tick and one strike,
// each with the repaint of what it changed.

#include <QAction>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

#include "ui/controller.h"

namespace {

using luokapo::ui::Controller;

// Always a ball, walking round the board.
class Walk final : public luokapo::game::RandomSource {
public:
    float next() override
    {
        first_ = !first_;
        if (first_)
            return 0.9f;
        cell_ = (cell_ + 1) % 9;
        return (static_cast<float>(cell_) + 0.5f) / 9.0f;
    }

private:
    bool first_ = false;
    int cell_ = 0;
};

struct Table {
    Table()
        : controller(quiet, walk)
    {
        controller.timer().setDriven(true);
        controller.showTitle();
        Q_EMIT controller.titleWindow().startButton()->mouseUp(Qt::LeftButton);
        Q_EMIT game().startButton()->mouseUp(Qt::LeftButton);
        QApplication::processEvents();
    }
    luokapo::ui::GameWindow& game() { return *controller.gameWindow(); }
    // Keeps the clock away from the 60th tick.
    void keepGoing()
    {
        if (controller.game().state.shijian >= 50) {
            game().item(QStringLiteral("chonglai"))->trigger();
            QApplication::processEvents();
        }
    }

    luokapo::platform::SilentServices quiet;
    Walk walk;
    Controller controller;
};

// Made in main, after the application and gone before it.
Table* gTable = nullptr;

Table& table()
{
    return *gTable;
}

void BM_Tick(benchmark::State& state)
{
    Table& t = table();
    for (auto _ : state) {
        t.controller.timer().fire();
        QApplication::processEvents();
        state.PauseTiming();
        t.keepGoing();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMillisecond);

void BM_Strike(benchmark::State& state)
{
    Table& t = table();
    for (auto _ : state) {
        state.PauseTiming();
        t.keepGoing();
        t.controller.timer().fire();
        QApplication::processEvents();
        luokapo::platform::PictureBox* lit = t.game().cell(t.controller.game().state.oo);
        state.ResumeTiming();
        Q_EMIT lit->clicked();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Strike)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto t = std::make_unique<Table>();
    gTable = t.get();
    benchmark::RunSpecifiedBenchmarks();
    gTable = nullptr;
    benchmark::Shutdown();
    return 0;
}
