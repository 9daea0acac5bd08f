// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Not a word of Qt's own English on the game's screens: both windows, every
// message box the game can show, every menu and every context menu the mouse
// can reach, with Qt's Chinese texts loaded as the game loads them.

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/game.h"
#include "platform/services.h"
#include "platform/translations.h"
#include "scripted_random.h"
#include "ui/controller.h"
#include "ui/messages.h"
#include "recordsview/recordslook.h"
#include "recordsview/recordswindow.h"

namespace luokapo::ui {
using recordsview::RecordsWindow;
namespace {

// The real message boxes and pop-ups; only the end of the program is held
// back, so the test can go on looking.
class RealBoxes final : public platform::Services {
public:
    void showMessage(QWidget* parent, const game::Message& m) override { desktop.showMessage(parent, m); }
    void end() override { ++ends; }
    void popup(QMenu* menu, const QPoint& at) override { desktop.popup(menu, at); }

    platform::DesktopServices desktop;
    int ends = 0;
};

// Everything the player can read on a widget and its children.
QStringList textsOf(QWidget* root)
{
    QStringList texts{root->windowTitle()};
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts << b->text();
        if (auto* l = qobject_cast<QLabel*>(w))
            texts << l->text();
        if (auto* m = qobject_cast<QMenu*>(w)) {
            texts << m->title();
            for (QAction* a : m->actions())
                texts << a->text();
        }
        texts << w->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// Right-clicks `w` the way the window system asks for a context menu and
// returns the texts of whatever menu opens (it is closed again at once).
QStringList contextMenuOf(QWidget* w)
{
    QStringList seen;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = true;
            seen << QStringLiteral("(a context menu opened)");
            for (QAction* a : m->actions())
                seen << a->text();
            m->close();
        }
    });
    const QPoint at = w->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &event);
    QCoreApplication::processEvents();
    if (!opened)
        seen.clear();
    return seen;
}

class QtWords : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(platform::loadQtChinese(*QCoreApplication::instance())); }

    QtWords()
        : controller(services, random)
    {
        controller.timer().setDriven(true);
        controller.showTitle();
    }

    // A string is Qt's English when it has Latin letters and the game did
    // not write it itself ("Game Over", the window caption, the about box).
    void expectNoQtEnglish(const QStringList& texts, const std::string& where)
    {
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        for (const QString& t : texts) {
            if (t.contains(latin) && !gameOwn().contains(t))
                ADD_FAILURE() << where << ": Qt's own English on screen: \"" << t.toStdString() << '"';
        }
    }

    static QStringList gameOwn()
    {
        game::State s;
        QStringList own{QStringLiteral("zedera1vi"), recordsview::look::measuresTip()}; // d′ and its terms
        for (const auto onset : {record::Onset::Presented, record::Onset::Server, record::Onset::Composited,
                                 record::Onset::Delivered})
            own << recordsview::reactionTimeTip(onset); // the window system's own names
        for (const game::Message& m : {helpMessage(), aboutMessage(Window::Title), aboutMessage(Window::Game),
                                       game::gameOverMessage(), game::timeUpMessage(s)})
            own << QString::fromStdString(m.text);
        return own;
    }

    // Runs `trigger`, which opens one message box, and inspects that box
    // while it is open: its texts, its OK button and every context menu in it.
    void inspectBox(const std::string& which, const std::function<void()>& trigger)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            QStringList texts = textsOf(box);
            for (QWidget* w : box->findChildren<QWidget*>())
                texts << contextMenuOf(w);
            texts << contextMenuOf(box);
            expectNoQtEnglish(texts, which);
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            EXPECT_TRUE(ok && ok->text() == QStringLiteral("确定")) << which;
            box->accept();
        });
        trigger();
        EXPECT_TRUE(seen) << which << ": no message box opened";
    }

    void walkWindow(Form& window, const std::string& which)
    {
        QStringList texts = textsOf(&window);
        for (QMenu* m : window.menuBar()->findChildren<QMenu*>()) {
            texts << m->title();
            for (QAction* a : m->actions())
                texts << a->text();
        }
        texts << contextMenuOf(window.menuBar());
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (w != window.surface() || &window != &controller.titleWindow()) // the title surface: below
                texts << contextMenuOf(w);
        }
        expectNoQtEnglish(texts, which);
    }

    RealBoxes services;
    test::ScriptedRandom random;
    Controller controller;
};

