// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <variant>

#include "cli/export.h"
#include "cli/printscript.h"
#include "cli/savegame.h"
#include "cli/study.h"
#include "cli/trials.h"
#include "store/playerfile.h"

namespace luokapo::cli {

namespace {

// Every usage error: one line naming the problem and pointing to --help.
constexpr int kUsageError = 2;

// Returns the exit code after printing, so a caller can report and leave in one `return
// usageError(...)`. Qt's own messages arrive as sentences and are trimmed to fit inside the line:
// "Unknown option 'foo'." is printed as "luokapo: unknown option 'foo'; see 'luokapo --help'".
int usageError(QString problem)
{
    if (problem.endsWith(u'.'))
        problem.chop(1);
    // Indexing the first character needs a non-empty string, and a lone "." is empty by now.
    if (!problem.isEmpty())
        problem[0] = problem[0].toLower();
    std::fprintf(stderr, "luokapo: %s; see 'luokapo --help'\n", qPrintable(problem));
    return kUsageError;
}

// The options of the game's own, in the order --help lists them. `value`:
// the name of the value it takes, if it takes one.
struct Option {
    // Without dashes. The rules and commands below look options up by this same spelling, so a
    // rename has to reach all three tables.
    const char* name;
    const char* help;
    // Null makes the option a plain flag; addOptions picks the QCommandLineOption constructor by
    // it.
    const char* value = nullptr;
};
// Giving any option of this table keeps the windows from opening (see readCommandLine). A new one
// that stands for an action also needs its entry in kCommands: without it, the option given alone
// would run the last command there.
constexpr Option kOptions[] = {
    {"records", "Print every recorded game as one JSON object a line, oldest first, and exit."},
    {"course", "With --records: each game's line also holds its course, event by event."},
    {"trials", "With --records: print every trial of every game as one row of a tab-separated table (BIDS events "
               "columns first) instead."},
    {"trials-sidecar", "With --records: print the JSON data dictionary of the --trials table instead."},
    {"study", "With --records: write every game's trials into the new folder DIR, laid out as a study's data "
              "(BIDS): one run a game, a session a day.",
     "DIR"},
    {"participant", "With --study: the participant's label, letters and digits (01 unless given).", "LABEL"},
    {"replay", "Print recorded game N (its line in --records, from 1) as a script that luokapo-drive --record plays "
               "again, and exit.",
     "N"},
    {"save", "Write recorded game N (its line in --records, from 1) to FILE, a game file that luokapo FILE opens, "
             "and exit.",
     "N"},
};

// What may be given with what, checked in this order: the first rule broken
// is the usage error told.
struct Rule {
    enum Kind {
        Needs,     // the first option is given only with the second
        OneAtATime, // at most one of them
        Apart,     // the first never with any of the others
    };
    Kind kind;
    // Position counts for Needs (the dependent option, then the one it needs) and for Apart (the
    // excluding option first); for OneAtATime it does not. The list only refers to its names:
    // their array lives as long as kRules because the table is initialised in place, which a
    // constructor taking the list would not keep up.
    std::initializer_list<const char*> options;
    // Handed to usageError, which adds the program's name and the pointer to --help.
    const char* words;
};
// The order decides which message is told when several rules are broken: `--course --replay 3`
// breaks only the first, while `--records --course --trials` meets every Needs rule and is stopped
// at OneAtATime with a count of 2.
const Rule kRules[] = {
    {Rule::Needs, {"course", "records"}, "--course is given with --records"},
    {Rule::Needs, {"trials", "records"}, "--trials is given with --records"},
    {Rule::Needs, {"trials-sidecar", "records"}, "--trials-sidecar is given with --records"},
    {Rule::Needs, {"study", "records"}, "--study is given with --records"},
    {Rule::Needs, {"participant", "study"}, "--participant is given with --study"},
    {Rule::OneAtATime, {"course", "trials", "trials-sidecar", "study"},
     "--course, --trials, --trials-sidecar and --study are given one at a time"},
    {Rule::Apart, {"records", "replay"}, "--records and --replay cannot be given together"},
    {Rule::Apart, {"save", "records", "replay"}, "--save cannot be given with --records or --replay"},
};

// The commands, the first given of them run: each with what it needs of
// the command line. --save is the only one that takes the file operand.
struct Command {
    const char* option;
    bool takesFile;
    // The int is an exit code and becomes CommandLine::ended, as usageError's does.
    std::function<int(const QCommandLineParser&, const QString& file)> run;
};

// Qt's own options for any Qt program, that the game hands on to Qt.
constexpr const char* kQtValued[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                     "qwindowicon", "qwindowtitle", "display", "geometry", "style", "stylesheet",
                                     "title", "name", "session", "fontengine", "qmljsdebugger"};
constexpr const char* kQtFlags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount", "visual", "ncols", "cmap"};

// Qt's options have to be declared here too, since the parser refuses any option it does not know;
// they are only hidden from --help.
void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("洛卡珀: hit the balls, leave the rings."));
    parser.addHelpOption();
    parser.addVersionOption();
    for (const Option& o : kOptions)
        parser.addOption(o.value ? QCommandLineOption(QString::fromLatin1(o.name), QString::fromUtf8(o.help),
                                                      QString::fromLatin1(o.value))
                                 : QCommandLineOption(QString::fromLatin1(o.name), QString::fromUtf8(o.help)));
    // This only describes FILE in the help text. The parser accepts any number of operands, and
    // readCommandLine does the counting.
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A game file (.luokapo) to open in the game; with --save, the file "
                                                "to write."),
                                 QStringLiteral("[FILE]"));
    for (const char* valued : kQtValued) {
        // The value name is what makes the option take the next argument. Without it, `-style
        // fusion` would leave "fusion" behind as the FILE operand.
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

// Rebuilds a command line holding only what Qt understands, in the tables' order and not the
// user's: `luokapo -reverse game.luokapo --style=fusion` gives "luokapo", "-style", "fusion",
// "-reverse". A valued option given twice is passed on twice, a flag once. The strings are copies
// and do not depend on argv.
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

bool given(const QCommandLineParser& parser, const char* name)
{
    return parser.isSet(QString::fromLatin1(name));
}

// A game's line in --records, a whole number from 1; else the usage error.
std::variant<long long, int> lineOf(const QCommandLineParser& parser, const char* option)
{
    const QString n = parser.value(QString::fromLatin1(option));
    bool number = false;
    const qlonglong line = n.toLongLong(&number);
    // The conversion fails for an empty value, for text and for numbers too large for 64 bits, and
    // is tested first so that front() is never called on an empty string. The digit test refuses
    // what toLongLong would let through, such as "+3" or a leading space.
    if (!number || line < 1 || !n.front().isDigit())
        return usageError(QStringLiteral("--%1 takes a game's line in --records, a whole number from 1, not '%2'")
                              .arg(QLatin1String(option), n));
    return static_cast<long long>(line);
}

// The order matters. --trials, --trials-sidecar and --study come together with --records, so they
// must stand before it or the plain listing would run instead. "records" must also stay last
// because readCommandLine takes the last entry as its default.
const Command kCommands[] = {
    {"save", true,
     [](const QCommandLineParser& parser, const QString& file) {
         const auto line = lineOf(parser, "save");
         if (const int* wrong = std::get_if<int>(&line))
             return *wrong;
         if (file.isEmpty())
             return usageError(QStringLiteral("--save N takes the FILE to write"));
         return cli::saveGame(store::playerRecordsFile(), std::get<long long>(line), file);
     }},
    {"replay", false,
     [](const QCommandLineParser& parser, const QString&) {
         const auto line = lineOf(parser, "replay");
         if (const int* wrong = std::get_if<int>(&line))
             return *wrong;
         return printScript(store::playerRecordsFile(), std::get<long long>(line));
     }},
    {"trials-sidecar", false,
     [](const QCommandLineParser&, const QString&) {
         const std::string_view sidecar = cli::trialsSidecar();
         // Output is buffered, so a full disk may show only at the flush; both calls must succeed
         // for exit code 0.
         return std::fwrite(sidecar.data(), 1, sidecar.size(), stdout) == sidecar.size() && std::fflush(stdout) == 0
             ? 0
             : 1;
     }},
    {"trials", false,
     [](const QCommandLineParser&, const QString&) { return cli::printTrials(store::playerRecordsFile()); }},
    {"study", false,
     [](const QCommandLineParser& parser, const QString&) {
         const QString folder = parser.value(QStringLiteral("study"));
         // Asks whether the option was given, not whether its value is empty, so an explicit empty
         // label goes to the check below instead of turning into 01.
         const QString label = given(parser, "participant") ? parser.value(QStringLiteral("participant"))
                                                            : QStringLiteral("01");
         if (folder.isEmpty())
             return usageError(QStringLiteral("--study takes the folder DIR to write"));
         if (!cli::participantLabel(label.toStdString()))
             return usageError(QStringLiteral("--participant takes a label of letters and digits, not '%1'").arg(label));
         return cli::writeStudy(store::playerRecordsFile(), folder.toLocal8Bit().toStdString(), label.toStdString());
     }},
    {"records", false,
     [](const QCommandLineParser& parser, const QString&) {
         return cli::printRecords(store::playerRecordsFile(), given(parser, "course"));
     }},
};

// The first rule the options given break, in words.
std::optional<QString> broken(const QCommandLineParser& parser)
{
    for (const Rule& rule : kRules) {
        // Copied because an initializer_list cannot be indexed.
        const std::vector<const char*> o(rule.options);
        int count = 0;
        for (const char* name : o)
            count += given(parser, name) ? 1 : 0;
        // For Apart a count above 1 is not enough: `--records --replay 3` counts 2 in the --save
        // rule, yet does not break it because --save itself is absent.
        const bool breaks = rule.kind == Rule::Needs    ? given(parser, o[0]) && !given(parser, o[1])
                            : rule.kind == Rule::Apart ? given(parser, o[0]) && count > 1
                                                       : count > 1;
        if (breaks)
            return QString::fromUtf8(rule.words);
    }
    return std::nullopt;
}

} // namespace

