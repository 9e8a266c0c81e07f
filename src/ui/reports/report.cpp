#include "ui/reports/report.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <functional>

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
                    << QStringLiteral("gapX") << QStringLiteral("gapY") << QStringLiteral("expandDateTime")
                    << QStringLiteral("pageNumbers") << QStringLiteral("sameAs");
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
            boolean(o, "pageNumbers", &r.pageNumbers, where);
            string(o, "sameAs", &r.sameAs, where);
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
        allowed << QStringLiteral("repeat") << QStringLiteral("keepWith") << QStringLiteral("captionOf");
        const QJsonValue keep = o.value(QLatin1String("keepWith"));
        if (keep.isString()) {
            r.keepWith = QStringList{keep.toString()};
        } else if (keep.isArray()) {
            for (const QJsonValue& v : keep.toArray()) {
                if (!v.isString()) return fail(where + QStringLiteral(": \"keepWith\" non è un elenco di nomi"));
                r.keepWith << v.toString();
            }
        } else if (!keep.isUndefined()) {
            return fail(where + QStringLiteral(": \"keepWith\" non è un nome né un elenco di nomi"));
        }
        string(o, "captionOf", &r.captionOf, where);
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

// What the template's own texts may ask for: the moment of the layout, the
// page's number and the document's number of pages.
struct Stamp {
    QString date;
    QString time;
    int page = 1;
    int pages = 1;
};

// A stretch of a paragraph that is all caption or all value.
struct Run {
    QString text;
    bool caption = false;
};
using Paragraph = QVector<Run>;

// The paragraphs of a text object as they print: [DATE] and [TIME], [PAGE] and
// [PAGES] expanded where asked, line breaks starting new paragraphs, captions
// marked. An object without text has none.
QVector<Paragraph> paragraphsOf(const Report::Object& o, const Stamp& stamp) {
    if (o.lines.isEmpty()) return {};
    QString text = o.lines.join(QLatin1Char('\n'));
    QVector<bool> caption(text.size(), false);
    if (o.expandDateTime || o.pageNumbers) {
        if (o.expandDateTime)
            text.replace(QLatin1String("[DATE]"), stamp.date).replace(QLatin1String("[TIME]"), stamp.time);
        if (o.pageNumbers)
            text.replace(QLatin1String("[PAGES]"), QString::number(stamp.pages))
                .replace(QLatin1String("[PAGE]"), QString::number(stamp.page));
        caption.fill(false, text.size());
    } else {
        for (const auto& c : o.captions)
            for (int i = qMax(0, c.first); i < qMin(int(text.size()), c.first + c.second); ++i) caption[i] = true;
    }
    QVector<Paragraph> out(1);
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A text set with line breaks in it shows them as new lines.
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
            out.push_back({});
            continue;
        }
        Paragraph& p = out.back();
        if (p.isEmpty() || p.back().caption != caption[i]) p.push_back({QString(), caption[i]});
        p.back().text += ch;
    }
    return out;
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

// The least size a value prints in: 6 points, or the template's own size where
// that is smaller.
constexpr double kReadablePointSize = 6;

// One line of a text as it prints: its parts (a caption and a value on one line
// print in two sizes), its width and its height.
struct TextPiece {
    QString text;
    bool caption = false;
    double width = 0;
};
struct TextLine {
    QVector<TextPiece> pieces;
    double width = 0;
    double height = 0;
};

// A text object's lines at one size of its values.
struct FittedText {
    QVector<TextLine> lines;
    double scale = 1;  // of the values' font and line height; captions keep the template's
    double width = 0;  // of the widest line
    double height = 0;
};

// Lays out a text object's paragraphs at a given size of its values, on one line
// each or wrapped to a width.
class TextFitter {
public:
    TextFitter(const Report::Object& o, const QVector<Paragraph>& paragraphs, double width)
        : o_(o), paragraphs_(paragraphs), width_(width) {}

    // Text is never cut: a text too long for its box prints smaller, down to the
    // least readable size; then it wraps inside the box at the largest size from
    // there up at which its lines stand in it; where not even that holds, the
    // lines print at the least size and the box is to grow (`inBox` false).
    FittedText fit(bool* inBox) const {
        const double least = o_.font.pointSize >= kReadablePointSize ? kReadablePointSize / o_.font.pointSize : 1;
        *inBox = true;
        FittedText f = at(1, o_.wrap);
        if (stands(f)) return f;
        if (!o_.wrap && largest(least, false, &f)) return f;
        if (!o_.canGrow && largest(least, true, &f)) return f;
        *inBox = false;
        return at(least, true);
    }

