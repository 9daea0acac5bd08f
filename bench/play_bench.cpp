// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The cost of play on the offscreen platform: one tick and one strike,
// each with the repaint of what it changed; and the same again while every
// game is recorded into a records file of its own, and the wait at the
// end of the program for what was recorded to be written.

#include <QAction>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

#include "recording/recorder.h"
#include "store/store.h"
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
    explicit Table(luokapo::recording::Recorder* recorder = nullptr)
        : controller(quiet, walk, recorder)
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
Table* gRecorded = nullptr;

Table& table(const benchmark::State& state)
{
    return state.range(0) ? *gRecorded : *gTable;
}

void BM_Tick(benchmark::State& state)
{
    Table& t = table(state);
    for (auto _ : state) {
        t.controller.timer().fire();
        QApplication::processEvents();
        state.PauseTiming();
        t.keepGoing();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMillisecond)->ArgName("recording")->Arg(0)->Arg(1);

void BM_Strike(benchmark::State& state)
{
    Table& t = table(state);
    for (auto _ : state) {
        state.PauseTiming();
        t.keepGoing();
        t.controller.timer().fire();
        QApplication::processEvents();
        luokapo::platform::PictureBox* lit = t.game().cell(t.controller.game().state.oo);
        state.ResumeTiming();
        Q_EMIT lit->clicked(std::nullopt);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Strike)->Unit(benchmark::kMillisecond)->ArgName("recording")->Arg(0)->Arg(1);

// The end of the program: the game ends and the program waits until what
// was recorded is written and the file closed whole (the records file of
// a run of its own each time: closing ends its recorder).
std::string gExitFolder;

void BM_ExitWrite(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            luokapo::recording::Recorder recorder(
                luokapo::store::recordsFileIn(gExitFolder + "/" + std::to_string(++run)));
            recorder.start();
            Table t(&recorder);
            for (int i = 0; i < 30; ++i) { // a game of thirty hits
                t.controller.timer().fire();
                Q_EMIT t.game().cell(t.controller.game().state.oo)->clicked(std::nullopt);
            }
            QApplication::processEvents();
            state.ResumeTiming();
            t.controller.finishRecording();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
// Timed by the wall clock, which the wait is: the CPU it takes is a sliver of
// it, and iterations counted by CPU time ran for half an hour.
BENCHMARK(BM_ExitWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto t = std::make_unique<Table>();
    gTable = t.get();
    QTemporaryDir folder; // the benchmark's own records file, never the player's
    luokapo::recording::Recorder recorder(luokapo::store::recordsFileIn(folder.path().toStdString()));
    recorder.start();
    auto recorded = std::make_unique<Table>(&recorder);
    gRecorded = recorded.get();
    QTemporaryDir exits;
    gExitFolder = exits.path().toStdString();
    benchmark::RunSpecifiedBenchmarks();
    gTable = nullptr;
    gRecorded = nullptr;
    benchmark::Shutdown();
    return 0;
}