void describeProgram()
{
    // These setters are static and work with or without an application object.
    QCoreApplication::setApplicationName(QStringLiteral("luokapo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUOKAPO_VERSION));
}

// Ends in one of two ways: `ended` holds an exit code, or the file and Qt's arguments are filled
// in for the windows. --help and --version do not return at all.
CommandLine readCommandLine(int argc, char** argv)
{
    CommandLine out;
    QStringList arguments;
    // Converted by hand because QCoreApplication::arguments() needs an application object, and
    // none exists yet.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    // By default Qt reads `-style` as the bundled short options s, t, y, l and e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions); // -platform, -style …
    addOptions(parser);
    // parse() reports errors and leaves the exit to this function, where process() would end the
    // program itself. An unknown option is therefore told even beside --help.
    if (!parser.parse(arguments)) {
        out.ended = usageError(parser.errorText());
        return out;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        out.ended = usageError(QStringLiteral("unexpected argument '%1'").arg(files.at(1)));
        return out;
    }
    const QString file = files.isEmpty() ? QString() : files.first();
    // Anything but the windows: --help, --version, a command, or an option
    // that goes only with a command.
    bool command = false;
    for (const char* name : {"help", "help-all", "version"})
        command = command || given(parser, name);
    for (const Option& o : kOptions)
        command = command || given(parser, o.name);
    // Returns before any application object is made: only one may exist at a time, and the windows
    // need a QApplication where the commands do with a QCoreApplication.
    if (!command) {
        out.file = file;
        out.qtArguments = qtArguments(parser, argv[0]);
        out.platformGiven = given(parser, "platform");
        return out;
    }
    // FILE belongs to the windows or to --save, so `--records game.luokapo` is refused, and so is
    // `--help game.luokapo`.
    if (!given(parser, "save") && !file.isEmpty()) {
        out.ended = usageError(QStringLiteral("unexpected argument '%1'").arg(file));
        return out;
    }
    QCoreApplication cli(argc, argv);
    // Must come before process(), which prints this name and version for --version.
    describeProgram();
    parser.process(cli); // --help and --version end here
    // Checked before a command is chosen, so a forbidden combination runs nothing.
    if (const auto words = broken(parser)) {
        out.ended = usageError(*words);
        return out;
    }
    // The first command given; with none but --records's own options, --records.
    const Command* chosen = &kCommands[std::size(kCommands) - 1];
    for (const Command& c : kCommands)
        if (given(parser, c.option)) {
            chosen = &c;
            break;
        }
    out.ended = chosen->run(parser, chosen->takesFile ? file : QString());
    return out;
}

} // namespace luokapo::cli
