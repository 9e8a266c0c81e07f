// The Report interface: the template's objects and bands found by name, and
// filled (texts, captions, lines, pictures, heights). Nothing here reads a
// template (template_reading.cpp) or lays out pages (page_composing.cpp, with
// text_fitting.cpp); layout() only hands the report to them as a document of
// one.
#include "ui/reports/report.h"

namespace kv {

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

PageModel Report::layout() const { return layoutDocument({*this}).value(0); }

bool Report::numbersPages() const {
    for (const Object& o : objects_)
        if (o.pageNumbers) return true;
    for (const Band& b : bands_)
        for (const Object& o : b.objects)
            if (o.pageNumbers) return true;
    return false;
}

}  // namespace kv
