// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace luokapo::platform {

// Loads Qt's Chinese texts and hands them to the application, which owns the translator from its
// creation.
bool loadQtChinese(QCoreApplication& app, const QString& folder)
{
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), from)) {
        delete translator;
        return false;
    }
    // Installing does not transfer ownership, so the parent given above keeps the translator alive
    // while Qt uses it.
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace luokapo::platform
