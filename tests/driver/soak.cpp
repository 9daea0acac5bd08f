// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// luokapo-soak: random play through luokapo-drive. Each seed makes a script
// of random commands (every command the driver knows: presses and releases
// with every button, clicks on lit and unlit cells, both windows' menus, the
// pop-up, ticks with draws, close boxes), asks for the state after every
// command and checks that the game stays sound:
//
//   at most one enabled cell; 0 <= shijian <= 60; interval > 0;
//   -300 <= fen <= 32767; the three captions well-formed; no error line;
//   exit status 0.
//
// Given the game too, each script is played recording into a folder of its
// own, and every game recorded must add up: its score is the score it began
// with, 100 for each hit and less 300 for each ring struck; and every game in
// the file is listed (the game leaves out only rows no play could make).
//
// A failing seed is cut down to a short script that still fails, and printed.
//
//   luokapo-soak DRIVE FIRST_SEED COUNT [GAME]

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "replay/replay.h"
#include "store/store.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Script = std::vector<std::string>;

QString gDrive;
QString gGame; // when set, every script is recorded and its records checked
int gReplayed = 0; // games whose course and script were checked

std::string numtext(int v)
{
    return v >= 0 ? " " + std::to_string(v) : std::to_string(v);
}

// ------------------------------------------------------------- generator --

Script generate(unsigned seed)
{
    std::mt19937 rng(seed);
    const int length = seed % 3 == 0 ? 1600 : 500;
    const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    const auto pick = [&](const auto& list) { return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(rng)]; };
    const auto value = [&]() -> std::string {
        static const std::vector<std::string> edges = {"0", "0.5", "0.99999994", "0.49999997", "0.5000001"};
        if (chance(0.08))
            return pick(edges);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6f", std::uniform_real_distribution<double>(0, 1)(rng));
        return buf;
    };

    static const std::vector<std::string> safeControls = {
        "title.start", "game.start", "game.pause", "game.back", "game.restart", "game.cell0", "game.cell1",
        "game.cell2", "game.cell3", "game.cell4", "game.cell5", "game.cell6", "game.cell7", "game.cell8"};
    static const std::vector<std::string> exits = {"title.exit", "game.exit"};
    static const std::vector<std::string> buttons = {"", " left", " right", " middle"};
    static const std::vector<std::string> titleItems = {"kaishi", "chonglai", "dangqianfenshu", "zuigaofenshu",
                                                        "youxijieshao", "benchengxu"};
    static const std::vector<std::string> gameItems = {"kaishi", "chonglai", "dangqianfenshu", "zuigaofenshu",
                                                       "chengxushuoming", "shuoming"};
    static const std::vector<std::string> infoItems = {"dangqianfenshu", "zuigaofenshu", "chengxushuoming",
                                                       "shuoming"};
    static const std::vector<std::string> popupChoices = {"", " kaishi", " chonglai"};
    static const std::vector<std::string> windows = {"title", "game"};

    Script s;
    int lit = -1;      // the cell the last scripted draw lights, if its tick ran
    bool ball = false; // and whether it shows the ball
    // Every third seed plays carefully: it hits the balls, leaves the rings
    // and starts again from the menu before the clock runs out, so that runs
    // reach the time limit and the top of the score.
    const bool careful = seed % 3 == 0;
    int ticks = 0;
    const auto tickWithDraws = [&] {
        const std::string first = chance(careful ? 0.9 : 0.6) ? "0.9" : value();
        const std::string second = value();
        lit = std::min(8, static_cast<int>(std::stod(second) * 9));
        ball = std::stod(first) > 0.5;
        s.push_back("draw " + first + " " + second);
        s.push_back("tick");
        ++ticks;
    };
    if (careful) {
        s.push_back("release title.start");
        s.push_back("release game.start");
    }
    while (static_cast<int>(s.size()) < length) {
        if (careful) {
            const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
            if (ticks % 55 == 54 && chance(0.9)) {
                s.push_back("menu game.kaishi");
                ++ticks;
            } else if (roll < 85) {
                tickWithDraws();
                if (ball)
                    s.push_back("click game.cell" + std::to_string(lit));
            } else if (roll < 92) {
                s.push_back("menu game." + pick(infoItems));
            } else if (roll < 97) {
                // Pause and resume at once: a tick while paused would leave its
                // draws queued and the script would lose track of the lit cell.
                s.push_back("click game.pause");
                s.push_back("click game.pause");
            } else {
                s.push_back("click game.cell" + std::to_string(std::uniform_int_distribution<int>(0, 8)(rng)));
            }
            continue;
        }
        const int roll = std::uniform_int_distribution<int>(0, 999)(rng);
        if (roll < 300) {
            tickWithDraws();
        } else if (roll < 450) {
            s.push_back("click game.cell" + std::to_string(lit >= 0 && chance(0.7) ? lit : std::uniform_int_distribution<int>(0, 8)(rng)));
        } else if (roll < 650) {
            const std::string c = pick(safeControls);
            const std::string b = pick(buttons);
            if (chance(0.5))
                s.push_back("press " + c + b);
            s.push_back("release " + (chance(0.8) ? c : pick(safeControls)) + b);
        } else if (roll < 750) {
            s.push_back("click " + pick(safeControls));
        } else if (roll < 830) {
            s.push_back("menu game." + pick(gameItems));
        } else if (roll < 880) {
            s.push_back("menu title." + pick(titleItems));
        } else if (roll < 910) {
            s.push_back("popup" + pick(popupChoices));
        } else if (roll < 940) {
            s.push_back("press " + pick(exits) + pick(buttons));
        } else if (roll < 996) {
            s.push_back("state");
        } else {
            // The ways out, rarely: each ends the run.
            switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
            case 0: s.push_back("release " + pick(exits)); break;
            case 1: s.push_back("menu title.tuichu"); break;
            case 2: s.push_back("menu game.tuichu"); break;
            case 3: s.push_back("popup tuichu"); break;
            default: s.push_back("close " + pick(windows)); break;
            }
        }
    }
    return s;
}

