#pragma once
// A report template and its filling.
//
// A template is a JSON file, normally in the Qt resources (":/reports/...").
// Lengths are millimetres; positions are measured from the top-left corner of
// the page's printable area (inside the margins), or of the band that holds the
// object.
//
//   {
//     "name": "Scheda informativa",                  report name (print job, preview)
//     "page": { "size": "A4", "orientation": "portrait", "margins": 10 },
//                                                     margins: one number or [left, top, right, bottom]
//     "defaults": { "font": "Arial", "size": 10 },   defaults for every text object
//     "objects": [ ... ],                             outside the bands: on every page of a report
//                                                     with bands; without bands, the page itself
//     "bands": [                                      optional, laid out top to bottom:
//       { "name": "Intestazione", "kind": "pageHeader", "height": 8, "objects": [...] },
//       { "name": "ReportTitle", "kind": "title", "height": 8, "objects": [...] },   first page only
//       { "name": "MasterData", "kind": "data", "height": 28, "canSplit": true, "objects": [...] },
//       { "name": "Footer", "kind": "footer", "height": 8, "objects": [...] },       once, after the data
//       { "name": "PiePagina", "kind": "pageFooter", "height": 8, "objects": [...] } bottom of every page
//       { "name": "Seguito", "kind": "continuation", "height": 20, "objects": [...] }
//     ]
//   }
// A template whose only bands are page headers and footers lays out its objects as
// one without bands does, the headers and footers standing on each of its pages.
//
// Pages that the report runs on to stand on their own:
// - A "continuation" band stands at the top of every page of the report after its
//   first (below the page headers), above what the page continues: what tells the
//   document of a loose page (its kind, number and date). Its text objects may print
//   the text of another object of the template ("sameAs": "txtNumero"), captions
//   and all, so that they say what the first page says.
// - A page header or footer with "severalPages": true stands only in a document of
//   more than one page (its "Pagina [PAGE] di [PAGES]" then on every page, the
//   first included); a document of one page prints as if it were not there.
// - "captionOf": "shpArticoli" marks an object as part of the column captions of the
//   rows that the named rectangle frames. A page that continues those rows (one of
//   the objects inside the frame below the captions, rules aside, goes on past the
//   break) prints the captions again at its head: the strip from the top of the
//   captions (or of the frame, where that is higher) to the bottom of the lowest
//   caption that is no upright rule, with the frame and the marked rules cut to it.
// - "keepWith": "linFirma" (or a list of names) keeps an object on one page with
//   the start of each object named, of its band or of the page's objects: the first
//   line of a text, or the whole of a line, rectangle or picture. A caption never
//   ends a page whose next page holds what it labels (a signature caption and its
//   line, a heading and the box below it, the column captions and the first row);
//   where the two do not stand on half a page, they may part.
//
// Objects ("type" and "name" always; unknown keys are refused so that a typo shows):
//   text:    "x","y","w","h", "text" (or "lines": [...]), "font", "size", "bold", "italic",
//            "color", "fill", "frame" (true or a colour), "frameWidth",
//            "align": "left"|"center"|"right", "valign": "top"|"center"|"bottom",
//            "wrap" (word wrap, default false: each line of the text prints as one line),
//            "lineHeight" (mm; default 1.2 x the font size), "canGrow" (the box and its band
//            grow to hold every line), "gapX" (0.5), "gapY" (0.25),
//            "expandDateTime": true to replace "[DATE]" (dd/mm/yyyy) and "[TIME]" (hh:mm:ss)
//            by today's date and the time of the layout, "pageNumbers": true to replace
//            "[PAGE]" by the page's number and "[PAGES]" by the number of pages of the
//            document (see layoutDocument): in a page header or footer, and among the
//            objects printed on every page, each page gets its own number; elsewhere
//            "[PAGE]" is the number of the report's first page. Nothing else is ever interpreted:
//            text prints exactly as it is set, and whole, never under 6 points (a template's
//            own smaller size stays), never past the printable area, never over another
//            text. A text too long for its box prints smaller, font and line height
//            together, down to 6 points; where it still does not stand in the box it
//            wraps inside it (between words, and inside a word longer than a line), at
//            the largest size from 6 points up at which the lines stand in the box; where
//            not even that holds, the box grows to hold the lines at 6 points ("canGrow"
//            lets it grow at the template's size first). A box that grows moves down
//            every object whose top lies below its old bottom (in its band, or among the
//            page's objects) and stretches the rectangles and lines that reach past that
//            bottom, as frames do; a rectangle side by side with it that it stretches
//            keeps all it holds where it stands, however low inside it. Its band grows
//            with it, and a page whose objects no longer stand in it continues on the
//            next page, cut between two lines of text. Captions set with a text
//            (PrintedText) keep the template's size: only the values beside them are
//            made smaller. A caption wraps with its value: the line breaks before the
//            caption (or before its last word) rather than between the caption and
//            the value, and a value too long for a line starts on the caption's line.
//            The page model records the size each line, or part of a line, prints in.
//   picture: "x","y","w","h", "image" (a resource path, optional), "center" (default false:
//            the picture is anchored top-left); drawn scaled into the box keeping its
//            proportions.
//   line:    "x","y","w","h" (from (x, y) to (x + w, y + h): h 0 is a horizontal rule,
//            w 0 a vertical one), "color", "width" (default 0.26).
//   rect:    "x","y","w","h", "fill", "frame" (true or a colour; default true), "frameWidth".
// Every object may have "keepWith" and "captionOf"; a text of a continuation band
// "sameAs" (see above).
// Colours are "#rrggbb", "#aarrggbb" or SVG names ("darkorange", "teal", "slategray", ...).
// "repeat": {"count": 24, "first": 1, "dx": 0, "dy": 10} makes `count` copies of an object,
// the k-th moved by k x (dx, dy); "{nn}" in its name and text becomes the number in two
// digits, "{n}" the number alone ("titCampo{nn}" -> "titCampo01" ... "titCampo24").
//
// Objects and bands are found by name ignoring case; names are unique in a template.
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include "reports/printed_text.h"
#include "ui/reports/page_model.h"

