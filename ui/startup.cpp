// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "startup.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <tuple>

#include "cli/commandline.h"
#include "platform/altkey.h"
#include "platform/endsignals.h"
#include "platform/firstact.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/translations.h"
#include "platform/windowsystem.h"
#include "recording/recorder.h"
#include "recordsview/access.h"
#include "store/playerfile.h"
#include "timing/x11clock.h"
#include "ui/controller.h"

namespace luokapo::ui {

namespace {

// While the window system is being reached: Qt's own complaints wait, and a
// fatal one (no display to be had) becomes one plain line and an exit.
QtMessageHandler qtHandler = nullptr;
QList<std::tuple<QtMsgType, QString, QString>> heldBack;

void whileReachingTheDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QString display = qEnvironmentVariable("DISPLAY", qEnvironmentVariable("WAYLAND_DISPLAY"));
        std::fprintf(stderr, "luokapo: the display %s cannot be reached, so the game window cannot open there\n",
                     qPrintable(display));
        std::_Exit(1);
    }
    heldBack.append({type, QString::fromLatin1(context.category), message});
}

} // namespace

int runWindows(const QString& file, std::vector<QByteArray> qtWords, bool platformGiven)
{
    // A file to open that is no plain file, or is not there, is told in the
    // window, as a double click on it would show.
    if (const std::string why = platform::whyNoDisplay(platformGiven); !why.empty()) {
        std::fprintf(stderr, "luokapo: %s\n", why.c_str());
        return 1;
    }

    // Qt keeps the arguments it is given for as long as it runs.
    std::vector<char*> qtArgv;
    for (QByteArray& w : qtWords)
        qtArgv.push_back(w.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtWords.size());
    qtHandler = qInstallMessageHandler(whileReachingTheDisplay);
    QApplication app(qtArgc, qtArgv.data());
    qInstallMessageHandler(qtHandler);
    for (const auto& [type, category, message] : heldBack) {
        const QByteArray c = category.toLatin1();
        qtHandler(type, QMessageLogContext(nullptr, 0, nullptr, c.constData()), message);
    }
    cli::describeProgram();
    // Ties the windows to the menu entry: the app id on Wayland (on X11 the
    // entry names the window class, luokapo, as StartupWMClass).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.luokapo.luokapo"));
    platform::loadQtChinese(app);
    recordsview::installAccess(); // before any window is made
    platform::seeAltOnce();

    platform::DesktopServices services;
    platform::FixedRandom random;
    recording::Recorder recorder(store::playerRecordsFile());
    ui::Controller controller(services, random, &recorder);
    // Before any window shows: a logout while the game starts ends it as well.
    platform::onEndSignals([&controller] { controller.endAsked(); });
    controller.showTitle();
    // A game file to open (a double click on one): its page comes over the
    // title once the title is on the screen.
    if (!file.isEmpty())
        controller.openFile(file);
    // Once the title window is up and painted, so as not to hold up the
    // first sight of the game: whether the window system's stamps are this
    // machine's clock (a few round trips to the X server; nothing before
    // the title is timed).
    QTimer::singleShot(300, &app, [] { timing::checkWindowSystemClock(); });
    // The records file opens, on the writer's thread, as the player first
    // reaches for anything: the title needs none of it, and a game cannot
    // start before two presses. Whatever hands the records something or
    // asks them for it opens the file as well (an assistive tool's action).
    platform::onFirstAct([&recorder] { recorder.start(); });
    return QApplication::exec();
}

} // namespace luokapo::ui
