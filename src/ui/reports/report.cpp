#include "ui/reports/report.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/clock.h"
#include "common/text.h"
#include "ui/reports/report_fonts.h"

// The templates live in a static library: their resources are registered
// before the first template is read.
static void initReportResources() { Q_INIT_RESOURCE(reports); }

namespace kv {

namespace {
constexpr double kEps = 1e-6;

// ---------------------------------------------------------------- template reading

struct Reader {
    QString error;

    bool fail(const QString& what) {
        if (error.isEmpty()) error = what;
        return false;
    }

    bool number(const QJsonObject& o, const char* key, double* out, const QString& where) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return true;
        if (!v.isDouble()) return fail(where + QStringLiteral(": \"%1\" non è un numero").arg(QLatin1String(key)));
        *out = v.toDouble();
        return true;
    }
    bool boolean(const QJsonObject& o, const char* key, bool* out, const QString& where) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return true;
        if (!v.isBool()) return fail(where + QStringLiteral(": \"%1\" non è true/false").arg(QLatin1String(key)));
        *out = v.toBool();
        return true;
    }
    bool string(const QJsonObject& o, const char* key, QString* out, const QString& where) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return true;
        if (!v.isString()) return fail(where + QStringLiteral(": \"%1\" non è un testo").arg(QLatin1String(key)));
        *out = v.toString();
        return true;
    }
    bool color(const QJsonObject& o, const char* key, QColor* out, const QString& where) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return true;
        if (v.isNull() || v.toString() == QLatin1String("none")) {
            *out = QColor();
            return true;
        }
        const QColor c = QColor::fromString(v.toString());
        if (!v.isString() || !c.isValid())
            return fail(where + QStringLiteral(": colore \"%1\" non valido").arg(v.toString()));
        *out = c;
        return true;
    }
    // "frame": true / false / a colour.
    bool frame(const QJsonObject& o, QColor* out, const QString& where) {
        const QJsonValue v = o.value(QLatin1String("frame"));
        if (v.isUndefined()) return true;
        if (v.isBool()) {
            *out = v.toBool() ? QColor(Qt::black) : QColor();
            return true;
        }
        return color(o, "frame", out, where);
    }
    bool alignment(const QJsonObject& o, const char* key, Qt::Alignment* out, const QString& where, bool vertical) {
        QString s;
        if (!string(o, key, &s, where)) return false;
        if (s.isEmpty()) return true;
        if (!vertical && s == QLatin1String("left"))
            *out = Qt::AlignLeft;
        else if (!vertical && s == QLatin1String("right"))
            *out = Qt::AlignRight;
        else if (!vertical && s == QLatin1String("center"))
            *out = Qt::AlignHCenter;
        else if (vertical && s == QLatin1String("top"))
            *out = Qt::AlignTop;
        else if (vertical && s == QLatin1String("bottom"))
            *out = Qt::AlignBottom;
        else if (vertical && s == QLatin1String("center"))
            *out = Qt::AlignVCenter;
        else
            return fail(where + QStringLiteral(": allineamento \"%1\" non valido").arg(s));
        return true;
    }
    bool onlyKeys(const QJsonObject& o, const QStringList& allowed, const QString& where) {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key()))
                return fail(where + QStringLiteral(": chiave \"%1\" sconosciuta").arg(it.key()));
        return true;
    }

    bool object(QJsonObject o, const QJsonObject& defaults, Report::Object* out) {
        QString type, name;
        string(o, "type", &type, QStringLiteral("oggetto"));
        string(o, "name", &name, QStringLiteral("oggetto"));
        const QString where = QStringLiteral("oggetto \"%1\"").arg(name);
        if (name.isEmpty()) return fail(QStringLiteral("oggetto senza nome"));

        QStringList allowed = {QStringLiteral("type"), QStringLiteral("name"), QStringLiteral("x"),
                               QStringLiteral("y"),    QStringLiteral("w"),    QStringLiteral("h")};
        Report::Object& r = *out;
        r.name = name;
        if (type == QLatin1String("text")) {
            r.kind = Report::Object::Kind::Text;
            for (auto it = defaults.begin(); it != defaults.end(); ++it)
                if (!o.contains(it.key())) o.insert(it.key(), it.value());
            allowed << QStringLiteral("text") << QStringLiteral("lines") << QStringLiteral("font")
                    << QStringLiteral("size") << QStringLiteral("bold") << QStringLiteral("italic")
                    << QStringLiteral("color") << QStringLiteral("fill") << QStringLiteral("frame")
                    << QStringLiteral("frameWidth") << QStringLiteral("align") << QStringLiteral("valign")
                    << QStringLiteral("wrap") << QStringLiteral("lineHeight") << QStringLiteral("canGrow")
                    << QStringLiteral("gapX") << QStringLiteral("gapY") << QStringLiteral("expandDateTime");
            QString text;
            string(o, "text", &text, where);
            r.lines = text.isEmpty() ? QStringList() : QStringList{text};
            if (o.contains(QLatin1String("lines"))) {
                const QJsonValue v = o.value(QLatin1String("lines"));
                if (!v.isArray()) return fail(where + QStringLiteral(": \"lines\" non è un elenco"));
                r.lines.clear();
                for (const QJsonValue& l : v.toArray()) r.lines << l.toString();
            }
            string(o, "font", &r.font.family, where);
            number(o, "size", &r.font.pointSize, where);
            boolean(o, "bold", &r.font.bold, where);
            boolean(o, "italic", &r.font.italic, where);
            color(o, "color", &r.color, where);
            color(o, "fill", &r.fill, where);
            frame(o, &r.frame, where);
            number(o, "frameWidth", &r.frameWidth, where);
            alignment(o, "align", &r.align, where, false);
            alignment(o, "valign", &r.valign, where, true);
            boolean(o, "wrap", &r.wrap, where);
            number(o, "lineHeight", &r.lineHeight, where);
            boolean(o, "canGrow", &r.canGrow, where);
            number(o, "gapX", &r.gapX, where);
            number(o, "gapY", &r.gapY, where);
            boolean(o, "expandDateTime", &r.expandDateTime, where);
            if (r.font.pointSize <= 0) fail(where + QStringLiteral(": dimensione del carattere non valida"));
        } else if (type == QLatin1String("picture")) {
            r.kind = Report::Object::Kind::Picture;
            allowed << QStringLiteral("image") << QStringLiteral("center");
            QString image;
            string(o, "image", &image, where);
            if (!image.isEmpty() && !r.image.load(image))
                return fail(where + QStringLiteral(": immagine \"%1\" non leggibile").arg(image));
            boolean(o, "center", &r.center, where);
        } else if (type == QLatin1String("line")) {
            r.kind = Report::Object::Kind::Line;
            allowed << QStringLiteral("color") << QStringLiteral("width");
            color(o, "color", &r.color, where);
            number(o, "width", &r.width, where);
        } else if (type == QLatin1String("rect")) {
            r.kind = Report::Object::Kind::Rect;
            allowed << QStringLiteral("fill") << QStringLiteral("frame") << QStringLiteral("frameWidth");
            r.frame = QColor(Qt::black);
            color(o, "fill", &r.fill, where);
            frame(o, &r.frame, where);
            number(o, "frameWidth", &r.frameWidth, where);
        } else {
            return fail(where + QStringLiteral(": tipo \"%1\" sconosciuto").arg(type));
        }
        allowed << QStringLiteral("repeat");
        onlyKeys(o, allowed, where);
        double x = 0, y = 0, w = 0, h = 0;
        number(o, "x", &x, where);
        number(o, "y", &y, where);
        number(o, "w", &w, where);
        number(o, "h", &h, where);
        if (r.kind != Report::Object::Kind::Line && (w < 0 || h < 0))
            fail(where + QStringLiteral(": dimensioni negative"));
        r.box = QRectF(x, y, w, h);
        return error.isEmpty();
    }

    // Reads an array of objects, expanding "repeat".
    bool objects(const QJsonValue& value, const QJsonObject& defaults, QVector<Report::Object>* out) {
        if (value.isUndefined()) return true;
        if (!value.isArray()) return fail(QStringLiteral("\"objects\" non è un elenco"));
        for (const QJsonValue& v : value.toArray()) {
            if (!v.isObject()) return fail(QStringLiteral("un oggetto non è un oggetto JSON"));
            const QJsonObject o = v.toObject();
            if (!o.contains(QLatin1String("repeat"))) {
                Report::Object r;
                if (!object(o, defaults, &r)) return false;
                out->append(r);
                continue;
            }
            const QJsonObject rep = o.value(QLatin1String("repeat")).toObject();
            double count = 0, first = 1, dx = 0, dy = 0;
            const QString where =
                QStringLiteral("ripetizione di \"%1\"").arg(o.value(QLatin1String("name")).toString());
            if (!onlyKeys(
                    rep, {QStringLiteral("count"), QStringLiteral("first"), QStringLiteral("dx"), QStringLiteral("dy")},
                    where) ||
                !number(rep, "count", &count, where) || !number(rep, "first", &first, where) ||
                !number(rep, "dx", &dx, where) || !number(rep, "dy", &dy, where))
                return false;
            if (count < 1) return fail(where + QStringLiteral(": \"count\" non valido"));
            for (int k = 0; k < int(count); ++k) {
                const int n = int(first) + k;
                auto number = [n](QString s) {
                    return s.replace(QLatin1String("{nn}"), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')))
                        .replace(QLatin1String("{n}"), QString::number(n));
                };
                QJsonObject copy = o;
                copy.insert(QStringLiteral("name"), number(o.value(QLatin1String("name")).toString()));
                if (o.contains(QLatin1String("text")))
                    copy.insert(QStringLiteral("text"), number(o.value(QLatin1String("text")).toString()));
                Report::Object r;
                if (!object(copy, defaults, &r)) return false;
                r.box.translate(k * dx, k * dy);
                out->append(r);
            }
        }
        return true;
    }
};

