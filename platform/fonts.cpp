// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "fonts.h"

#include <QStringList>

namespace luokapo::platform {

// Builds the bold label font, after a one-time step that tells Qt which installed families may
// stand in for its face.
QFont kaiFont(qreal points)
{
    // The initialiser of a function-local static runs on the first call only. It comes before the
    // QFont below is made, and Qt tries the names in the order listed.
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"),
                                   {QStringLiteral("KaiTi_GB2312"), QStringLiteral("KaiTi"),
                                    QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UKai TW"),
                                    QStringLiteral("AR PL KaitiM GB"), QStringLiteral("Noto Serif CJK SC"),
                                    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                                    QStringLiteral("AR PL UMing CN")});
        return true;
    }();
    (void)substituted;
    QFont font(QStringLiteral("楷体_GB2312"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace luokapo::platform
