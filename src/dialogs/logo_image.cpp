#include "dialogs/logo_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include "common/program_folder.h"
#include "common/save_file.h"

namespace kv {

QImage defaultLogo() {
    static const QImage logo = [] {
        const int size = 240;
        QImage img(size, size, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor blue(0x1F, 0x5F, 0xAF);
        // The bowl: a thick arc open on the right.
        QPen pen(blue, 28, Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        const QRectF bowl(62, 38, 164, 164);
        p.drawArc(bowl, 42 * 16, 276 * 16);
        // The two bars.
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawRect(QRectF(22, 92, 130, 18));
        p.drawRect(QRectF(22, 130, 130, 18));
        return img;
    }();
    return logo;
}

QImage blankLogo() {
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

QString logoFile() { return ProgramFolder::file(QStringLiteral("Logo.bmp")); }

QImage workshopLogo() {
    QImageReader reader(logoFile());
    reader.setDecideFormatFromContent(true);
    const QImage img = reader.read();
    return img.isNull() ? defaultLogo() : img;
}

bool saveWorkshopLogo(const QImage& image, QString* error) {
    if (image.isNull()) {
        if (error) *error = QStringLiteral("empty picture");
        return false;
    }
    // A plain 24-bit bitmap: transparent parts are laid on white.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (!flat.save(&buf, "BMP")) {
        if (error) *error = QStringLiteral("cannot encode the picture");
        return false;
    }
    return saveWholeFile(logoFile(), bytes, error);
}

}  // namespace kv
