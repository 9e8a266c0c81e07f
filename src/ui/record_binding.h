#pragma once
#include <QString>
#include <QWidget>
#include <vector>

#include "common/record_layout.h"

namespace kv {

// Binds a record layout to a form's controls by name: field F is held by the
// control "txt"+F (line edit, plain/rich text edit, editable combo box), "mem"+F,
// "lbl"+F (label) or "chk"+F (check box holding the "Sì"/"No" flag). Fields with
// no such control are left alone in the record.
//
// The binding is made either by looking the controls up in the form (the first
// time it is used), or explicitly, field by field, by the form that built the
// controls (bind(); see CardForm).
//
// A bound text control shows what its record stores: characters that
// Windows-1252 cannot hold are refused as they are typed or pasted
// (refuseOutsideCp1252), a text longer than the field that the program writes
// (a pick, an import) is cut to the field at once (cutToCapacity; amount fields
// excepted), a text that the program writes (a load, a pick) is shown from its
// start (showStartWhenWritten), and a label shows its text as plain text, never
// as markup.
class RecordBinding {
public:
    RecordBinding(QWidget* form, const RecordLayout& layout);
    // An explicit binding: no control until bind() gives one.
    explicit RecordBinding(const RecordLayout& layout);

    // Binds `field` to `control`, whose name must follow the rule above. A field
    // that the layout lacks, a field bound twice or a control named otherwise is a
    // programming error (std::logic_error).
    // `ownName`: the form gives the control a name of its own (a twin form that
    // shows the field under another name), which is not checked.
    void bind(const QString& field, QWidget* control, bool ownName = false);
    // The names of the fields bound to no control, in stored order.
    QStringList unbound() const;

    // Writes every bound control's text, trimmed, into its field.
    void toRecord(Record& record) const;
    // Writes every bound field, trimmed, into its control. A flag that is neither
    // "Sì" nor "No" loads as "No": its check box is unticked.
    void fromRecord(const Record& record) const;
    // Empties every bound control and unticks every bound check box.
    void clear() const;

    QWidget* control(const QString& field) const;
    const RecordLayout& layout() const { return *layout_; }

    // Text of a control of any of the bound kinds, and the reverse (a check box is
    // ticked only by "Sì").
    static QString text(const QWidget* control);
    static void setText(QWidget* control, const QString& text);

private:
    void resolve() const;
    static void applyRules(QWidget* control, int capacity);
    QWidget* form_;
    const RecordLayout* layout_;
    mutable std::vector<QWidget*> controls_;  // per field, or nullptr
    mutable bool resolved_ = false;
};

}  // namespace kv
