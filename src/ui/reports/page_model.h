#pragma once
// The laid-out pages of a report: what is printed, previewed or written to PDF.
// Every length is in millimetres from the top-left corner of the paper.
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kv {

struct ReportFont {
    QString family;  // as the template names it ("Arial", "Courier New", ...)
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
};

// One line of text of a text object, or one part of a line whose caption and
// value print in two sizes. Text is drawn literally and whole: measured in
// `font`, it is no wider than `rect`.
struct PageText {
    QString name;     // the object's name as the template writes it
    QString text;     // the line, or the part of it
    QRectF rect;      // the line's (part's) box; the text is aligned in it and centred vertically
    QRectF clip;      // the object's box
    ReportFont font;  // the size the text prints in
    QColor color;
    Qt::Alignment align = Qt::AlignLeft;  // horizontal alignment only
    bool continues = false;               // the part goes on with the line of the part before it
};

// A filled and/or framed rectangle: a box, or the background and frame of a text object.
struct PageRect {
    QString name;
    QRectF rect;
    QColor fill;   // invalid = not filled
    QColor frame;  // invalid = no frame
    double frameWidth = 0;
};

struct PageLine {
    QString name;
    QLineF line;
    QColor color;
    double width = 0;
};

// A picture scaled into its box keeping its proportions.
struct PageImage {
    QString name;
    QRectF box;     // the picture object's box
    QRectF target;  // where the picture is drawn
    QImage image;
};

// Painted in this order: rectangles, pictures, lines, texts.
struct Page {
    QVector<PageRect> rects;
    QVector<PageImage> images;
    QVector<PageLine> lines;
    QVector<PageText> texts;

    // The lines of the object `name` (case-insensitive), joined by '\n' (the parts of
    // one line joined as they stand); empty when absent.
    QString text(const QString& name) const;
};

struct PageModel {
    QString title;  // the document's name (print job, preview window)
    // What the pages hold, as a print to a file is named after it ("Cliente 12
    // Rossi Mario", "Riepilogo clienti"); the title where it is empty.
    QString fileName;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QVector<Page> pages;
    int copies = 1;  // the copies the print dialog proposes; the printer makes them

    // The paper in millimetres, as oriented.
    QSizeF paperSize() const;
    QPageLayout pageLayout() const;
};

}  // namespace kv
