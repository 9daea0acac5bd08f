// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "endsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace luokapo::platform {

namespace {

// Carries a signal into the event loop through a pipe: the handler writes one byte, and a notifier
// on the read end then calls ended outside signal context, where ordinary code may run.
int pipeEnds[2] = {-1, -1};
volatile sig_atomic_t asked = 0;

void handle(int sig)
{
    if (asked) {
        // Asked again while the game winds up: no more waiting.
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        // The signal stays blocked while its own handler runs, so the raised one takes its default
        // action on return.
        return;
    }
    asked = 1;
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(pipeEnds[1], &byte, 1);
}

} // namespace

void onEndSignals(std::function<void()> ended)
{
    // A repeat call changes nothing, and if the pipe fails the signals keep their existing
    // handling.
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, ended = std::move(ended)] {
        char byte;
        while (::read(pipeEnds[0], &byte, 1) > 0) {
        }
        notifier->setEnabled(false);
        ended();
    });
    // Handlers go in last, once the pipe they write to exists.
    struct sigaction sa{};
    sa.sa_handler = handle;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(sig, &sa, nullptr);
}

} // namespace luokapo::platform
