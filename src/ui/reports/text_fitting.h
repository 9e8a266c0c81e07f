#pragma once
// Fitting a text object of a report into its box: its text as it prints
// ([DATE], [TIME], [PAGE] and [PAGES] expanded where asked, captions kept apart
// from values), made smaller, wrapped, or its box grown, as report.h tells,
// and its lines placed in the box. One object at a time: where the objects
// around it go when its box grows, and on which page anything prints, is the
// composing of pages (page_composing.cpp); nothing here reads a template or
// paints.
#include <QRectF>
#include <QString>
#include <QVector>

#include "ui/reports/page_model.h"
#include "ui/reports/report.h"

namespace kv::fitting {

// Lengths (millimetres) nearer than this are the same length, in the fitting
// of texts and in the composing of pages.
constexpr double kEps = 1e-6;

// What the template's own texts may ask for: the moment of the layout, the
// page's number and the document's number of pages.
struct Stamp {
    QString date;
    QString time;
    int page = 1;
    int pages = 1;
};

// A line, or the part of a line, of a text object, placed in its band.
struct PlacedText {
    QString text;
    QRectF rect;
    ReportFont font;
    Qt::Alignment align = Qt::AlignLeft;
    bool continues = false;  // goes on with the line of the part before it
};

// Fits the text object `o` into its box, the printable area being `areaWidth`
// wide (in the object's coordinates): at the template's size, or smaller, or
// wrapped; where the lines do not stand in the box even so, or the object may
// grow, the box grows to hold them, and `growth` says by how much (0: it did
// not). Returns the lines placed in the box as it is then; none for an object
// without text.
QVector<PlacedText> fitText(Report::Object* o, const Stamp& stamp, double areaWidth, double* growth);

}  // namespace kv::fitting
