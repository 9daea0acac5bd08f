// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "seal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace luokapo::store {

namespace {

std::string sealOf(const std::string& path)
{
    return path + ".closed";
}

// What the file system says of the file, as one line; empty when nothing is there.
std::string stamp(const std::string& path)
{
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    std::ostringstream out;
    out << "luokapo-records-closed 1 " << st.st_dev << ' ' << st.st_ino << ' ' << st.st_size << ' '
        << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec << ' ' << st.st_ctim.tv_sec << '.' << st.st_ctim.tv_nsec
        << '\n';
    return out.str();
}

bool logHoldsAnything(const std::string& path)
{
    struct stat st{};
    return lstat((path + "-wal").c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0);
}

void syncFolder(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

} // namespace

void seal(const std::string& path)
{
    if (logHoldsAnything(path))
        return;
    const std::string line = stamp(path);
    if (line.empty())
        return;
    // Written whole under another name, then put in place: a seal is either
    // there as written or not there at all.
    const std::string temp = sealOf(path) + ".new-" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::trunc);
        out << line;
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return;
        }
    }
    if (std::rename(temp.c_str(), sealOf(path).c_str()) != 0)
        std::remove(temp.c_str());
}

bool sealed(const std::string& path)
{
    std::ifstream in(sealOf(path));
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string now = stamp(path);
    return !now.empty() && kept == now && !logHoldsAnything(path);
}

bool breakSeal(const std::string& path)
{
    if (std::remove(sealOf(path).c_str()) != 0)
        return errno == ENOENT;
    syncFolder(path);
    return true;
}

} // namespace luokapo::store
