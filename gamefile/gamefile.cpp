// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "gamefile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <pwd.h>
#include <unistd.h>

#include <cmath>

#include "record/names.h"
#include "record/packedcourse.h"
#include "replay/replay.h"

namespace luokapo::gamefile {

using record::GameRecord;

namespace {

// The check value: CRC-32 of the document without it, in Qt's compact form
// (its keys in order, no blanks), so that a file indented again by hand
// still checks and one whose values were changed does not.
QString sumOf(QJsonObject document)
{
    document.remove(QStringLiteral("sum"));
    const QByteArray compact = QJsonDocument(document).toJson(QJsonDocument::Compact);
    const std::uint32_t crc =
        record::checksum(reinterpret_cast<const std::uint8_t*>(compact.constData()), static_cast<std::size_t>(compact.size()));
    return QStringLiteral("crc32:%1").arg(crc, 8, 16, QLatin1Char('0'));
}

QString isoOf(std::int64_t seconds)
{
    const auto iso = record::isoUtc(seconds);
    return iso ? QString::fromStdString(*iso) : QString();
}

QJsonArray listOf(const std::vector<std::optional<int>>& values, std::size_t count)
{
    QJsonArray a;
    for (std::size_t i = 0; i < count; ++i) {
        if (i < values.size() && values[i])
            a.append(*values[i]);
        else
            a.append(QJsonValue::Null);
    }
    return a;
}

// A text of the file's is shown as one line of words, and nothing in it
// may act on what is shown around it: no control character (line feeds,
// NUL …), no line or paragraph separator, and no mark that sets or
// overrides the direction of the text after it.
bool isOneLine(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = c.category() == QChar::Other_Control;
        const bool separator = u == 0x2028 || u == 0x2029;
        const bool direction = u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E)
            || (u >= 0x2066 && u <= 0x2069);
        if (control || separator || direction)
            return false;
    }
    return true;
}

// Each timed hit is its course's: the press less the ball's onset, both on
// the game's clock in whole milliseconds, is the hit's time to within the
// millisecond each of the two was rounded to, with the clock running
// between them. (A hit whose time was not kept claims none.) The first
// hit, from 0, that its course does not bear out.
std::optional<std::size_t> unprovedHit(const std::vector<record::Event>& events,
                                       const std::vector<std::optional<int>>& hits)
{
    using Kind = record::Event::Kind;
    std::optional<int> shownAt; // this tick's ball on the screen, the clock running since
    std::size_t hit = 0;
    for (const record::Event& e : events) {
        switch (e.kind) {
        case Kind::Tick:
        case Kind::Begin:
        case Kind::Stop:
            shownAt.reset();
            break;
        case Kind::Shown:
            shownAt = e.atMs;
            break;
        case Kind::Press:
            if (!e.ball)
                break;
            if (hit >= hits.size())
                return hit;
            if (const std::optional<int> ms = hits[hit]; ms) {
                if (!shownAt)
                    return hit;
                const long long course = static_cast<long long>(e.atMs) - *shownAt;
                if (course - *ms > 1 || *ms - course > 1)
                    return hit;
            }
            ++hit;
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

// The words of how the game was timed are its course's: `onset` the least
// exact way a ball's onset was taken (a ring's is not in it), `press` the least exact way the press
// of a timed hit was. The key that is not, or an empty text.
QString unprovedWord(const std::vector<record::Event>& events, const GameRecord& g)
{
    using Kind = record::Event::Kind;
    std::optional<record::Onset> onset;
    std::optional<record::PressTime> press;
    bool pressKnown = true;
    bool ballLit = false; // the onsets the word tells of are the balls'
    std::size_t hit = 0;
    for (const record::Event& e : events) {
        if (e.kind == Kind::Tick || e.kind == Kind::Begin)
            ballLit = e.ball;
        if (e.kind == Kind::Shown && ballLit)
            onset = std::max(onset.value_or(e.onset), e.onset);
        if (e.kind != Kind::Press || !e.ball)
            continue;
        if (hit < g.hits.size() && g.hits[hit]) {
            if (e.press)
                press = std::max(press.value_or(*e.press), *e.press);
            else
                pressKnown = false; // no mouse to say how: the file's word stands
        }
        ++hit;
    }
    if (onset.value_or(record::Onset::Delivered) != g.onset)
        return QStringLiteral("onset");
    if (pressKnown && press != g.press)
        return QStringLiteral("press");
    return {};
}

// Reads the values of a file's game, each checked for its kind and range:
// the first that is not right is named.
class Fields {
public:
    explicit Fields(const QJsonObject& o)
        : o_(o)
    {
    }
    const QString& problem() const { return problem_; }

    std::optional<long long> integer(const char* key, long long least, long long most)
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d) || d < double(least) || d > double(most))
            return wrong(key, QStringLiteral("应当是 %1 到 %2 之间的整数").arg(least).arg(most));
        return static_cast<long long>(d);
    }
    std::optional<QString> text(const char* key, qsizetype longest, bool mayBeNull = false)
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (mayBeNull && v.isNull())
            return QString();
        if (!v.isString() || v.toString().size() > longest)
            return wrong(key, QStringLiteral("应当是不长于 %1 个字的文字").arg(longest));
        if (!isOneLine(v.toString()))
            return wrong(key, QStringLiteral("应当是一行字，不带换行、控制字符或者改变文字方向的符号"));
        return v.toString();
    }
    std::optional<std::int64_t> time(const char* key)
    {
        const auto t = text(key, 32);
        if (!t)
            return std::nullopt;
        const QDateTime d = QDateTime::fromString(*t, Qt::ISODate);
        if (!d.isValid() || !t->endsWith(u'Z') || d.date().year() < 1970 || d.date().year() > 9999)
            return wrong(key, QStringLiteral("应当是 2027-01-02T19:35:00Z 这样的时间"));
        return d.toSecsSinceEpoch();
    }
    template <typename E>
    std::optional<E> word(const char* key)
    {
        const auto t = text(key, 32);
        if (!t)
            return std::nullopt;
        if (const auto e = record::named<E>(t->toStdString()))
            return e;
        return wrong(key, QStringLiteral("“%1”不是它能有的值").arg(*t));
    }
    // A list of whole numbers from `least` to `most` or nulls, at most
    // `longest` long.
    std::optional<std::vector<std::optional<int>>> list(const char* key, int least, int most, qsizetype longest)
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (!v.isArray() || v.toArray().size() > longest)
            return wrong(key, QStringLiteral("应当是一列数"));
        std::vector<std::optional<int>> out;
        for (const QJsonValue& e : v.toArray()) {
            const double d = e.toDouble(std::nan(""));
            if (e.isNull()) {
                out.emplace_back();
            } else if (e.isDouble() && std::isfinite(d) && d == std::floor(d) && d >= least && d <= most) {
                out.emplace_back(static_cast<int>(d));
            } else {
                return wrong(key, QStringLiteral("应当是 %1 到 %2 之间的整数或者 null").arg(least).arg(most));
            }
        }
        return out;
    }

