// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace luokapo::platform {

// The labels' face, "楷体_GB2312", bold at `points`. Where that face is not
// installed, a Kai face (AR PL UKai), then any CJK face stands in, so the
// captions never show boxes.
QFont kaiFont(qreal points);

// The game windows' menus: the same Kai face, upright, at the size of the
// desktop's own menus. Their titles are all Chinese, so they are given a
// face that holds them rather than the desktop's Latin face, whose missing
// glyphs would send Qt through every installed face for a fallback before
// the first window can show.
QFont menuFont(const QFont& desktops);

// The face the records are read in, at `points`: the desktop's own
// interface face, its Chinese from a sans-serif CJK face (Noto Sans CJK SC
// first) rather than the brush of the game's labels.
QFont readingFont(qreal points);

} // namespace luokapo::platform
