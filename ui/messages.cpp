// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "messages.h"

namespace luokapo::ui {

// Builds the messages behind the informing menu items as plain values of text, icon and title;
// displaying them is left to the caller. The score messages only read the game state, taking fen
// for the current score and tfen for the highest.
game::Message helpMessage()
{
    return {"不要告诉我，你这个游戏都不会玩！", game::Icon::Question, "警告"};
}

game::Message aboutMessage(Window window)
{
    std::string text;
    text += "虽然本程序很简单，但是代码很长的哦，所有图象也是我自己做的：）\n";
    text += window == Window::Title ? "历时11个小时终于做完了，下面为日程：\n" : "历时11个小时终于做完了，下面为日程\n";
    text += "1月21日晚 11：00----3：15   4个小时===洛卡珀图案2个+按钮3个\n";
    text += "1月22日早 9：18--11:00      3个小时===背景图象制作与修改\n";
    text += "1月22日晚 8：00--1：37      4个小时===函数的具体编辑经历了6次修改\n";
    text += "1月23日早 11：00            终于完工咯\n";
    text += "\n";
    text += "有兴趣的话找我要代码哦，我的联系方式：luokapo 项目的问题跟踪器";
    // The about box has neither an icon nor a title.
    return {text, game::Icon::None, ""};
}

game::Message currentScoreMessage(const game::State& s)
{
    return {"您当前的分数是" + game::numtext(s.fen), game::Icon::None, "分数"};
}

game::Message highestScoreMessage(const game::State& s)
{
    return {"您最高的分数是" + game::numtext(s.tfen), game::Icon::None, "分数"};
}

} // namespace luokapo::ui
