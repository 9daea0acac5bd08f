// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A game's course packed into one value for the records file: only what the
// rules cannot work out again is kept (the draws, the strikes, the times, how
// each moment was stamped), with a few check values (the lit cell and its
// kind at each tick, hit or ring at each strike). Unpacking plays the rules
// over the draws and strikes to give back the counters each event carried.
//
// The layout, all integers little-endian:
//   byte     format: 1 for a course played by the first rules, 2 for any
//            other (the format of a course and its rules' version alike)
//   varint   format 2 only: the version of the rules it was played by
//   varint   number of events
//   events   each a head byte, kind in its low three bits, then its fields;
//            times as the difference from the event before (zigzag varint)
//   4 bytes  CRC-32 of everything before it
// An event the rules would not give back exactly as it was kept (a course
// from another version of the rules, say) is kept whole, field by field,
// and the rules take up its counters from there. Unpacking never reads past
// the value's end, and a value that is cut, bent or has bytes to spare does
// not unpack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/game.h"
#include "record/events.h"

namespace luokapo::record {

using Bytes = std::vector<std::uint8_t>;

// A real game's course is about a kilobyte: 60 ticks, their onsets and
// strikes, a few stops, 200 events or so at two to five bytes each. A value
// of more than a mebibyte is none any game made (one stop and go every tick
// for a thousand games' worth of clicks would not near it): it does not
// unpack, and a reader refuses it by its length before it fetches it.
inline constexpr std::size_t kMostCourseBytes = std::size_t{1} << 20;
// A game's hits: at most one a tick, and a strike before its first, each at
// most six bytes (an hour's reaction time and its cell). A value longer than
// this is no game's hit list.
inline constexpr std::size_t kMostHitBytes = 4096;

// `rules`: the version of the rules the course was played by.
Bytes pack(const std::vector<Event>& events, int rules = game::kRulesVersion);

// The events `pack` was given (as `kept` has them); none when the value does
// not decode, or was played by rules this game does not have (`rulesOf`
// tells the two apart).
std::optional<std::vector<Event>> unpack(const std::uint8_t* data, std::size_t size);
inline std::optional<std::vector<Event>> unpack(const Bytes& b) { return unpack(b.data(), b.size()); }
// The version of the rules a packed course was played by; none when the
// value is not a whole course.
std::optional<int> rulesOf(const std::uint8_t* data, std::size_t size);
inline std::optional<int> rulesOf(const Bytes& b) { return rulesOf(b.data(), b.size()); }

// A game's hits packed into one value: for each hit its reaction time and
// its cell, as one varint ((ms + 1) · 10 + cell; 0 for no time, 0 for no
// cell), about two bytes a hit. A negative time or a cell off the board,
// which no game makes, is kept as a value that does not decode.
Bytes packHits(const std::vector<std::optional<int>>& times, const std::vector<std::optional<int>>& cells);
// Into `times` and `cells`; false when the value does not decode (a varint
// cut short, a cell off the board, more than kMostHitBytes).
bool unpackHits(const std::uint8_t* data, std::size_t size, std::vector<std::optional<int>>& times,
                std::vector<std::optional<int>>& cells);

// CRC-32 (the one of zlib and PNG), as a course ends with; continued from
// `crc`, that of the bytes before (0: none).
std::uint32_t checksum(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

} // namespace luokapo::record
