// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The game's own onset timing, on whatever window system it runs under: a
// window with one picture box, whose face changes N times; each change is
// awaited as the game awaits a ball, and one line is printed for it:
//   {"how":"presented","onset_ns":…,"asked_ns":…}
// `asked_ns` is when the frame was asked for, before it was painted and
// committed; both on the game's clock (CLOCK_MONOTONIC). Last comes the gap
// between CLOCK_MONOTONIC and CLOCK_MONOTONIC_RAW, read here on its own:
//   {"monotonic_minus_raw_ns":…}
//   luokapo-onset-probe N

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

#include "game/images.h"
#include "platform/picturebox.h"
#include "timing/screenonset.h"

using luokapo::timing::Instant;
using luokapo::timing::ScreenOnset;

namespace {

long long nanos(Instant t)
{
    return static_cast<long long>(t.time_since_epoch().count());
}

const char* name(ScreenOnset::Source how)
{
    switch (how) {
    case ScreenOnset::Source::Presented:
        return "presented";
    case ScreenOnset::Source::Server:
        return "server";
    case ScreenOnset::Source::Composited:
        return "composited";
    case ScreenOnset::Source::Delivered:
        break;
    }
    return "delivered";
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::atoi(argv[1]) : 10;
    QWidget window;
    window.setWindowTitle(QStringLiteral("onset probe"));
    auto* box = new luokapo::platform::PictureBox(QSize(76, 76), &window);
    box->setFace(luokapo::game::image::Blank);
    box->move(24, 24);
    window.resize(140, 140);
    window.show();

    std::unique_ptr<ScreenOnset> onset;
    Instant asked;
    int done = 0;
    const auto next = [&] {
        asked = std::chrono::steady_clock::now();
        box->setFace(done % 2 == 0 ? luokapo::game::image::Ball : luokapo::game::image::Ring);
        onset->expect(box->geometry());
    };
    QTimer::singleShot(500, [&] { // mapped, configured and first painted
        onset = ScreenOnset::watch(&window);
        QObject::connect(onset.get(), &ScreenOnset::shown, [&](Instant at, ScreenOnset::Source how) {
            std::printf("{\"how\":\"%s\",\"onset_ns\":%lld,\"asked_ns\":%lld}\n", name(how), nanos(at), nanos(asked));
            std::fflush(stdout);
            if (++done == frames) {
                timespec mono{}, raw{};
                clock_gettime(CLOCK_MONOTONIC_RAW, &raw);
                clock_gettime(CLOCK_MONOTONIC, &mono);
                std::printf("{\"monotonic_minus_raw_ns\":%lld}\n",
                            (mono.tv_sec - raw.tv_sec) * 1'000'000'000LL + (mono.tv_nsec - raw.tv_nsec));
                QApplication::quit();
                return;
            }
            QTimer::singleShot(50 + done * 7 % 40, next); // frames at uneven moments
        });
        QTimer::singleShot(100, next);
    });
    QTimer::singleShot(30000, [] { QApplication::exit(1); });
    return QApplication::exec();
}
