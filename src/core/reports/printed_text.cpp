#include "reports/printed_text.h"

namespace kv {

QString PrintedText::text() const {
    QString out;
    for (const Part& p : parts_) out += p.text;
    return out;
}

PrintedText& PrintedText::add(const QString& text, bool caption) {
    if (text.isEmpty()) return *this;
    // Parts of one kind next to each other are one part.
    if (!parts_.isEmpty() && parts_.back().caption == caption)
        parts_.back().text += text;
    else
        parts_.push_back({text, caption});
    return *this;
}

}  // namespace kv