private:
    template <typename... T>
    std::nullopt_t wrong(const char* key, const QString& why)
    {
        if (problem_.isEmpty())
            problem_ = QStringLiteral("这个文件坏了：“%1”一项不对，%2。").arg(QLatin1String(key), why);
        return std::nullopt;
    }

    const QJsonObject& o_;
    QString problem_;
};

Read problem(QString words)
{
    return {std::nullopt, std::move(words)};
}

const QString kNotOurs = QStringLiteral("这个文件不是洛卡珀的一局：它是别的程序的文件，或者根本不是一局游戏。");

} // namespace

std::optional<QByteArray> write(const GameRecord& game, const QString& player, const QString& program)
{
    if (game.events.empty() || !game.end)
        return std::nullopt;
    const record::Bytes packed = record::pack(game.events, game.rules);
    QJsonObject g;
    g.insert(QStringLiteral("began"), isoOf(game.began));
    g.insert(QStringLiteral("carried"), game.carried);
    g.insert(QStringLiteral("cells"), listOf(game.cells, game.hits.size()));
    g.insert(QStringLiteral("course"),
             QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(packed.data()), qsizetype(packed.size())).toBase64()));
    g.insert(QStringLiteral("end"), QString::fromLatin1(record::nameOf(*game.end)));
    g.insert(QStringLiteral("ended"), isoOf(game.ended));
    g.insert(QStringLiteral("highest"), game.highest);
    g.insert(QStringLiteral("hits"), listOf(game.hits, game.hits.size()));
    g.insert(QStringLiteral("level"), game.level);
    g.insert(QStringLiteral("missed"), game.missed);
    g.insert(QStringLiteral("onset"), QString::fromLatin1(record::nameOf(game.onset)));
    g.insert(QStringLiteral("press"),
             game.press ? QJsonValue(QString::fromLatin1(record::nameOf(*game.press))) : QJsonValue(QJsonValue::Null));
    g.insert(QStringLiteral("rings"), game.rings);
    g.insert(QStringLiteral("rules"), game.rules);
    g.insert(QStringLiteral("score"), game.score);
    g.insert(QStringLiteral("ticks"), game.ticks);
    QJsonObject document;
    document.insert(QStringLiteral("format"), QString::fromLatin1(kFormatName));
    document.insert(QStringLiteral("game"), g);
    document.insert(QStringLiteral("player"), player.left(100));
    document.insert(QStringLiteral("program"), program.left(100));
    document.insert(QStringLiteral("version"), kFormatVersion);
    document.insert(QStringLiteral("sum"), sumOf(document));
    QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Indented);
    if (bytes.size() > kLargestFile)
        return std::nullopt;
    return bytes;
}

