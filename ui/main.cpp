// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <tuple>
#include <vector>

#include "cli/export.h"
#include "cli/printscript.h"
#include "cli/savegame.h"
#include "cli/trials.h"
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

namespace {

void describe()
{
    QCoreApplication::setApplicationName(QStringLiteral("luokapo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUOKAPO_VERSION));
}

// Every usage error: one line naming the problem and pointing to --help.
constexpr int kUsageError = 2;

int usageError(QString problem)
{
    if (problem.endsWith(u'.'))
        problem.chop(1);
    if (!problem.isEmpty())
        problem[0] = problem[0].toLower();
    std::fprintf(stderr, "luokapo: %s; see 'luokapo --help'\n", qPrintable(problem));
    return kUsageError;
}

// Qt's own options for any Qt program, that the game hands on to Qt.
constexpr const char* kQtValued[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                     "qwindowicon", "qwindowtitle", "display", "geometry", "style", "stylesheet",
                                     "title", "name", "session", "fontengine", "qmljsdebugger"};
constexpr const char* kQtFlags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount", "visual", "ncols", "cmap"};

// What Qt is given: the program's name and the Qt options that were given
// as options, never a word of the file operand (a file named
// "-stylesheet=x.qss" is a file to open, not a style sheet).
std::vector<QByteArray> qtArguments(const QCommandLineParser& parser, const char* program)
{
    std::vector<QByteArray> a{QByteArray(program)};
    for (const char* valued : kQtValued)
        for (const QString& value : parser.values(QString::fromLatin1(valued))) {
            a.push_back(QByteArray("-") + valued);
            a.push_back(value.toLocal8Bit());
        }
    for (const char* flag : kQtFlags)
        if (parser.isSet(QString::fromLatin1(flag)))
            a.push_back(QByteArray("-") + flag);
    return a;
}

// Options of the game's own, and Qt's own options for any Qt program.
void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("洛卡珀: hit the balls, leave the rings."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("records"),
                      QStringLiteral("Print every recorded game as one JSON object a line, oldest first, and exit.")});
    parser.addOption({QStringLiteral("course"),
                      QStringLiteral("With --records: each game's line also holds its course, event by event.")});
    parser.addOption({QStringLiteral("trials"),
                      QStringLiteral("With --records: print every tick of every game as one row of a tab-separated "
                                     "table (BIDS events columns first) instead.")});
    parser.addOption({QStringLiteral("trials-sidecar"),
                      QStringLiteral("With --records: print the JSON data dictionary of the --trials table instead.")});
    parser.addOption({QStringLiteral("replay"),
                      QStringLiteral("Print recorded game N (its line in --records, from 1) as a script that "
                                     "luokapo-drive --record plays again, and exit."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("save"),
                      QStringLiteral("Write recorded game N (its line in --records, from 1) to FILE, a game file "
                                     "that luokapo FILE opens, and exit."),
                      QStringLiteral("N")});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A game file (.luokapo) to open in the game; with --save, the file "
                                                "to write."),
                                 QStringLiteral("[FILE]"));
    for (const char* valued : kQtValued) {
        QCommandLineOption o(QString::fromLatin1(valued), {}, QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char* flag : kQtFlags) {
        QCommandLineOption o{QString::fromLatin1(flag)};
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
}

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

int main(int argc, char** argv)
{
    // The command line first, with no window system: --help, --version,
    // --records and --replay need none, and a wrong option starts nothing.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions); // -platform, -style …
    addOptions(parser);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(QStringLiteral("unexpected argument '%1'").arg(files.at(1)));
    const auto isSet = [&parser](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
    if (isSet("help") || isSet("help-all") || isSet("version") || isSet("records") || isSet("replay")
        || isSet("course") || isSet("save") || isSet("trials") || isSet("trials-sidecar")) {
        if (!isSet("save") && !files.isEmpty())
            return usageError(QStringLiteral("unexpected argument '%1'").arg(files.first()));
        QCoreApplication cli(argc, argv);
        describe();
        parser.process(cli); // --help and --version end here
        if (isSet("course") && !isSet("records"))
            return usageError(QStringLiteral("--course is given with --records"));
        for (const char* with : {"trials", "trials-sidecar"})
            if (isSet(with) && !isSet("records"))
                return usageError(QStringLiteral("--%1 is given with --records").arg(QLatin1String(with)));
        if (int(isSet("course")) + int(isSet("trials")) + int(isSet("trials-sidecar")) > 1)
            return usageError(QStringLiteral("--course, --trials and --trials-sidecar are given one at a time"));
        if (isSet("records") && isSet("replay"))
            return usageError(QStringLiteral("--records and --replay cannot be given together"));
        if (isSet("save") && (isSet("records") || isSet("replay")))
            return usageError(QStringLiteral("--save cannot be given with --records or --replay"));
        // A game's line in --records, a whole number from 1.
        const auto lineOf = [&parser](const char* option) -> std::optional<qlonglong> {
            const QString n = parser.value(QString::fromLatin1(option));
            bool number = false;
            const qlonglong line = n.toLongLong(&number);
            if (!number || line < 1 || !n.front().isDigit())
                return std::nullopt;
            return line;
        };
        const auto notALine = [&parser](const char* option) {
            return usageError(QStringLiteral("--%1 takes a game's line in --records, a whole number from 1, not '%2'")
                                  .arg(QLatin1String(option), parser.value(QString::fromLatin1(option))));
        };
        if (isSet("save")) {
            const auto line = lineOf("save");
            if (!line)
                return notALine("save");
            if (files.isEmpty())
                return usageError(QStringLiteral("--save N takes the FILE to write"));
            return luokapo::records::saveGame(luokapo::records::playerRecordsFile(), *line, files.first());
        }
        if (isSet("replay")) {
            const auto line = lineOf("replay");
            if (!line)
                return notALine("replay");
            return luokapo::replay::printScript(luokapo::records::playerRecordsFile(), *line);
        }
        if (isSet("trials-sidecar")) {
            const std::string_view sidecar = luokapo::records::trialsSidecar();
            return std::fwrite(sidecar.data(), 1, sidecar.size(), stdout) == sidecar.size() && std::fflush(stdout) == 0
                ? 0
                : 1;
        }
        if (isSet("trials"))
            return luokapo::records::printTrials(luokapo::records::playerRecordsFile());
        return luokapo::records::printRecords(luokapo::records::playerRecordsFile(),
                                              parser.isSet(QStringLiteral("course")));
    }
    // A file to open that is no plain file, or is not there, is told in the
    // window, as a double click on it would show.
    if (const std::string why = luokapo::platform::whyNoDisplay(parser.isSet(QStringLiteral("platform"))); !why.empty()) {
        std::fprintf(stderr, "luokapo: %s\n", why.c_str());
        return 1;
    }

    // Qt keeps the arguments it is given for as long as it runs.
    std::vector<QByteArray> qtWords = qtArguments(parser, argv[0]);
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
    describe();
    // Ties the windows to the menu entry: the app id on Wayland (on X11 the
    // entry names the window class, luokapo, as StartupWMClass).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.luokapo.luokapo"));
    luokapo::platform::loadQtChinese(app);
    luokapo::recordsview::installAccess(); // before any window is made
    luokapo::platform::seeAltOnce();

    luokapo::platform::DesktopServices services;
    luokapo::platform::FixedRandom random;
    luokapo::records::Recorder recorder(luokapo::records::playerRecordsFile());
    luokapo::ui::Controller controller(services, random, &recorder);
    // Before any window shows: a logout while the game starts ends it as well.
    luokapo::platform::onEndSignals([&controller] { controller.endAsked(); });
    controller.showTitle();
    // A game file to open (a double click on one): its page comes over the
    // title once the title is on the screen.
    if (!files.isEmpty())
        controller.openFile(files.first());
    // Once the title window is up and painted, so as not to hold up the
    // first sight of the game: whether the window system's stamps are this
    // machine's clock (a few round trips to the X server; nothing before
    // the title is timed).
    QTimer::singleShot(300, &app, [] { luokapo::timing::checkWindowSystemClock(); });
    // The records file opens, on the writer's thread, as the player first
    // reaches for anything: the title needs none of it, and a game cannot
    // start before two presses. Whatever hands the records something or
    // asks them for it opens the file as well (an assistive tool's action).
    luokapo::platform::onFirstAct([&recorder] { recorder.start(); });
    return QApplication::exec();
}
