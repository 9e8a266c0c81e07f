// Reading a report template: the JSON file (report.h tells its keys) checked
// key by key, each fault named in Italian, and turned into the report's page,
// objects and bands; the report layer's own templates read from its resources.
// Nothing here fills, lays out or paints a report.
#include "ui/reports/report.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

// The templates live in a static library: their resources are registered
// before the first template is read.
static void initReportResources() { Q_INIT_RESOURCE(reports); }

namespace kv {

namespace {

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

}  // namespace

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
