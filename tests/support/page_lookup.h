#pragma once
// Finding what a laid-out page prints, for the assertions that read it: an
// object that is not on the page fails the test with a message naming it, and
// the test stops there instead of reading through a null pointer.
//
//   const kv::PageText* title = nullptr;
//   ASSERT_TRUE(kvtest::onPage(page, QStringLiteral("txtTitolo"), &title));
//   EXPECT_EQ(title->font.pointSize, 16);
#include <gtest/gtest.h>

#include <QString>

#include "ui/reports/page_model.h"

namespace kvtest {

namespace detail {
template <typename T>
::testing::AssertionResult found(const T* object, const char* kind, const QString& name, const T** out) {
    *out = object;
    if (object) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the page has no " << kind << " \"" << name.toStdString() << "\"";
}
}  // namespace detail

// The first line of the text object `name` (its name ignoring case).
inline ::testing::AssertionResult onPage(const kv::Page& page, const QString& name, const kv::PageText** out) {
    return detail::found(page.findText(name), "text", name, out);
}
// The rectangle `name`: a box, or the fill and frame of a text object.
inline ::testing::AssertionResult onPage(const kv::Page& page, const QString& name, const kv::PageRect** out) {
    return detail::found(page.findRect(name), "rectangle", name, out);
}
inline ::testing::AssertionResult onPage(const kv::Page& page, const QString& name, const kv::PageLine** out) {
    return detail::found(page.findLine(name), "line", name, out);
}
inline ::testing::AssertionResult onPage(const kv::Page& page, const QString& name, const kv::PageImage** out) {
    return detail::found(page.findImage(name), "picture", name, out);
}

}  // namespace kvtest
