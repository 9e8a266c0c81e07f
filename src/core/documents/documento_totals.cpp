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

std::vector<DocumentoLineTexts> documentoLines(const Record& record) {
    std::vector<DocumentoLineTexts> out(kDocumentoLines);
    for (int i = 1; i <= kDocumentoLines; ++i) {
        DocumentoLineTexts& l = out[static_cast<size_t>(i - 1)];
        l.quant = record.get(documentoLineField(QStringLiteral("Quant"), i));
        l.prezzoUni = record.get(documentoLineField(QStringLiteral("PrezzoUni"), i));
        l.percSconto = record.get(documentoLineField(QStringLiteral("PercSconto"), i));
        l.percIva = record.get(documentoLineField(QStringLiteral("PercIva"), i));
        l.imponibile = record.get(documentoLineField(QStringLiteral("Imponibile"), i));
        l.prezzoTot = record.get(documentoLineField(QStringLiteral("PrezzoTot"), i));
    }
    return out;
}

void writeDocumentoTotals(Record& record, const DocumentoTotals& totals) {
    if (!totals.ok) return;
    for (size_t k = 0; k < totals.lines.size() && k < static_cast<size_t>(kDocumentoLines); ++k) {
        const int i = static_cast<int>(k) + 1;
        const DocumentoLineTexts& l = totals.lines[k];
        record.set(documentoLineField(QStringLiteral("Quant"), i), l.quant);
        record.set(documentoLineField(QStringLiteral("PrezzoUni"), i), l.prezzoUni);
        record.set(documentoLineField(QStringLiteral("PercSconto"), i), l.percSconto);
        record.set(documentoLineField(QStringLiteral("PercIva"), i), l.percIva);
        record.set(documentoLineField(QStringLiteral("Imponibile"), i), l.imponibile);
        record.set(documentoLineField(QStringLiteral("PrezzoTot"), i), l.prezzoTot);
    }
    record.set(QStringLiteral("AllImponibile"), totals.allImponibile);
    record.set(QStringLiteral("AllImposta"), totals.allImposta);
    record.set(QStringLiteral("TotFattura"), totals.totFattura);
}

}  // namespace kv
