// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// luokapo-iconpixels OUT PNG...: writes the window icon's pictures into the
// C++ source OUT as premultiplied ARGB pixels, one array a size, so that the
// game hands the window system its icon without decoding a PNG before its
// title window maps. The PNGs stay the pictures' one source: the build runs
// this over them.

#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: luokapo-iconpixels OUT PNG...\n");
        return 2;
    }
    QByteArray text;
    text += "// Made by luokapo-iconpixels from the window icon's PNGs; not edited by hand.\n"
            "#include \"assets/iconpixels.h\"\n\n#include <iterator>\n\n"
            "namespace luokapo::assets {\n\nnamespace {\n\n";
    QByteArray table;
    for (int a = 2; a < argc; ++a) {
        const QImage image = QImage(QString::fromLocal8Bit(argv[a])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "luokapo-iconpixels: %s is not a square picture\n", argv[a]);
            return 1;
        }
        const QByteArray name = "size" + QByteArray::number(image.width());
        text += "const std::uint32_t " + name + "[] = {";
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x, ++n)
                text += (n % 8 == 0 ? "\n    0x" : " 0x") + QByteArray::number(row[x], 16).rightJustified(8, '0') + ',';
        }
        text += "\n};\n\n";
        table += "    {" + QByteArray::number(image.width()) + ", " + name + "},\n";
    }
    text += "} // namespace\n\nconst IconPixels kIconPixels[] = {\n" + table + "};\n\n"
            "const std::size_t kIconPixelCount = std::size(kIconPixels);\n\n"
            "} // namespace luokapo::assets\n";
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size() || !out.flush()) {
        std::fprintf(stderr, "luokapo-iconpixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
