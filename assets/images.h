// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The game's pictures, compiled into the program. Faces are asked for by
// their image number; on a high-density screen the loader hands out the
// picture drawn at twice the size.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QStringList>

namespace luokapo::assets {

// Size in device-independent pixels of face `number`; empty for an unknown one.
QSize faceSize(int number);

// Face `number` for a screen of pixel ratio `ratio` (cached): ratios above 1
// take the "@2x" picture. An unknown number is a programming error: an
// assertion in debug builds, an empty pixmap and a warning in release builds.
QPixmap face(int number, qreal ratio);

// What face `number` shows, in words, for assistive technology: 蓝球 and
// 圆环 on a lit cell, nothing on a blank one, a button's lettering.
QString faceDescription(int number);

// The windows' backgrounds, decoded afresh at each call (a megabyte each):
// whoever shows one holds it as long as it needs it.
QPixmap titleBackground(qreal ratio = 0);
QPixmap gameBackground(qreal ratio = 0);
QIcon windowIcon();
QCursor handCursor();

// Every resource path the loader can name.
QStringList resourcePaths();

} // namespace luokapo::assets
