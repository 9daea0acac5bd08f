// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "savefile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace luokapo::gamefile {

namespace {

// Replaces a file by way of a temporary one. saveWhole settles the real target and its
// permissions, has writeAll fill the temporary file, syncs and closes it, then renames it over the
// target. A failing step's errno goes through failed into a SaveFault, whose two methods turn it
// into words; 0 stands for a target that is not a regular file.
Saved failed(int error)
{
    return {false, {error}};
}

// Writes all of `bytes`, through short writes and interruptions.
bool writeAll(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, and saveWhole reads errno after a failure.
            if (n == 0)
                errno = EIO;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

} // namespace

QString SaveFault::englishWhy() const
{
    if (error == 0)
        return QStringLiteral("it is not a plain file (a folder, a pipe or a device), so it is left as it is");
    return QString::fromLocal8Bit(std::strerror(error));
}

QString SaveFault::chineseWhy() const
{
    switch (error) {
    case 0:
        return QStringLiteral("那里不是一个普通文件（是文件夹、管道或者设备），没有动它。");
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("磁盘满了，这一局没有存下；原来的文件没有动。");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("那个文件夹不能写，这一局没有存下。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("没有那个文件夹，这一局没有存下。");
    default:
        return QStringLiteral("写的时候出了错（%1），这一局没有存下；原来的文件没有动。")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

Saved saveWhole(const QString& path, const QByteArray& bytes)
{
    // Through a link to where it points, as an editor saves: the link stays.
    QString place = path;
    if (const QFileInfo link(path); link.isSymLink())
        place = link.symLinkTarget();
    const QByteArray target = QFile::encodeName(place);
    struct stat there {};
    mode_t mode = 0666;
    if (::stat(target.constData(), &there) == 0) {
        if (!S_ISREG(there.st_mode))
            return failed(0);
        // Keeps the old file's permission bits without its type bits: 0100644 gives 0644.
        mode = there.st_mode & 07777;
    } else if (errno != ENOENT) {
        // A missing folder gives ENOENT too and passes here; mkostemp then fails on it.
        return failed(errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // The mask can only be read by setting it, hence the two calls; a mask of 022 turns 0666
        // into 0644.
        mode &= ~mask;
    }
    const QFileInfo info(place);
    // In the target's own folder, because rename cannot cross file systems.
    QByteArray temporary = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    int error = 0;
    // mkostemp creates the file as 0600, so the mode has to be set. The sync comes before the
    // rename, so the name is not moved to data still unwritten.
    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        error = errno;
    // Closed even after a failure, but the first error is the one reported.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return failed(error);
    }
    // The rename itself is kept once the folder is synced.
    if (const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {true, {}};
}

} // namespace luokapo::gamefile
