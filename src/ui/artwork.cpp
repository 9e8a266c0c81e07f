#include "ui/artwork.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <utility>

namespace kv {
namespace artwork {
namespace {

const QColor kBlue(0x2F, 0x6D, 0xA3);
const QColor kBlueLight(0x7F, 0xA7, 0xC9);
const QColor kOrange(0xF0, 0x8A, 0x1C);
const QColor kRed(0xD6, 0x45, 0x41);
const QColor kDark(0x33, 0x3B, 0x45);
const QColor kGrey(0x9A, 0xA4, 0xAE);
const QColor kPaper(0xFD, 0xFD, 0xFB);
const QColor kGreen(0x2E, 0x9E, 0x5B);

QPixmap blank(int w, int h) {
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

QFont boldFont(int pixelSize) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    f.setPixelSize(pixelSize);
    return f;
}

void centeredText(QPainter& p, const QRectF& r, const QString& text, int pixelSize, const QColor& color) {
    p.setFont(boldFont(pixelSize));
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

// A sheet of paper with a folded corner.
void page(QPainter& p, const QRectF& r, const QColor& border) {
    const qreal fold = r.width() * 0.25;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(border, 2.5));
    p.setBrush(kPaper);
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.setBrush(QColor(0xDD, 0xE3, 0xEA));
    p.drawPath(corner);
}

void textLines(QPainter& p, qreal x, qreal y, qreal w, int count, qreal step) {
    p.setPen(QPen(kGrey, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x, y + i * step), QPointF(x + (i % 2 ? w * 0.7 : w), y + i * step));
}

void person(QPainter& p, QPointF head, qreal s, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(head, 12 * s, 12 * s);
    QPainterPath body;
    body.moveTo(head.x() - 22 * s, head.y() + 48 * s);
    body.lineTo(head.x() - 22 * s, head.y() + 32 * s);
    body.quadTo(head.x() - 22 * s, head.y() + 16 * s, head.x(), head.y() + 16 * s);
    body.quadTo(head.x() + 22 * s, head.y() + 16 * s, head.x() + 22 * s, head.y() + 32 * s);
    body.lineTo(head.x() + 22 * s, head.y() + 48 * s);
    body.closeSubpath();
    p.drawPath(body);
}

void wheel(QPainter& p, QPointF c, qreal r) {
    p.setPen(Qt::NoPen);
    p.setBrush(kDark);
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(0xC8, 0xCE, 0xD4));
    p.drawEllipse(c, r * 0.45, r * 0.45);
}

void drawClienti(QPainter& p) {
    person(p, {64, 26}, 0.85, kBlueLight);
    person(p, {42, 34}, 1.0, kBlue);
}

void drawAutomezzi(QPainter& p) {
    QPainterPath car;
    car.moveTo(6, 66);
    car.lineTo(6, 54);
    car.quadTo(8, 46, 20, 44);
    car.lineTo(31, 31);
    car.quadTo(35, 27, 42, 27);
    car.lineTo(64, 27);
    car.quadTo(70, 27, 74, 32);
    car.lineTo(84, 44);
    car.quadTo(95, 46, 95, 56);
    car.lineTo(95, 66);
    car.closeSubpath();
    QLinearGradient g(0, 27, 0, 66);
    g.setColorAt(0, kRed.lighter(120));
    g.setColorAt(1, kRed.darker(115));
    p.setPen(QPen(kRed.darker(140), 1.5));
    p.setBrush(g);
    p.drawPath(car);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xCF, 0xE6, 0xF7));
    p.drawPolygon(QPolygonF({{34, 42}, {40, 33}, {52, 33}, {52, 42}}));
    p.drawPolygon(QPolygonF({{56, 33}, {66, 33}, {74, 42}, {56, 42}}));
    wheel(p, {27, 67}, 11);
    wheel(p, {75, 67}, 11);
}