QPageSize::PageSizeId pageSizeId(const QString& s, bool* ok) {
    *ok = true;
    if (s.isEmpty() || s == QLatin1String("A4")) return QPageSize::A4;
    if (s == QLatin1String("A3")) return QPageSize::A3;
    if (s == QLatin1String("A5")) return QPageSize::A5;
    if (s == QLatin1String("Letter")) return QPageSize::Letter;
    if (s == QLatin1String("Legal")) return QPageSize::Legal;
    *ok = false;
    return QPageSize::A4;
}

// ---------------------------------------------------------------- layout

double lineHeightOf(const Report::Object& o) {
    return o.lineHeight > 0 ? o.lineHeight : o.font.pointSize * 25.4 / 72.0 * 1.2;
}

struct Stamp {
    QString date;
    QString time;
};

// The paragraphs of a text object as they print: [DATE] and [TIME] expanded where
// asked, line breaks starting new paragraphs.
QStringList paragraphsOf(const Report::Object& o, const Stamp& stamp) {
    QStringList paragraphs;
    for (QString line : o.lines) {
        if (o.expandDateTime)
            line.replace(QLatin1String("[DATE]"), stamp.date).replace(QLatin1String("[TIME]"), stamp.time);
        // A text set with line breaks in it shows them as new lines.
        line.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        paragraphs << line.split(QLatin1Char('\n'));
    }
    return paragraphs;
}