    // Whether the lines stand in the box: none wider than the room, and all of
    // them inside the box's height, unless the box grows to hold them.
    bool stands(const FittedText& f) const {
        if (f.width > width_ + kEps) return false;
        return o_.canGrow || f.height + gap() <= o_.box.height() + kEps;
    }
    double gap() const { return (o_.valign & Qt::AlignVCenter) ? 0 : o_.gapY; }

    FittedText at(double scale, bool wrap) const {
        FittedText f;
        f.scale = scale;
        ReportFont valueFont = o_.font;
        valueFont.pointSize *= scale;
        const ReportMetrics captions(o_.font), values(valueFont);
        const double captionHeight = lineHeightOf(o_), valueHeight = captionHeight * scale;
        for (const Paragraph& p : paragraphs_) {
            QVector<TextLine> lines =
                wrap ? wrapped(p, captions, values) : QVector<TextLine>{lineOf(p, 0, lengthOf(p), captions, values)};
            for (TextLine& l : lines) {
                l.height = 0;
                for (const TextPiece& piece : l.pieces)
                    l.height = qMax(l.height, piece.caption ? captionHeight : valueHeight);
                if (l.pieces.isEmpty()) l.height = valueHeight;
                f.width = qMax(f.width, l.width);
                f.height += l.height;
                f.lines.push_back(l);
            }
        }
        return f;
    }

private:
    // The largest scale not below `least` at which the lines stand in the box.
    bool largest(double least, bool wrap, FittedText* out) const {
        FittedText best = at(least, wrap);
        if (!stands(best)) return false;
        double fits = least, fails = 1;
        for (int step = 0; step < 14; ++step) {
            const double scale = (fits + fails) / 2;
            const FittedText tried = at(scale, wrap);
            if (stands(tried)) {
                fits = scale;
                best = tried;
            } else {
                fails = scale;
            }
        }
        *out = best;
        return true;
    }

    static int lengthOf(const Paragraph& p) {
        int n = 0;
        for (const Run& r : p) n += int(r.text.size());
        return n;
    }

    // The characters [from, to) of a paragraph as one line, cut into its parts.
    static TextLine lineOf(const Paragraph& p, int from, int to, const ReportMetrics& captions,
                           const ReportMetrics& values) {
        TextLine line;
        int start = 0;
        for (const Run& r : p) {
            const int end = start + int(r.text.size());
            const int a = qMax(from, start), b = qMin(to, end);
            if (a < b) {
                TextPiece piece{r.text.mid(a - start, b - a), r.caption, 0};
                piece.width = (r.caption ? captions : values).width(piece.text);
                line.width += piece.width;
                line.pieces.push_back(piece);
            }
            start = end;
        }
        return line;
    }

    // A paragraph broken into lines no wider than the room: between words where
    // a word fits on a line, between characters inside a word that does not;
    // the blanks where a line breaks do not print. A caption stands on the line
    // of the value it names: the line breaks before the caption, where the
    // caption and the first word of its value stand on a line together (else
    // before the caption's last word); where not even that holds, the value
    // starts on the caption's line and breaks between characters.
    QVector<TextLine> wrapped(const Paragraph& p, const ReportMetrics& captions, const ReportMetrics& values) const {
        QString text;
        QVector<bool> caption;
        for (const Run& r : p) {
            text += r.text;
            caption.insert(caption.end(), r.text.size(), r.caption);
        }
        const int n = int(text.size());
        const auto blank = [&text](int i) { return text.at(i) == QLatin1Char(' '); };
        const auto widthOf = [&](int from, int to) { return lineOf(p, from, to, captions, values).width; };
        const auto fits = [&](int from, int to) { return widthOf(from, to) <= width_ + kEps; };
        // The longest line from `from` that ends in [fitting, failing): `fitting`
        // stands on a line, `failing` does not.
        const auto longestFrom = [&](int from, int fitting, int failing) {
            while (failing - fitting > 1) {
                const int mid = (fitting + failing) / 2;
                (fits(from, mid) ? fitting : failing) = mid;
            }
            return fitting;
        };
        const auto nextWord = [&](int i) {
            while (i < n && blank(i)) ++i;
            return i;
        };
        // The ends of words where no line may end, and the ends of captions
        // whose value starts on their line: where that value's first word ends.
        QVector<bool> tied(n + 1, false);
        QVector<int> valueEnd(n + 1, -1);
        for (int from = 0; from < n;) {
            if (!caption.at(from)) {
                ++from;
                continue;
            }
            int to = from;
            while (to < n && caption.at(to)) ++to;
            const int first = nextWord(from), value = nextWord(to);
            from = to;
            if (first >= to || value >= n || caption.at(value)) continue;  // a caption of blanks, or of no value
            // The caption's last word [last, end), the value's first [value, valueWord).
            int end = to;
            while (blank(end - 1)) --end;
            int last = end;
            while (last > first && !blank(last - 1)) --last;
            int valueWord = value;
            while (valueWord < n && !blank(valueWord)) ++valueWord;
            const int start = fits(first, valueWord) ? first : fits(last, valueWord) ? last : -1;
            if (start < 0)
                valueEnd[end] = valueWord;
            else
                for (int e = start + 1; e < valueWord; ++e) tied[e] = true;
        }
        QVector<TextLine> lines;
        int pos = 0;
        while (pos < n) {
            // The ends of words after `pos`, as far as they stand on the line.
            int best = -1;
            for (int e = pos + 1; e <= n; ++e) {
                if (blank(e - 1) || (e < n && !blank(e))) continue;
                if (!fits(pos, e)) break;
                if (tied.at(e)) continue;
                if (valueEnd.at(e) < 0) {
                    best = e;
                    continue;
                }
                // A caption whose value's first word is longer than a line:
                // the line holds the start of the value too, or ends before
                // the caption's last word where it holds anything else.
                const int value = nextWord(e);
                if (fits(pos, value + 1)) {
                    best = longestFrom(pos, value + 1, valueEnd.at(e));
                } else if (best < 0) {
                    best = e;
                }
                break;
            }
            if (best < 0) {
                int word = pos;
                while (word < n && !blank(word)) ++word;
                if (word == pos) {  // only blanks are left
                    if (lines.isEmpty()) lines.push_back(TextLine());
                    break;
                }
                // The longest start of the word that stands on the line, one character at least.
                best = longestFrom(pos, pos + 1, word + 1);
            }
            lines.push_back(lineOf(p, pos, best, captions, values));
            pos = best;
            while (pos < n && blank(pos)) ++pos;
        }
        if (lines.isEmpty()) lines.push_back(TextLine());
        return lines;
    }

