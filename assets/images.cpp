// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT

#include "images.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QResource>
#include <QtGlobal>

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "assets/iconpixels.h"
#include "game/images.h"

namespace luokapo::assets {

namespace {

// Turns picture names into pixmaps and icons from data compiled into the program. A name and a
// density go through path() to a resource path, which loaded() decodes; faces and the cursor pass
// through cached(), which keeps them in one shared table, while backgrounds call loaded() each
// time. The window icon skips decoding and is built once from kIconPixels. Pixmaps need a running
// QGuiApplication and its thread, and the table has no lock.
const QString kPrefix = QStringLiteral(":/luokapo/images/");
constexpr QPoint kHotSpot(12, 1);

bool highDensity(qreal ratio)
{
    // Zero or less means the caller has no screen in mind: the application's own ratio is taken,
    // or 1.0 while no application exists.
    if (ratio <= 0)
        ratio = qApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Any fraction above 1 counts: 1.25 takes the "@2x" picture, exactly 1.0 the plain one.
    return ratio > 1.0;
}

QString path(const QString& name, bool twice)
{
    return kPrefix + name + (twice ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

// Bytes of the program's own read-only data, read once: the pages wholly
// inside them are handed back to the system, which reads them from the
// program's file again should they be read again. (Only constant data
// compiled in is passed here, never a page the program has written.)
void handBack(const void* bytes, std::size_t size)
{
#ifdef __linux__
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down, so pages shared with neighbouring data stay. With
    // 4096-byte pages, 8000 bytes at 5000 give 8192 to 12288: one page.
    const auto from = (reinterpret_cast<std::uintptr_t>(bytes) + page - 1) / page * page;
    const auto to = (reinterpret_cast<std::uintptr_t>(bytes) + size) / page * page;
    // Data holding no whole page gives an end at or below the start, and the unsigned difference
    // would wrap to a huge length.
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
    (void)bytes;
    (void)size;
#endif
}

QPixmap loaded(const QString& file, bool twice)
{
    // Decoded from the bytes compiled in, which are handed back once read:
    // the decoded picture is all that is kept, by whoever asked for it.
    // (QPixmap::load would keep a copy in Qt's pixmap cache as well.)
    const QResource resource(file);
    QImage image;
    // Only uncompressed data can go to the PNG decoder as it lies. Everything else is loaded by
    // path, and a missing file leaves the image null for the warning below.
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        image.loadFromData(resource.data(), static_cast<int>(resource.size()), "PNG");
        handBack(resource.data(), static_cast<std::size_t>(resource.size()));
    } else {
        image.load(file);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // The mark keeps layout sizes equal: a picture 142 pixels wide marked 2.0 is laid out 71 wide.
    if (pixmap.isNull())
        qWarning("luokapo: picture %s is missing from the resources", qPrintable(file));
    else
        pixmap.setDevicePixelRatio(twice ? 2.0 : 1.0);
    return pixmap;
}

// Faces, a few kilobytes each, are loaded once and shared afterwards.
QPixmap cached(const QString& name, bool twice)
{
    // Keyed by full path, so a face's two densities are separate entries. A null pixmap is kept
    // too, so a missing picture warns only once.
    static QHash<QString, QPixmap> cache;
    const QString file = path(name, twice);
    auto it = cache.constFind(file);
    if (it != cache.constEnd())
        return *it;
    const QPixmap pixmap = loaded(file, twice);
    cache.insert(file, pixmap);
    return pixmap;
}

} // namespace

QSize faceSize(int number)
{
    switch (number) {
    case game::image::StartUp:
    case game::image::ExitUp:
    case game::image::PauseUp:
    case game::image::RestartUp:
    case game::image::BackUp:
        return {84, 35};
    case game::image::StartDown:
    case game::image::ExitDown:
    case game::image::Resume:
    case game::image::RestartDown:
    case game::image::BackDown:
        return {85, 36};
    case game::image::Ball:
    case game::image::Ring:
    case game::image::Blank:
        return {71, 71};
    default:
        // An empty size is how face() recognises an unknown number, so a new face needs its case
        // here before it can load.
        return {};
    }
}

QString faceDescription(int number)
{
    switch (number) {
    case game::image::StartUp:
    case game::image::StartDown:
        return QStringLiteral("开始");
    case game::image::ExitUp:
    case game::image::ExitDown:
        return QStringLiteral("退出");
    case game::image::PauseUp:
        return QStringLiteral("暂停");
    case game::image::Resume:
        return QStringLiteral("启动");
    case game::image::RestartUp:
    case game::image::RestartDown:
        return QStringLiteral("重来");
    case game::image::BackUp:
    case game::image::BackDown:
        return QStringLiteral("返回");
    case game::image::Ball:
        return QStringLiteral("蓝球");
    case game::image::Ring:
        return QStringLiteral("圆环");
    default:
        return {};
    }
}

QPixmap face(int number, qreal ratio)
{
    if (faceSize(number).isEmpty()) {
        Q_ASSERT_X(false, "luokapo::assets::face", qPrintable(QStringLiteral("unknown image number %1").arg(number)));
        qWarning("luokapo: unknown image number %d", number);
        return {};
    }
    return cached(QString::number(number), highDensity(ratio));
}

QPixmap titleBackground(qreal ratio)
{
    return loaded(path(QStringLiteral("title"), highDensity(ratio)), highDensity(ratio));
}

QPixmap gameBackground(qreal ratio)
{
    return loaded(path(QStringLiteral("game"), highDensity(ratio)), highDensity(ratio));
}

QIcon windowIcon()
{
    static const QIcon icon = [] {
        QIcon i;
        for (std::size_t n = 0; n < kIconPixelCount; ++n) {
            const IconPixels& p = kIconPixels[n];
            // QImage wraps the array without copying it; 32-bit pixels keep each row aligned, so
            // no stride is given.
            i.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(p.argb), p.size, p.size,
                                                  QImage::Format_ARGB32_Premultiplied)));
            // A 16-pixel icon is 4 * 16 * 16 = 1024 bytes, too little to fill a 4096-byte page, so
            // nothing is handed back for it.
            handBack(p.argb, sizeof(*p.argb) * static_cast<std::size_t>(p.size) * p.size);
        }
        return i;
    }();
    return icon;
}

QCursor handCursor()
{
    return QCursor(cached(QStringLiteral("cursor"), highDensity(0)), kHotSpot.x(), kHotSpot.y());
}

QStringList resourcePaths()
{
    QStringList paths;
    QStringList names = {QStringLiteral("title"), QStringLiteral("game"), QStringLiteral("cursor")};
    for (int n : game::image::kAll)
        names << QString::number(n);
    for (const QString& name : names)
        paths << path(name, false) << path(name, true);
    // These PNG paths are listed by size, though windowIcon() takes its pixels from kIconPixels.
    for (std::size_t n = 0; n < kIconPixelCount; ++n)
        paths << kPrefix + QStringLiteral("icon-%1.png").arg(kIconPixels[n].size);
    return paths;
}

} // namespace luokapo::assets
