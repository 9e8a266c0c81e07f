#pragma once
// Writes the work card on screen to "Scheda_di_Lavoro.pdf" in the program folder
// and offers to open it.
#include "workcards/lavoro_print.h"

namespace kv {

class TfrmCrea_PDF_Lav : public LavoroPrintDialog {
    Q_OBJECT
public:
    explicit TfrmCrea_PDF_Lav(QWidget* owner);

    static QString fileName() { return QStringLiteral("Scheda_di_Lavoro.pdf"); }

public slots:
    // Writes the file (replacing it only once the new one is complete). A failure
    // is reported and the dialog stays open; after the success question the file
    // is opened and the dialog closes, unless the answer is No, which keeps the
    // dialog open.
    void btnStampaClick() override;
};

}  // namespace kv
