// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What a screen reader finds in the records window, where Qt's own account
// falls short: a cell of either game list names itself ("无" when it holds
// nothing) and opens its row's game with its press action; the pages' tabs
// say which one is shown (selected) and only the tab bar with the keyboard's
// focus holds a focused tab. Every action returns to the client at once and
// does its work after.
#pragma once

class QTabWidget;

namespace luokapo::recordsview {

// Makes the accounts above the ones the accessibility bus is given: for
// every game list, and for the records window's pages and their tabs,
// marked as such. A widget's account is made once, when first asked for:
// both come before it.
void installAccess();
void markPages(QTabWidget* pages);
// Tells a screen reader the page now shown, by name (a page turned from the
// keyboard while the tabs have the focus: it would say only the tab list).
void tellPage(QTabWidget* pages);

} // namespace luokapo::recordsview
