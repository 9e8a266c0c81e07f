#pragma once
// What one object of a print shows: the values of a record and the captions
// that name them ("Alimentazione:  " before a vehicle's fuel, "   CAP: " between
// a town and its postcode). The report layer prints captions at the template's
// size and makes only the values smaller, wraps or grows them when they are long,
// so that a long value never shrinks the caption beside it.
#include <QString>
#include <QVector>

namespace kv {

class PrintedText {
public:
    struct Part {
        QString text;
        bool caption = false;
    };

    PrintedText() = default;
    // A value alone, with no caption: a plain text converts to it.
    PrintedText(const QString& value) { add(value, false); }
    // `caption` followed by `value`.
    static PrintedText captioned(const QString& caption, const QString& value) {
        return PrintedText().caption(caption).value(value);
    }

    PrintedText& caption(const QString& text) { return add(text, true); }
    PrintedText& value(const QString& text) { return add(text, false); }

    const QVector<Part>& parts() const { return parts_; }
    // Captions and values joined, as the object prints them.
    QString text() const;
    // The whole text, where only the text counts.
    operator QString() const { return text(); }
    bool isEmpty() const { return text().isEmpty(); }

private:
    PrintedText& add(const QString& text, bool caption);
    QVector<Part> parts_;
};

}  // namespace kv
