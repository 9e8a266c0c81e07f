#pragma once
// Finding what a laid-out page prints, for the assertions that read it: an
// object by its name (ignoring case), or nullptr where the page has none; every
// line of text on the page. onPage fails the test where the object is not on
// the page, with a message naming it, so that the test stops there instead of
// reading through a null pointer.
//
//   const kv::PageText* title = nullptr;
//   ASSERT_TRUE(kvtest::onPage(page, QStringLiteral("txtTitolo"), &title));
//   EXPECT_EQ(title->font.pointSize, 16);
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVector>

#include "ui/reports/page_model.h"

namespace kvtest {

namespace detail {
template <typename T>
const T* named(const QVector<T>& items, const QString& name) {
    for (const T& item : items)
        if (item.name.compare(name, Qt::CaseInsensitive) == 0) return &item;
    return nullptr;
}

template <typename T>
::testing::AssertionResult found(const T* object, const char* kind, const QString& name, const T** out) {
    *out = object;
    if (object) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the page has no " << kind << " \"" << name.toStdString() << "\"";
}
}  // namespace detail

// The first line of the text object `name`, or nullptr.
inline const kv::PageText* findText(const kv::Page& page, const QString& name) {
    return detail::named(page.texts, name);
}
inline const kv::PageImage* findImage(const kv::Page& page, const QString& name) {
    return detail::named(page.images, name);
}
inline const kv::PageRect* findRect(const kv::Page& page, const QString& name) {
    return detail::named(page.rects, name);
}
inline const kv::PageLine* findLine(const kv::Page& page, const QString& name) {
    return detail::named(page.lines, name);
}
// Every line of text on the page (each part of a line in two sizes apart), as laid out.
inline QStringList allTexts(const kv::Page& page) {
    QStringList out;
    for (const kv::PageText& t : page.texts) out << t.text;
    return out;
}

// The first line of the text object `name` (its name ignoring case).
inline ::testing::AssertionResult onPage(const kv::Page& page, const QString& name, const kv::PageText** out) {
    return detail::found(findText(page, name), "text", name, out);
}
// The rectangle `name`: a box, or the fill and frame of a text object.
inline ::testing::AssertionResult onPage(const kv::Page& page, const QString& name, const kv::PageRect** out) {
    return detail::found(findRect(page, name), "rectangle", name, out);
}
inline ::testing::AssertionResult onPage(const kv::Page& page, const QString& name, const kv::PageLine** out) {
    return detail::found(findLine(page, name), "line", name, out);
}
inline ::testing::AssertionResult onPage(const kv::Page& page, const QString& name, const kv::PageImage** out) {
    return detail::found(findImage(page, name), "picture", name, out);
}

}  // namespace kvtest
