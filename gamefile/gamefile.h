// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A game as a file a player can hand to anyone (`*.luokapo`): the game's
// figures, its course packed as the records file packs it, who played it and
// which version of the game wrote it, with a check value over all of it.
// The file is JSON, written and read by Qt's own JSON; its layout is told in
// docs/gamefile.md. A file is read as untrusted: it is held to a size, every
// value is checked for its kind and range before it is used, and its course
// is played by the rules and must make the figures it says. A file that is
// not a whole game gets one message in words, naming what is wrong.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "record/gamerecord.h"

namespace luokapo::gamefile {

// The most a course of one game from a file may hold: 60 ticks with their
// presses, a player's pauses and the rest of a game's steps come to a few
// hundred.
inline constexpr std::size_t kMostEvents = 4000;
// The latest time a course's step may have, from the game's start: a day.
inline constexpr int kLongestCourseMs = 24 * 60 * 60 * 1000;

// The format written: a file of a later one is not read.
inline constexpr int kFormatVersion = 1;
// No game's file comes near this: a 60-tick game is some 2 KB, one with a
// click every 20 ms for two minutes some 30 KB.
inline constexpr qsizetype kLargestFile = 256 * 1024;
// What a file names itself by, near its start (the file type's magic).
inline constexpr char kFormatName[] = "luokapo-game";

// A game read from a file, as its sender kept it.
struct SharedGame {
    record::GameRecord game; // with its course; id 0: it is no game of the records
    QString player;           // who played it, as the file says
    QString program;          // what wrote it ("luokapo 0.2.0")
};

// The file of `game`, whose course is in its events; `player` and `program`
// as SharedGame has them. None when the game has no course to send (kept
// before courses were) or is too big to be a file.
std::optional<QByteArray> write(const record::GameRecord& game, const QString& player, const QString& program);

// What was read: the game, or one sentence in Chinese saying what is wrong.
struct Read {
    std::optional<SharedGame> game;
    QString problem;
};
Read read(const QByteArray& bytes);
// The file at `path`, read no further than the size cap.
Read readFile(const QString& path);

// The name a player would give the file: 洛卡珀-2027-01-02-1935-3200分.luokapo
// (the day and time the game began, on this machine's clock).
QString suggestedName(const record::GameRecord& game);

// Who plays on this machine: the account's full name, else its login name.
QString playerName();

} // namespace luokapo::gamefile
