// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The numbers by which faces are loaded. Hundreds name the button (1 start,
// 2 exit, 3 pause, 4 restart, 5 back), the last digit the face (1 up, 2 down,
// 3 the pause button's resume face); 1001-1003 are the cell faces.
#pragma once

#include <array>

namespace luokapo::game::image {

enum : int {
    StartUp = 101,
    StartDown = 102,
    ExitUp = 201,
    ExitDown = 202,
    PauseUp = 301,
    Resume = 303,
    RestartUp = 401,
    RestartDown = 402,
    BackUp = 501,
    BackDown = 502,
    Ball = 1001,
    Ring = 1002,
    Blank = 1003,
};

inline constexpr std::array<int, 13> kAll = {
    StartUp, StartDown, ExitUp,      ExitDown, PauseUp, Resume, RestartUp,
    RestartDown, BackUp, BackDown, Ball,     Ring,    Blank,
};

} // namespace luokapo::game::image
