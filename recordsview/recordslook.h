// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The look the records window shares with the game: the cyan of the board,
// the deep blue-black of its holes, the yellow on blue of its labels; set in
// the desktop's reading face; and the axes every chart draws, with round,
// readable ticks.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

#include "stats/measures.h"

class QLabel;
class QPushButton;
class QPainter;
class QScrollArea;
class QWidget;

namespace luokapo::recordsview::look {

inline const QColor kCyan{38, 196, 214};
inline const QColor kPale{214, 245, 249};
inline const QColor kDeep{12, 32, 48};
inline const QColor kBlue{0, 0, 255};
inline const QColor kYellow{255, 255, 0};
inline const QColor kSoftBlue{120, 160, 255}; // blue that reads on the deep panels

// The reading face at `points` (platform::readingFont): the records are
// data to read, not the game's brushed labels.
QFont font(qreal points);

// "312 毫秒", or a dash for none.
QString ms(std::optional<double> value);

// A count as Chinese texts write it, in groups of three: "220,764".
QString count(long long n);

// The measures of a reaction test in a player's words: the rates as shares,
// d′ as the "分辨力" (no letter on the page), lapses and guesses; and the tip
// that names the terms and says how d′ is worked out.
QString measures(const stats::Measures& m);
QString measuresTip();

// An axis from `lo` to `hi` widened to round steps (1, 2 or 5 times a power
// of ten), with at most `most` ticks.
struct Scale {
    double lo = 0;
    double hi = 1;
    std::vector<double> ticks;
    // Where `value` falls between `from` (at lo) and `to` (at hi).
    double map(double value, double from, double to) const;
};
Scale scale(double lo, double hi, int most);

// A chart's panel: the deep blue-black of the board's holes, rounded.
void panel(QPainter& p, const QRectF& r);
// Begins a chart filling `r`: antialiased, the small Kai face, its panel
// drawn. Returns the panel's rectangle.
QRectF beginChart(QPainter& p, const QRect& r);
// A view with nothing to show says so in the middle of its panel.
void emptyText(QPainter& p, const QRectF& r, const QString& text);

// Tick marks and their numbers along one side of `plot`; `title` beside them.
void axis(QPainter& p, const QRectF& plot, Qt::Edge edge, const Scale& s, const QColor& colour,
          const QString& title);

// Every label of the records shows its words as they are, never as rich
// text: a name from a game file may hold anything a name can, "<img …>"
// included.
QLabel* plainLabel(const QString& text, QWidget* parent);
// A name from elsewhere (a game file's player) set in a text of ours: its
// direction is its own and cannot turn the words after it around.
QString isolated(const QString& name);
// A label whose plain words wrap, named for assistive technology.
QLabel* wrappedLabel(QWidget* parent, const QString& accessibleName);
// A push button with its name for assistive technology, never a dialog's
// default (Enter on a page does not press it).
QPushButton* button(const QString& text, const QString& accessibleName, QWidget* parent);
// `text` with no line break allowed inside the words a player reads as one
// ("分辨力", "中位数", "毫秒" …): word joiners between their characters.
QString unbroken(QString text);
// Puts `words` on a label, kept unbroken, and tells them on focus
// (tellOnFocus) as they are.
void say(QLabel* label, const QString& words);
// What a view shows in words for a screen reader: its name, after its
// heading (the name it had first), and its description; a chart takes the
// focus by Tab, where they are spoken.
void tellOnFocus(QWidget* widget, const QString& words);
// A window of the records in the game's look: the board's cyan, deep
// blue-black words, the Kai face.
void dress(QWidget* window);
// A notice of something gone wrong: dark red on pale yellow.
void noticeStyle(QLabel* label);

// A scroll area that shows `inside` whole where there is room, and scrolls
// it where there is not; it draws nothing of its own.
void setUpScroll(QScrollArea* area, QWidget* inside, const QString& accessibleName);

// Sizes a window of the records for the screen it opens on, `preferred` where
// there is room, and places it on its parent's centre as far as the screen
// lets, its frame and title bar inside the screen's free area.
void fitToScreen(QWidget* window, QSize preferred);

} // namespace luokapo::recordsview::look
