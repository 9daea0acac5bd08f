// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// The menu items that only inform: help, about and the two score queries.
#pragma once

#include "game/game.h"

namespace luokapo::ui {

enum class Window { Title, Game };

game::Message helpMessage();
// The two windows' about texts differ only in the colon ending line 2.
game::Message aboutMessage(Window window);
game::Message currentScoreMessage(const game::State& s);
game::Message highestScoreMessage(const game::State& s);

} // namespace luokapo::ui
