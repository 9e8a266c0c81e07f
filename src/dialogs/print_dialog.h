#pragma once
// The dialog behind the document prints (the front and back of the 50-line
// documents, the invoice summary): a white panel with a title and a short
// explanation over the blue gradient, "Annulla" and "Stampa". "Stampa" prints the
// pages the subclass lays out through the print dialog of the report layer and
// closes; "Annulla" closes and prints nothing. A print that carries the workshop's
// logo reads "Logo.bmp" each time the dialog is shown, falling back silently on
// the built-in logo.
#include <QImage>
#include <QString>

#include "ui/gradient_dialog.h"
#include "ui/reports/page_model.h"

class QLabel;
class QPushButton;
class QShowEvent;

namespace kv {

class PrintDialog : public GradientDialog {
    Q_OBJECT
public:
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnStampa = nullptr;
    QLabel* imgLogo = nullptr;  // hidden: the logo the pages carry

    // The pages as they would print now.
    virtual PageModel pages() const = 0;

public slots:
    // Runs beforePrint(), then the print dialog and the printer. The dialog closes
    // after a print and after a cancelled print dialog; when the printer fails
    // (reported by the report layer) it stays open, so that "Stampa" can be
    // pressed again.
    void btnStampaClick();
    void btnAnnullaClick() { reject(); }

protected:
    // `heading` and `explanation` fill the white panel; `withLogo`: the pages carry
    // the workshop's logo.
    PrintDialog(QWidget* owner, const QString& caption, const QString& heading, const QString& explanation,
                bool withLogo);

    // The logo read when the dialog was last shown (read now when it has not been
    // shown).
    QImage logo() const;
    // Runs first when "Stampa" is pressed; false closes the dialog without printing.
    virtual bool beforePrint() { return true; }

    void showEvent(QShowEvent* e) override;

private:
    bool withLogo_;
    QImage logo_;
};

}  // namespace kv
