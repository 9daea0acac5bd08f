// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Every word of the game is Simplified Chinese, so the few words Qt itself
// supplies (the message boxes' OK button above all) are too, whatever the
// desktop's language.
#pragma once

#include <QString>

class QCoreApplication;

namespace luokapo::platform {

// Installs Qt's own Simplified Chinese texts (qtbase_zh_CN) from `folder`,
// by default Qt's translations folder. Returns false, quietly, when the file
// is not there: the game then runs with Qt's English words.
bool loadQtChinese(QCoreApplication& app, const QString& folder = {});

} // namespace luokapo::platform
