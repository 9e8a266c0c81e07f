#include "ui/record_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "common/fixed_field.h"
#include "ui/text_rules.h"

namespace kv {

RecordBinding::RecordBinding(QWidget* form, const RecordLayout& layout) : form_(form), layout_(&layout) {}

void RecordBinding::resolve() const {
    if (resolved_) return;
    controls_.assign(static_cast<size_t>(layout_->fieldCount()), nullptr);
    for (int i = 0; i < layout_->fieldCount(); ++i) {
        const QString& name = layout_->at(i).name;
        for (const char* prefix : {"txt", "mem", "lbl", "chk"}) {
            if (auto* w = form_->findChild<QWidget*>(QLatin1String(prefix) + name)) {
                controls_[static_cast<size_t>(i)] = w;
                break;
            }
        }
    }
    resolved_ = true;
    // What the controls show is what the record stores.
    for (int i = 0; i < layout_->fieldCount(); ++i) {
        QWidget* c = controls_[static_cast<size_t>(i)];
        if (qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c)) {
            refuseOutsideCp1252(c);
            cutToCapacity(c, layout_->at(i).capacity);
        } else if (auto* l = qobject_cast<QLabel*>(c)) {
            l->setTextFormat(Qt::PlainText);
        }
    }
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
    if (auto* e = qobject_cast<QLineEdit*>(c)) e->setText(t);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(c)) e->setPlainText(t);
    else if (auto* e = qobject_cast<QTextEdit*>(c)) e->setPlainText(t);
    else if (auto* e = qobject_cast<QComboBox*>(c)) {
        if (e->isEditable()) e->setEditText(t);
        else e->setCurrentIndex(e->findText(t));
    } else if (auto* e = qobject_cast<QLabel*>(c)) {
        e->setTextFormat(Qt::PlainText);
        e->setText(t);
    }
    else if (auto* e = qobject_cast<QCheckBox*>(c)) {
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
        if (auto* chk = qobject_cast<QCheckBox*>(c)) chk->setChecked(false);
        else setText(c, QString());
    }
}

}  // namespace kv
