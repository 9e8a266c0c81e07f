#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

// The layout of one archive's record: fixed-width text fields packed back to back
// in stored order. Offsets and the total size are computed from the table.
class RecordLayout {
public:
    struct Field {
        QString name;
        int capacity = 0;
        int offset = 0;  // offset of the length byte
    };

    // Adds one field.
    RecordLayout& field(const QString& name, int capacity);
    // Adds a column of numbered fields: prefix + "01" .. prefix + two-digit count.
    RecordLayout& columns(const QString& prefix, int count, int capacity);

    int size() const { return size_; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const Field& at(int index) const { return fields_[static_cast<size_t>(index)]; }
    const std::vector<Field>& fields() const { return fields_; }
    // Index of a field by name (exact), or -1.
    int indexOf(const QString& name) const { return index_.value(name, -1); }
    // Index of a field by name; a name that the layout lacks is a programming error.
    int require(const QString& name) const;

    // Two-digit line number, as used in numbered field and control names.
    static QString lineNo(int n);

private:
    std::vector<Field> fields_;
    QHash<QString, int> index_;
    int size_ = 0;
};

// One record of a layout, held as its bytes.
class Record {
public:
    explicit Record(const RecordLayout& layout);
    Record(const RecordLayout& layout, const QByteArray& bytes);

    const RecordLayout& layout() const { return *layout_; }
    const QByteArray& bytes() const { return bytes_; }
    QByteArray& bytes() { return bytes_; }

    QString get(int index) const;
    QString get(const QString& name) const { return get(layout_->require(name)); }
    void set(int index, const QString& value);
    void set(const QString& name, const QString& value) { set(layout_->require(name), value); }

    // Every field decoded, in stored order.
    QStringList values() const;

private:
    const RecordLayout* layout_;
    QByteArray bytes_;
};

}  // namespace kv
