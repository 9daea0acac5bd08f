// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A game as a file: written and read back whole; the name a player expects;
// and every way a file can be other than a whole game, each told in one
// sentence that names it, the game never read.

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <ctime>
#include <functional>

#include "gamefile/gamefile.h"
#include "record/packedcourse.h"
#include "tools/madeup/madeup.h"

namespace luokapo::gamefile {
namespace {

using record::GameRecord;

QByteArray fileOf(const GameRecord& g)
{
    // The tests that read a file back look for this same player and program.
    const auto bytes = write(g, QStringLiteral("张三"), QStringLiteral("luokapo 9.9.9"));
    EXPECT_TRUE(bytes);
    // EXPECT_TRUE lets the test go on after a failure, so a missing file becomes an empty one here
    // and is not dereferenced.
    return bytes.value_or(QByteArray());
}

// The document changed by `change`, with its check value made again as a
// writer would: what is wrong is then the change, not the check.
QByteArray changed(const QByteArray& file, const std::function<void(QJsonObject&, QJsonObject&)>& change)
{
    // Qt hands out JSON objects as values, so game is a copy. The change works on both, and game
    // has to be put back into doc before the check value is made.
    QJsonObject doc = QJsonDocument::fromJson(file).object();
    QJsonObject game = doc.value(QStringLiteral("game")).toObject();
    change(doc, game);
    doc.insert(QStringLiteral("game"), game);
    // The check value covers the document without itself, so the old one must be out before the
    // bytes are summed.
    doc.remove(QStringLiteral("sum"));
    // The sum is taken over the compact form, while the file returned below is indented. This is
    // why the spacing of a file has no part in its check.
    const QByteArray compact = QJsonDocument(doc).toJson(QJsonDocument::Compact);
    const auto crc = record::checksum(reinterpret_cast<const std::uint8_t*>(compact.data()), std::size_t(compact.size()));
    // Eight hex digits with zeros in front: a sum of 0x1a2b is written crc32:00001a2b.
    doc.insert(QStringLiteral("sum"), QStringLiteral("crc32:%1").arg(crc, 8, 16, QLatin1Char('0')));
    return QJsonDocument(doc).toJson();
}

TEST(GameFile, ReadsBackTheGameItWasWrittenFrom)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        // Every fourth seed passes 500 as the second argument and the others 0, so both kinds of
        // game go through the file.
        GameRecord g = madeup::madeUpGame(seed, seed % 4 ? 0 : 500);
        const QByteArray file = fileOf(g);
        // The course as the records keep it: each event with only its own values.
        for (record::Event& e : g.events)
            e = record::kept(e);
        // The file is made before the events are cut down to what is kept, so the writer is given
        // the full events and the comparison below the kept ones.
        EXPECT_LT(file.size(), 8 * 1024) << "seed " << seed;
        const Read back = read(file);
        ASSERT_TRUE(back.game) << "seed " << seed << ": " << back.problem.toStdString();
        EXPECT_TRUE(back.game->game == g) << "seed " << seed;
        // The file carries no record id, so a game read from one has id 0.
        EXPECT_EQ(back.game->game.id.value, 0);
        EXPECT_EQ(back.game->player, QStringLiteral("张三"));
        EXPECT_EQ(back.game->program, QStringLiteral("luokapo 9.9.9"));
        // Indented again by hand, it is the same file to the reader.
        EXPECT_TRUE(read(QJsonDocument::fromJson(file).toJson(QJsonDocument::Compact)).game) << "seed " << seed;
    }
}

// A game's word for how its onsets were taken is its balls': a ring shown
// less exactly than every ball leaves the file whole.
TEST(GameFile, TheOnsetWordIsTheBallsNotTheRings)
{
    GameRecord g = madeup::madeUpGame(3);
    // Whether the last tick lit a ball. A Shown event does not say so itself here; it belongs to
    // the tick before it, so the events must be walked in order.
    bool ball = false;
    int rings = 0;
    for (record::Event& e : g.events) {
        if (e.kind == record::Event::Kind::Tick)
            ball = e.ball;
        if (e.kind == record::Event::Kind::Shown && !ball) {
            e.onset = record::Onset::Delivered;
            ++rings;
        }
    }
    // Without at least one changed ring, and a game whose own word is Presented, nothing would
    // disagree and the test would pass without testing anything.
    ASSERT_GT(rings, 0);
    ASSERT_EQ(g.onset, record::Onset::Presented);
    const Read back = read(fileOf(g));
    EXPECT_TRUE(back.game) << back.problem.toStdString();
}

