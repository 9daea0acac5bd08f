// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// luokapo-page-probe: the records window on the player's records file, on
// the X server of the test; the newest game of 最近二十局 opened by a click
// on its row, its replay played at twice its pace to the end. Prints one
// line: the replay's last score, ticks, the faces of its board, and whether
// the rules ever parted from the course. Exits 1 if the page never opened
// or the replay never ended.

#include <QApplication>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cstdio>

#include "recording/recorder.h"
#include "recordsview/gamepage.h"
#include "recordsview/recordswindow.h"
#include "store/playerfile.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("luokapo"));
    using namespace luokapo;
    recording::Recorder recorder(store::playerRecordsFile());
    recorder.start();
    recordsview::RecordsWindow window(&recorder);
    if (!window.loaded() && !QSignalSpy(&window, &recordsview::RecordsWindow::shown).wait(10000))
        return 1;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        return 1;
    auto* pages = window.findChild<QTabWidget*>();
    auto* recent = window.findChild<QTableWidget*>(QStringLiteral("recent"));
    pages->setCurrentWidget(recent);
    QApplication::processEvents();
    if (recent->rowCount() < 1)
        return 1;
    QTest::mouseClick(recent->viewport(), Qt::LeftButton, {}, recent->visualItemRect(recent->item(0, 0)).center());
    auto* page = window.findChild<recordsview::GamePage*>();
    if (!page)
        return 1;
    if (!page->loaded() && !QSignalSpy(page, &recordsview::GamePage::shown).wait(10000))
        return 1;
    if (!QTest::qWaitForWindowExposed(page, 10000) || !page->replaying())
        return 1;
    QSignalSpy ended(page, &recordsview::GamePage::replayEnded);
    page->setSpeed(2.0);
    page->play();
    if (!ended.wait(120000))
        return 1;
    const game::Game& g = page->replaying()->game();
    std::printf("fen=%d ticks=%d mismatch=%d faces=", g.state.fen, g.state.shijian,
                page->replaying()->mismatch() ? 1 : 0);
    for (const game::Cell& c : g.board.cells)
        std::printf("%d,", c.face);
    std::printf("\n");
    return 0;
}
