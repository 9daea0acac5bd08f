// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "menuitems.h"

#include <array>
#include <utility>

namespace luokapo::ui {

namespace {

// Ties each menu item to its pinyin code name in one table that both lookups scan, so the two
// directions cannot disagree. A new enum value needs a row here, or neither function will know it.
constexpr std::array<std::pair<MenuItem, const char*>, 10> kNames = {{
    {MenuItem::Kaishi, "kaishi"},
    {MenuItem::Chonglai, "chonglai"},
    {MenuItem::Tuichu, "tuichu"},
    {MenuItem::Dangqianfenshu, "dangqianfenshu"},
    {MenuItem::Zuigaofenshu, "zuigaofenshu"},
    {MenuItem::Chengjijilu, "chengjijilu"},
    {MenuItem::Youxijieshao, "youxijieshao"},
    {MenuItem::Benchengxu, "benchengxu"},
    {MenuItem::Chengxushuoming, "chengxushuoming"},
    {MenuItem::Shuoming, "shuoming"},
}};

} // namespace

QString codeName(MenuItem item)
{
    for (const auto& [i, name] : kNames)
        if (i == item)
            return QLatin1String(name);
    // An item without a row gives a null QString.
    return {};
}

std::optional<MenuItem> menuItemNamed(const QString& codeName)
{
    for (const auto& [i, name] : kNames)
        if (codeName == QLatin1String(name))
            return i;
    // The match is exact and case-sensitive, so "Kaishi" finds nothing.
    return std::nullopt;
}

} // namespace luokapo::ui
