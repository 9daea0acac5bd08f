// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What the windows ask of the world outside them. The desktop answers for
// real; the scripted driver answers from its script.
#pragma once

#include <QPoint>
#include <QString>

#include <optional>

#include "game/game.h"

class QDialog;
class QMenu;
class QWidget;

namespace luokapo::platform {

// Shown where a message gives no title of its own.
inline constexpr char kApplicationTitle[] = "洛卡珀";

// A file asked of the player: one to open, or a name to save under.
struct FileQuestion {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    QString filter;    // as "洛卡珀的一局 (*.luokapo)"
    QString suggested; // to save: the path offered
};

// A whole number asked of the player, from `least` to `most`.
struct NumberQuestion {
    QString title;
    QString label;
    int value = 1;
    int least = 1;
    int most = 1;
};

// What went wrong, told in a box of its own (plain text, whatever it holds:
// its words may come from a file).
struct Problem {
    QString title;
    QString words;
    bool critical = false; // else a warning
};

class Services {
public:
    virtual ~Services() = default;
    // A modal box with the OK button; returns once it is dismissed.
    virtual void showMessage(QWidget* parent, const game::Message& message) = 0;
    // Every window vanishes from the screen at once, before the program
    // ends (which may wait on the disk).
    virtual void vanish() {}
    // Ends the program at once: both windows vanish and no further handler
    // runs. (A test's stand-in may return; callers do nothing after it.)
    virtual void end() = 0;
    // Pops `menu` up at `globalPos` and carries out the chosen item.
    virtual void popup(QMenu* menu, const QPoint& globalPos) = 0;
    // Runs a modal window of the game's own (the records) until it is closed.
    virtual void runDialog(QDialog& dialog);
    // The questions a records page puts to the player, and what went wrong
    // there. Here they answer nothing and show nothing: the desktop's ask
    // the player, a test's stand-in answers as its case needs.
    // The file the player chose; none when the question was put away.
    virtual std::optional<QString> askFile(QWidget* parent, const FileQuestion& question);
    // The number the player gave; none when the question was put away.
    virtual std::optional<int> askNumber(QWidget* parent, const NumberQuestion& question);
    // A modal box with the OK button; returns once it is dismissed.
    virtual void tellProblem(QWidget* parent, const Problem& problem);
};

// Shows nothing and ends nothing: for tools and tests that only pose or
// measure the windows.
class SilentServices : public Services {
public:
    void showMessage(QWidget*, const game::Message&) override {}
    void end() override {}
    void popup(QMenu*, const QPoint&) override {}
    void runDialog(QDialog&) override {}
};

class DesktopServices final : public Services {
public:
    void showMessage(QWidget* parent, const game::Message& message) override;
    void vanish() override;
    [[noreturn]] void end() override;
    void popup(QMenu* menu, const QPoint& globalPos) override;
    std::optional<QString> askFile(QWidget* parent, const FileQuestion& question) override;
    std::optional<int> askNumber(QWidget* parent, const NumberQuestion& question) override;
    void tellProblem(QWidget* parent, const Problem& problem) override;
};

// `services`, or the desktop's own where none is given (a window made by a
// tool or a test that answers nothing itself).
Services& orDesktop(Services* services);

} // namespace luokapo::platform
