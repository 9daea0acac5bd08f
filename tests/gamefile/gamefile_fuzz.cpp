// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// libFuzzer over a game file as the game reads one from anyone. The first
// byte chooses, by its remainder by three: 0, the rest is the file itself;
// 1, the rest is a packed course, unpacked as the records file's are and
// set into a whole file (LUOKAPO_FUZZ_TEMPLATE); 2, the rest is a file
// whose check value is made again. A changed file never checks, so the
// last two carry changed courses and values past the check to the
// decoder, the field checks and the rules. Whatever it is
// handed, the reader must come back with a game or one message, never
// both, and a game it gives back must make its own file again, and play
// through to its end at every speed, seek to any tick and back, and race
// itself on its own board, and its course's timeline paint, offscreen, at
// the start, in the middle and at the end of its replay.

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

#include "gamefile/gamefile.h"
#include "record/packedcourse.h"
#include "replay/playback.h"
#include "stats/course.h"
#include "recordsview/gametimeline.h"
#include "stats/race.h"

namespace {

const QByteArray& templateFile()
{
    static const QByteArray bytes = [] {
        QFile f(QString::fromLocal8Bit(qgetenv("LUOKAPO_FUZZ_TEMPLATE")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bytes;
}

// `doc` with the check value a writer would give it.
QByteArray summed(QJsonObject doc)
{
    doc.remove(QStringLiteral("sum"));
    const QByteArray compact = QJsonDocument(doc).toJson(QJsonDocument::Compact);
    const auto crc = luokapo::record::checksum(reinterpret_cast<const std::uint8_t*>(compact.data()),
                                                std::size_t(compact.size()));
    doc.insert(QStringLiteral("sum"), QStringLiteral("crc32:%1").arg(crc, 8, 16, QLatin1Char('0')));
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

QByteArray withCourse(const QByteArray& course)
{
    QJsonObject doc = QJsonDocument::fromJson(templateFile()).object();
    QJsonObject game = doc.value(QStringLiteral("game")).toObject();
    game.insert(QStringLiteral("course"), QString::fromLatin1(course.toBase64()));
    doc.insert(QStringLiteral("game"), game);
    return summed(doc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace luokapo;
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QByteArray file = rest;
    if (data[0] % 3 == 1) {
        (void)record::unpack(data + 1, size - 1);
        (void)record::rulesOf(data + 1, size - 1);
        file = withCourse(rest);
    } else if (data[0] % 3 == 2) {
        const QJsonDocument doc = QJsonDocument::fromJson(rest);
        if (doc.isObject())
            file = summed(doc.object());
    }
    const gamefile::Read r = gamefile::read(file);
    if (r.game.has_value() == !r.problem.isEmpty())
        std::abort();
    if (r.game) {
        // What was believed is a game the writer can write, and the reader
        // takes back as the same game.
        const auto again = gamefile::write(r.game->game, r.game->player, r.game->program);
        if (!again)
            std::abort();
        const gamefile::Read back = gamefile::read(*again);
        if (!back.game || !(back.game->game == r.game->game))
            std::abort();
        const record::GameRecord& g = r.game->game;
        for (const double speed : {0.25, 1.0, 4.0}) {
            replay::Playback p(g.events);
            p.setSpeed(speed);
            p.play();
            std::size_t steps = 0;
            while (p.wait()) {
                if (*p.wait() < 0 || ++steps > g.events.size() + 1)
                    std::abort(); // a wait before now, or a replay that never ends
                if (p.advance())
                    break;
            }
            p.seekTick(g.ticks / 2);
            p.stepBack();
            p.stepTick();
            p.rewind();
        }
        const stats::Course c = stats::course(g);
        {
            static int argc = 1;
            static char name[] = "gamefile-fuzz";
            static char* argv[] = {name, nullptr};
            static QApplication* app = [] {
                qputenv("QT_QPA_PLATFORM", "offscreen");
                return new QApplication(argc, argv);
            }();
            (void)app;
            recordsview::GameTimeline timeline;
            timeline.resize(640, 240);
            timeline.setCourse(c);
            for (const int at : {0, c.lengthMs / 2, c.lengthMs}) {
                timeline.setPlayhead(at);
                QImage image(timeline.size(), QImage::Format_ARGB32);
                timeline.render(&image);
            }
        }
        const stats::Race self = stats::race(g, g);
        if (!c.ticks.empty() && (!self.sameBoard || self.ticks.size() != c.ticks.size()))
            std::abort(); // a game is on its own board, tick by tick
    }
    return 0;
}