// Where a text object's lines go across its box: inside the blank at each side,
// and never past the printable area (0 to `areaWidth` in object coordinates).
struct Room {
    double left = 0;
    double width = 0;
};

Room roomOf(const Report::Object& o, double areaWidth) {
    const double left = qMax(o.box.left() + o.gapX, 0.0);
    const double right = qMin(o.box.right() - o.gapX, areaWidth);
    return {left, qMax(0.0, right - left)};
}

// Whether `count` lines `lineHeight` high stand inside the box as placeLines puts them.
bool linesFitBox(const Report::Object& o, int count, double lineHeight) {
    const double gap = (o.valign & Qt::AlignVCenter) ? 0 : o.gapY;
    return count * lineHeight + gap <= o.box.height() + kEps;
}

// A text object's lines as they print, and the font and line height they print
// with. Text is never cut:
// - a line wider than the room makes the font smaller; a text that word-wraps
//   breaks into more lines instead;
// - lines that do not all stand in a box that cannot grow make font and line
//   height smaller together, a wrapped text wrapping again at each size;
// - a one-line text that would print below kMinPointSize (or its own size, if
//   smaller) word-wraps inside its box instead when that prints it larger: a long
//   free text in a one-line box stays legible;
// - a text without blanks (an address, a code, a number) is never made smaller
//   than kReadablePointSize (or its own size, if smaller): below that it breaks
//   between characters, at the largest size from there up at which its lines
//   stand in the box; where even those do not stand, the box goes on downwards
//   to hold them, as a growing box does.
constexpr double kMinPointSize = 5;
constexpr double kReadablePointSize = 6;

struct FittedText {
    QStringList lines;
    ReportFont font;
    double lineHeight = 0;
    bool goesOn = false;  // the lines need more height than the box has
};

