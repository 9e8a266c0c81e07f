#include "documents/documento_totals.h"

#include "common/text.h"
#include "documents/documento_record.h"

namespace kv {

namespace {

// The warning of a document total that no text of its field can hold; the
// invoice computation words it for an invoice.
QString totalTooLarge(const QString& field) {
    const char* name = field == QLatin1String("AllImponibile") ? "l'imponibile totale"
                       : field == QLatin1String("AllImposta")  ? "l'imposta totale"
                                                               : "il totale";
    return QString::fromUtf8(
               "Attenzione: %1 del documento \u00e8 troppo grande per essere memorizzato.\n\r\n\r"
               "Controllare le quantit\u00e0, i prezzi unitari e gli sconti delle linee.")
        .arg(QString::fromUtf8(name));
}

}  // namespace

DocumentoTotals computeDocumentoTotals(const std::vector<DocumentoLineTexts>& lines) {
    std::vector<DocumentoLineTexts> in = lines;
    // A line not in use contributes nothing: its stale results are emptied first.
    for (DocumentoLineTexts& l : in) {
        if (!trimmed(l.quant).isEmpty() || !trimmed(l.prezzoUni).isEmpty()) continue;
        l.imponibile.clear();
        l.prezzoTot.clear();
    }
    DocumentoTotals t = computeFatturaTotals(in);
    if (!t.ok && t.line == 0) t.message = totalTooLarge(t.field);
    return t;
}

}  // namespace kv