TEST(GameFile, NamesItselfNearItsStart)
{
    const QByteArray file = fileOf(madeup::madeUpGame(3));
    EXPECT_TRUE(file.startsWith("{"));
    // The first 64 bytes must be enough to tell what kind of file this is, without parsing the
    // rest.
    EXPECT_TRUE(file.left(64).contains("\"luokapo-game\"")) << file.left(64).toStdString();
}

TEST(GameFile, HasNoFileForAGameWithoutItsCourse)
{
    GameRecord g = madeup::madeUpGame(4);
    // The score, the counts and the times are all still there; the missing events alone must make
    // write give nothing.
    g.events.clear();
    EXPECT_FALSE(write(g, {}, {}));
}

TEST(GameFile, SuggestsTheNameAPlayerExpects)
{
    const QByteArray zone = qgetenv("TZ");
    // The suggested name holds the local date and hour, so the zone is fixed for this test, and
    // tzset makes the C library take it up. Shanghai is eight hours ahead of UTC, which turns
    // 11:35 into the 1935 of the name.
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    GameRecord g = madeup::madeUpGame(5);
    g.began = 1798889700; // 2027-01-02 11:35 UTC, 19:35 in Shanghai
    g.score = 3200;
    EXPECT_EQ(suggestedName(g), QStringLiteral("洛卡珀-2027-01-02-1935-3200分.luokapo"));
    qputenv("TZ", zone);
    tzset();
}

struct Spoilt {
    const char* what;
    // Makes the spoilt file from the good one. It returns a new array, so the good file stays
    // whole for the next case.
    std::function<QByteArray(const QByteArray&)> make;
    const char* says; // words the message must hold
};