void drawLavoro(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xA8, 0x72, 0x3C));
    p.drawRoundedRect(QRectF(20, 12, 60, 80), 6, 6);
    p.setBrush(kPaper);
    p.drawRect(QRectF(27, 22, 46, 63));
    p.setBrush(kGrey);
    p.drawRoundedRect(QRectF(38, 7, 24, 12), 3, 3);
    for (int i = 0; i < 3; ++i) {
        const qreal y = 36 + i * 16;
        p.setPen(QPen(kGreen, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({{32, y}, {36, y + 4}, {43, y - 4}}));
        p.setPen(QPen(kGrey, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(48, y), QPointF(67, y));
    }
}

void drawFornitori(QPainter& p) {
    p.setPen(QPen(kBlue.darker(130), 1.5));
    p.setBrush(kBlue);
    p.drawRect(QRectF(5, 26, 58, 40));
    QPainterPath cab;
    cab.moveTo(63, 38);
    cab.lineTo(80, 38);
    cab.lineTo(94, 52);
    cab.lineTo(94, 66);
    cab.lineTo(63, 66);
    cab.closeSubpath();
    p.setBrush(kOrange);
    p.drawPath(cab);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xCF, 0xE6, 0xF7));
    p.drawPolygon(QPolygonF({{68, 42}, {78, 42}, {87, 52}, {68, 52}}));
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(14, 46), QPointF(54, 46));
    wheel(p, {22, 69}, 9);
    wheel(p, {78, 69}, 9);
}

void drawAutoricambi(QPainter& p) {
    const QPointF c(50, 50);
    const int teeth = 10;
    QPolygonF gear;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = 2 * M_PI * i / teeth;
        const qreal w = M_PI / teeth * 0.55;
        for (auto [ang, r] : {std::pair{a - w * 1.2, 30.0}, std::pair{a - w * 0.7, 42.0}, std::pair{a + w * 0.7, 42.0},
                              std::pair{a + w * 1.2, 30.0}})
            gear << QPointF(c.x() + r * qCos(ang), c.y() + r * qSin(ang));
    }
    QPainterPath path;
    path.addPolygon(gear);
    path.closeSubpath();
    path.addEllipse(c, 12, 12);
    path.setFillRule(Qt::OddEvenFill);
    QRadialGradient g(c, 44);
    g.setColorAt(0, QColor(0xD5, 0xDB, 0xE1));
    g.setColorAt(1, QColor(0x6E, 0x7A, 0x86));
    p.setPen(QPen(kDark, 1.5));
    p.setBrush(g);
    p.drawPath(path);
}

void drawAttrezzature(QPainter& p) {
    p.setPen(QPen(kDark, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(36, 24, 28, 20), 5, 5);
    p.setPen(QPen(kRed.darker(140), 1.5));
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(10, 38, 80, 46), 5, 5);
    p.setBrush(kRed.darker(120));
    p.drawRect(QRectF(10, 38, 80, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0xC5, 0x4A));
    p.drawRect(QRectF(44, 45, 12, 10));
}

void carton(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(0x8A, 0x5A, 0x2B), 1.5));
    p.setBrush(QColor(0xC8, 0x93, 0x5A));
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE6, 0xC0, 0x8A));
    p.drawRect(QRectF(r.center().x() - 4, r.top(), 8, r.height() * 0.45));
}

void drawInventario(QPainter& p) {
    carton(p, QRectF(8, 52, 40, 34));
    carton(p, QRectF(52, 52, 40, 34));
    carton(p, QRectF(30, 16, 40, 34));
}

void drawScadenzario(QPainter& p) {
    p.setPen(QPen(kGrey.darker(120), 2));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(12, 18, 76, 70), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(12, 18, 76, 20), 6, 6);
    p.drawRect(QRectF(12, 30, 76, 8));
    p.setBrush(kDark);
    p.drawRoundedRect(QRectF(28, 10, 6, 16), 3, 3);
    p.drawRoundedRect(QRectF(66, 10, 6, 16), 3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            p.setBrush(r == 1 && c == 2 ? kOrange : QColor(0xC9, 0xD3, 0xDD));
            p.drawRect(QRectF(20 + c * 16, 45 + r * 13, 11, 9));
        }
}

void drawFatture(QPainter& p) {
    page(p, QRectF(20, 8, 60, 84), kGrey.darker(130));
    textLines(p, 28, 26, 36, 3, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawRoundedRect(QRectF(12, 58, 76, 24), 4, 4);
    centeredText(p, QRectF(12, 58, 76, 24), QStringLiteral("XML"), 17, Qt::white);
}

void drawPreventivi(QPainter& p) {
    page(p, QRectF(12, 6, 54, 74), kGrey);
    page(p, QRectF(34, 20, 54, 74), kGrey.darker(130));
    textLines(p, 41, 36, 30, 2, 9);
    centeredText(p, QRectF(34, 52, 54, 38), QString(QChar(0x20AC)), 34, kOrange);
}

void roundBadge(QPainter& p, const QColor& fill, const QString& letter, const QColor& ink) {
    QRadialGradient g(QPointF(40, 35), 55);
    g.setColorAt(0, fill.lighter(130));
    g.setColorAt(1, fill);
    p.setPen(QPen(fill.darker(130), 3));
    p.setBrush(g);
    p.drawEllipse(QPointF(50, 50), 44, 44);
    if (!letter.isEmpty()) centeredText(p, QRectF(6, 4, 88, 90), letter, 56, ink);
}

void drawEsci(QPainter& p) {
    roundBadge(p, kRed, QString(), Qt::white);
    p.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(26, 28, 48, 48), (90 + 35) * 16, (360 - 70) * 16);
    p.drawLine(QPointF(50, 20), QPointF(50, 50));
}

