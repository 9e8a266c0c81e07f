#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "dialogs/dialog_support.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "ui/record_binding.h"

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace kv {

// The date picker: the user picks a day and "Importa" writes it as "dd/mm/yyyy" into
// the date field of the form that the caller token in `lblMemory` names. The token is
// compared exactly as written (case-sensitive, not trimmed); a token that names no
// field writes nothing and the picker stays open until "Annulla".
//
// The tokens and their fields are the one table `rows()` in calendario.cpp. A form
// whose date field the picker fills adds its row there, after including its header:
//     dateInto<TfrmDDT>("ddt_data", "txtData"),
// (the form class, the token, and the objectName of the receiving control).
class TfrmCalendario : public SmallDialog {
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget* parent = nullptr);

    QLabel* lblCampo001 = nullptr;
    QCalendarWidget* calAppuntamenti = nullptr;
    QPushButton* btnImportaData = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QLabel* lblMemory = nullptr;

    // One row of the token table: the token and what writes the date into its field.
    struct Row {
        QString token;
        std::function<void(const QString& date)> write;
    };
    static const std::vector<Row>& rows();
    // Tests put a table of their own in place of the program's (nullptr restores it).
    static void overrideRows(const std::vector<Row>* rows);

    // Creates the picker on `owner` with the caller token, runs it modally, frees it.
    static void open(QWidget* owner, const QString& token);

public slots:
    void btnImportaDataClick();
    void btnAnnullaClick();
};

// A row that writes the date into the control `control` of the form Form.
template <class Form>
TfrmCalendario::Row dateInto(const char* token, const char* control) {
    const QString name = QString::fromLatin1(control);
    return {QString::fromLatin1(token),
            [name](const QString& date) {
                QWidget* c = namedControl(Forms::get<Form>(), name);
                if (!c) qWarning("TfrmCalendario: no control %s in %s", qPrintable(name), Form::staticMetaObject.className());
                RecordBinding::setText(c, date);
            }};
}

}  // namespace kv