// --------------------------------------------------------------- checking --

struct Verdict {
    bool ok = true;
    std::string why;
};

Verdict checkState(const QJsonObject& state)
{
    const QJsonValue game = state.value("game");
    if (game.isNull())
        return {};
    const QJsonObject g = game.toObject();
    const auto bad = [](const std::string& why) { return Verdict{false, why}; };
    int enabled = 0;
    for (const QJsonValue c : g.value("cells").toArray())
        enabled += c.toObject().value("enabled").toBool() ? 1 : 0;
    if (enabled > 1)
        return bad(std::to_string(enabled) + " cells enabled");
    const int shijian = g.value("shijian").toInt(-1);
    if (shijian < 0 || shijian > 60)
        return bad("shijian " + std::to_string(shijian));
    const int interval = g.value("timer").toObject().value("interval").toInt(0);
    if (interval <= 0)
        return bad("interval " + std::to_string(interval));
    const int fen = g.value("fen").toInt(99999);
    if (fen < -300 || fen > 32767)
        return bad("fen " + std::to_string(fen));
    const std::string score = g.value("score").toString().toStdString();
    if (score != "您的分数\n" + numtext(fen))
        return bad("score caption '" + score + "' for fen " + std::to_string(fen));
    const std::string level = g.value("level").toString().toStdString();
    if (level != "这是第" + numtext(g.value("k").toInt()) + "关")
        return bad("level caption '" + level + "'");
    const std::string feedback = g.value("feedback").toString().toStdString();
    if (feedback != "" && feedback != "打对啦！\n：）" && feedback != "好笨哦！\n：（")
        return bad("feedback caption '" + feedback + "'");
    return {};
}

// The script as played: a state after every command.
std::string withStates(const Script& s)
{
    std::string text;
    for (const std::string& line : s)
        text += line + "\nstate\n";
    return text;
}

