// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace luokapo::platform {

namespace {

// Where "楷体_GB2312" is not installed, a Kai face, then any CJK face.
const QStringList& kaiFaces()
{
    static const QStringList faces{QStringLiteral("KaiTi_GB2312"),     QStringLiteral("KaiTi"),
                                   QStringLiteral("AR PL UKai CN"),    QStringLiteral("AR PL UKai TW"),
                                   QStringLiteral("AR PL KaitiM GB"),  QStringLiteral("Noto Serif CJK SC"),
                                   QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                                   QStringLiteral("AR PL UMing CN")};
    return faces;
}

} // namespace

QFont kaiFont(qreal points)
{
    static const bool substituted = (QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), kaiFaces()), true);
    (void)substituted;
    QFont font(QStringLiteral("楷体_GB2312"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

QFont menuFont(const QFont& desktops)
{
    QFont font = desktops;
    // The first of those installed, named as it is installed: a name not
    // installed is a fallback lookup again.
    static const QString face = [] {
        const QStringList installed = QFontDatabase::families(); // no alias looked up
        for (const QString& f : QStringList{QStringLiteral("楷体_GB2312")} + kaiFaces())
            if (installed.contains(f))
                return f;
        return QString();
    }();
    if (!face.isEmpty()) {
        font.setFamilies({face});
        font.setStyleStrategy(QFont::NoFontMerging);
    }
    return font;
}

QFont readingFont(qreal points)
{
    static const QStringList faces = [] {
        QStringList f{QGuiApplication::font().family()};
        for (const char* cjk : {"Noto Sans CJK SC", "Source Han Sans SC", "Noto Sans SC", "WenQuanYi Micro Hei",
                                "WenQuanYi Zen Hei", "Droid Sans Fallback"})
            f << QString::fromLatin1(cjk);
        return f;
    }();
    QFont font = QGuiApplication::font();
    font.setFamilies(faces);
    font.setPointSizeF(points);
    font.setBold(false);
    return font;
}

} // namespace luokapo::platform
