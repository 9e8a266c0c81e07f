#pragma once
#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kv {

// The program's pictures, drawn by the program itself: menu tiles and the
// button pictures under them, icons, title, subtitle and banners.
namespace artwork {

enum class Icon {
    Clienti,
    Automezzi,
    Lavoro,
    Fornitori,
    Autoricambi,
    Attrezzature,
    Inventario,
    Scadenzario,
    Fatture,
    Preventivi,
    Info,
    Crediti,
    Guida,
    Esci,
    Tecnico,
    Email,
    Web,
    Pdf,
};

// The colour of a section's button picture.
enum class Tone { Blue, Orange };

// A square icon on a transparent background.
QPixmap icon(Icon which, int size);
// A menu tile (176 x 160): the section's icon on a rounded card.
QPixmap tile(Icon which, Tone tone);
// The button picture under a tile (180 x 36): the caption in white capitals.
QPixmap sectionButton(const QString& caption, Tone tone);
// The product name as a title picture.
QPixmap title(const QString& text, const QSize& size);
// One line of text as a picture (subtitles, banners); an icon may stand before it.
QPixmap textLine(const QString& text, const QSize& size, const QColor& color, int pixelSize, bool italic,
                 Qt::Alignment align = Qt::AlignCenter);
QPixmap textLineWithIcon(Icon which, const QString& text, const QSize& size, const QColor& color, int pixelSize);
// A red star with a short text (the version number).
QPixmap starBadge(const QString& text, int size);
// The red cross of the "empty this field" buttons: `size` pixels square, the
// cross `margin` pixels from the edges, drawn `pen` pixels wide.
QPixmap clearCross(int size, int margin, int pen);

QColor toneColor(Tone tone);

}  // namespace artwork
}  // namespace kv