// Runs a program with `env` and `input`; its standard output, or none when it
// failed or hung.
std::optional<QByteArray> run(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                              const QByteArray& input = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

// Every game's course, run through the rules, makes exactly its record; and
// the script `luokapo --replay` makes of it, played by the driver, ends on
// its score and records the same game again.
Verdict checkReplays(const QProcessEnvironment& env, const QString& file)
{
    using namespace luokapo;
    store::Store store;
    store.openToRead(file.toStdString());
    const std::vector<record::GameRecord> games = store.games();
    for (std::size_t i = 0; i < games.size(); ++i) {
        const record::GameRecord& g = games[i];
        const std::string which = "game " + std::to_string(i + 1) + " (score " + std::to_string(g.score) + "): ";
        const auto events = store.events(g.id.value);
        if (!events || events->empty())
            return {false, which + "no course kept"};
        replay::Replay r(*events);
        r.finish();
        if (r.mismatch())
            return {false, which + "the rules part from the course at event " + std::to_string(*r.mismatch())};
        if (!replay::sameGame(r.record(), g))
            return {false, which + "the course makes another record: score " + std::to_string(r.record().score)
                               + ", hits " + std::to_string(r.record().hits.size()) + ", rings "
                               + std::to_string(r.record().rings) + ", missed " + std::to_string(r.record().missed)};

        const auto script = run(gGame, {QStringLiteral("--replay"), QString::number(i + 1)}, env);
        if (!script)
            return {false, which + "luokapo --replay failed"};
        QTemporaryDir again;
        QProcessEnvironment replayed = env;
        replayed.insert(QStringLiteral("XDG_DATA_HOME"), again.path());
        const auto played = run(gDrive, {QStringLiteral("--record")}, replayed, *script);
        if (!played)
            return {false, which + "the driver failed on its script:\n" + script->toStdString()};
        std::optional<int> lastFen;
        for (const QByteArray& line : played->split('\n')) {
            const QJsonObject e = QJsonDocument::fromJson(line).object();
            if (e.value("event").toString() == QLatin1String("state") && e.value("game").isObject())
                lastFen = e.value("game").toObject().value("fen").toInt();
        }
        if (lastFen != g.score)
            return {false, which + "the script's last state shows fen " + std::to_string(lastFen.value_or(-99999))};
        const auto listed = run(gGame, {QStringLiteral("--records")}, replayed);
        const QList<QByteArray> lines = listed ? listed->trimmed().split('\n') : QList<QByteArray>{};
        const QJsonObject last = lines.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(lines.last()).object();
        QJsonArray cells;
        for (const auto& c : g.cells)
            cells.append(c ? QJsonValue(*c) : QJsonValue(QJsonValue::Null));
        if (last.value("score").toInt(-99999) != g.score || last.value("carried").toInt(-1) != g.carried
            || last.value("hits").toArray().size() != static_cast<qsizetype>(g.hits.size())
            || last.value("rings").toInt(-1) != g.rings || last.value("cells").toArray() != cells)
            return {false, which + "the driver recorded another game: " + lines.value(lines.size() - 1).toStdString()};
        ++gReplayed;
    }
    return {};
}

// Every recorded game adds up: score = carried + 100 hits − 300 rings.
Verdict checkRecords(const QProcessEnvironment& env)
{
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(gGame, {QStringLiteral("--records")});
    if (!game.waitForFinished(30000) || game.exitCode() != 0)
        return {false, "luokapo --records failed"};
    int listed = 0;
    for (const QByteArray& line : game.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        ++listed;
        const QJsonObject g = QJsonDocument::fromJson(line).object();
        const int score = g.value("score").toInt(), carried = g.value("carried").toInt(-99999);
        const auto hits = static_cast<int>(g.value("hits").toArray().size());
        const int rings = g.value("rings").toInt();
        if (score != 32767 && score != carried + 100 * hits - 300 * rings)
            return {false, "a record that does not add up: " + line.toStdString()};
        if (g.value("cells").toArray().size() != hits)
            return {false, "a record with a cell missing: " + line.toStdString()};
    }
    const QByteArray file = (env.value(QStringLiteral("XDG_DATA_HOME")) + "/luokapo/records.sqlite").toLocal8Bit();
    sqlite3* db = nullptr;
    int rows = 0;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM games", -1, &count, nullptr) == SQLITE_OK
            && sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    if (rows != listed)
        return {false, "games in the file not listed: " + std::to_string(rows) + " rows, " + std::to_string(listed)
                           + " listed"};
    return checkReplays(env, QString::fromLocal8Bit(file));
}

Verdict play(const Script& s)
{
    QProcess drive;
    QTemporaryDir data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!gGame.isEmpty()) {
        env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        drive.setProcessEnvironment(env);
    }
    drive.start(gDrive, gGame.isEmpty() ? QStringList() : QStringList{QStringLiteral("--record")});
    if (!drive.waitForStarted())
        return {false, "the driver did not start"};
    drive.write(QByteArray::fromStdString(withStates(s)));
    drive.closeWriteChannel();
    if (!drive.waitForFinished(60000)) {
        drive.kill();
        drive.waitForFinished();
        return {false, "the driver hung"};
    }
    for (const QByteArray& line : drive.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject e = QJsonDocument::fromJson(line).object();
        const QString event = e.value("event").toString();
        if (event == QLatin1String("error"))
            return {false, "error line: " + line.toStdString()};
        if (event == QLatin1String("state")) {
            const Verdict v = checkState(e);
            if (!v.ok)
                return v;
        }
    }
    if (drive.exitStatus() != QProcess::NormalExit || drive.exitCode() != 0)
        return {false, "exit status " + std::to_string(drive.exitCode()) + " (" +
                           drive.readAllStandardError().right(400).toStdString() + ")"};
    return gGame.isEmpty() ? Verdict{} : checkRecords(env);
}

