// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "export.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cstdio>
#include <filesystem>

#include "records/store.h"

namespace luokapo::records {

// Turns recorded games into JSON text for standard output. printRecords opens a Store on the path
// it is given and stops if the store reports a problem; otherwise it passes each game to jsonLine,
// in the store's order, and writes the joined lines at once. playerRecordsFile supplies a path,
// and its empty answer counts as nothing recorded, so that a player without a home gets no output
// and exit status 0.
QByteArray jsonLine(const GameRecord& game)
{
    QJsonArray hits;
    for (const auto& h : game.hits)
        hits.append(h ? QJsonValue(*h) : QJsonValue(QJsonValue::Null));
    QJsonArray cells; // one for each hit; null where it was not kept
    for (std::size_t i = 0; i < game.hits.size(); ++i) {
        // The size check comes first, as `cells` may be shorter than `hits`: 3 hits with 1 known
        // cell give that cell and two nulls.
        const bool known = i < game.cells.size() && game.cells[i];
        cells.append(known ? QJsonValue(*game.cells[i]) : QJsonValue(QJsonValue::Null));
    }
    // QJsonObject keeps its keys sorted, so the line does not follow the order written here. A
    // game still open gets the same word as End::Interrupted.
    const QJsonObject o{
        {QStringLiteral("began"), QString::fromStdString(isoUtc(game.began))},
        {QStringLiteral("ended"), QString::fromStdString(isoUtc(game.ended))},
        {QStringLiteral("end"), QString::fromLatin1(game.end ? endName(*game.end) : "interrupted")},
        {QStringLiteral("score"), game.score},
        {QStringLiteral("highest"), game.highest},
        {QStringLiteral("ticks"), game.ticks},
        {QStringLiteral("level"), game.level},
        {QStringLiteral("hits"), hits},
        {QStringLiteral("rings"), game.rings},
        {QStringLiteral("missed"), game.missed},
        {QStringLiteral("onset"), QString::fromLatin1(onsetName(game.onset))},
        {QStringLiteral("cells"), cells},
        {QStringLiteral("carried"), game.carried},
    };
    // The compact form has no line breaks, which keeps each game on one line.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::string playerRecordsFile()
{
    // A set XDG_DATA_HOME is enough by itself, while HOME must also name a directory that exists.
    const bool home = !qEnvironmentVariableIsEmpty("XDG_DATA_HOME")
        || (!qEnvironmentVariableIsEmpty("HOME") && QDir(qEnvironmentVariable("HOME")).exists());
    if (!home)
        return {};
    return recordsFileIn(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
}

int printRecords(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec))
        return 0; // nothing recorded yet
    Store store;
    store.openToRead(path);
    // Checked before anything is printed, so a failure leaves standard output empty.
    if (store.status().problem) {
        std::fprintf(stderr, "luokapo: cannot read the records file %s\n", path.c_str());
        return 1;
    }
    QByteArray out;
    for (const GameRecord& g : store.games()) {
        out += jsonLine(g);
        out += '\n';
    }
    std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace luokapo::records
