#pragma once
// The dialog behind the document prints (the front and back of the 50-line
// documents, the invoice summary): the print-command dialog with "Annulla" and
// "Stampa". "Stampa" prints the pages the subclass lays out through the print
// dialog of the report layer and closes; "Annulla" closes and prints nothing. A
// print that carries the workshop's logo reads "Logo.bmp" each time the dialog is
// shown, falling back silently on the built-in logo.
#include <QString>

#include "dialogs/print_command_dialog.h"
#include "ui/reports/page_model.h"

namespace kv {

class PrintDialog : public PrintCommandDialog {
    Q_OBJECT
public:
    // The pages as they would print now.
    virtual PageModel pages() const = 0;

public slots:
    // Runs the print dialog and the printer. The dialog closes after a print and
    // after a cancelled print dialog; when the printer fails (reported by the
    // report layer) it stays open, so that "Stampa" can be pressed again.
    void btnStampaClick() override;

protected:
    // `heading` and `explanation` fill the white panel; `withLogo`: the pages carry
    // the workshop's logo.
    PrintDialog(QWidget* owner, const QString& caption, const QString& heading, const QString& explanation,
                bool withLogo);
};

}  // namespace kv