TEST_F(QtWords, TheGaugeOffersNoMenuButStillDrags)
{
    QTest::mouseClick(controller.titleWindow().startButton(), Qt::LeftButton);
    QScrollBar* gauge = controller.gameWindow()->findChild<QScrollBar*>(QStringLiteral("HScroll1"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(contextMenuOf(gauge).isEmpty());
    // Moving it by hand still moves it (and nothing else).
    gauge->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(gauge->value(), 1);
    EXPECT_EQ(controller.game().state.shijian, 0);
}

TEST_F(QtWords, NoEnglishInEitherWindowOrTheirMenus)
{
    walkWindow(controller.titleWindow(), "title window");
    // The title window's own pop-up, opened by a right-button release.
    QStringList popup;
    QTimer::singleShot(0, [&] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : m->actions())
                popup << a->text();
            m->close();
        }
    });
    QTest::mouseRelease(controller.titleWindow().surface(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(popup, (QStringList{QStringLiteral("开始"), QStringLiteral("重来"), QStringLiteral("退出")}));

    QTest::mouseClick(controller.titleWindow().startButton(), Qt::LeftButton);
    walkWindow(*controller.gameWindow(), "game window");
}

TEST_F(QtWords, EveryMessageBoxSaysOkInChinese)
{
    TitleWindow& title = controller.titleWindow();
    inspectBox("help, title window", [&] { title.item(QStringLiteral("youxijieshao"))->trigger(); });
    inspectBox("about, title window", [&] { title.item(QStringLiteral("benchengxu"))->trigger(); });

    QTest::mouseClick(title.startButton(), Qt::LeftButton);
    GameWindow& g = *controller.gameWindow();
    for (const char* item : {"chengxushuoming", "shuoming", "dangqianfenshu", "zuigaofenshu"})
        inspectBox(item, [&] { g.item(QLatin1String(item))->trigger(); });

    // Game over: a ring struck on the first tick.
    QTest::mouseClick(g.startButton(), Qt::LeftButton);
    random.push({0.1f, 0.5f / 9});
    controller.timer().fire();
    inspectBox("game over", [&] { QTest::mouseClick(g.cell(0), Qt::LeftButton); });

    // Time up: sixty ticks, no strikes.
    QTest::mouseClick(title.startButton(), Qt::LeftButton);
    QTest::mouseClick(g.startButton(), Qt::LeftButton);
    for (int t = 1; t < game::kGameLength; ++t) {
        random.push({0.9f, 0.5f / 9});
        controller.timer().fire();
    }
    random.push({0.9f, 0.5f / 9});
    inspectBox("time up", [&] { controller.timer().fire(); });
    EXPECT_EQ(services.ends, 1);
}

TEST_F(QtWords, NoEnglishInTheRecordsWindow)
{
    RecordsWindow records(nullptr); // no records this run: the window says so
    QStringList texts = textsOf(&records);
    for (QWidget* w : records.findChildren<QWidget*>()) {
        const QStringList menu = contextMenuOf(w);
        EXPECT_TRUE(menu.isEmpty()) << w->metaObject()->className() << " " << menu.join(QLatin1Char(',')).toStdString();
        texts << menu;
    }
    expectNoQtEnglish(texts, "records window");
}

TEST(QtChinese, AMissingTranslationIsQuietAndHarmless)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(platform::loadQtChinese(*QCoreApplication::instance(), empty.path()));
}

} // namespace
} // namespace luokapo::ui