Read read(const QByteArray& bytes)
{
    if (bytes.trimmed().isEmpty())
        return problem(QStringLiteral("这个文件是空的，里面没有一局游戏。"));
    if (bytes.size() > kLargestFile)
        return problem(QStringLiteral("这个文件太大了，洛卡珀的一局不会有 %1 KB 那么大：它不是洛卡珀存的一局。")
                           .arg(kLargestFile / 1024));
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes, &error);
    const bool ours = bytes.left(256).contains(kFormatName);
    if (error.error != QJsonParseError::NoError) {
        if (!ours)
            return problem(kNotOurs);
        if (error.offset >= bytes.trimmed().size() - 1)
            return problem(QStringLiteral("这个文件不完整：它在第 %1 个字节处断了，可能没有存完或者没有传完。").arg(bytes.size()));
        return problem(QStringLiteral("这个文件坏了：第 %1 个字节附近不是洛卡珀写的样子。").arg(error.offset + 1));
    }
    const QJsonObject document = parsed.object();
    if (!parsed.isObject() || document.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName))
        return problem(kNotOurs);
    const QJsonValue version = document.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toDouble() < 1)
        return problem(QStringLiteral("这个文件坏了：它没有说自己是第几版的格式。"));
    if (version.toDouble() > kFormatVersion)
        return problem(QStringLiteral("这个文件是新版本的洛卡珀存的（第 %1 版格式），这一版只读得了第 %2 版：请装新版本的洛卡珀再打开。")
                           .arg(version.toDouble(), 0, 'f', 0)
                           .arg(kFormatVersion));
    if (document.value(QStringLiteral("sum")).toString() != sumOf(document))
        return problem(QStringLiteral("这个文件坏了：它的校验值对不上，存好以后里面有东西被改过。"));

    Fields top(document);
    SharedGame shared;
    const auto player = top.text("player", 100);
    const auto program = top.text("program", 100);
    if (!player || !program)
        return problem(top.problem());
    shared.player = *player;
    shared.program = *program;
    const QJsonValue gameValue = document.value(QStringLiteral("game"));
    if (!gameValue.isObject())
        return problem(QStringLiteral("这个文件坏了：里面没有这一局。"));
    const QJsonObject o = gameValue.toObject();
    Fields f(o);
    GameRecord& g = shared.game;
    using game::kGameLength;
    const long long hitsAtMost = kGameLength + 1;
    const auto began = f.time("began");
    const auto ended = f.time("ended");
    const auto end = f.word<record::End>("end");
    const auto score = f.integer("score", INT16_MIN, game::kScoreMax);
    const auto highest = f.integer("highest", 0, game::kScoreMax);
    const auto carried = f.integer("carried", INT16_MIN, game::kScoreMax);
    const auto ticks = f.integer("ticks", 0, kGameLength);
    const auto level = f.integer("level", 0, kGameLength);
    const auto rings = f.integer("rings", 0, hitsAtMost);
    const auto missed = f.integer("missed", 0, hitsAtMost);
    const auto hits = f.list("hits", 0, record::kLongestHitMs, hitsAtMost);
    const auto cells = f.list("cells", 1, game::kCellCount, hitsAtMost);
    const auto onset = f.word<record::Onset>("onset");
    const auto pressText = f.text("press", 32, true);
    const auto rules = f.integer("rules", 1, INT32_MAX);
    const auto course = f.text("course", kLargestFile);
    if (!f.problem().isEmpty())
        return problem(f.problem());
    g.began = *began;
    g.ended = *ended;
    g.end = *end;
    g.score = int(*score);
    g.highest = int(*highest);
    g.carried = int(*carried);
    g.ticks = int(*ticks);
    g.level = int(*level);
    g.rings = int(*rings);
    g.missed = int(*missed);
    g.hits = *hits;
    g.cells = *cells;
    g.onset = *onset;
    if (!pressText->isEmpty()) {
        g.press = record::named<record::PressTime>(pressText->toStdString());
        if (!g.press)
            return problem(QStringLiteral("这个文件坏了：“press”一项不对，“%1”不是它能有的值。").arg(*pressText));
    }
    g.rules = int(*rules);
    if (g.ended < g.began || g.cells.size() != g.hits.size() || !record::addsUp(g))
        return problem(QStringLiteral("这个文件坏了：这一局的数字合不上（分数、命中和拍数对不起来）。"));
    if (!game::hasRules(g.rules))
        return problem(QStringLiteral("这一局是按第 %1 版规则玩的，这一版洛卡珀没有那一版规则：请装新版本的洛卡珀再打开。").arg(g.rules));
    const auto decoded = QByteArray::fromBase64Encoding(course->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto* packed = reinterpret_cast<const std::uint8_t*>(decoded.decoded.constData());
    const auto size = static_cast<std::size_t>(decoded.decoded.size());
    std::optional<std::vector<record::Event>> events;
    if (decoded)
        events = record::unpack(packed, size);
    if (!events || events->empty() || record::rulesOf(packed, size) != g.rules)
        return problem(QStringLiteral("这个文件坏了：这一局的经过解不开。"));
    // No more than a person makes in one game of 60 ticks, with its pauses,
    // and no time outside a day from its start: a page draws and replays
    // whatever is let in.
    if (events->size() > kMostEvents)
        return problem(QStringLiteral("这个文件里这一局的经过有 %1 步，一局游戏走不到 %2 步：它不是真玩出来的。")
                           .arg(events->size())
                           .arg(kMostEvents));
    for (const record::Event& e : *events)
        if (e.atMs < 0 || e.atMs > kLongestCourseMs)
            return problem(QStringLiteral("这个文件坏了：这一局的经过里有一步的时间在开局前，或者在开局一天以后。"));
    // The course played by the rules must make the game the file says.
    replay::Replay whole(*events, g.rules);
    whole.finish();
    if (!whole.playable())
        return problem(QStringLiteral("这个文件坏了：这一局的经过不完整，规则走不了。"));
    if (const auto& parting = whole.parting())
        return problem(QStringLiteral("这个文件坏了：照规则把经过走一遍，第 %1 拍和文件里记下的不一样。").arg(parting->tick));
    if (!replay::sameGame(whole.record(), g))
        return problem(QStringLiteral("这个文件坏了：照规则把经过走一遍，得出的数字和文件里记下的不一样。"));
    if (const QString word = unprovedWord(*events, g); !word.isEmpty())
        return problem(QStringLiteral("这个文件坏了：“%1”一项和这一局的经过里记下的不一样。").arg(word));
    if (g.ended - g.began < events->back().atMs / 1000 - 1)
        return problem(QStringLiteral("这个文件坏了：这一局的开始和结束隔的时间比它的经过还短。"));
    if (const auto hit = unprovedHit(*events, g.hits))
        return problem(QStringLiteral("这个文件坏了：第 %1 次命中记下的反应时间和这一局经过里球亮出来到按下的时间对不上。").arg(*hit + 1));
    g.events = std::move(*events);
    return {std::move(shared), {}};
}

