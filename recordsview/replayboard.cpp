// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "replayboard.h"

#include <QPainter>

#include <algorithm>

#include "assets/images.h"
#include "recordsview/recordslook.h"

namespace luokapo::recordsview {

namespace {

constexpr int kGap = 4;

QString plain(const std::string& s)
{
    return QString::fromStdString(s).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

ReplayBoard::ReplayBoard(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("重放的棋盘"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    for (auto& c : board_.cells)
        c = {image::Blank, false};
}

QSize ReplayBoard::sizeHint() const
{
    return {3 * 46 + 4 * kGap, 3 * 46 + 4 * kGap + 2 * fontMetrics().height() + 8};
}

QSize ReplayBoard::minimumSizeHint() const
{
    return {3 * 32 + 4 * kGap, 3 * 32 + 4 * kGap + 2 * fontMetrics().height() + 8};
}

void ReplayBoard::show(const game::Board& board, std::optional<int> pressed)
{
    board_ = board;
    pressed_ = pressed;
    QStringList cells;
    for (int i = 0; i < game::kCellCount; ++i) {
        const QString what = assets::faceDescription(board.cells[static_cast<std::size_t>(i)].face);
        if (!what.isEmpty())
            cells << QStringLiteral("第 %1 格：%2").arg(i + 1).arg(what);
    }
    if (pressed)
        cells << QStringLiteral("按了第 %1 格").arg(*pressed + 1);
    QStringList parts;
    for (const QString& words : {plain(board.score), plain(board.feedback)})
        if (!words.trimmed().isEmpty())
            parts << words;
    parts << (cells.isEmpty() ? QStringLiteral("格子都是空的") : cells.join(QStringLiteral("，")));
    look::tellOnFocus(this, parts.join(QStringLiteral("；")));
    update();
}

void ReplayBoard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(look::font(10));
    const QFontMetrics fm(p.font());
    const int words = 2 * fm.height() + 8;
    const int side = std::max(12, std::min((width() - 4 * kGap) / 3, (height() - words - 4 * kGap) / 3));
    const int boardSide = 3 * side + 4 * kGap;
    const QRect board((width() - boardSide) / 2, 0, boardSide, boardSide);
    look::panel(p, board);
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < game::kCellCount; ++i) {
        const QRect cell(board.left() + kGap + (i % 3) * (side + kGap), board.top() + kGap + (i / 3) * (side + kGap),
                         side, side);
        p.fillRect(cell, look::kCyan.darker(160));
        const int face = board_.cells[static_cast<std::size_t>(i)].face;
        if (face != image::Blank)
            p.drawPixmap(cell, assets::face(face, ratio));
        if (pressed_ == i) {
            p.setPen(QPen(look::kYellow, 3));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell.adjusted(1, 1, -2, -2));
        }
    }
    p.setPen(look::kDeep);
    const QRect text(0, board.bottom() + 6, width(), words);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
               plain(board_.score) + QStringLiteral("\n") + plain(board_.feedback));
}

} // namespace luokapo::recordsview
