// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// A slow disk for the records file, loaded with LD_PRELOAD: the first open
// of a file whose name holds "records.sqlite" waits LUOKAPO_SLOW_OPEN_MS,
// every write to one waits LUOKAPO_SLOW_WRITE_MS, and with
// LUOKAPO_SLOW_GATE set, every write waits until that file exists. Other
// files go at full speed.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool isRecords(const char* path)
{
    return path && std::strstr(path, "records.sqlite");
}

bool isRecords(int fd)
{
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    return isRecords(path);
}

void waitFor(const char* variable)
{
    if (const char* v = std::getenv(variable))
        usleep(static_cast<useconds_t>(std::atoi(v)) * 1000);
}

void beforeWrite(int fd)
{
    if (!isRecords(fd))
        return;
    if (const char* gate = std::getenv("LUOKAPO_SLOW_GATE"))
        while (access(gate, F_OK) != 0)
            usleep(10'000);
    waitFor("LUOKAPO_SLOW_WRITE_MS");
}

std::atomic<bool> opened{false};

void beforeOpen(const char* path)
{
    if (isRecords(path) && !opened.exchange(true))
        waitFor("LUOKAPO_SLOW_OPEN_MS");
}

template <typename F>
F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list args)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    beforeOpen(path);
    static auto next = real<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    beforeOpen(path);
    static auto next = real<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

ssize_t write(int fd, const void* buf, size_t n)
{
    beforeWrite(fd);
    static auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    return next(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at)
{
    beforeWrite(fd);
    static auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return next(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at)
{
    beforeWrite(fd);
    static auto next = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return next(fd, buf, n, at);
}

} // extern "C"