Read readFile(const QString& path)
{
    // A pipe or a device would be read for as long as it gives: only a
    // plain file is a game.
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return problem(QStringLiteral("这不是一个文件：%1 是文件夹、管道或者设备，里面没有一局游戏。").arg(info.fileName()));
    else if (!info.exists() && info.isSymLink())
        return problem(QStringLiteral("打不开这个文件：%1 是一个链接，它指向的文件不在了，或者绕回了自己。").arg(info.fileName()));
    else if (!info.exists())
        return problem(QStringLiteral("找不到这个文件：没有 %1。").arg(info.fileName()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return problem(QStringLiteral("打不开这个文件：%1。").arg(file.errorString()));
    // No further than just past the cap: a huge file is not read whole.
    const QByteArray bytes = file.read(kLargestFile + 1);
    if (file.error() != QFileDevice::NoError)
        return problem(QStringLiteral("这个文件读不出来：%1。").arg(file.errorString()));
    return read(bytes);
}

QString suggestedName(const GameRecord& game)
{
    const QDateTime began = QDateTime::fromSecsSinceEpoch(game.began).toLocalTime();
    return QStringLiteral("洛卡珀-%1-%2分.luokapo").arg(began.toString(QStringLiteral("yyyy-MM-dd-HHmm"))).arg(game.score);
}

QString playerName()
{
    if (const passwd* pw = getpwuid(getuid())) {
        const QString full = QString::fromLocal8Bit(pw->pw_gecos).section(u',', 0, 0).trimmed();
        if (!full.isEmpty())
            return full;
        return QString::fromLocal8Bit(pw->pw_name);
    }
    return qEnvironmentVariable("USER");
}

} // namespace luokapo::gamefile