    const Report::Object& o_;
    const QVector<Paragraph>& paragraphs_;
    double width_;
};

// A line, or the part of a line, of a text object, placed in its band.
struct PlacedText {
    QString text;
    QRectF rect;
    ReportFont font;
    Qt::Alignment align = Qt::AlignLeft;
    bool continues = false;  // goes on with the line of the part before it
};

// The lines of a fitted text placed in the object's box (as it is after growing).
// A line in one size fills the room and is aligned in it; the parts of a line in
// two sizes stand side by side on one baseline, aligned together.
QVector<PlacedText> placeLines(const Report::Object& o, const FittedText& f, const Room& room) {
    QVector<PlacedText> out;
    ReportFont valueFont = o.font;
    valueFont.pointSize *= f.scale;
    const double captionHeight = lineHeightOf(o), valueHeight = captionHeight * f.scale;
    const ReportMetrics captionMetrics(o.font), valueMetrics(valueFont);
    double y = o.box.top() + o.gapY;
    if (o.valign & Qt::AlignVCenter)
        y = o.box.center().y() - f.height / 2;
    else if (o.valign & Qt::AlignBottom)
        y = o.box.bottom() - o.gapY - f.height;
    for (int i = 0; i < f.lines.size(); ++i) {
        const TextLine& l = f.lines.at(i);
        const QRectF lineRect(room.left, y, room.width, l.height);
        if (l.pieces.size() <= 1) {
            const bool caption = !l.pieces.isEmpty() && l.pieces.first().caption;
            out.push_back({l.pieces.isEmpty() ? QString() : l.pieces.first().text, lineRect,
                           caption ? o.font : valueFont, o.align & Qt::AlignHorizontal_Mask, false});
        } else {
            double x = room.left;
            if (o.align & Qt::AlignRight)
                x += room.width - l.width;
            else if (o.align & Qt::AlignHCenter)
                x += (room.width - l.width) / 2;
            // The baseline of the tallest part, centred in the line as a line in one size is.
            const bool captionTallest = captionHeight >= valueHeight;
            const double baseline =
                y + l.height / 2 + (captionTallest ? captionMetrics : valueMetrics).centreToBaseline();
            for (int k = 0; k < l.pieces.size(); ++k) {
                const TextPiece& piece = l.pieces.at(k);
                const double h = piece.caption ? captionHeight : valueHeight;
                const double top =
                    baseline - (piece.caption ? captionMetrics : valueMetrics).centreToBaseline() - h / 2;
                out.push_back({piece.text, QRectF(x, std::max(y, std::min(top, y + l.height - h)), piece.width, h),
                               piece.caption ? o.font : valueFont, Qt::AlignLeft, k > 0});
                x += piece.width;
            }
        }
        y += l.height;
    }
    return out;
}

