// Composing a report's pages from its filled template: each band, or the
// page's own objects, laid out with its texts fitted (text_fitting.h) and what
// lies below a grown box moved down; the bands flowed down the pages, broken
// between lines of text, with what stands on every page (page headers and
// footers, continuation bands, column captions of rows continued) and the
// page numbers of the whole document. Nothing here reads a template, sizes a
// text's letters or paints: the pages come out as a PageModel.
#include "ui/reports/report.h"

#include <QDateTime>
#include <algorithm>
#include <functional>

#include "common/clock.h"
#include "common/text.h"
#include "ui/reports/text_fitting.h"

namespace kv {

namespace {

using namespace fitting;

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
        b.texts[i] = fitText(&o, stamp, areaWidth, &growth[i]);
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

// One band as it is printed: its objects laid out.
BandInstance instance(const Report::Band& band, const Stamp& stamp, double areaWidth) {
    return layOut(band.objects, band.height, band.canSplit, stamp, areaWidth);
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
            if (b.kind == Band::Kind::PageHeader) e.headers.push_back(instance(b, s, area.width()));
            if (b.kind == Band::Kind::PageFooter) e.footers.push_back(instance(b, s, area.width()));
            if (b.kind == Band::Kind::Continuation)
                e.continuations.push_back(instance(continuation(b), s, area.width()));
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
        default:
            flow.push_back(instance(b, stamp, area.width()));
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

}  // namespace kv
