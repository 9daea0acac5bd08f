// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "liveness.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace luokapo::store {

std::int64_t startOf(std::int64_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program's name, field 2, stands in parentheses and may itself hold spaces or a ')', so
    // the count starts after the last one: in "7 (a b) S 1" the first word read is "S", field 3.
    const auto paren = stat.rfind(')');
    if (paren == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(paren + 1));
    std::string f;
    for (int i = 3; i <= 22 && fields >> f; ++i) // field 22 is the start time
        if (i == 22)
            return std::stoll(f);
    return -1;
}

std::int64_t ownPid()
{
    return getpid();
}

std::int64_t ownStart()
{
    static const std::int64_t start = startOf(getpid());
    return start;
}

bool alive(std::int64_t pid, std::int64_t start)
{
    // To kill, 0 and negative numbers name process groups, not one process.
    if (pid <= 0)
        return false;
    if (std::filesystem::exists("/proc/self/stat"))
        return startOf(pid) == start;
    // Signal 0 only tests for existence; EPERM means the process is there but belongs to another
    // user.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace luokapo::store
