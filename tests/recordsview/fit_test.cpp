// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The records window on the screen it opens on, run once for each screen
// and scale (the offscreen platform's screen from a file, the scale from
// QT_SCALE_FACTOR): it lies inside the screen's free area with room for its
// title bar, no two of its parts overlap on any page, with records or none,
// and where the screen is too small it scrolls rather than clips.

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "layout_faults.h"

#include "record/gamerecord.h"
#include "tools/madeup/madeup.h"
#include "recordsview/gamepage.h"
#include "recordsview/recordswindow.h"
#include "ui/titlewindow.h"

namespace luokapo::recordsview {
namespace {

using test::nameOf;
using test::show;

// Within every laid-out widget under `w`: the shown parts its layout places
// do not overlap and lie inside it, and none is squeezed below its minimum.
void expectNoOverlap(QWidget* w)
{
    for (const test::LayoutFault& fault : test::layoutFaults(w))
        ADD_FAILURE() << fault.words;
}

// What does not fit scrolls, each part on its own: the content keeps its
// least size.
void expectScrollsWhatDoesNotFit(QWidget* w)
{
    for (QScrollArea* area : w->findChildren<QScrollArea*>()) {
        if (!area->isVisible())
            continue;
        SCOPED_TRACE(area->accessibleName().toStdString());
        QWidget* content = area->widget();
        const QSize least = content->minimumSizeHint();
        EXPECT_GE(content->width(), least.width());
        EXPECT_GE(content->height(), least.height());
        if (least.height() > area->viewport()->height()) {
            EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        }
    }
}

recording::Snapshot some(bool withGames)
{
    recording::Snapshot s;
    s.status.state = store::StoreStatus::State::Ok;
    s.status.setAside = {"/home/player/.local/share/luokapo/records.sqlite.damaged-20261213T203716Z"};
    if (!withGames)
        return s;
    // Games that ended every way, some with a score carried in, better and
    // quicker as they go: the longest words each column can hold.
    using record::End;
    const End ends[] = {End::GameOver, End::Back, End::Restart, End::Start, End::Exit, End::Interrupted};
    std::vector<record::GameRecord> games;
    for (int i = 0; i < 40; ++i) {
        record::GameRecord g;
        g.began = 1797194236 + 600 * i;
        g.ended = g.began + 120;
        g.end = i % 2 ? End::TimeUp : ends[(i / 2) % 6];
        g.carried = i % 4 == 1 ? 12300 : 0;
        g.ticks = 60;
        g.level = 29;
        g.missed = i % 13;
        for (int h = 0; h < 12 + i; ++h) {
            g.hits.emplace_back(380 - 4 * i + (h * 13) % 40);
            g.cells.emplace_back(1 + (i + h) % 9);
        }
        g.score = g.carried + 100 * static_cast<int>(g.hits.size());
        g.highest = g.score;
        games.push_back(g);
    }
    s.digest = std::make_shared<const stats::Digest>(stats::digestOf(games));
    return s;
}

TEST(RecordsFit, FitsTheScreenOnEveryPage)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    std::printf("screen %s, scale %g\n", show(free).c_str(), screen->devicePixelRatio());
    ui::TitleWindow title;
    title.show();
    for (const bool withGames : {false, true}) {
        SCOPED_TRACE(withGames ? "with records" : "no records");
        RecordsWindow w(nullptr, &title);
        w.present(some(withGames));
        w.fitScreen();
        w.show();
        QApplication::processEvents();
        // Its frame, with room for a window manager's title bar and borders,
        // inside the screen's free area.
        const QRect frame(w.frameGeometry().topLeft(), w.size() + QSize(16, 48));
        EXPECT_TRUE(free.contains(frame)) << "frame " << show(frame) << " outside " << show(free);

        auto* pages = w.findChild<QTabWidget*>();
        ASSERT_TRUE(pages);
        const QSize own = w.size();
        for (const QSize size : {own, w.minimumSize(), QSize(free.width() - 20, free.height() - 60)}) {
            SCOPED_TRACE("window " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
            w.resize(size);
            for (int page = 0; page < pages->count(); ++page) {
                SCOPED_TRACE(pages->tabText(page).toStdString());
                pages->setCurrentIndex(page);
                QApplication::processEvents();
                expectNoOverlap(&w);
                expectScrollsWhatDoesNotFit(&w);
                // The tabs and 关闭 stay in view; nothing scrolls them away.
                const QRect tabs(pages->tabBar()->mapTo(&w, QPoint(0, 0)), pages->tabBar()->size());
                EXPECT_TRUE(w.rect().contains(tabs)) << "tabs at " << show(tabs);
                for (QPushButton* button : w.findChildren<QPushButton*>()) {
                    if (pages->isAncestorOf(button))
                        continue; // a page's own: it scrolls with its page
                    const QRect at(button->mapTo(&w, QPoint(0, 0)), button->size());
                    EXPECT_TRUE(button->isVisible() && w.rect().contains(at)) << "关闭 at " << show(at);
                }
                // A table scrolls itself, inside nothing else that scrolls,
                // and cuts none of its columns short.
                for (QTableWidget* table : w.findChildren<QTableWidget*>()) {
                    if (!table->isVisible())
                        continue;
                    for (QWidget* up = table->parentWidget(); up; up = up->parentWidget())
                        EXPECT_EQ(qobject_cast<QScrollArea*>(up), nullptr) << nameOf(table) << " inside a scroll area";
                    for (int c = 0; c < table->columnCount(); ++c) {
                        int words = table->horizontalHeader()->sectionSizeHint(c);
                        for (int r = 0; r < table->rowCount(); ++r)
                            if (const QTableWidgetItem* item = table->item(r, c))
                                words = std::max(words, table->fontMetrics().horizontalAdvance(item->text()));
                        EXPECT_GE(table->columnWidth(c), words)
                            << nameOf(table) << " column " << table->horizontalHeaderItem(c)->text().toStdString();
                    }
                    // At the window's own size the lists of games show every
                    // column whole, with nothing to scroll sideways.
                    if (size == own && (table->objectName() == "recent" || table->objectName() == "best")) {
                        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0)
                            << nameOf(table) << " " << table->viewport()->width() << " wide, its columns "
                            << table->horizontalHeader()->length();
                    }
                }
            }
        }
        EXPECT_LE(w.minimumSize().width(), 320);
        EXPECT_LE(w.minimumSize().height(), 240);
    }
}

// A game's page fits wherever the records window does: inside the free area,
// no part over another, 关闭 in view, and what does not fit scrolls; a game
// kept with its course (timeline and replay shown) and one kept before.
TEST(RecordsFit, AGamesPageFitsTheScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    ui::TitleWindow title;
    title.show();
    RecordsWindow records(nullptr, &title);
    records.fitScreen();
    records.show();
    record::GameRecord old = madeup::madeUpGame(3);
    old.events.clear();
    for (const record::GameRecord& game : {madeup::madeUpGame(3, 300), old}) {
        SCOPED_TRACE(game.events.empty() ? "kept before events were" : "kept with its course");
        GamePage page(game, nullptr, &records);
        page.fitScreen();
        page.show();
        for (int tick = 0; tick < 20; ++tick)
            page.stepTick();
        QApplication::processEvents();
        const QRect frame(page.frameGeometry().topLeft(), page.size() + QSize(16, 48));
        EXPECT_TRUE(free.contains(frame)) << "frame " << show(frame) << " outside " << show(free);
        // Where the screen is a laptop's 1366 x 768 or more (a 2x screen of
        // 2560 x 1440 included), the figures, the course and the replay show
        // whole at the page's own size: nothing to scroll.
        if (!game.events.empty() && free.height() >= 720) {
            auto* area = page.findChild<QScrollArea*>();
            ASSERT_TRUE(area);
            EXPECT_FALSE(area->verticalScrollBar()->isVisible())
                << "the page scrolls: " << area->widget()->minimumSizeHint().height() << " px in "
                << area->viewport()->height() << " at " << show(page.rect());
        }
        for (const QSize size : {page.size(), page.minimumSize(), QSize(free.width() - 20, free.height() - 60)}) {
            SCOPED_TRACE("page " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
            page.resize(size);
            QApplication::processEvents();
            expectNoOverlap(&page);
            expectScrollsWhatDoesNotFit(&page);
            for (QPushButton* button : page.findChildren<QPushButton*>()) {
                if (button->text() != QStringLiteral("关闭"))
                    continue;
                const QRect at(button->mapTo(&page, QPoint(0, 0)), button->size());
                EXPECT_TRUE(button->isVisible() && page.rect().contains(at)) << "关闭 at " << show(at);
            }
        }
        EXPECT_LE(page.minimumSize().width(), 320);
        EXPECT_LE(page.minimumSize().height(), 240);
    }
}

} // namespace
} // namespace luokapo::recordsview
