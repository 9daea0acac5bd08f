// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What the windows ask of the world outside them. The desktop answers for
// real; the scripted driver answers from its script.
#pragma once

#include <QPoint>

#include "game/game.h"

class QDialog;
class QMenu;
class QWidget;

namespace luokapo::platform {

// Shown where a message gives no title of its own.
inline constexpr char kApplicationTitle[] = "洛卡珀";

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
};

} // namespace luokapo::platform