// The height a text object's box needs to hold `count` lines `lineHeight` high.
double heightFor(const Report::Object& o, int count, double lineHeight) { return count * lineHeight + 2 * o.gapY; }

// `maxHeight` is the most a box that goes on downwards may take (from its top).
FittedText fitText(const Report::Object& o, const QStringList& paragraphs, double width, bool mayGrow,
                   double maxHeight) {
    const bool grows = mayGrow && o.canGrow;
    const auto at = [&](double scale, bool wrap) {
        ReportFont font = o.font;
        font.pointSize *= scale;
        FittedText fit{{}, font, lineHeightOf(o) * scale};
        if (wrap)
            for (const QString& p : paragraphs) fit.lines << reportWrapText(font, p, width);
        else
            fit.lines = paragraphs;
        fit.font = reportFontToFit(font, fit.lines, width);
        return fit;
    };
    const auto inBox = [&](const FittedText& fit) {
        return linesFitBox(o, int(fit.lines.size()), fit.lineHeight);
    };
    const auto stands = [&](const FittedText& fit) { return grows || inBox(fit); };
    // Wrapped, a smaller font also needs fewer lines: the largest scale, not below
    // `lowest`, at which the lines stand (`holds`), found by halving.
    const auto largestWrappedWhere = [&](double lowest, const auto& holds) {
        FittedText best = at(1, true);
        if (holds(best)) return best;
        double fits = lowest, fails = 1;
        if (lowest > 0) best = at(lowest, true);
        for (int step = 0; step < 16 || (fits == 0 && step < 64); ++step) {
            const double scale = (fits + fails) / 2;
            const FittedText tried = at(scale, true);
            if (holds(tried)) {
                fits = scale;
                best = tried;
            } else {
                fails = scale;
            }
        }
        return best;
    };
    const auto largestWrapped = [&](double lowest) { return largestWrappedWhere(lowest, stands); };

    const double gap = (o.valign & Qt::AlignVCenter) ? 0 : o.gapY;
    const double room = o.box.height() - gap;
    if (o.wrap) return (room > kEps || grows) ? largestWrapped(0) : at(1, true);

    FittedText fit = at(1, false);
    if (!stands(fit) && room > kEps) {
        // As many lines as paragraphs: the scale that makes them as tall as the box.
        const double scale = room / (fit.lines.size() * fit.lineHeight);
        fit.lineHeight *= scale;
        fit.font.pointSize = qMin(fit.font.pointSize, o.font.pointSize * scale);
    }
    const bool blanks = std::any_of(paragraphs.begin(), paragraphs.end(),
                                    [](const QString& p) { return p.trimmed().contains(QLatin1Char(' ')); });
    if (!blanks && o.font.pointSize > 0) {
        const double readable = qMin(kReadablePointSize, o.font.pointSize);
        if (fit.font.pointSize >= readable - kEps) return fit;
        const double lowest = readable / o.font.pointSize;
        FittedText below = at(lowest, true);
        if (inBox(below)) return largestWrappedWhere(lowest, inBox);
        below.goesOn = !grows;
        if (!grows && heightFor(o, int(below.lines.size()), below.lineHeight) > maxHeight + kEps) {
            // Not even the rest of the page holds the lines at that size: they
            // print smaller in all of it rather than run off the paper.
            Report::Object tall = o;
            tall.box.setHeight(maxHeight);
            tall.wrap = true;
            below = fitText(tall, paragraphs, width, false, maxHeight);
            below.goesOn = true;
        }
        return below;
    }
    if (fit.font.pointSize < qMin(kMinPointSize, o.font.pointSize) - kEps && blanks && (room > kEps || grows)) {
        const FittedText wrapped = largestWrapped(0);
        if (wrapped.font.pointSize > fit.font.pointSize) return wrapped;
    }
    return fit;
}

// A text object's lines placed in its box (band coordinates).
struct PlacedLine {
    QString text;
    QRectF rect;
};

QVector<PlacedLine> placeLines(const Report::Object& o, const QStringList& lines, const Room& room) {
    QVector<PlacedLine> out;
    const double lh = lineHeightOf(o);
    const double block = lines.size() * lh;
    double y0 = o.box.top() + o.gapY;
    if (o.valign & Qt::AlignVCenter)
        y0 = o.box.center().y() - block / 2;
    else if (o.valign & Qt::AlignBottom)
        y0 = o.box.bottom() - o.gapY - block;
    for (int i = 0; i < lines.size(); ++i) out.push_back({lines.at(i), QRectF(room.left, y0 + i * lh, room.width, lh)});
    return out;
}