namespace kv {

class Report {
public:
    struct Object {
        enum class Kind { Text, Picture, Line, Rect };
        Kind kind = Kind::Text;
        QString name;
        QRectF box;
        // text
        QStringList lines;
        QVector<QPair<int, int>> captions;  // start and length of each caption in lines joined by '\n'
        ReportFont font;
        QColor color = Qt::black;
        QColor fill;
        QColor frame;
        double frameWidth = 0.26;
        Qt::Alignment align = Qt::AlignLeft;
        Qt::Alignment valign = Qt::AlignTop;
        bool wrap = false;
        bool canGrow = false;
        bool expandDateTime = false;
        bool pageNumbers = false;
        double lineHeight = 0;
        double gapX = 0.5;
        double gapY = 0.25;
        // picture
        QImage image;
        bool center = false;
        // line
        double width = 0.26;
        // pages
        QStringList keepWith;  // the objects whose start stands on this object's page
        QString captionOf;     // the object holding the rows this object is a column caption of
        QString sameAs;        // the object whose text this one prints (a continuation band's text)
    };
    struct Band {
        enum class Kind { PageHeader, Title, Data, Footer, PageFooter, Continuation };
        Kind kind = Kind::Data;
        QString name;
        double height = 0;
        bool canSplit = false;
        bool severalPages = false;  // a page header or footer only in a document of several pages
        QVector<Object> objects;
    };

    Report() = default;

    // Loads a template from a file or a resource path; on failure the report stays
    // invalid and `error` says why.
    bool load(const QString& path, QString* error = nullptr);
    bool loadJson(const QByteArray& json, QString* error = nullptr);
    bool isValid() const { return valid_; }
    const QString& name() const { return name_; }
    // The report's name as the print job and the preview show it.
    void setName(const QString& name) { name_ = name; }

    void setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }
    QPageLayout::Orientation orientation() const { return orientation_; }

    // Filling. Each returns false (and changes nothing) when the template has no
    // object of that name and kind.
    bool setText(const QString& object, const QString& text);      // lines split at line breaks
    bool setText(const QString& object, const PrintedText& text);  // captions kept at the template's size
    QString text(const QString& object) const;                     // lines joined by '\n'
    bool clearLines(const QString& object);
    bool appendLine(const QString& object, const QString& line);
    int lineCount(const QString& object) const;
    bool setPicture(const QString& object, const QImage& image);
    // Height of an object or of a band, in millimetres.
    bool setHeight(const QString& objectOrBand, double mm);
    double height(const QString& objectOrBand) const;  // -1 when absent

    // The pages of the filled template. A data band that does not fit in what is
    // left of a page goes on to the next one; a band that may split, or that is
    // taller than a page, is cut between two lines of text and continues on the
    // following pages. A template without bands is one page, or more where its
    // objects have grown past the foot of the printable area. A break moves up
    // to keep whole a line of text, a small box and what "keepWith" holds
    // together; each page after the first opens with the continuation bands and
    // the column captions of the rows it continues. The pages are numbered on
    // their own, 1 to their count.
    PageModel layout() const;

    // Where the report's pages stand in the document that holds them: the number
    // of its first page and the number of pages of the whole document.
    struct PageNumbering {
        int first = 1;
        int total = 1;
    };
    // The pages numbered as given, in one pass (layoutDocument finds the numbers).
    PageModel layout(const PageNumbering& numbering) const;
    // Whether a text object asks for page numbers.
    bool numbersPages() const;

    // The template's parts, for tests and for templates built in code.
    const QVector<Object>& pageObjects() const { return objects_; }
    const QVector<Band>& bands() const { return bands_; }

private:
    Object* find(const QString& name);
    const Object* find(const QString& name) const;
    Band* findBand(const QString& name);
    const Band* findBand(const QString& name) const;

    bool valid_ = false;
    QString name_;
    QPageSize pageSize_ = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    QMarginsF margins_ = QMarginsF(10, 10, 10, 10);
    QVector<Object> objects_;
    QVector<Band> bands_;
};

// Reports printed one after the other as one document (two templates of one
// print, or the two sides of a sheet printed by two commands): each one's pages,
// numbered through the whole document, so that "[PAGE]" and "[PAGES]" are true
// however many pages the reports have grown to.
QVector<PageModel> layoutDocument(const QVector<Report>& parts);

// Reads one of the report layer's own templates (":/reports/<name>"), registering
// the layer's resources on first use. A template that cannot be read gives an
// invalid report (a fault of the build, which the layer's tests catch).
Report reportTemplate(const QString& name);

}  // namespace kv
