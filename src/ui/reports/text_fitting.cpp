// How a text object's text prints in its box: read into paragraphs of captions
// and values, measured, made smaller or wrapped until it stands (text_fitting.h
// says the rule), and placed line by line. Never a text cut, nor a value under
// the least readable size; nothing here moves another object or breaks a page.
#include "ui/reports/text_fitting.h"

#include <algorithm>

#include "ui/reports/report_fonts.h"

namespace kv::fitting {

namespace {

double lineHeightOf(const Report::Object& o) {
    return o.lineHeight > 0 ? o.lineHeight : o.font.pointSize * 25.4 / 72.0 * 1.2;
}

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

}  // namespace

QVector<PlacedText> fitText(Report::Object* o, const Stamp& stamp, double areaWidth, double* growth) {
    *growth = 0;
    const QVector<Paragraph> paragraphs = paragraphsOf(*o, stamp);
    if (paragraphs.isEmpty()) return {};
    const Room room = roomOf(*o, areaWidth);
    const TextFitter fitter(*o, paragraphs, room.width);
    bool inBox = true;
    const FittedText f = fitter.fit(&inBox);
    const double needed = f.height + 2 * o->gapY;
    if ((!inBox || o->canGrow) && needed > o->box.height() + kEps) {
        *growth = needed - o->box.height();
        o->box.setHeight(needed);
    }
    return placeLines(*o, f, room);
}

}  // namespace kv::fitting