// Lays a text object out: its font and line height become those it prints with,
// and a box that may grow grows to hold every line.
// `maxHeight` bounds a box that goes on downwards (see fitText).
QVector<PlacedLine> layText(Report::Object& o, const Stamp& stamp, double areaWidth, bool mayGrow,
                            double maxHeight = std::numeric_limits<double>::infinity()) {
    const Room room = roomOf(o, areaWidth);
    const FittedText fit = fitText(o, paragraphsOf(o, stamp), room.width, mayGrow, maxHeight);
    o.font = fit.font;
    o.lineHeight = fit.lineHeight;
    if ((mayGrow && o.canGrow) || fit.goesOn) {
        const double needed = heightFor(o, int(fit.lines.size()), fit.lineHeight);
        if (needed > o.box.height()) o.box.setHeight(needed);
    }
    return placeLines(o, fit.lines, room);
}

// One band as it is printed: its objects with the row's texts, grown to their lines.
struct BandInstance {
    double height = 0;
    bool canSplit = false;
    QVector<Report::Object> objects;
    QVector<QVector<PlacedLine>> lines;  // per object (text objects only)
};

BandInstance instance(const Report::Band& band, const QHash<QString, QString>* row, const Stamp& stamp,
                      double areaWidth) {
    BandInstance b;
    b.height = band.height;
    b.canSplit = band.canSplit;
    b.objects = band.objects;
    for (Report::Object& o : b.objects) {
        if (row && o.kind == Report::Object::Kind::Text) {
            auto it = row->constFind(o.name.toLower());
            if (it != row->constEnd()) o.lines = it->isEmpty() ? QStringList() : QStringList{*it};
        }
    }
    for (Report::Object& o : b.objects) {
        QVector<PlacedLine> placed;
        if (o.kind == Report::Object::Kind::Text) {
            const double drawn = o.box.height();
            placed = layText(o, stamp, areaWidth, true);
            if (o.box.height() > drawn) b.height = qMax(b.height, o.box.bottom());
        }
        b.lines.push_back(placed);
    }
    return b;
}

class Composer {
public:
    Composer(PageModel* model, const QRectF& area, const QVector<BandInstance>& headers,
             const QVector<BandInstance>& footers, const QVector<Report::Object>& pageObjects, const Stamp& stamp)
        : model_(model), area_(area), headers_(headers), footers_(footers), stamp_(stamp) {
        pageObjects_.objects = pageObjects;
        // Objects outside the bands have no band to grow: their text fits the box as
        // drawn, save a value without blanks that goes on downwards, never past the
        // bottom of the printable area.
        for (Report::Object& o : pageObjects_.objects)
            pageObjects_.lines.push_back(o.kind == Report::Object::Kind::Text
                                             ? layText(o, stamp, area.width(), false, area.height() - o.box.top())
                                             : QVector<PlacedLine>());
        double h = 0, f = 0;
        for (const BandInstance& b : headers_) h += b.height;
        for (const BandInstance& b : footers_) f += b.height;
        contentTop_ = area_.top() + h;
        limit_ = area_.bottom() - f;
    }

    void newPage() {
        model_->pages.push_back(Page());
        page_ = &model_->pages.back();
        put(pageObjects_, area_.topLeft(), -1e6, 1e6);
        double y = area_.top();
        for (const BandInstance& b : headers_) {
            put(b, QPointF(area_.left(), y), 0, b.height);
            y += b.height;
        }
        y = limit_;
        for (const BandInstance& b : footers_) {
            put(b, QPointF(area_.left(), y), 0, b.height);
            y += b.height;
        }
        y_ = contentTop_;
    }

