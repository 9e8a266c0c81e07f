#pragma once
// What the work-card print dialogs share: the dialog (instruction panel,
// "Annulla" and the command button, the hidden logo pictures), the logo loaded
// when the dialog is shown, and the filling of the print templates from the card
// on screen in the work-card form. TfrmStampaLav, TfrmAnteprimaLav and
// TfrmCrea_PDF_Lav print the card; TfrmStampaDet prints it with its lines. A card
// that long values run on to more pages repeats its number and date at the head
// of each added page, and every page then says "Pagina N di M".
#include <QDateTime>
#include <QImage>

#include "ui/reports/page_model.h"
#include "ui/reports/report.h"
#include "dialogs/print_command_dialog.h"
#include "workcards/lavoro_stampa.h"

namespace kv {

class TfrmLavoro;

enum class ModelloLavoro { Scheda, Dettaglio };

// The card on screen: every control's text by field name, and the two check boxes.
SchedaStampa schedaSulloSchermo(const TfrmLavoro* form);

// The template filled with the card and the logo (portrait page).
Report reportLavoro(ModelloLavoro modello, const SchedaStampa& scheda, const QImage& logo, const QDateTime& now);

class LavoroPrintDialog : public PrintCommandDialog {
    Q_OBJECT
public:
    struct Design {
        QString caption;
        QSize size;
        QString heading;  // the command, as the instruction panel names it
        QString command;  // caption of `btnStampa`
        ModelloLavoro modello = ModelloLavoro::Scheda;
    };
    LavoroPrintDialog(QWidget* owner, const Design& design);

    // The document of the card on screen, laid out (the command's step before its output).
    PageModel pages() const;

private:
    ModelloLavoro modello_;
};

}  // namespace kv
