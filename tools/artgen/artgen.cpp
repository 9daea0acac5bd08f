// SPDX-FileCopyrightText: 2026 luokapo developers
// SPDX-License-Identifier: MIT
//
// Draws every picture of the game from code: the numbered button and cell
// faces, both window backgrounds, the window icon and the hand cursor. Each
// picture is drawn once at its own size and once afresh at twice the size
// (the "@2x" file Qt picks on high-density screens).
//
//   luokapo-artgen OUTDIR
//
// The lettering needs a Kai (brush) face; the generator stops with a message
// when none is installed (Debian: fonts-arphic-ukai).

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QConicalGradient>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

namespace {

QString gKaiFamily;

// ---------------------------------------------------------------- helpers --

QImage canvas(int w, int h, int scale, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w * scale, h * scale, format);
    img.fill(format == QImage::Format_RGB32 ? Qt::white : Qt::transparent);
    return img;
}


// Glyphs of a Kai face as a path, ink box moved to the origin.
QPainterPath glyphs(const QString& text, double pixelSize)
{
    QFont font(gKaiFamily);
    font.setPixelSize(static_cast<int>(std::lround(pixelSize * 4)));
    font.setStyleStrategy(QFont::PreferOutline);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    QTransform t;
    t.scale(0.25, 0.25);
    t.translate(-ink.left(), -ink.top());
    return t.map(path);
}

// The lettering of a button face: two characters centred on (cx, cy).
void letter(QPainter& p, const QString& text, double cx, double cy)
{
    QPainterPath path = glyphs(text, 17.0);
    QRectF ink = path.boundingRect();
    // Hold the ink to the 16-17 pixel band whatever the face's metrics.
    const double scale = 16.5 / ink.height();
    path = QTransform::fromScale(scale, scale).map(path);
    ink = path.boundingRect();
    path.translate(cx - ink.width() / 2.0, cy - ink.height() / 2.0);
    const QColor ink_colour(0, 200, 255);
    p.setPen(QPen(ink_colour, 0.45));
    p.setBrush(ink_colour);
    p.drawPath(path);
}

// A rectangle with its corners cut at 45 degrees.
QPolygonF cutRect(QRectF r, double cut)
{
    return QPolygonF({
        {r.left() + cut, r.top()},
        {r.right() - cut, r.top()},
        {r.right(), r.top() + cut},
        {r.right(), r.bottom() - cut},
        {r.right() - cut, r.bottom()},
        {r.left() + cut, r.bottom()},
        {r.left(), r.bottom() - cut},
        {r.left(), r.top() + cut},
    });
}

// ----------------------------------------------------------- button faces --

const QColor kButtonFace(240, 240, 240); // outside the cut corners

// up = 84 x 35 at rest; down = 85 x 36 while pressed.
QImage buttonFace(const QString& text, bool down, int s)
{
    const int w = down ? 85 : 84, h = down ? 36 : 35;
    QImage img = canvas(w, h, s);
    img.fill(down ? Qt::white : kButtonFace);
    const int off = down ? 1 : 0; // the pressed face sits one pixel right and down
    const QRectF face(off, off, 84, 35);

    // Fill: a vertical gradient, one value per device row, green and blue full.
    const int top = down ? 102 : 255, bottom = down ? 221 : 9;
    const QPolygonF outline = cutRect(face.adjusted(0.5, 0.5, -0.5, -0.5), 5.0);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(s, s);
        if (down) {
            p.fillRect(QRectF(off, off, 84, 35), kButtonFace);
        }
        QLinearGradient g(0, face.top() + 0.5, 0, face.bottom() - 0.5);
        g.setColorAt(0, QColor(top, 255, 255));
        g.setColorAt(1, QColor(bottom, 255, 255));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPolygon(outline);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(127, 255, 255), 1.0));
        p.drawPolygon(outline);
        letter(p, text, face.center().x(), face.center().y());
    }
    if (down) {
        // The top row and the left column are white, as on a sunken key.
        QPainter p(&img);
        p.fillRect(0, 0, img.width(), s, Qt::white);
        p.fillRect(0, 0, s, img.height(), Qt::white);
    }
    return img;
}