    void flow(const BandInstance& b) {
        if (!page_) newPage();
        if (y_ + b.height <= limit_ + kEps) {
            put(b, QPointF(area_.left(), y_), 0, b.height);
            y_ += b.height;
            return;
        }
        if (!b.canSplit || limit_ - contentTop_ <= kEps) {
            if (y_ > contentTop_ + kEps) newPage();
            put(b, QPointF(area_.left(), y_), 0, b.height);
            y_ += b.height;
            return;
        }
        double offset = 0;
        while (offset < b.height - kEps) {
            const double avail = limit_ - y_;
            double end = offset + avail;
            if (end >= b.height - kEps) {
                put(b, QPointF(area_.left(), y_ - offset), offset, b.height);
                y_ += b.height - offset;
                return;
            }
            end = breakBefore(b, end);
            if (end <= offset + kEps) {
                if (y_ > contentTop_ + kEps) {
                    newPage();
                    continue;
                }
                end = offset + avail;  // a single line taller than a page: cut it
            }
            if (avail > kEps) put(b, QPointF(area_.left(), y_ - offset), offset, end);
            offset = end;
            newPage();
        }
    }

private:
    // Moves a page break up so that it does not cut a line of text.
    static double breakBefore(const BandInstance& b, double end) {
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& lines : b.lines)
                for (const PlacedLine& l : lines)
                    if (l.rect.top() < end - kEps && l.rect.bottom() > end + kEps) {
                        end = l.rect.top();
                        moved = true;
                    }
        }
        return end;
    }

    // Puts the part [from, to) of a band on the page; `origin` is where the band's
    // (0, 0) falls on the page.
    void put(const BandInstance& b, const QPointF& origin, double from, double to) {
        const QRectF slice(-1e6, from, 2e6, to - from);
        for (int i = 0; i < b.objects.size(); ++i) {
            const Report::Object& o = b.objects.at(i);
            switch (o.kind) {
            case Report::Object::Kind::Text: {
                const QRectF part = o.box.intersected(slice);
                if ((o.fill.isValid() || o.frame.isValid()) && !part.isEmpty())
                    page_->rects.push_back({o.name, part.translated(origin), o.fill, o.frame, o.frameWidth});
                for (const PlacedLine& l : b.lines.at(i)) {
                    if (l.rect.top() < from - kEps || l.rect.bottom() > to + kEps) continue;
                    PageText t;
                    t.name = o.name;
                    t.rect = l.rect.translated(origin);
                    t.clip = part.translated(origin);
                    t.font = o.font;
                    t.color = o.color;
                    t.align = o.align & Qt::AlignHorizontal_Mask;
                    t.text = l.text;
                    page_->texts.push_back(t);
                }
                break;
            }
            case Report::Object::Kind::Rect: {
                const QRectF part = o.box.intersected(slice);
                if (!part.isEmpty())
                    page_->rects.push_back({o.name, part.translated(origin), o.fill, o.frame, o.frameWidth});
                break;
            }
            case Report::Object::Kind::Line: {
                QPointF p1 = o.box.topLeft(), p2 = o.box.bottomRight();
                if (!clipLine(&p1, &p2, from, to)) break;
                page_->lines.push_back({o.name, QLineF(p1 + origin, p2 + origin), o.color, o.width});
                break;
            }
            case Report::Object::Kind::Picture: {
                if (o.image.isNull() || o.box.top() < from - kEps || o.box.top() >= to - kEps) break;
                QSizeF size(o.image.width(), o.image.height());
                size.scale(o.box.size(), Qt::KeepAspectRatio);
                QRectF target(o.box.topLeft(), size);
                if (o.center) target.moveCenter(o.box.center());
                page_->images.push_back({o.name, o.box.translated(origin), target.translated(origin), o.image});
                break;
            }
            }
        }
    }

    static bool clipLine(QPointF* p1, QPointF* p2, double from, double to) {
        if (p1->y() > p2->y()) std::swap(*p1, *p2);
        if (p2->y() < from - kEps || p1->y() > to + kEps) return false;
        if (p1->y() == p2->y()) return true;  // horizontal: inside the slice
        const QPointF a = *p1, b = *p2;
        auto at = [&](double y) { return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y); };
        if (a.y() < from) *p1 = at(from);
        if (b.y() > to) *p2 = at(to);
        return true;
    }

    PageModel* model_;
    QRectF area_;
    QVector<BandInstance> headers_, footers_;
    BandInstance pageObjects_;
    Stamp stamp_;
    Page* page_ = nullptr;
    double contentTop_ = 0;
    double limit_ = 0;
    double y_ = 0;
};
}  // namespace

// ---------------------------------------------------------------- Report

bool Report::load(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        valid_ = false;
        if (error) *error = QStringLiteral("modello \"%1\" non leggibile").arg(path);
        return false;
    }
    return loadJson(f.readAll(), error);
}

