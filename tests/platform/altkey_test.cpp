// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Alt alone takes the menu bar once, also when a screen reader's bridge
// holds the key back and sends its copies again, whichever way the copies
// and the window system's own release cross.

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/altkey.h"

namespace luokapo::platform {
namespace {

// As Qt's accessibility bridge does: the window system's key events to a
// window are held, and each is sent again, not spontaneous, once the screen
// reader has answered (here: when the test says).
class Bridge final : public QObject {
public:
    struct Held {
        QObject* target;
        std::unique_ptr<QKeyEvent> copy;
    };
    std::vector<Held> held;

    void answerNext()
    {
        Held h = std::move(held.front());
        held.erase(held.begin());
        QCoreApplication::sendEvent(h.target, h.copy.get());
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (!event->spontaneous() || !target->isWindowType()
            || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        held.push_back({target, std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event)->clone())});
        return true;
    }
};

struct Window {
    QMainWindow main;
    QPushButton* button = new QPushButton(QStringLiteral("开始"));
    Window()
    {
        main.menuBar()->addMenu(QStringLiteral("文件"))->addAction(QStringLiteral("退出"));
        main.menuBar()->addMenu(QStringLiteral("分数"))->addAction(QStringLiteral("当前分数"));
        main.setCentralWidget(button);
        main.show();
        main.activateWindow();
        button->setFocus();
    }
};

TEST(AltKey, TakesTheMenuBarOnceHoweverTheScreenReadersCopiesCome)
{
    seeAltOnce();
    enum Order { CopiesAfterTheRelease, PressCopyBeforeTheRelease, NoScreenReader };
    for (const Order order : {CopiesAfterTheRelease, PressCopyBeforeTheRelease, NoScreenReader}) {
        SCOPED_TRACE(order);
        Window w;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.main));
        QWindow* window = w.main.windowHandle();
        Bridge bridge;
        if (order != NoScreenReader)
            qApp->installEventFilter(&bridge);
        QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
        if (order == PressCopyBeforeTheRelease)
            bridge.answerNext();
        QTest::keyRelease(window, Qt::Key_Alt);
        while (!bridge.held.empty())
            bridge.answerNext();
        EXPECT_TRUE(w.main.menuBar()->hasFocus()) << "the bar does not have the keyboard";
        ASSERT_NE(w.main.menuBar()->activeAction(), nullptr);
        EXPECT_EQ(w.main.menuBar()->activeAction()->text(), QStringLiteral("文件"));

        // And the copies of every other key still come: → takes 分数.
        QTest::keyClick(window, Qt::Key_Right);
        while (!bridge.held.empty())
            bridge.answerNext();
        ASSERT_NE(w.main.menuBar()->activeAction(), nullptr);
        EXPECT_EQ(w.main.menuBar()->activeAction()->text(), QStringLiteral("分数"));
        qApp->removeEventFilter(&bridge);
    }
}

} // namespace
} // namespace luokapo::platform
