// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// luokapo-drive: plays the real title and game windows from a script on
// standard input, headless, and writes what happens as JSON lines. Only the
// random source, the message box and the program end are scripted; the
// game window's timer fires once per `tick` command.

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commandline.h"
#include "game/scripteddraws.h"
#include "platform/services.h"
#include "recording/recorder.h"
#include "store/playerfile.h"
#include "ui/controller.h"

namespace {

using luokapo::platform::PictureBox;
using luokapo::ui::Controller;

// ------------------------------------------------------------------ JSON --

void writeLine(const QJsonObject& line)
{
    // The compact form has no line breaks inside it, so one event is exactly one line of output.
    const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line because fail() and end() leave through std::_Exit, which need not flush
    // stdio buffers; without this the last events could be lost.
    std::fflush(stdout);
}

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// Reports an error event and stops the program with status 2, running no destructors. It needs no
// QApplication, so main can use it while still checking arguments. Because it never returns,
// window() and control() can end on it without a return value.
[[noreturn]] void fail(const std::string& message)
{
    writeLine({{"event", "error"}, {"message", text(message)}});
    std::_Exit(2);
}

// --------------------------------------------------------------- services --

class Driver final : public luokapo::platform::Services {
public:
    explicit Driver(luokapo::recording::Recorder* recorder)
        : controller_(*this, random_, recorder)
    {
        // Set before the title is shown and before any command runs, so the timer is under script
        // control from the start.
        controller_.timer().setDriven(true);
        controller_.showTitle();
    }

    // Writes the state first, so the reader sees the windows as they stood when the message came
    // up, then the message itself. It returns at once instead of waiting for an answer. An empty
    // title is reported as the application title, and an icon other than question or critical as
    // "none".
    void showMessage(QWidget*, const luokapo::game::Message& m) override
    {
        printState();
        const char* icon = m.icon == luokapo::game::Icon::Question   ? "question"
                           : m.icon == luokapo::game::Icon::Critical ? "critical"
                                                                     : "none";
        writeLine({{"event", "message"},
                   {"text", text(m.text)},
                   {"icon", icon},
                   {"title", text(m.title.empty() ? luokapo::platform::kApplicationTitle : m.title)}});
    }

    // Writes the final state and the end event, then leaves with status 0 from wherever it was
    // called; script lines still waiting on standard input are not read.
    [[noreturn]] void end() override
    {
        printState();
        writeLine({{"event", "end"}});
        std::_Exit(0);
    }

    // Stands in for opening the menu: lists its entries without the separators, then triggers the
    // entry the `popup` command asked for, if there was one. The list is written first, so events
    // caused by the entry follow it in the output.
    void popup(QMenu* menu, const QPoint&) override
    {
        QJsonArray items;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            items.append(QJsonObject{{"name", a->objectName()}, {"caption", a->text()}, {"enabled", a->isEnabled()}});
        }
        writeLine({{"event", "popup"}, {"items", items}});
        if (popupChoice_) {
            QAction* chosen = menu->findChild<QAction*>(QString::fromStdString(*popupChoice_));
            // Cleared before the trigger, so a menu opened by the chosen action itself would not
            // pick the same entry again.
            popupChoice_.reset();
            if (chosen && chosen->isEnabled())
                chosen->trigger();
        }
    }

    // The records window shows nothing here: the script goes on, and
    // nothing on its pages is ever asked.
    void runDialog(QDialog&) override {}

    void run(const std::string& line);
    // The end of the script is the end of the program.
    void finish() { controller_.finishRecording(); }

private:
    void printState();
    // JSON for one picture control. The title's buttons are reported by face alone; the game
    // window's controls also carry their enabled flag.
    static QJsonObject face(const PictureBox* b, bool withEnabled)
    {
        QJsonObject o{{"face", b->face()}};
        if (withEnabled)
            o.insert("enabled", b->isEnabled());
        return o;
    }
    // For a well-formed command that cannot act at this moment, such as a click in a hidden
    // window. The script goes on, whereas a misspelt command or name goes to fail().
    void ignored(const std::string& line) { writeLine({{"event", "ignored"}, {"command", text(line)}}); }
    // The control a name stands for, or null when its window is not made yet.
    PictureBox* control(const std::string& name, const std::string& line);
    luokapo::ui::Form* window(const std::string& name, const std::string& line);
    void mouse(PictureBox* target, QEvent::Type type, Qt::MouseButton button);

    // Must stay declared above controller_, whose constructor is handed a reference to it. The
    // fallback needs no return value since fail() does not return.
    luokapo::game::ScriptedDraws random_{
        []() -> float { fail("the random source was asked for a value and the draw queue is empty"); }};
    Controller controller_;
    // Holds a menu entry's name only while a `popup` command with an item is being run; empty
    // otherwise.
    std::optional<std::string> popupChoice_;
};

