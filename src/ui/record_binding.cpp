#include "ui/record_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <stdexcept>

#include "common/fixed_field.h"
#include "ui/field_helpers.h"
#include "ui/text_rules.h"

namespace kv {

namespace {
const char* const kPrefixes[] = {"txt", "mem", "lbl", "chk"};
}  // namespace

RecordBinding::RecordBinding(QWidget* form, const RecordLayout& layout) : form_(form), layout_(&layout) {}

RecordBinding::RecordBinding(const RecordLayout& layout)
    : form_(nullptr), layout_(&layout), controls_(static_cast<size_t>(layout.fieldCount()), nullptr), resolved_(true) {}

void RecordBinding::bind(const QString& field, QWidget* control, bool ownName) {
    const int i = layout_->require(field);
    if (!control) throw std::logic_error("no control for record field: " + field.toStdString());
    if (controls_[static_cast<size_t>(i)]) throw std::logic_error("record field bound twice: " + field.toStdString());
    bool named = ownName;
    for (const char* prefix : kPrefixes) named = named || control->objectName() == QLatin1String(prefix) + field;
    if (!named)
        throw std::logic_error("control " + control->objectName().toStdString() + " is not named after field " +
                               field.toStdString());
    controls_[static_cast<size_t>(i)] = control;
    applyRules(control, layout_->at(i).capacity);
}

QStringList RecordBinding::unbound() const {
    resolve();
    QStringList out;
    for (int i = 0; i < layout_->fieldCount(); ++i)
        if (!controls_[static_cast<size_t>(i)]) out << layout_->at(i).name;
    return out;
}

void RecordBinding::applyRules(QWidget* c, int capacity) {
    // What the controls show is what the record stores.
    if (qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c)) {
        refuseOutsideCp1252(c);
        cutToCapacity(c, capacity);
        // A loaded text longer than its field shows its start.
        showStartWhenWritten(c);
    } else if (auto* l = qobject_cast<QLabel*>(c)) {
        l->setTextFormat(Qt::PlainText);
    }
}

void RecordBinding::resolve() const {
    if (resolved_) return;
    controls_.assign(static_cast<size_t>(layout_->fieldCount()), nullptr);
    for (int i = 0; i < layout_->fieldCount(); ++i) {
        const QString& name = layout_->at(i).name;
        for (const char* prefix : kPrefixes) {
            if (auto* w = form_->findChild<QWidget*>(QLatin1String(prefix) + name)) {
                controls_[static_cast<size_t>(i)] = w;
                break;
            }
        }
    }
    resolved_ = true;
    for (int i = 0; i < layout_->fieldCount(); ++i)
        if (QWidget* c = controls_[static_cast<size_t>(i)]) applyRules(c, layout_->at(i).capacity);
}

QWidget* RecordBinding::control(const QString& field) const {
    resolve();
    const int i = layout_->indexOf(field);
    return i < 0 ? nullptr : controls_[static_cast<size_t>(i)];
}

QString RecordBinding::text(const QWidget* c) {
    if (auto* e = qobject_cast<const QLineEdit*>(c)) return e->text();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(c)) return e->toPlainText();
    if (auto* e = qobject_cast<const QTextEdit*>(c)) return e->toPlainText();
    if (auto* e = qobject_cast<const QComboBox*>(c)) return e->currentText();
    if (auto* e = qobject_cast<const QLabel*>(c)) return e->text();
    if (auto* e = qobject_cast<const QCheckBox*>(c)) return flagText(e->isChecked());
    return QString();
}

void RecordBinding::setText(QWidget* c, const QString& t) {
    // A line shows the start of a text longer than the field.
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        e->setText(t);
        e->setCursorPosition(0);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(c))
        e->setPlainText(t);
    else if (auto* e = qobject_cast<QTextEdit*>(c))
        e->setPlainText(t);
    else if (auto* e = qobject_cast<QComboBox*>(c)) {
        if (e->isEditable()) {
            e->setEditText(t);
            if (e->lineEdit()) e->lineEdit()->setCursorPosition(0);
        } else
            e->setCurrentIndex(e->findText(t));
    } else if (auto* e = qobject_cast<QLabel*>(c)) {
        e->setTextFormat(Qt::PlainText);
        e->setText(t);
    } else if (auto* e = qobject_cast<QCheckBox*>(c)) {
        // Anything but "Sì" is "No": a damaged flag never keeps the tick of the
        // card shown before.
        e->setChecked(t == flagYes());
    }
}

void RecordBinding::toRecord(Record& record) const {
    resolve();
    for (int i = 0; i < layout_->fieldCount(); ++i)
        if (QWidget* c = controls_[static_cast<size_t>(i)]) record.set(i, text(c));
}

void RecordBinding::fromRecord(const Record& record) const {
    resolve();
    for (int i = 0; i < layout_->fieldCount(); ++i)
        if (QWidget* c = controls_[static_cast<size_t>(i)]) setText(c, trimBlanks(record.get(i)));
}

void RecordBinding::clear() const {
    resolve();
    for (QWidget* c : controls_) {
        if (!c) continue;
        if (auto* chk = qobject_cast<QCheckBox*>(c))
            chk->setChecked(false);
        else
            setText(c, QString());
    }
}

}  // namespace kv
