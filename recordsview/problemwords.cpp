// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "problemwords.h"

#include <cerrno>

namespace luokapo::recordsview {

namespace {

using Kind = store::Problem::Kind;
using Damage = store::Problem::Damage;

std::string errnoWords(int e)
{
    switch (e) {
    case ENOSPC:
        return "磁盘已满";
    case EROFS:
        return "文件系统是只读的";
    case EACCES:
    case EPERM:
        return "没有写入的权限";
    case EDQUOT:
        return "超出了磁盘配额";
    case EIO:
        return "磁盘读写出错";
    default:
        return "系统错误（编号 " + std::to_string(e) + "）";
    }
}

std::string damageWords(Damage d)
{
    switch (d) {
    case Damage::NotAFile:
        return "在记录文件的位置上是一个文件夹或别的东西";
    case Damage::Empty:
        return "记录文件是空的（长度为零）";
    case Damage::NotADatabase:
        return "不是能读的数据库文件";
    case Damage::Corrupt:
        return "文件已损坏";
    case Damage::ForeignDatabase:
        return "这是别的程序的数据库文件";
    case Damage::ForeignTables:
        return "表的结构不是本游戏的";
    case Damage::None:
        break;
    }
    return {};
}

std::string words(const store::Problem& p)
{
    switch (p.kind) {
    case Kind::NoHome:
        return "找不到存放成绩记录的用户数据文件夹（没有主目录）";
    case Kind::NoFolder:
        return "无法建立文件夹 " + p.where + "：" + errnoWords(p.code);
    case Kind::System:
        return errnoWords(p.code);
    case Kind::FileNotWritable:
        return "记录文件 " + p.where + " 不允许写入";
    case Kind::FolderNotWritable:
        return "文件夹 " + p.where + " 不可写入";
    case Kind::HeldByAnother:
        return "记录文件正被另一个程序长时间占用";
    case Kind::Sqlite:
        return "写入出错（SQLite 错误 " + std::to_string(p.code) + "）";
    case Kind::Damaged:
        return "记录文件已损坏（" + damageWords(p.damage) + "），而且无法把它移到一旁"
            + (!p.where.empty() ? "：文件夹 " + p.where + " 不可写入"
                                : p.code ? "：" + errnoWords(p.code) : std::string());
    case Kind::FreshDamaged:
        return "新建的记录文件也无法使用：" + damageWords(p.damage);
    case Kind::FreshUnfinished:
        return "无法写完新的记录文件";
    case Kind::FreshNotPlaced:
        return "无法把新的记录文件放到位";
    case Kind::CannotOpen:
        return "无法打开记录文件";
    case Kind::CannotRead:
        return "记录文件读不出来";
    case Kind::Newer:
        return "记录文件是本游戏的更新版本建立的，这个版本只读取它，不写入";
    case Kind::NotRecording:
        return "这次运行不记录成绩";
    case Kind::SetAside:
        // The notice of the file set aside has its own line; this one says
        // what of its games the fresh file took.
        if (p.saved < 0 || (p.saved == 0 && p.lost == 0))
            break;
        if (p.lost == 0)
            return "损坏的文件里的 " + std::to_string(p.saved) + " 局都完整读了出来，已经放进新的记录文件";
        return "损坏的文件里还能完整读出的 " + std::to_string(p.saved) + " 局已经放进新的记录文件，另有 "
            + std::to_string(p.lost) + " 局读不出来";
    }
    return {};
}

} // namespace

std::string chinese(const store::Problem& p)
{
    const std::string w = words(p);
    return p.whileWriting && !w.empty() ? "成绩没能写入：" + w : w;
}

} // namespace luokapo::recordsview
