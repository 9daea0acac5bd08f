// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// What the eye reads in a window: its visible labels' words, without the
// word joiners that keep a word on one line (drawn as nothing).
#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace luokapo::test {

inline QString shownText(QWidget* w)
{
    QStringList texts;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w))
            texts << QString(l->text()).remove(QChar(0x2060));
    return texts.join(QLatin1Char('\n'));
}

} // namespace luokapo::test
