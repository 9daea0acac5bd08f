// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// gamefile_seeds FOLDER TEMPLATE: the fuzz target's first inputs, whole
// games the rules play as a player might, each as a file (first byte 0),
// as its packed course (first byte 1) and as a file to be summed again
// (first byte 2); TEMPLATE, one such file for the courses to be set in.

#include <QFile>

#include <cstdio>

#include "gamefile/gamefile.h"
#include "record/packedcourse.h"
#include "tools/madeup/madeup.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gamefile_seeds FOLDER TEMPLATE\n");
        return 2;
    }
    using namespace luokapo;
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const record::GameRecord g = madeup::madeUpGame(seed, seed % 5 ? 0 : 300);
        const auto file = gamefile::write(g, QStringLiteral("种子"), QStringLiteral("luokapo seeds"));
        const record::Bytes course = record::pack(g.events);
        if (!file || !put(QStringLiteral("%1/file-%2").arg(argv[1]).arg(seed), QByteArray(1, '\0') + *file)
            || !put(QStringLiteral("%1/course-%2").arg(argv[1]).arg(seed),
                    QByteArray(1, '\1') + QByteArray(reinterpret_cast<const char*>(course.data()), qsizetype(course.size())))
            || !put(QStringLiteral("%1/summed-%2").arg(argv[1]).arg(seed), QByteArray(1, '\2') + *file)
            || (seed == 1 && !put(QString::fromLocal8Bit(argv[2]), *file)))
            return 1;
    }
    return 0;
}