void Driver::printState()
{
    auto& t = controller_.titleWindow();
    QJsonObject state{
        {"event", "state"},
        {"title", QJsonObject{{"visible", t.isVisible()},
                              {"start", face(t.startButton(), false)},
                              {"exit", face(t.exitButton(), false)}}},
        {"game", QJsonValue::Null},
    };
    // Null until the game window is made; "game" then stays JSON null. Once it exists, the insert
    // below replaces that null with the full object.
    const luokapo::ui::GameWindow* g = controller_.gameWindow();
    if (g) {
        QJsonArray cells;
        for (int i = 0; i < luokapo::game::kCellCount; ++i)
            cells.append(face(g->cell(i), true));
        auto& timer = controller_.timer();
        const auto& st = controller_.game().state;
        state.insert("game", QJsonObject{
            {"visible", g->isVisible()},
            {"cells", cells},
            {"level", g->levelLabel()->text()},
            {"score", g->scoreLabel()->text()},
            {"feedback", g->feedbackLabel()->text()},
            {"gauge", g->gauge()->value()},
            {"timer", QJsonObject{{"enabled", timer.isEnabled()}, {"interval", timer.interval()}}},
            {"start", face(g->startButton(), true)},
            {"pause", face(g->pauseButton(), true)},
            {"back", face(g->backButton(), true)},
            {"restart", face(g->restartButton(), true)},
            {"exit", face(g->exitButton(), true)},
            {"fen", st.fen},
            {"tfen", st.tfen},
            {"ww", st.ww},
            {"shijian", st.shijian},
            {"nandu", st.nandu},
            {"k", st.k},
            {"oo", st.oo},
            {"qq", st.qq},
        });
    }
    writeLine(state);
}

// The title window is there from the start, but "game" can give null, so callers must check the
// result. Any other name ends the program.
luokapo::ui::Form* Driver::window(const std::string& name, const std::string& line)
{
    if (name == "title")
        return &controller_.titleWindow();
    if (name == "game")
        return controller_.gameWindow();
    fail("unknown window '" + name + "' in: " + line);
}

// Splits the name at its first dot: "game.cell4" becomes window "game" and control "cell4".
PictureBox* Driver::control(const std::string& name, const std::string& line)
{
    const auto dot = name.find('.');
    if (dot == std::string::npos)
        fail("unknown control '" + name + "' in: " + line);
    const std::string w = name.substr(0, dot), c = name.substr(dot + 1);
    if (w == "title") {
        auto& t = controller_.titleWindow();
        if (c == "start")
            return t.startButton();
        if (c == "exit")
            return t.exitButton();
    } else if (w == "game") {
        static const std::vector<std::string> known = {"start", "pause", "back", "restart", "exit", "cell0",
                                                       "cell1", "cell2", "cell3", "cell4", "cell5", "cell6",
                                                       "cell7", "cell8"};
        // The name is checked before the window is looked up, so a misspelt control stops the
        // script even while there is no game window.
        if (std::find(known.begin(), known.end(), c) != known.end()) {
            auto* g = controller_.gameWindow();
            if (!g)
                return nullptr;
            if (c == "start")
                return g->startButton();
            if (c == "pause")
                return g->pauseButton();
            if (c == "back")
                return g->backButton();
            if (c == "restart")
                return g->restartButton();
            if (c == "exit")
                return g->exitButton();
            // Only cell0 to cell8 get this far, so the fifth character is a digit: "cell4" gives
            // '4' - '0' = 4.
            return g->cell(c[4] - '0');
        }
    }
    fail("unknown control '" + name + "' in: " + line);
}

