#pragma once
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace kv {

// Text rules of entry fields, installed like the key filters of field_helpers.
// A field is a QLineEdit or an editable QComboBox (its edit is used). A rule
// rewrites the text only when the result differs, keeping the cursor in place.
using TextTransform = std::function<QString(const QString&)>;

// The usual transforms: trimmed, upper case (a-z only), both.
QString trimmedText(const QString& text);
QString upperText(const QString& text);
QString trimmedUpperText(const QString& text);

// On every change the user makes by typing (not on texts set by the program).
void transformWhileTyping(QWidget* field, TextTransform transform);
// After every key release in the field.
void transformOnKeyRelease(QWidget* field, TextTransform transform);
// When the field loses the focus.
void transformOnLeave(QWidget* field, TextTransform transform);

// An editable combo whose selected item is set to none when it takes the focus;
// its text stays.
void noSelectionOnFocus(QComboBox* combo);

// Moving the mouse over `area` (a form's background, a section frame, a picture)
// empties the status text; controls with a hint write theirs (addStatusHint).
void addStatusClear(QWidget* area, QLabel* status);

// Sets a field's text whatever its kind (line edit or editable combo).
void setFieldText(QWidget* field, const QString& text);
QString fieldText(const QWidget* field);

}  // namespace kv