TEST(GameFile, TellsInOneSentenceWhatIsWrongWithAFileThatIsNoWholeGame)
{
    const GameRecord g = madeup::madeUpGame(7);
    const QByteArray good = fileOf(g);
    // A second whole game, whose course is valid in itself but belongs to other figures.
    const QByteArray other = fileOf(madeup::madeUpGame(8));
    const QString otherCourse = QJsonDocument::fromJson(other).object()["game"].toObject()["course"].toString();
    // Packs changed events anew, so the course unpacks without complaint and the fault is left for
    // the checks on the events themselves.
    const auto courseOf = [](const std::vector<record::Event>& events, int rules) {
        const record::Bytes packed = record::pack(events, rules);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(packed.data()), qsizetype(packed.size())).toBase64());
    };
    // The key and the value are captured by copy because the change runs later, from inside the
    // table. The key is kept as a bare pointer, so it must be a string literal.
    const auto set = [](const char* key, QJsonValue v) -> std::function<void(QJsonObject&, QJsonObject&)> {
        return [key, v](QJsonObject&, QJsonObject& game) { game.insert(QLatin1String(key), v); };
    };
    // The cases go roughly from the outside in: the bytes, the JSON, the check value, the version,
    // the single fields, then the course and how it agrees with the figures. Cases meant to get
    // past the check value go through changed; those about the raw bytes or the check itself
    // mostly alter the file directly.
    const std::vector<Spoilt> cases = {
        {"empty", [](const QByteArray&) { return QByteArray(); }, "空的"},
        {"blanks", [](const QByteArray&) { return QByteArray("\n \n"); }, "空的"},
        {"a picture", [](const QByteArray&) { return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); }, "别的程序"},
        {"another program's JSON", [](const QByteArray&) { return QByteArray(R"({"format":"other","version":1})"); }, "别的程序"},
        {"a JSON list", [](const QByteArray&) { return QByteArray("[1,2,3]"); }, "别的程序"},
        {"cut in half", [](const QByteArray& f) { return f.left(f.size() / 2); }, "不完整"},
        {"cut before its last brace", [](const QByteArray& f) { return f.left(f.lastIndexOf('}')); }, "不完整"},
        {"a byte bent in its syntax", [](const QByteArray& f) { QByteArray b = f; b[b.indexOf(':')] = ';'; return b; }, "字节"},
        {"a value changed, its check not", [](const QByteArray& f) { QByteArray b = f; b.replace("\"score\": ", "\"score\": 1"); return b; }, "校验值"},
        {"its check gone", [](const QByteArray& f) { return changed(f, [](QJsonObject& d, QJsonObject&) { d.remove("sum"); }).replace("\"sum\"", "\"was\""); }, "校验值"},
        {"too big", [](const QByteArray& f) { return f + QByteArray(kLargestFile, ' '); }, "太大"},
        {"a newer format", [](const QByteArray& f) { return changed(f, [](QJsonObject& d, QJsonObject&) { d["version"] = 2; }); }, "新版本"},
        {"no format version", [](const QByteArray& f) { return changed(f, [](QJsonObject& d, QJsonObject&) { d["version"] = "one"; }); }, "第几版"},
        {"rules it does not have", [set](const QByteArray& f) { return changed(f, set("rules", 2)); }, "第 2 版规则"},
        {"a score that is text", [set](const QByteArray& f) { return changed(f, set("score", "3200")); }, "“score”一项不对"},
        {"a score off the scale", [set](const QByteArray& f) { return changed(f, set("score", 1e12)); }, "“score”一项不对"},
        {"a fractional tick count", [set](const QByteArray& f) { return changed(f, set("ticks", 12.5)); }, "“ticks”一项不对"},
        {"a cell off the board", [](const QByteArray& f) { return changed(f, [](QJsonObject&, QJsonObject& game) {
             // The array is a copy as well, so it has to be put back into game after the change.
             // The board has nine cells, so 10 is off it however they are counted.
             QJsonArray cells = game["cells"].toArray(); cells[0] = 10; game["cells"] = cells; }); }, "“cells”一项不对"},
        {"a time of a week", [](const QByteArray& f) { return changed(f, [](QJsonObject&, QJsonObject& game) {
             // 7 × 24 × 3600 × 1000 ms = 604800000, which still fits an int, so it is the range of
             // the field that must refuse it.
             QJsonArray hits = game["hits"].toArray(); hits[0] = 604800000; game["hits"] = hits; }); }, "“hits”一项不对"},
        {"an end it cannot have", [set](const QByteArray& f) { return changed(f, set("end", "won")); }, "“end”一项不对"},
        {"a date that is none", [set](const QByteArray& f) { return changed(f, set("began", "yesterday")); }, "“began”一项不对"},
        {"no game", [](const QByteArray& f) { return changed(f, [](QJsonObject& d, QJsonObject& game) { game = {}; d.remove("game"); }); }, "“began”一项不对"},
        {"a player of two lines", [](const QByteArray& f) { return changed(f, [](QJsonObject& d, QJsonObject&) { d["player"] = QStringLiteral("张\n三"); }); }, "“player”一项不对，应当是一行字"},
        {"a player turning the words after it", [](const QByteArray& f) { return changed(f, [](QJsonObject& d, QJsonObject&) { d["player"] = QStringLiteral("张三") + QChar(0x202E); }); }, "“player”一项不对，应当是一行字"},
        {"a player cut by a NUL", [](const QByteArray& f) { return changed(f, [](QJsonObject& d, QJsonObject&) { d["player"] = QStringLiteral("张") + QChar(0) + QStringLiteral("三"); }); }, "“player”一项不对，应当是一行字"},
        {"a program that isolates itself", [](const QByteArray& f) { return changed(f, [](QJsonObject& d, QJsonObject&) { d["program"] = QChar(0x2067) + QStringLiteral("luokapo"); }); }, "“program”一项不对，应当是一行字"},
        {"a player of a page", [](const QByteArray& f) { return changed(f, [](QJsonObject& d, QJsonObject&) { d["player"] = QString(500, u'张'); }); }, "“player”一项不对"},
        {"figures that do not add up", [set](const QByteArray& f) { return changed(f, set("score", 32000)); }, "合不上"},
        {"a course that is no base64", [set](const QByteArray& f) { return changed(f, set("course", "!!!!")); }, "解不开"},
        {"a course bent", [](const QByteArray& f) { return changed(f, [](QJsonObject&, QJsonObject& game) {
             // Flips one bit in the middle of the packed bytes. The base64 is made again and so is
             // the file's check value, so both pass and the damage has to be found when the course
             // is unpacked.
             QByteArray c = QByteArray::fromBase64(game["course"].toString().toLatin1()); c[c.size() / 2] = char(c[c.size() / 2] ^ 0x10);
             game["course"] = QString::fromLatin1(c.toBase64()); }); }, "解不开"},
        {"another game's course", [otherCourse, set](const QByteArray& f) { return changed(f, set("course", otherCourse)); }, "不一样"},
        {"hits faster than its course", [](const QByteArray& f) { return changed(f, [](QJsonObject&, QJsonObject& game) {
             QJsonArray hits = game["hits"].toArray();
             // No time may stay as it was: 300 becomes 150 and 120 becomes 160, all of them still
             // believable. What gives them away is the course, which says otherwise. Null entries
             // hold no time and are passed over.
             for (qsizetype i = 0; i < hits.size(); ++i) if (!hits[i].isNull()) hits[i] = hits[i].toInt() > 160 ? 150 : hits[i].toInt() + 40;
             game["hits"] = hits; }); }, "反应时间"},
        {"an onset word its course does not bear", [](const QByteArray& f) { return changed(f, [](QJsonObject&, QJsonObject& game) {
             // Turns the word into one that the made-up game did not have, whichever it started
             // with.
             game["onset"] = game["onset"].toString() == "presented" ? "server" : "presented"; }); }, "“onset”一项和这一局的经过"},
        {"ended as it began", [](const QByteArray& f) { return changed(f, [](QJsonObject&, QJsonObject& game) {
             // A game of no length at all, while its course holds steps later than its start.
             game["ended"] = game["began"]; }); }, "比它的经过还短"},
        {"a step an int's width away", [g, courseOf, set](const QByteArray& f) {
             // INT32_MAX milliseconds is nearly 25 days, far past the one day the message names.
             // Times this near the edge of an int would also overflow in a careless sum.
             auto events = g.events; events.back().atMs = INT32_MAX; return changed(f, set("course", courseOf(events, g.rules))); }, "开局一天以后"},
        {"a step before the start", [g, courseOf, set](const QByteArray& f) {
             // The second event is moved, so the course still opens with its own first step and
             // then goes back before the start.
             auto events = g.events; events[1].atMs = INT32_MIN; return changed(f, set("course", courseOf(events, g.rules))); }, "开局前"},
        {"pauses by the ten thousand", [g, courseOf, set](const QByteArray& f) {
             auto events = g.events;
             record::Event stop = events.back(), go = events.back();
             stop.kind = record::Event::Kind::Stop; go.kind = record::Event::Kind::Go;
             // 5000 pairs make 10000 more events, well over the 4000 steps in the message. They go
             // in before the last event and share its time, so the course still ends as it did and
             // time never runs backwards.
             for (int i = 0; i < 5000; ++i) { events.insert(events.end() - 1, stop); events.insert(events.end() - 1, go); }
             return changed(f, set("course", courseOf(events, g.rules))); }, "走不到 4000 步"},
    };
    for (const Spoilt& c : cases) {
        const Read r = read(c.make(good));
        // A refusal must come without a game, so no caller can go on with half of one.
        EXPECT_FALSE(r.game) << c.what;
        EXPECT_TRUE(r.problem.contains(QString::fromUtf8(c.says))) << c.what << ": " << r.problem.toStdString();
        // One full stop means one sentence, so a message that says two things fails even if it
        // holds the right words.
        EXPECT_EQ(r.problem.count(u'。'), 1) << c.what << ": " << r.problem.toStdString();
    }
}

