// What the import dialogs write into the invoice on screen: a work card's lines,
// an estimate or transport document, a warehouse article.
#include <QLabel>
#include <QLineEdit>

#include "common/text.h"
#include "einvoice/fattura_imports.h"
#include "einvoice/fatturexml.h"
#include "ui/messages.h"

namespace kv {

bool TfrmFattureXML::applyImport(const InvoiceFill& fill) {
    if (!fill.ok) {
        Messages::warning(fill.message, this);
        return false;
    }
    // In the fill's order. A line's rate that changes empties the line's nature,
    // its total with VAT and the invoice total, which are out of date until the
    // totals are computed again; what the fill writes after it stands as the
    // source gave it.
    for (const auto& [name, text] : fill.fields) {
        QWidget* w = control(name);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const bool rateChanged = name.startsWith(QLatin1String("PercIva")) && e->text() != text;
            e->setText(text);
            if (rateChanged) {
                const int line = name.mid(7).toInt();
                if (line >= 1 && line <= kFatturaLines) txtPrezzoTot[static_cast<size_t>(line - 1)]->clear();
                lblTotFattura->setText(QStringLiteral("---"));
            }
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(text);
        }
    }
    if (!fill.warnings.isEmpty()) Messages::warning(fill.warnings.join(QStringLiteral("\n\r\n\r")), this);
    return true;
}

void TfrmFattureXML::importArticle(int line, const QString& descrizione, const QString& prezzo,
                                   const QString& percIva) {
    if (line < 1 || line > kFatturaLines) return;
    const size_t i = static_cast<size_t>(line - 1);
    // A rate that changes the line's text empties the line's nature; the nature
    // stays beside the rate when the rate text is the one already there, and
    // when the import writes no rate (a zero rate comes in as none).
    const QString rate = importedRate(percIva);
    const QString nature = rate.isEmpty() || rate == txtPercIva[i]->text() ? txtEsenz[i]->text() : QString();
    applyImport(articleImport(descrizione, prezzo, percIva, line, nature, vatRates()));
}

}  // namespace kv