// Objects laid out together, in a band or on the page: each text fitted to its
// box, the boxes that had to grow grown, and what lies below them moved down.
struct BandInstance {
    double height = 0;
    bool canSplit = false;
    QVector<Report::Object> objects;     // as laid out: moved, grown, stretched
    QVector<QVector<PlacedText>> texts;  // per object (text objects only)
    // An object and one whose start it keeps on its page ("keepWith"), by index.
    QVector<QPair<int, int>> keeps;
    // The column captions of a set of rows: the object that holds the rows, and
    // the captions' objects.
    struct Captions {
        int rows = -1;
        QVector<int> objects;
    };
    QVector<Captions> captions;
};

// The objects that "keepWith" and "captionOf" name, by their index among `objects`.
void linkObjects(BandInstance* b) {
    const auto indexOf = [b](const QString& name) {
        for (int i = 0; i < b->objects.size(); ++i)
            if (b->objects.at(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    for (int i = 0; i < b->objects.size(); ++i) {
        const Report::Object& o = b->objects.at(i);
        for (const QString& name : o.keepWith)
            if (const int j = indexOf(name); j >= 0 && j != i) b->keeps.push_back({i, j});
        const int rows = o.captionOf.isEmpty() ? -1 : indexOf(o.captionOf);
        if (rows < 0 || rows == i) continue;
        auto group = std::find_if(b->captions.begin(), b->captions.end(),
                                  [rows](const BandInstance::Captions& c) { return c.rows == rows; });
        if (group == b->captions.end()) group = b->captions.insert(b->captions.end(), {rows, {}});
        group->objects.push_back(i);
    }
}

BandInstance layOut(const QVector<Report::Object>& objects, double height, bool canSplit, const Stamp& stamp,
                    double areaWidth) {
    BandInstance b;
    b.canSplit = canSplit;
    b.objects = objects;
    const int n = int(objects.size());
    b.texts.resize(n);
    QVector<double> growth(n, 0);
    for (int i = 0; i < n; ++i) {
        Report::Object& o = b.objects[i];
        if (o.kind != Report::Object::Kind::Text) continue;
        const QVector<Paragraph> paragraphs = paragraphsOf(o, stamp);
        if (paragraphs.isEmpty()) continue;
        const Room room = roomOf(o, areaWidth);
        const TextFitter fitter(o, paragraphs, room.width);
        bool inBox = true;
        const FittedText f = fitter.fit(&inBox);
        const double needed = f.height + 2 * o.gapY;
        if ((!inBox || o.canGrow) && needed > o.box.height() + kEps) {
            growth[i] = needed - o.box.height();
            o.box.setHeight(needed);
        }
        b.texts[i] = placeLines(o, f, room);
    }

    // A box that grows moves down by its growth whatever lies below its old
    // bottom, and with it what lies below those; two boxes side by side that
    // grow move what lies below them by the larger growth. What a rectangle
    // holds moves with the rectangle: a rectangle side by side with a growing
    // box (no part of it straight above or below the box) whose top is above
    // the box's old bottom stays, and so does all it holds, however low inside
    // it; it only stretches, as the frames of a row do. `shift(y, i)` is how
    // far the point `y` of the template's object `i` moves (-1: of no object).
    QVector<int> growers;
    for (int i = 0; i < n; ++i)
        if (growth[i] > kEps) growers.push_back(i);
    std::sort(growers.begin(), growers.end(), [&objects](int a, int c) {
        const QRectF &ra = objects.at(a).box, &rc = objects.at(c).box;
        return ra.bottom() < rc.bottom() || (ra.bottom() == rc.bottom() && ra.top() < rc.top());
    });
    // The rectangles that hold each object, where something grows.
    QVector<QVector<int>> holders(growers.isEmpty() ? 0 : n);
    for (int r = 0; r < holders.size(); ++r) {
        if (objects.at(r).kind != Report::Object::Kind::Rect) continue;
        const QRectF frame = objects.at(r).box.adjusted(-kEps, -kEps, kEps, kEps);
        for (int i = 0; i < n; ++i)
            if (i != r && frame.contains(objects.at(i).box.normalized())) holders[i].push_back(r);
    }
    // Whether the object `i` stays where the grower `g` leaves a rectangle that holds it.
    const auto held = [&](int i, int g) {
        if (i < 0) return false;
        const QRectF grower = objects.at(g).box;
        for (int r : holders.at(i)) {
            const QRectF frame = objects.at(r).box;
            const bool beside = frame.right() <= grower.left() + kEps || frame.left() >= grower.right() - kEps;
            if (beside && frame.top() < grower.bottom() - kEps) return true;
        }
        return false;
    };
    QVector<double> moved;  // of each grower, in the order of `growers`
    const auto shift = [&](double y, int i) {
        double d = 0;
        for (int k = 0; k < moved.size(); ++k) {
            const int g = growers.at(k);
            if (objects.at(g).box.bottom() <= y + kEps && !held(i, g)) d = qMax(d, moved.at(k) + growth.at(g));
        }
        return d;
    };
    for (int g : growers) moved.push_back(shift(objects.at(g).box.top(), g));

    for (int i = 0; i < n; ++i) {
        Report::Object& o = b.objects[i];
        const QRectF drawn = objects.at(i).box;
        const double down = shift(drawn.top(), i);
        switch (o.kind) {
        case Report::Object::Kind::Text:
        case Report::Object::Kind::Picture:
            o.box.translate(0, down);
            for (PlacedText& t : b.texts[i]) t.rect.translate(0, down);
            break;
        case Report::Object::Kind::Rect:
            // A frame reaching past a box that grows stretches with it.
            o.box = QRectF(drawn.left(), drawn.top() + down, drawn.width(),
                           drawn.height() + shift(drawn.bottom(), i) - down);
            break;
        case Report::Object::Kind::Line: {
            const double y2 = drawn.top() + drawn.height();
            o.box = QRectF(drawn.left(), drawn.top() + down, drawn.width(), y2 + shift(y2, i) - drawn.top() - down);
            break;
        }
        }
    }
    b.height = height + shift(height, -1);
    linkObjects(&b);
    return b;
}

// One band as it is printed: its objects with the row's texts, laid out.
BandInstance instance(const Report::Band& band, const QHash<QString, QString>* row, const Stamp& stamp,
                      double areaWidth) {
    QVector<Report::Object> objects = band.objects;
    for (Report::Object& o : objects) {
        if (row && o.kind == Report::Object::Kind::Text) {
            auto it = row->constFind(o.name.toLower());
            if (it != row->constEnd()) {
                o.lines = it->isEmpty() ? QStringList() : QStringList{*it};
                o.captions.clear();
            }
        }
    }
    return layOut(objects, band.height, band.canSplit, stamp, areaWidth);
}

// What stands on every page: the objects printed on every page (a template with
// bands that flow), the page headers and the page footers; and what stands at
// the top of every page after the first, the continuation bands.
struct PageEdges {
    BandInstance objects;
    QVector<BandInstance> headers, footers, continuations;
};

class Composer {
public:
    // `edges` stand on every page and set the room left for the flow; where they
    // carry page numbers, `numbered` gives them as they stand on the page of a
    // number (from 1), placed where `edges` stand.
    Composer(PageModel* model, const QRectF& area, const PageEdges& edges,
             const std::function<PageEdges(int page)>& numbered = {})
        : model_(model), area_(area), edges_(edges), numbered_(numbered) {
        double h = 0, f = 0;
        for (const BandInstance& b : edges_.headers) h += b.height;
        for (const BandInstance& b : edges_.footers) f += b.height;
        for (const BandInstance& b : edges_.continuations) continued_ += b.height;
        contentTop_ = area_.top() + h;
        limit_ = area_.bottom() - f;
    }

    void newPage() {
        model_->pages.push_back(Page());
        page_ = &model_->pages.back();
        const int number = int(model_->pages.size());
        const PageEdges edges = numbered_ ? numbered_(number) : edges_;
        put(edges.objects, area_.topLeft(), -1e6, 1e6);
        double y = area_.top();
        for (int k = 0; k < edges_.headers.size(); ++k) {
            const BandInstance& b = edges.headers.at(k);
            put(b, QPointF(area_.left(), y), 0, b.height);
            y += edges_.headers.at(k).height;
        }
        y = limit_;
        for (int k = 0; k < edges_.footers.size(); ++k) {
            const BandInstance& b = edges.footers.at(k);
            put(b, QPointF(area_.left(), y), 0, b.height);
            y += edges_.footers.at(k).height;
        }
        y_ = contentTop_;
        if (number > 1)
            for (int k = 0; k < edges_.continuations.size(); ++k) {
                const BandInstance& b = edges.continuations.at(k);
                put(b, QPointF(area_.left(), y_), 0, b.height);
                y_ += edges_.continuations.at(k).height;
            }
        flowTop_ = y_;
    }

    void flow(const BandInstance& b) {
        if (!page_) newPage();
        if (y_ + b.height <= limit_ + kEps) {
            put(b, QPointF(area_.left(), y_), 0, b.height);
            y_ += b.height;
            return;
        }
        // The room of a page that the flow continues on.
        const double pageHeight = limit_ - contentTop_ - continued_;
        // A band that may not split goes whole on the next page, unless even a
        // whole page is too short for it.
        if ((!b.canSplit && b.height <= pageHeight + kEps) || pageHeight <= kEps) {
            if (y_ > flowTop_ + kEps) newPage();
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
            end = breakBefore(b, offset, end, pageHeight);
            if (end <= offset + kEps) {
                if (y_ > flowTop_ + kEps) {
                    continueOnNewPage(b, offset, pageHeight);
                    continue;
                }
                end = offset + avail;  // a single line taller than a page: cut it
            }
            if (avail > kEps) put(b, QPointF(area_.left(), y_ - offset), offset, end);
            offset = end;
            continueOnNewPage(b, offset, pageHeight);
        }
    }

private:
    // A new page for the band `b` from `offset` on: below its continuation bands,
    // the column captions of the rows the page continues.
    void continueOnNewPage(const BandInstance& b, double offset, double pageHeight) {
        newPage();
        for (const Strip& s : captionStrips(b, offset)) {
            if (s.bottom - s.top > pageHeight / 2) continue;
            put(b, QPointF(area_.left(), y_ - s.top), s.top, s.bottom, &s.objects);
            y_ += s.bottom - s.top;
        }
        flowTop_ = y_;
    }

    // A horizontal strip of a band and the objects of it that print.
    struct Strip {
        double top = 0;
        double bottom = 0;
        QVector<int> objects;
    };

    static bool upright(const Report::Object& o) {
        return o.kind == Report::Object::Kind::Line && qAbs(o.box.height()) > kEps;
    }

    // The column captions of the rows that a page continuing the band `b` from
    // `offset` holds: each set of captions printed above `offset` whose frame
    // holds, below the captions, an object other than a rule (a row) that goes
    // on past `offset`. The strip runs from the top of the captions, or of their
    // frame where that is higher, to the bottom of the lowest caption that is no
    // upright rule; the frame and the upright rules among the captions print cut
    // to it.
    static QVector<Strip> captionStrips(const BandInstance& b, double offset) {
        QVector<Strip> out;
        for (const BandInstance::Captions& c : b.captions) {
            const QRectF frame = b.objects.at(c.rows).box;
            Strip s{frame.top(), -1e6, c.objects};
            for (int i : c.objects) {
                const Report::Object& o = b.objects.at(i);
                if (upright(o)) continue;
                const QRectF box = o.box.normalized();
                s.top = qMin(s.top, box.top());
                s.bottom = qMax(s.bottom, box.bottom());
            }
            if (s.bottom <= s.top + kEps || s.bottom > offset + kEps || frame.bottom() <= offset + kEps) continue;
            bool rows = false;
            for (int i = 0; i < b.objects.size() && !rows; ++i) {
                const Report::Object& o = b.objects.at(i);
                if (i == c.rows || c.objects.contains(i) || o.kind == Report::Object::Kind::Line) continue;
                rows = o.box.top() >= s.bottom - kEps && o.box.bottom() > offset + kEps &&
                       o.box.bottom() <= frame.bottom() + kEps && o.box.left() >= frame.left() - kEps &&
                       o.box.right() <= frame.right() + kEps;
            }
            if (!rows) continue;
            s.objects.push_back(c.rows);
            out.push_back(s);
        }
        return out;
    }

    // Moves a page break at `end` up so that it cuts no line of text and, where
    // that leaves something on the page, no box (a text's, a rectangle, a
    // picture) that starts on this page and is less than half a page high, nor
    // what an object keeps with it: a field and its frame, a caption and what it
    // labels go on to the next page together.
    static double breakBefore(const BandInstance& b, double offset, double end, double pageHeight) {
        const double keepingBoxes = moveAbove(b, offset, end, pageHeight, true);
        return keepingBoxes > offset + kEps ? keepingBoxes : moveAbove(b, offset, end, pageHeight, false);
    }

    // The stretch of the band that an object and the start of another that it
    // keeps with it take: the first line of a text, the whole of anything else.
    static QPair<double, double> keptStretch(const BandInstance& b, int object, int start) {
        const QRectF own = b.objects.at(object).box.normalized();
        const QRectF other = b.objects.at(start).box.normalized();
        double bottom = other.bottom();
        if (!b.texts.at(start).isEmpty()) bottom = b.texts.at(start).first().rect.bottom();
        return {qMin(own.top(), other.top()), qMax(own.bottom(), bottom)};
    }

    static double moveAbove(const BandInstance& b, double offset, double end, double pageHeight, bool boxes) {
        const auto cut = [&end](double top, double bottom) { return top < end - kEps && bottom > end + kEps; };
        for (bool moved = true; moved;) {
            moved = false;
            for (int i = 0; i < b.objects.size(); ++i) {
                for (const PlacedText& t : b.texts.at(i))
                    if (cut(t.rect.top(), t.rect.bottom())) {
                        end = t.rect.top();
                        moved = true;
                    }
                const Report::Object& o = b.objects.at(i);
                if (boxes && o.kind != Report::Object::Kind::Line && cut(o.box.top(), o.box.bottom()) &&
                    o.box.top() > offset + kEps && o.box.height() <= pageHeight / 2) {
                    end = o.box.top();
                    moved = true;
                }
            }
            if (!boxes) continue;
            for (const auto& k : b.keeps) {
                const auto [top, bottom] = keptStretch(b, k.first, k.second);
                if (cut(top, bottom) && top > offset + kEps && bottom - top <= pageHeight / 2) {
                    end = top;
                    moved = true;
                }
            }
        }
        return end;
    }

    // Puts the part [from, to) of a band on the page, or of the objects `only` of
    // it; `origin` is where the band's (0, 0) falls on the page.
    void put(const BandInstance& b, const QPointF& origin, double from, double to, const QVector<int>* only = nullptr) {
        const QRectF slice(-1e6, from, 2e6, to - from);
        for (int i = 0; i < b.objects.size(); ++i) {
            if (only && !only->contains(i)) continue;
            const Report::Object& o = b.objects.at(i);
            switch (o.kind) {
            case Report::Object::Kind::Text: {
                const QRectF part = o.box.intersected(slice);
                if ((o.fill.isValid() || o.frame.isValid()) && !part.isEmpty())
                    page_->rects.push_back({o.name, part.translated(origin), o.fill, o.frame, o.frameWidth});
                for (const PlacedText& l : b.texts.at(i)) {
                    if (l.rect.top() < from - kEps || l.rect.bottom() > to + kEps) continue;
                    PageText t;
                    t.name = o.name;
                    t.rect = l.rect.translated(origin);
                    t.clip = part.translated(origin);
                    t.font = l.font;
                    t.color = o.color;
                    t.align = l.align;
                    t.text = l.text;
                    t.continues = l.continues;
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
    PageEdges edges_;
    std::function<PageEdges(int page)> numbered_;
    Page* page_ = nullptr;
    double contentTop_ = 0;  // below the page headers
    double continued_ = 0;   // the height of the continuation bands
    double limit_ = 0;       // above the page footers
    double flowTop_ = 0;     // where the flow starts on the page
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
                    QStringLiteral("canSplit"), QStringLiteral("severalPages"), QStringLiteral("objects")},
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
        else if (kind == QLatin1String("continuation"))
            band.kind = Band::Kind::Continuation;
        else
            r.fail(where + QStringLiteral(": tipo \"%1\" sconosciuto").arg(kind));
        r.number(b, "height", &band.height, where);
        r.boolean(b, "canSplit", &band.canSplit, where);
        r.boolean(b, "severalPages", &band.severalPages, where);
        if (band.severalPages && band.kind != Band::Kind::PageHeader && band.kind != Band::Kind::PageFooter)
            r.fail(where + QStringLiteral(": \"severalPages\" vale solo per intestazioni e piè di pagina"));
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
    // What an object names: "keepWith" and "captionOf" an object laid out with
    // it, "sameAs" a text of the template, in a continuation band only.
    const auto checkNames = [&](const QVector<Object>& objects, bool continuation) {
        const auto among = [&objects](const QString& name) -> const Object* {
            for (const Object& o : objects)
                if (o.name.compare(name, Qt::CaseInsensitive) == 0) return &o;
            return nullptr;
        };
        for (const Object& o : objects) {
            const QString where = QStringLiteral("oggetto \"%1\"").arg(o.name);
            for (const QString& k : o.keepWith)
                if (!among(k) || k.compare(o.name, Qt::CaseInsensitive) == 0)
                    r.fail(where +
                           QStringLiteral(": \"keepWith\": \"%1\" non è un altro oggetto della sua banda").arg(k));
            if (!o.captionOf.isEmpty()) {
                const Object* frame = among(o.captionOf);
                if (!frame || frame->kind != Object::Kind::Rect)
                    r.fail(
                        where +
                        QStringLiteral(": \"captionOf\": \"%1\" non è un rettangolo della sua banda").arg(o.captionOf));
            }
            if (o.sameAs.isEmpty()) continue;
            const Object* source = find(o.sameAs);
            if (!continuation)
                r.fail(where + QStringLiteral(": \"sameAs\" vale solo nelle bande di seguito"));
            else if (!source || source->kind != Object::Kind::Text || !source->sameAs.isEmpty())
                r.fail(where + QStringLiteral(": \"sameAs\" nomina \"%1\", che non è un testo").arg(o.sameAs));
        }
    };
    checkNames(objects_, false);
    for (const Band& b : bands_) checkNames(b.objects, b.kind == Band::Kind::Continuation);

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
    o->captions.clear();
    return true;
}

bool Report::setText(const QString& object, const PrintedText& text) {
    if (!setText(object, text.text())) return false;
    Object* o = find(object);
    int at = 0;
    for (const PrintedText::Part& p : text.parts()) {
        if (p.caption) o->captions.push_back({at, int(p.text.size())});
        at += int(p.text.size());
    }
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
    o->captions.clear();
    return true;
}

bool Report::appendLine(const QString& object, const QString& line) {
    Object* o = find(object);
    if (!o || o->kind != Object::Kind::Text) return false;
    o->lines << line;
    o->captions.clear();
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

PageModel Report::layout() const { return layoutDocument({*this}).value(0); }

bool Report::numbersPages() const {
    for (const Object& o : objects_)
        if (o.pageNumbers) return true;
    for (const Band& b : bands_)
        for (const Object& o : b.objects)
            if (o.pageNumbers) return true;
    return false;
}

PageModel Report::layout(const PageNumbering& numbering) const {
    PageModel model;
    model.title = name_;
    model.pageSize = pageSize_;
    model.orientation = orientation_;
    const QSizeF paper = model.paperSize();
    const QRectF area(margins_.left(), margins_.top(), paper.width() - margins_.left() - margins_.right(),
                      paper.height() - margins_.top() - margins_.bottom());

    const QDateTime now = Clock::now();
    const Stamp stamp{dateText(now.date()), now.time().toString(QStringLiteral("hh:mm:ss")), numbering.first,
                      numbering.total};

    // Without bands that flow (data, title, footer) the page's objects are the
    // report, on as many pages as they need once grown; otherwise they stand on
    // every page.
    bool bandsFlow = false;
    for (const Band& b : bands_)
        if (b.kind != Band::Kind::PageHeader && b.kind != Band::Kind::PageFooter && b.kind != Band::Kind::Continuation)
            bandsFlow = true;
    const auto pageObjects = [&](const Stamp& s) {
        BandInstance b = layOut(objects_, area.height(), true, s, area.width());
        // As long as its objects reach: a page more only for objects that grew past its foot.
        b.height = 0;
        for (const Report::Object& o : b.objects) b.height = qMax(b.height, qMax(o.box.top(), o.box.bottom()));
        return b;
    };
    // A continuation band's texts that print another object's text, with it.
    const auto continuation = [this](Band b) {
        for (Object& o : b.objects)
            if (const Object* source = o.sameAs.isEmpty() ? nullptr : find(o.sameAs)) {
                o.lines = source->lines;
                o.captions = source->captions;
            }
        return b;
    };
    const auto edgesOf = [&](const Stamp& s) {
        PageEdges e;
        for (const Band& b : bands_) {
            if (b.severalPages && numbering.total <= 1) continue;
            if (b.kind == Band::Kind::PageHeader) e.headers.push_back(instance(b, nullptr, s, area.width()));
            if (b.kind == Band::Kind::PageFooter) e.footers.push_back(instance(b, nullptr, s, area.width()));
            if (b.kind == Band::Kind::Continuation)
                e.continuations.push_back(instance(continuation(b), nullptr, s, area.width()));
        }
        if (bandsFlow) e.objects = pageObjects(s);
        return e;
    };

    QVector<BandInstance> flow;
    for (const Band& b : bands_) {
        switch (b.kind) {
        case Band::Kind::PageHeader:
        case Band::Kind::PageFooter:
        case Band::Kind::Continuation:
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
    if (!bandsFlow) flow.push_back(pageObjects(stamp));

    // What stands on every page takes its room as it prints with the largest page
    // number, the widest; each page then gets its own number.
    Stamp widest = stamp;
    widest.page = qMax(numbering.first, numbering.total);
    std::function<PageEdges(int)> numbered;
    if (numbersPages())
        numbered = [&](int page) {
            Stamp s = stamp;
            s.page = numbering.first + page - 1;
            return edgesOf(s);
        };
    Composer composer(&model, area, edgesOf(widest), numbered);
    composer.newPage();
    for (const BandInstance& b : flow) composer.flow(b);
    return model;
}

QVector<PageModel> layoutDocument(const QVector<Report>& parts) {
    bool numbered = false;
    for (const Report& r : parts) numbered = numbered || r.numbersPages();
    // Each report is laid out with the page counts the round before found, first
    // one page each, until the counts hold: the numbers change a report's count
    // only where a wider number makes a text grow, so a second round, where the
    // reports grew, settles it.
    QVector<int> counts(parts.size(), 1);
    QVector<PageModel> out;
    for (int round = 0; round < 4; ++round) {
        int total = 0;
        for (int n : counts) total += n;
        out.clear();
        bool held = true;
        int first = 1;
        for (int i = 0; i < parts.size(); ++i) {
            out.push_back(parts.at(i).layout(Report::PageNumbering{first, total}));
            const int n = qMax(1, int(out.back().pages.size()));
            held = held && n == counts.at(i);
            counts[i] = n;
            first += n;
        }
        if (held || !numbered) break;
    }
    return out;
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
