// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace luokapo::platform {

// The labels' face, "楷体_GB2312", bold at `points`. Where that face is not
// installed, a Kai face (AR PL UKai), then any CJK face stands in, so the
// captions never show boxes.
QFont kaiFont(qreal points);

} // namespace luokapo::platform