bool Report::loadJson(const QByteArray& json, QString* error) {
    *this = Report();
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    Reader r;
    if (doc.isNull() || !doc.isObject()) {
        if (error) *error = QStringLiteral("modello non valido: %1").arg(pe.errorString());
        return false;
    }
    const QJsonObject root = doc.object();
    r.onlyKeys(root,
               {QStringLiteral("name"), QStringLiteral("page"), QStringLiteral("defaults"), QStringLiteral("objects"),
                QStringLiteral("bands")},
               QStringLiteral("modello"));
    r.string(root, "name", &name_, QStringLiteral("modello"));

    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    r.onlyKeys(page, {QStringLiteral("size"), QStringLiteral("orientation"), QStringLiteral("margins")},
               QStringLiteral("pagina"));
    QString size, orientation;
    r.string(page, "size", &size, QStringLiteral("pagina"));
    bool ok = true;
    pageSize_ = QPageSize(pageSizeId(size, &ok));
    if (!ok) r.fail(QStringLiteral("pagina: formato \"%1\" sconosciuto").arg(size));
    r.string(page, "orientation", &orientation, QStringLiteral("pagina"));
    if (orientation == QLatin1String("landscape"))
        orientation_ = QPageLayout::Landscape;
    else if (orientation.isEmpty() || orientation == QLatin1String("portrait"))
        orientation_ = QPageLayout::Portrait;
    else
        r.fail(QStringLiteral("pagina: orientamento \"%1\" sconosciuto").arg(orientation));
    const QJsonValue m = page.value(QLatin1String("margins"));
    if (m.isDouble()) {
        const double v = m.toDouble();
        margins_ = QMarginsF(v, v, v, v);
    } else if (m.isArray() && m.toArray().size() == 4) {
        const QJsonArray a = m.toArray();
        margins_ = QMarginsF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
    } else if (!m.isUndefined()) {
        r.fail(QStringLiteral("pagina: margini non validi"));
    }

    const QJsonObject defaults = root.value(QLatin1String("defaults")).toObject();
    r.objects(root.value(QLatin1String("objects")), defaults, &objects_);

    const QJsonValue bands = root.value(QLatin1String("bands"));
    if (!bands.isUndefined() && !bands.isArray()) r.fail(QStringLiteral("\"bands\" non è un elenco"));
    for (const QJsonValue& v : bands.toArray()) {
        const QJsonObject b = v.toObject();
        Band band;
        QString kind;
        r.string(b, "name", &band.name, QStringLiteral("banda"));
        const QString where = QStringLiteral("banda \"%1\"").arg(band.name);
        r.onlyKeys(b,
                   {QStringLiteral("name"), QStringLiteral("kind"), QStringLiteral("height"),
                    QStringLiteral("canSplit"), QStringLiteral("objects")},
                   where);
        if (band.name.isEmpty()) r.fail(QStringLiteral("banda senza nome"));
        r.string(b, "kind", &kind, where);
        if (kind == QLatin1String("pageHeader"))
            band.kind = Band::Kind::PageHeader;
        else if (kind == QLatin1String("title"))
            band.kind = Band::Kind::Title;
        else if (kind == QLatin1String("data"))
            band.kind = Band::Kind::Data;
        else if (kind == QLatin1String("footer"))
            band.kind = Band::Kind::Footer;
        else if (kind == QLatin1String("pageFooter"))
            band.kind = Band::Kind::PageFooter;
        else
            r.fail(where + QStringLiteral(": tipo \"%1\" sconosciuto").arg(kind));
        r.number(b, "height", &band.height, where);
        r.boolean(b, "canSplit", &band.canSplit, where);
        r.objects(b.value(QLatin1String("objects")), defaults, &band.objects);
        bands_.push_back(band);
    }

    // Names are unique, ignoring case, across objects and bands.
    QSet<QString> names;
    auto unique = [&](const QString& name) {
        if (names.contains(name.toLower())) r.fail(QStringLiteral("nome \"%1\" ripetuto").arg(name));
        names.insert(name.toLower());
    };
    for (const Object& o : objects_) unique(o.name);
    for (const Band& b : bands_) {
        unique(b.name);
        for (const Object& o : b.objects) unique(o.name);
    }

    if (!r.error.isEmpty()) {
        *this = Report();
        if (error) *error = r.error;
        return false;
    }
    valid_ = true;
    return true;
}

// The non-const lookups iterate non-const so that a copied report detaches
// before it is changed.
Report::Object* Report::find(const QString& name) {
    for (Object& o : objects_)
        if (o.name.compare(name, Qt::CaseInsensitive) == 0) return &o;
    for (Band& b : bands_)
        for (Object& o : b.objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0) return &o;
    return nullptr;
}