void drawTecnico(QPainter& p) {
    // Overalls, head, cap and a spanner.
    person(p, {50, 34}, 1.25, kBlue);
    p.setBrush(QColor(0xF1, 0xC2, 0x7D));
    p.drawEllipse(QPointF(50, 34), 14, 14);
    p.setBrush(kOrange);
    QPainterPath cap;
    cap.moveTo(35, 30);
    cap.quadTo(36, 16, 50, 16);
    cap.quadTo(64, 16, 65, 30);
    cap.closeSubpath();
    p.drawPath(cap);
    p.drawRect(QRectF(50, 26, 22, 4));
    p.setPen(QPen(kGrey.darker(110), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(62, 90), QPointF(86, 62));
    p.setPen(QPen(kGrey.darker(110), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(88, 59), 6, 6);
}

void drawEmail(QPainter& p) {
    p.setPen(QPen(kBlue.darker(120), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xF4, 0xF8, 0xFC));
    p.drawRect(QRectF(10, 24, 80, 54));
    p.drawPolyline(QPolygonF({{10, 24}, {50, 56}, {90, 24}}));
}

void drawWeb(QPainter& p) {
    QRadialGradient g(QPointF(40, 38), 55);
    g.setColorAt(0, kBlueLight);
    g.setColorAt(1, kBlue);
    p.setPen(QPen(kBlue.darker(130), 2));
    p.setBrush(g);
    p.drawEllipse(QPointF(50, 50), 42, 42);
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 50), 18, 42);
    p.drawLine(QPointF(50, 8), QPointF(50, 92));
    p.drawLine(QPointF(8, 50), QPointF(92, 50));
    p.drawLine(QPointF(16, 30), QPointF(84, 30));
    p.drawLine(QPointF(16, 70), QPointF(84, 70));
}

void drawPdf(QPainter& p) {
    page(p, QRectF(20, 8, 60, 84), kGrey.darker(130));
    textLines(p, 28, 26, 36, 3, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC6, 0x28, 0x28));
    p.drawRoundedRect(QRectF(12, 58, 76, 24), 4, 4);
    centeredText(p, QRectF(12, 58, 76, 24), QStringLiteral("PDF"), 17, Qt::white);
}

void drawIcon(QPainter& p, Icon which) {
    switch (which) {
    case Icon::Clienti:
        drawClienti(p);
        break;
    case Icon::Automezzi:
        drawAutomezzi(p);
        break;
    case Icon::Lavoro:
        drawLavoro(p);
        break;
    case Icon::Fornitori:
        drawFornitori(p);
        break;
    case Icon::Autoricambi:
        drawAutoricambi(p);
        break;
    case Icon::Attrezzature:
        drawAttrezzature(p);
        break;
    case Icon::Inventario:
        drawInventario(p);
        break;
    case Icon::Scadenzario:
        drawScadenzario(p);
        break;
    case Icon::Fatture:
        drawFatture(p);
        break;
    case Icon::Preventivi:
        drawPreventivi(p);
        break;
    case Icon::Info:
        roundBadge(p, kBlue, QStringLiteral("i"), Qt::white);
        break;
    case Icon::Crediti:
        roundBadge(p, QColor(0xE4, 0xE8, 0xEC), QStringLiteral("C"), kDark);
        break;
    case Icon::Guida:
        roundBadge(p, kGreen, QStringLiteral("?"), Qt::white);
        break;
    case Icon::Esci:
        drawEsci(p);
        break;
    case Icon::Tecnico:
        drawTecnico(p);
        break;
    case Icon::Email:
        drawEmail(p);
        break;
    case Icon::Web:
        drawWeb(p);
        break;
    case Icon::Pdf:
        drawPdf(p);
        break;
    }
}