// ------------------------------------------------------------ cell faces --

enum class Cell { Blank, Ball, Ring };

QImage cellFace(Cell kind, int s)
{
    const int n = 71;
    QImage img = canvas(n, n, s);
    // Background: an ordered-dither gradient from deep blue to near white.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int rows = img.height();
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double v = 2.0 + (251.0 - 2.0) * y / (rows - 1);
        for (int x = 0; x < img.width(); ++x) {
            const double d = (bayer[y % 4][x % 4] / 16.0 - 0.47) * 6.0;
            const int c = std::clamp(static_cast<int>(std::lround(v + d)), 0, 255);
            line[x] = qRgb(c, c, 255);
        }
    }
    if (kind == Cell::Blank)
        return img;

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    // A faint lighter border and a white bottom row frame the piece.
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, n - 1, n - 1));
    p.fillRect(QRectF(0, n - 1, n, 1), Qt::white);

    const QPointF centre(36.0, 35.0); // disc across x 12-59, y 11-58
    const double r = 24.0;
    // A soft shadow below and right of the piece.
    {
        QRadialGradient shade(centre + QPointF(2.5, 3.0), r + 3.0);
        shade.setColorAt(0.80, QColor(0, 0, 60, 90));
        shade.setColorAt(1.0, QColor(0, 0, 60, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawEllipse(centre + QPointF(2.5, 3.0), r + 3.0, r + 3.0);
    }

    if (kind == Cell::Ball) {
        QRadialGradient body(centre, r, QPointF(29.5, 24.5));
        body.setColorAt(0.00, QColor(253, 253, 255));
        body.setColorAt(0.12, QColor(226, 226, 255));
        body.setColorAt(0.40, QColor(110, 110, 250));
        body.setColorAt(0.72, QColor(22, 22, 205));
        body.setColorAt(1.00, QColor(1, 1, 131));
        p.setBrush(body);
        p.drawEllipse(centre, r, r);
        // A little light bounced back onto the lower-left edge.
        QRadialGradient bounce(centre + QPointF(-9, 14), 12);
        bounce.setColorAt(0, QColor(120, 120, 255, 60));
        bounce.setColorAt(1, QColor(120, 120, 255, 0));
        p.setBrush(bounce);
        p.drawEllipse(centre, r - 0.5, r - 0.5);
        // A crisp specular glint.
        QRadialGradient glint(QPointF(28.5, 23.0), 5.0);
        glint.setColorAt(0, QColor(255, 255, 255, 240));
        glint.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(glint);
        p.drawEllipse(QPointF(28.5, 23.0), 5.0, 4.0);
        return img;
    }

    // Ring: a bevelled rim lit from the upper left around a hollow whose
    // light is reversed, so the disc reads as pressed in.
    QLinearGradient rim(centre + QPointF(-r, -r) * 0.7, centre + QPointF(r, r) * 0.7);
    rim.setColorAt(0.0, QColor(240, 240, 255));
    rim.setColorAt(0.45, QColor(120, 120, 250));
    rim.setColorAt(1.0, QColor(1, 1, 110));
    p.setBrush(rim);
    p.drawEllipse(centre, r, r);
    const double inner = r - 4.0;
    QLinearGradient hollow(centre + QPointF(-inner, -inner) * 0.7, centre + QPointF(inner, inner) * 0.7);
    hollow.setColorAt(0.0, QColor(8, 8, 255));
    hollow.setColorAt(1.0, QColor(239, 239, 255));
    p.setBrush(hollow);
    p.drawEllipse(centre, inner, inner);
    // The hollow's upper-left edge lies in the rim's shadow.
    p.setBrush(Qt::NoBrush);
    QLinearGradient lip(centre + QPointF(-inner, -inner) * 0.7, centre + QPointF(inner, inner) * 0.7);
    lip.setColorAt(0.0, QColor(0, 0, 90, 150));
    lip.setColorAt(0.5, QColor(0, 0, 90, 0));
    lip.setColorAt(1.0, QColor(255, 255, 255, 120));
    p.setPen(QPen(QBrush(lip), 1.2));
    p.drawEllipse(centre, inner - 0.4, inner - 0.4);
    return img;
}

// ------------------------------------------------------------ backgrounds --

// A 16 x 16 lattice of dark rounded holes between grainy cyan ridges, with a
// grey spotlight near the middle.
QImage lattice(int s)
{
    const int n = 500;
    QImage img = canvas(n, n, s);
    std::mt19937 grain(1515);
    std::uniform_int_distribution<int> jitter(-22, 22);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int j = jitter(grain);
            line[x] = qRgb(std::clamp(20 + j / 2, 0, 255), std::clamp(200 + j, 0, 255),
                           std::clamp(215 + j, 0, 255));
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    const double pitch = 500.0 / 16.0;
    const double hole = 21.0;
    for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 16; ++col) {
            const QPointF c((col + 0.5) * pitch, (row + 0.5) * pitch);
            const QRectF r(c.x() - hole / 2, c.y() - hole / 2, hole, hole);
            // Ridge lit from the upper left: a bright lip below-right of the
            // hole, a dark one above-left.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(170, 255, 255, 150));
            p.drawRoundedRect(r.translated(1.2, 1.2), 6, 6);
            p.setBrush(QColor(0, 60, 80, 170));
            p.drawRoundedRect(r.translated(-1.0, -1.0), 6, 6);
            QLinearGradient depth(r.topLeft(), r.bottomRight());
            depth.setColorAt(0, QColor(0, 8, 18));
            depth.setColorAt(1, QColor(0, 48, 64));
            p.setBrush(depth);
            p.drawRoundedRect(r, 6, 6);
        }
    }
    // The spotlight: a soft grey pool of light.
    QRadialGradient spot(QPointF(250, 235), 240);
    spot.setColorAt(0.0, QColor(205, 205, 205, 150));
    spot.setColorAt(0.5, QColor(180, 180, 180, 70));
    spot.setColorAt(1.0, QColor(160, 160, 160, 0));
    p.setBrush(spot);
    p.drawRect(QRectF(0, 0, n, n));
    return img;
}