// Sends one event to the middle of the control. sendEvent delivers it directly and returns after
// the handlers have run, without asking whether the window is visible, so the caller checks that
// first.
void Driver::mouse(PictureBox* target, QEvent::Type type, Qt::MouseButton button)
{
    const QPointF local = QRectF(target->rect()).center();
    // Qt's convention: the held buttons include the one just pressed, but no longer the one just
    // released.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void Driver::run(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    if (words.empty() || words[0][0] == '#')
        return;
    const std::string& cmd = words[0];
    // Counts the words after the command itself. The subtraction cannot wrap, as an empty line has
    // already returned.
    const auto arity = [&](size_t lo, size_t hi) {
        if (words.size() - 1 < lo || words.size() - 1 > hi)
            fail("wrong number of words in: " + line);
    };

    if (cmd == "draw") {
        if (words.size() < 2)
            fail("draw needs at least one value: " + line);
        for (size_t i = 1; i < words.size(); ++i) {
            // Plain decimals only: digits with at most one point.
            const std::string& w = words[i];
            // Checked by hand because strtod also takes signs, exponents, hex and "nan". ".5" and
            // "5." count as decimals; "." has no digit and fails, as do "-0.5" and "1e-3".
            const bool decimal = std::count(w.begin(), w.end(), '.') <= 1
                && std::any_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })
                && std::all_of(w.begin(), w.end(), [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
            const double v = decimal ? std::strtod(w.c_str(), nullptr) : -1.0;
            if (!decimal || v >= 1.0)
                fail("draw values are decimal numbers in [0, 1): " + w);
            // For example 0.99999999 passes the check above as a double but becomes 1.0f here, and
            // is then replaced by the largest float below 1, about 0.99999994.
            float f = static_cast<float>(v);
            if (f >= 1.0f) // a value just below 1 that rounds up in single precision
                f = std::nextafter(1.0f, 0.0f);
            random_.push(f);
        }
    } else if (cmd == "press" || cmd == "release" || cmd == "click") {
        // `click` takes no button word and is always a left click; `press` and `release` may name
        // one.
        arity(1, cmd == "click" ? 1 : 2);
        Qt::MouseButton button = Qt::LeftButton;
        if (words.size() == 3) {
            if (words[2] == "right")
                button = Qt::RightButton;
            else if (words[2] == "middle")
                button = Qt::MiddleButton;
            else if (words[2] != "left")
                fail("unknown mouse button '" + words[2] + "' in: " + line);
        }
        PictureBox* target = control(words[1], line);
        if (!target || !target->window()->isVisible())
            return ignored(line);
        // A click passes both tests and sends press then release; the other two commands send one
        // event each.
        if (cmd != "release")
            mouse(target, QEvent::MouseButtonPress, button);
        if (cmd != "press")
            mouse(target, QEvent::MouseButtonRelease, button);
    } else if (cmd == "menu") {
        arity(1, 1);
        const auto dot = words[1].find('.');
        if (dot == std::string::npos)
            fail("menu takes W.ITEM: " + line);
        luokapo::ui::Form* w = window(words[1].substr(0, dot), line);
        const QString name = QString::fromStdString(words[1].substr(dot + 1));
        if (!w) {
            // With no window to ask, the item name is checked against the class, so a wrong name
            // still stops the script and a right one is merely ignored.
            if (!luokapo::ui::GameWindow::hasItem(name))
                fail("unknown menu item in: " + line);
            return ignored(line);
        }
        QAction* item = w->item(name);
        if (!item)
            fail("unknown menu item in: " + line);
        if (!w->isVisible())
            return ignored(line);
        // A disabled item does nothing and writes no "ignored" line.
        if (item->isEnabled())
            item->trigger();
    } else if (cmd == "popup") {
        arity(0, 1);
        auto& t = controller_.titleWindow();
        if (words.size() == 2 && !t.fileMenu()->findChild<QAction*>(QString::fromStdString(words[1])))
            fail("the pop-up has no item '" + words[1] + "'");
        if (!t.isVisible())
            return ignored(line);
        // Stored before the mouse events go out, because popup() reads it while they are being
        // delivered.
        if (words.size() == 2)
            popupChoice_ = words[1];
        QWidget* surface = t.surface();
        const QPointF at(4, 4); // the bare background, clear of both buttons
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, surface->mapToGlobal(at), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(surface, &event);
        }
        // Drops a choice that no menu took up, so it cannot carry over into a later `popup`.
        popupChoice_.reset();
    } else if (cmd == "tick") {
        arity(0, 0);
        if (!controller_.gameWindow() || !controller_.timer().isEnabled())
            return ignored(line);
        controller_.timer().fire();
    } else if (cmd == "close") {
        arity(1, 1);
        luokapo::ui::Form* w = window(words[1], line);
        if (!w || !w->isVisible())
            return ignored(line);
        w->close();
    } else if (cmd == "state") {
        arity(0, 0);
        printState();
    } else {
        fail("unknown command: " + line);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication is built, which is when Qt picks its platform plugin. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool record = false;
    for (int i = 1; i < argc; ++i) {
        // A second --record counts as an unknown argument.
        if (std::string(argv[i]) == "--record" && !record)
            record = true;
        else
            fail(std::string("unknown argument: ") + argv[i]);
    }
    QApplication app(argc, argv);
    luokapo::cli::describeProgram(); // its games kept with the game's own version
    QApplication::setApplicationName(QStringLiteral("luokapo"));
    // With --record, the games go into the player's records file, as the
    // game's own; without, nothing is written anywhere.
    std::unique_ptr<luokapo::recording::Recorder> recorder;
    if (record) {
        recorder = std::make_unique<luokapo::recording::Recorder>(luokapo::store::playerRecordsFile());
        recorder->start();
    }
    // The recorder is null without --record. It is declared before the driver, so it is destroyed
    // after it and the raw pointer stays valid.
    Driver driver(recorder.get());
    // Delivers events queued by showing the title before the first command; the call in the loop
    // does the same after each line, before the next is read.
    QCoreApplication::processEvents();
    for (std::string line; std::getline(std::cin, line);) {
        // getline leaves the carriage return of a CRLF script in place. Splitting into words would
        // skip it, but error and ignored events quote the line whole.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        driver.run(line);
        QCoreApplication::processEvents();
    }
    driver.finish();
    return 0;
}