// The largest bold font, up to `pixelSize`, at which `text` fits `width`.
QFont fittingFont(const QString& text, int pixelSize, int width) {
    QFont f = boldFont(pixelSize);
    while (pixelSize > 8 && QFontMetrics(f).horizontalAdvance(text) > width) f.setPixelSize(--pixelSize);
    return f;
}

}  // namespace

QColor toneColor(Tone tone) { return tone == Tone::Blue ? kBlue : kOrange; }

QPixmap icon(Icon which, int size) {
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 100.0, size / 100.0);
    drawIcon(p, which);
    return pm;
}

QPixmap tile(Icon which, Tone tone) {
    QPixmap pm = blank(176, 160);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = toneColor(tone);
    QLinearGradient g(0, 0, 0, 160);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, tone == Tone::Blue ? QColor(0xE3, 0xEE, 0xF8) : QColor(0xFD, 0xEE, 0xDC));
    p.setPen(QPen(accent, 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, 174, 158), 14, 14);
    p.drawPixmap(32, 24, icon(which, 112));
    return pm;
}

QPixmap sectionButton(const QString& caption, Tone tone) {
    QPixmap pm = blank(180, 36);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor c = toneColor(tone);
    QLinearGradient g(0, 0, 0, 36);
    g.setColorAt(0, c.lighter(125));
    g.setColorAt(1, c.darker(115));
    p.setPen(QPen(c.darker(140), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 179, 35), 8, 8);
    const QString text = caption.toUpper();
    p.setFont(fittingFont(text, 16, 164));
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QRectF(1, 1, 180, 36), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 180, 36), Qt::AlignCenter, text);
    return pm;
}

QPixmap title(const QString& text, const QSize& size) {
    QPixmap pm = blank(size.width(), size.height());
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont f = fittingFont(text, size.height() - 14, size.width());
    QPainterPath path;
    const QFontMetrics fm(f);
    path.addText(0, fm.ascent(), f, text);
    QLinearGradient g(0, 0, 0, fm.height());
    g.setColorAt(0, kBlue.lighter(130));
    g.setColorAt(1, kBlue.darker(120));
    p.setPen(QPen(kBlue.darker(150), 1));
    p.setBrush(g);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawRoundedRect(QRectF(2, size.height() - 8, fm.horizontalAdvance(text) - 4, 6), 3, 3);
    return pm;
}

QPixmap textLine(const QString& text, const QSize& size, const QColor& color, int pixelSize, bool italic,
                 Qt::Alignment align) {
    QPixmap pm = blank(size.width(), size.height());
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = fittingFont(text, pixelSize, size.width());
    f.setBold(false);
    f.setItalic(italic);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRect(QPoint(0, 0), size), align | Qt::AlignVCenter, text);
    return pm;
}

QPixmap textLineWithIcon(Icon which, const QString& text, const QSize& size, const QColor& color, int pixelSize) {
    QPixmap pm = blank(size.width(), size.height());
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int side = size.height() - 4;
    p.drawPixmap(0, 2, icon(which, side));
    const QSize rest(size.width() - side - 8, size.height());
    p.drawPixmap(side + 8, 0, textLine(text, rest, color, pixelSize, false, Qt::AlignLeft));
    return pm;
}

QPixmap starBadge(const QString& text, int size) {
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QPointF c(size / 2.0, size / 2.0 + size * 0.04);
    const qreal outer = size * 0.48;
    const qreal inner = outer * 0.5;
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal r = i % 2 ? inner : outer;
        star << QPointF(c.x() + r * qCos(a), c.y() + r * qSin(a));
    }
    QRadialGradient g(c, outer);
    g.setColorAt(0, kRed.lighter(125));
    g.setColorAt(1, kRed.darker(110));
    p.setPen(QPen(kRed.darker(150), 1.5));
    p.setBrush(g);
    p.drawPolygon(star);
    centeredText(p, QRectF(0, c.y() - size * 0.2, size, size * 0.36), text, qMax(8, int(size * 0.2)), Qt::white);
    return pm;
}

QPixmap clearCross(int size, int margin, int pen) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xC0, 0x20, 0x20), pen, Qt::SolidLine, Qt::RoundCap));
    const int far = size - margin;
    p.drawLine(margin, margin, far, far);
    p.drawLine(far, margin, margin, far);
    p.end();
    return QPixmap::fromImage(img);
}

}  // namespace artwork
}  // namespace kv