TEST(GameFile, ReadsNoFurtherThanItsCapNorFromWhatIsNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.luokapo"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The cast comes before the shift because 1 << 32 does not fit an int. It makes 4294967296
    // bytes, and being sparse the file takes up next to no disk. A reader that took in the whole
    // of it would run into trouble here.
    ASSERT_TRUE(f.resize(qint64(1) << 32)); // four gigabytes, sparse
    f.close();
    const Read r = readFile(path);
    EXPECT_FALSE(r.game);
    EXPECT_TRUE(r.problem.contains(QStringLiteral("太大"))) << r.problem.toStdString();
    // A path with nothing behind it has its own message, apart from the one for things that exist
    // but are no file.
    EXPECT_TRUE(readFile(dir.filePath(QStringLiteral("none.luokapo"))).problem.startsWith(QStringLiteral("找不到这个文件")));
    // A link round to itself names what it is.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("round.luokapo")), dir.filePath(QStringLiteral("round.luokapo"))));
    // Following this link never arrives anywhere, so a plain test for existence would call the
    // file missing. The message must speak of the link.
    EXPECT_TRUE(readFile(dir.filePath(QStringLiteral("round.luokapo"))).problem.contains(QStringLiteral("链接")));
    // A pipe nobody writes to, a device that never ends, a folder: refused
    // at once, never read.
    const QString pipe = dir.filePath(QStringLiteral("pipe.luokapo"));
    // Opening a pipe for reading normally waits until somebody opens it for writing. Nobody does
    // here, so a reader that opened it before looking at its kind would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // /dev/zero would give bytes without end and a folder has none to read. All three must be told
    // apart from files by their kind, before any reading, and get the same opening words.
    for (const QString& notAFile : {pipe, QStringLiteral("/dev/zero"), dir.path()}) {
        const Read refused = readFile(notAFile);
        EXPECT_FALSE(refused.game);
        EXPECT_TRUE(refused.problem.startsWith(QStringLiteral("这不是一个文件"))) << refused.problem.toStdString();
    }
}

} // namespace
} // namespace luokapo::gamefile
