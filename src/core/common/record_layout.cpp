#include "common/record_layout.h"

#include <stdexcept>

#include "common/fixed_field.h"

namespace kv {

RecordLayout& RecordLayout::field(const QString& name, int capacity) {
    if (capacity <= 0 || capacity > 255 || index_.contains(name))
        throw std::logic_error("invalid record field: " + name.toStdString());
    index_.insert(name, static_cast<int>(fields_.size()));
    fields_.push_back({name, capacity, size_});
    size_ += 1 + capacity;
    return *this;
}

RecordLayout& RecordLayout::columns(const QString& prefix, int count, int capacity) {
    for (int i = 1; i <= count; ++i) field(prefix + lineNo(i), capacity);
    return *this;
}

int RecordLayout::require(const QString& name) const {
    const int i = indexOf(name);
    if (i < 0) throw std::logic_error("unknown record field: " + name.toStdString());
    return i;
}

QString RecordLayout::lineNo(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

Record::Record(const RecordLayout& layout) : layout_(&layout), bytes_(layout.size(), '\0') {}

Record::Record(const RecordLayout& layout, const QByteArray& bytes) : layout_(&layout), bytes_(bytes) {
    if (bytes_.size() != layout.size()) bytes_.resize(layout.size(), '\0');
}

QString Record::get(int index) const {
    const auto& f = layout_->at(index);
    return decodeField(bytes_.constData() + f.offset, f.capacity);
}

void Record::set(int index, const QString& value) {
    const auto& f = layout_->at(index);
    encodeField(bytes_.data() + f.offset, f.capacity, value);
}

QStringList Record::values() const {
    QStringList out;
    out.reserve(layout_->fieldCount());
    for (int i = 0; i < layout_->fieldCount(); ++i) out.append(get(i));
    return out;
}

}  // namespace kv
