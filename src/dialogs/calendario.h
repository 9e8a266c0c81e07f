#pragma once
#include <QString>

#include "dialogs/dialog_support.h"
#include "ui/pick_targets.h"

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace kv {

// The date picker: the user picks a day and "Importa" hands it as "dd/mm/yyyy" to
// the writer registered in targets() for the caller token in `lblMemory`. The
// calendar opens on today and holds the days from 01/01/1900 to 31/12/2099; the
// day is chosen with the arrows, the page keys or the mouse, Enter in the
// calendar takes it as "Importa" does, and the day chosen is always one of the
// month shown. Once the year above the days is written (Enter) or left as it
// was (Esc), the keys are the days' again. A date typed there moves no day: the
// character is named as not taken. The token is compared exactly as written
// (case-sensitive, not trimmed); a token without a writer writes nothing and the
// picker stays open until "Annulla".
//
// A form whose date field the picker fills registers its token with its module's
// writers, e.g.
//     TfrmCalendario::targets().add("ddt_data", [](const QString& date) {
//         Forms::get<TfrmDDT>()->setDate(date);
//     });
// The tokens of the program: "preventivi_data" (TfrmPreventivi.txtData), "ddt_data"
// (TfrmDDT.txtData), "fatturexml_data" (TfrmFattureXML.txtData), "fatturexml_dataddt"
// (TfrmFattureXML.txtDataDDT), "attrezzature_data" (TfrmAttrezzature.txtDataSca),
// "dataddt_pb" (TfrmDDTBrevi.txtData).
class TfrmCalendario : public SmallDialog {
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget* parent = nullptr);

    QLabel* lblCampo001 = nullptr;
    QCalendarWidget* calAppuntamenti = nullptr;
    QPushButton* btnImportaData = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QLabel* lblMemory = nullptr;

    // Caller token -> what "Importa" writes (the date as "dd/mm/yyyy").
    static PickTargets<const QString&>& targets();

    // Creates the picker on `owner` with the caller token, runs it modally, frees it.
    static void open(QWidget* owner, const QString& token);

public slots:
    void btnImportaDataClick();
    void btnAnnullaClick();

private:
    // Characters were typed in the calendar and no day was chosen since.
    bool typed_ = false;
};

}  // namespace kv
