// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The items of the two windows' menu bars, by name: the code sees them as
// this enum, the menu bar and the driver's scripts by their pinyin code names.
#pragma once

#include <QString>

#include <optional>

namespace luokapo::ui {

enum class MenuItem {
    Kaishi,          // 开始
    Chonglai,        // 重来
    Tuichu,          // 退出
    Dangqianfenshu,  // 当前分数
    Zuigaofenshu,    // 最高分数
    Chengjijilu,     // 成绩记录…
    Youxijieshao,    // 游戏介绍, on the title window
    Benchengxu,      // 本程序, on the title window
    Chengxushuoming, // 游戏介绍, on the game window
    Shuoming,        // 本程序, on the game window
};

QString codeName(MenuItem item);
std::optional<MenuItem> menuItemNamed(const QString& codeName);

} // namespace luokapo::ui