// What a failure is about, without its numbers and texts: a shorter script
// must fail the same way to stand in for the long one.
std::string kind(const std::string& why)
{
    std::string k;
    for (const char c : why.substr(0, why.find('\'')))
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-')
            k += c;
    return k;
}

// Cuts a failing script down while it still fails the same way: chunks
// first, then single lines, for a minute and a half at most.
Script minimise(Script s)
{
    const std::string failure = kind(play(s).why);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    for (size_t chunk = s.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at < s.size() && std::chrono::steady_clock::now() < deadline;) {
            Script shorter = s;
            shorter.erase(shorter.begin() + at, shorter.begin() + std::min(s.size(), at + chunk));
            const Verdict v = shorter.empty() ? Verdict{} : play(shorter);
            if (!v.ok && kind(v.why) == failure)
                s = std::move(shorter);
            else
                at += chunk;
        }
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: luokapo-soak DRIVE FIRST_SEED COUNT [GAME]\n");
        return 2;
    }
    gDrive = QString::fromLocal8Bit(argv[1]);
    if (argc == 5)
        gGame = QString::fromLocal8Bit(argv[4]);
    const unsigned first = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const int count = std::atoi(argv[3]);

    int passed = 0, failed = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned seed = first + static_cast<unsigned>(i);
        const Script script = generate(seed);
        const Verdict v = play(script);
        if (v.ok) {
            ++passed;
            continue;
        }
        ++failed;
        std::printf("seed %u fails: %s\n", seed, v.why.c_str());
        const Script small = minimise(script);
        std::printf("a script that reproduces it (%s):\n--8<--\n%s--8<--\n", play(small).why.c_str(),
                    withStates(small).c_str());
    }
    std::printf("soak: %d passed, %d failed\n", passed, failed);
    if (!gGame.isEmpty())
        std::printf("soak: %d recorded games played again by the rules and by the driver, each the same game\n",
                    gReplayed);
    return failed == 0 ? 0 : 1;
}