const Report::Object* Report::find(const QString& name) const {
    for (const Object& o : objects_)
        if (o.name.compare(name, Qt::CaseInsensitive) == 0) return &o;
    for (const Band& b : bands_)
        for (const Object& o : b.objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0) return &o;
    return nullptr;
}

Report::Band* Report::findBand(const QString& name) {
    for (Band& b : bands_)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

const Report::Band* Report::findBand(const QString& name) const {
    for (const Band& b : bands_)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

bool Report::setText(const QString& object, const QString& text) {
    Object* o = find(object);
    if (!o || o->kind != Object::Kind::Text) return false;
    o->lines = text.isEmpty() ? QStringList() : QStringList{text};
    return true;
}

QString Report::text(const QString& object) const {
    const Object* o = find(object);
    return o ? o->lines.join(QLatin1Char('\n')) : QString();
}

bool Report::clearLines(const QString& object) {
    Object* o = find(object);
    if (!o || o->kind != Object::Kind::Text) return false;
    o->lines.clear();
    return true;
}

bool Report::appendLine(const QString& object, const QString& line) {
    Object* o = find(object);
    if (!o || o->kind != Object::Kind::Text) return false;
    o->lines << line;
    return true;
}

int Report::lineCount(const QString& object) const {
    const Object* o = find(object);
    return o ? int(o->lines.size()) : 0;
}

bool Report::setPicture(const QString& object, const QImage& image) {
    Object* o = find(object);
    if (!o || o->kind != Object::Kind::Picture) return false;
    o->image = image;
    return true;
}

bool Report::setHeight(const QString& objectOrBand, double mm) {
    if (mm < 0) return false;
    if (Object* o = find(objectOrBand)) {
        o->box.setHeight(mm);
        return true;
    }
    if (Band* b = findBand(objectOrBand)) {
        b->height = mm;
        return true;
    }
    return false;
}

double Report::height(const QString& objectOrBand) const {
    if (const Object* o = find(objectOrBand)) return o->box.height();
    if (const Band* b = findBand(objectOrBand)) return b->height;
    return -1;
}

bool Report::addRow(const QString& band, const QHash<QString, QString>& texts) {
    Band* b = findBand(band);
    if (!b || b->kind != Band::Kind::Data) return false;
    QHash<QString, QString> row;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        bool known = false;
        for (const Object& o : b->objects)
            if (o.kind == Object::Kind::Text && o.name.compare(it.key(), Qt::CaseInsensitive) == 0) known = true;
        if (!known) return false;
        row.insert(it.key().toLower(), it.value());
    }
    b->rows.push_back(row);
    return true;
}

void Report::clearRows(const QString& band) {
    if (Band* b = findBand(band)) b->rows.clear();
}

PageModel Report::layout() const {
    PageModel model;
    model.title = name_;
    model.pageSize = pageSize_;
    model.orientation = orientation_;
    const QSizeF paper = model.paperSize();
    const QRectF area(margins_.left(), margins_.top(), paper.width() - margins_.left() - margins_.right(),
                      paper.height() - margins_.top() - margins_.bottom());

    const QDateTime now = Clock::now();
    const Stamp stamp{dateText(now.date()), now.time().toString(QStringLiteral("hh:mm:ss"))};

    QVector<BandInstance> headers, footers, flow;
    for (const Band& b : bands_) {
        switch (b.kind) {
        case Band::Kind::PageHeader:
            headers.push_back(instance(b, nullptr, stamp, area.width()));
            break;
        case Band::Kind::PageFooter:
            footers.push_back(instance(b, nullptr, stamp, area.width()));
            break;
        case Band::Kind::Data:
            if (b.rows.isEmpty()) flow.push_back(instance(b, nullptr, stamp, area.width()));
            for (const auto& row : b.rows) flow.push_back(instance(b, &row, stamp, area.width()));
            break;
        default:
            flow.push_back(instance(b, nullptr, stamp, area.width()));
            break;
        }
    }

    Composer composer(&model, area, headers, footers, objects_, stamp);
    composer.newPage();
    for (const BandInstance& b : flow) composer.flow(b);
    return model;
}

Report reportTemplate(const QString& name) {
    static const bool registered = (initReportResources(), true);
    Q_UNUSED(registered);
    Report r;
    QString error;
    if (!r.load(QStringLiteral(":/reports/") + name, &error))
        qCritical("Modello di stampa \"%s\" non leggibile: %s", qPrintable(name), qPrintable(error));
    return r;
}

}  // namespace kv