// One line of brush lettering justified across a box: every character
// scaled to the box's height and widened by `stretch`.
void brushLine(QPainter& p, const QString& text, const QRectF& box, double stretch)
{
    const double margin = 1.5;
    const QRectF inner = box.adjusted(margin, margin, -margin, -margin);
    QList<QPainterPath> chars;
    double inkWidth = 0;
    for (const QChar ch : text) {
        QPainterPath g = glyphs(QString(ch), 100);
        const QRectF ink = g.boundingRect();
        const double sy = inner.height() / ink.height();
        g = QTransform::fromScale(sy * stretch, sy).map(g);
        inkWidth += g.boundingRect().width();
        chars.append(g);
    }
    const double squeeze = inkWidth > inner.width() ? inner.width() / inkWidth : 1.0;
    double gap = chars.size() > 1 ? (inner.width() - inkWidth * squeeze) / (chars.size() - 1) : 0;
    double x = inner.left();
    QPainterPath line;
    for (QPainterPath g : chars) {
        g = QTransform::fromScale(squeeze, 1.0).map(g);
        g.translate(x, inner.top());
        x += g.boundingRect().width() + gap;
        line.addPath(g);
    }
    // Shadow and outline stay dark; only the face of the strokes is yellow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 20, 0, 160));
    p.drawPath(line.translated(3, 3));
    p.setPen(QPen(QColor(90, 40, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 0));
    p.drawPath(line);
}

QImage titleBackground(int s)
{
    QImage img = lattice(s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    brushLine(p, QStringLiteral("洛卡珀"), QRectF(29, 102, 428, 89), 1.35);
    brushLine(p, QStringLiteral("考眼力"), QRectF(139, 226, 217, 72), 1.0);
    return img;
}

// ------------------------------------------------------------------ icon --

// A glossy red ball circled by two white arrows.
QImage icon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double n = size;
    const QPointF c(n / 2, n / 2);
    const double ballR = n * 0.29;
    const double orbit = n * 0.405;
    const double stroke = std::max(1.3, n * 0.075);

    // Arrows: two arcs chasing each other, each with a head.
    const QRectF orbitBox(c.x() - orbit, c.y() - orbit, 2 * orbit, 2 * orbit);
    auto arrow = [&](double startDeg) {
        QPainterPath arc;
        arc.arcMoveTo(orbitBox, startDeg);
        arc.arcTo(orbitBox, startDeg, 125);
        const double endRad = (startDeg + 125) * M_PI / 180.0;
        const QPointF tip(c.x() + orbit * std::cos(endRad), c.y() - orbit * std::sin(endRad));
        // Direction of travel at the end of a counter-clockwise arc.
        const QPointF dir(-std::sin(endRad), -std::cos(endRad));
        const QPointF normal(dir.y(), -dir.x());
        const double head = stroke * 1.6;
        QPainterPath tri;
        tri.moveTo(tip + dir * head * 1.1);
        tri.lineTo(tip - dir * head * 0.4 + normal * head);
        tri.lineTo(tip - dir * head * 0.4 - normal * head);
        tri.closeSubpath();
        for (int pass = 0; pass < 2; ++pass) {
            const QColor col = pass == 0 ? QColor(40, 40, 60, 170) : Qt::white;
            const double extra = pass == 0 ? std::max(1.0, n / 40.0) : 0.0;
            p.setPen(QPen(col, stroke + extra, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(arc);
            p.setPen(QPen(col, extra, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(col);
            p.drawPath(tri);
        }
    };
    arrow(20);
    arrow(200);

    QRadialGradient body(c, ballR, c + QPointF(-ballR * 0.35, -ballR * 0.4));
    body.setColorAt(0.0, QColor(255, 150, 140));
    body.setColorAt(0.35, QColor(235, 30, 25));
    body.setColorAt(0.85, QColor(150, 0, 0));
    body.setColorAt(1.0, QColor(90, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(c, ballR, ballR);
    // Gloss: a bright crescent across the top.
    QLinearGradient gloss(0, c.y() - ballR, 0, c.y());
    gloss.setColorAt(0, QColor(255, 255, 255, 220));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawEllipse(QPointF(c.x(), c.y() - ballR * 0.45), ballR * 0.68, ballR * 0.45);
    return img;
}

// A game file's icon: a sheet with its corner turned down, the game's own
// ball and arrows on it.
QImage fileIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double n = size;
    const double left = n * 0.14, right = n * 0.86, top = n * 0.04, bottom = n * 0.96;
    const double fold = n * 0.22;
    QPainterPath sheet;
    sheet.moveTo(left, top);
    sheet.lineTo(right - fold, top);
    sheet.lineTo(right, top + fold);
    sheet.lineTo(right, bottom);
    sheet.lineTo(left, bottom);
    sheet.closeSubpath();
    QLinearGradient paper(0, top, 0, bottom);
    paper.setColorAt(0, QColor(255, 255, 255));
    paper.setColorAt(1, QColor(226, 230, 238));
    p.setPen(QPen(QColor(120, 126, 140), std::max(1.0, n / 48.0)));
    p.setBrush(paper);
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    corner.closeSubpath();
    p.setBrush(QColor(200, 205, 216));
    p.drawPath(corner);
    const double inner = n * 0.62;
    p.drawImage(QRectF((n - inner) / 2, n * 0.32, inner, inner), icon(std::max(16, size)));
    return img;
}

// ---------------------------------------------------------------- cursor --

// A white pointing hand, fingertip at (12, 1), with a navy cuff.
QImage cursor(int s)
{
    QImage img = canvas(32, 32, s, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);

    QPainterPath hand;
    // Index finger, raised.
    hand.addRoundedRect(QRectF(9.5, 0.5, 5.5, 17), 2.75, 2.75);
    // Three folded fingers.
    hand.addRoundedRect(QRectF(14.5, 8.5, 4.5, 10), 2.2, 2.2);
    hand.addRoundedRect(QRectF(18.5, 9.5, 4.5, 9.5), 2.2, 2.2);
    hand.addRoundedRect(QRectF(22.5, 11, 4, 8.5), 2.0, 2.0);
    // Palm and thumb.
    QPainterPath palm;
    palm.moveTo(9.5, 13);
    palm.lineTo(26.5, 14);
    palm.lineTo(26.5, 21);
    palm.cubicTo(26.5, 24, 24, 26.5, 21, 26.5);
    palm.lineTo(12, 26.5);
    palm.cubicTo(9.5, 26.5, 8.5, 24, 7.5, 22);
    palm.lineTo(3.5, 15.5);
    palm.cubicTo(2.5, 13.5, 4.8, 11.8, 6.5, 13.5);
    palm.lineTo(9.5, 16.5);
    palm.closeSubpath();
    hand = hand.united(palm).simplified();

    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    // Grey creases between the fingers and on the palm.
    p.setPen(QPen(QColor(128, 128, 128), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 12), QPointF(15, 17));
    p.drawLine(QPointF(19, 12.5), QPointF(19, 17.5));
    p.drawLine(QPointF(23, 14), QPointF(23, 18.5));
    p.drawLine(QPointF(10.5, 20), QPointF(14, 22));

    // Cuff: navy with a blue stripe.
    const QRectF cuff(10.5, 25.5, 15, 6);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(cuff);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawRect(QRectF(11, 28.0, 14, 1.2));
    return img;
}

// ---------------------------------------------------------------- output --

bool save(const QImage& img, const QString& path)
{
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "luokapo-artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QString findKaiFamily()
{
    for (const QString& family : QFontDatabase::families()) {
        if (family.contains(QLatin1String("UKai"), Qt::CaseInsensitive)
            || family.contains(QLatin1String("Kai"), Qt::CaseInsensitive)
            || family.contains(QStringLiteral("楷")))
            return family;
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: luokapo-artgen OUTDIR\n");
        return 2;
    }
    gKaiFamily = findKaiFamily();
    if (gKaiFamily.isEmpty()) {
        std::fprintf(stderr, "luokapo-artgen: no Kai (brush) font is installed; the lettering needs one.\n"
                             "Install Debian's fonts-arphic-ukai and run again.\n");
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "luokapo-artgen: cannot create %s\n", argv[1]);
        return 1;
    }

    struct Named {
        QString name;
        std::function<QImage(int)> draw;
    };
    const std::pair<int, QString> buttons[] = {
        {1, QStringLiteral("开始")}, {2, QStringLiteral("退出")}, {3, QStringLiteral("暂停")},
        {4, QStringLiteral("重来")}, {5, QStringLiteral("返回")},
    };
    QList<Named> pictures;
    for (const auto& [hundreds, text] : buttons) {
        const QString t = text;
        pictures.append({QString::number(hundreds * 100 + 1), [t](int s) { return buttonFace(t, false, s); }});
        if (hundreds != 3)
            pictures.append({QString::number(hundreds * 100 + 2), [t](int s) { return buttonFace(t, true, s); }});
    }
    pictures.append({QStringLiteral("303"), [](int s) { return buttonFace(QStringLiteral("启动"), true, s); }});
    pictures.append({QStringLiteral("1001"), [](int s) { return cellFace(Cell::Ball, s); }});
    pictures.append({QStringLiteral("1002"), [](int s) { return cellFace(Cell::Ring, s); }});
    pictures.append({QStringLiteral("1003"), [](int s) { return cellFace(Cell::Blank, s); }});
    pictures.append({QStringLiteral("title"), titleBackground});
    pictures.append({QStringLiteral("game"), lattice});
    pictures.append({QStringLiteral("cursor"), cursor});

    bool ok = true;
    for (const Named& pic : pictures) {
        ok &= save(pic.draw(1), out.filePath(pic.name + QStringLiteral(".png")));
        ok &= save(pic.draw(2), out.filePath(pic.name + QStringLiteral("@2x.png")));
    }
    for (int size : {16, 24, 32, 48, 64, 72, 96, 128})
        ok &= save(icon(size), out.filePath(QStringLiteral("icon-%1.png").arg(size)));
    for (int size : {16, 24, 32, 48, 64, 72, 96, 128})
        ok &= save(fileIcon(size), out.filePath(QStringLiteral("file-icon-%1.png").arg(size)));
    std::printf("luokapo-artgen: %lld pictures in %s (lettering in %s)\n",
                static_cast<long long>(pictures.size() * 2 + 16), qPrintable(out.path()),
                qPrintable(gKaiFamily));
    return ok ? 0 : 1;
}
