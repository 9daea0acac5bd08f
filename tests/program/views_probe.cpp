// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// luokapo-views-probe: the records window on the player's records file, on
// the X server of the test, at whatever scale Qt is given. On every page no
// part of a layout lies over another or outside it; 进步 draws no more
// columns than it has room for, each apart from the next; the newest
// game's page opens at its own size inside the screen, every tick in a slot
// of its own wide enough for its marks, and where the screen is a laptop's
// 1366 x 768 or more, nothing on the page to scroll. Prints one line of what
// it saw; exits 1 with the first fault.

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <string>

#include "layout_faults.h"
#include "recording/recorder.h"
#include "recordsview/gamepage.h"
#include "recordsview/gametimeline.h"
#include "recordsview/progresschart.h"
#include "recordsview/recordswindow.h"
#include "store/playerfile.h"

namespace {

int faults = 0;

void fault(const std::string& what)
{
    std::fprintf(stderr, "FAULT: %s\n", what.c_str());
    ++faults;
}

// The shown parts a layout places lie inside their widget, none over
// another; and so on down.
void noOverlap(QWidget* w)
{
    using luokapo::test::LayoutFault;
    for (const LayoutFault& f : luokapo::test::layoutFaults(w))
        if (f.kind != LayoutFault::Kind::Squeezed)
            fault(f.words);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("luokapo"));
    using namespace luokapo;
    recording::Recorder recorder(store::playerRecordsFile());
    recorder.start();
    recordsview::RecordsWindow window(&recorder);
    if (!window.loaded() && !QSignalSpy(&window, &recordsview::RecordsWindow::shown).wait(60000))
        return 1;
    window.fitScreen();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        return 1;
    const QRect free = window.screen()->availableGeometry();
    auto* pages = window.findChild<QTabWidget*>();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        noOverlap(&window);
    }
    auto* chart = window.findChild<recordsview::ProgressChart*>();
    pages->setCurrentIndex(1);
    chart->grab();
    const stats::Progress& drawn = chart->columns();
    if (drawn.columns.size() > 170)
        fault("进步 draws " + std::to_string(drawn.columns.size()) + " columns");
    double closest = 1e9;
    for (std::size_t k = 1; k < drawn.columns.size(); ++k)
        closest = std::min(closest, *chart->columnOf(drawn.columns[k].first) - *chart->columnOf(drawn.columns[k - 1].first));
    if (drawn.columns.size() > 1 && closest < 2)
        fault("进步's columns " + std::to_string(closest) + " px apart");
    const auto games = static_cast<std::size_t>(chart->shown().second);
    window.openGame(games - 1);
    recordsview::GamePage* page = nullptr;
    for (int tries = 0; tries < 600 && !(page = window.findChild<recordsview::GamePage*>()); ++tries)
        QTest::qWait(10);
    if (!page)
        return 1;
    if (!page->loaded() && !QSignalSpy(page, &recordsview::GamePage::shown).wait(10000))
        return 1;
    if (!QTest::qWaitForWindowExposed(page, 10000))
        return 1;
    QApplication::processEvents();
    noOverlap(page);
    if (!free.contains(page->geometry()))
        fault("the page lies outside the screen's free area");
    auto* timeline = page->findChild<recordsview::GameTimeline*>();
    const double slot = timeline->slotCentre(1) - timeline->slotCentre(0);
    if (timeline->isVisible() && slot < 8)
        fault("a tick's slot is " + std::to_string(slot) + " px");
    auto* scroll = page->findChild<QScrollArea*>();
    const bool roomy = free.width() >= 1280 && free.height() >= 720;
    if (roomy && scroll->verticalScrollBar()->isVisible())
        fault("the page scrolls on a screen of " + std::to_string(free.width()) + "x" + std::to_string(free.height()));
    std::printf("games=%zu columns=%zu by=%d closest=%.1f page=%dx%d slot=%.1f scrolls=%d screen=%dx%d@%.2g\n", games,
                drawn.columns.size(), static_cast<int>(drawn.by), closest, page->width(), page->height(), slot,
                scroll->verticalScrollBar()->isVisible() ? 1 : 0, free.width(), free.height(),
                page->devicePixelRatioF());
    page->close();
    return faults ? 1 : 0;
}
