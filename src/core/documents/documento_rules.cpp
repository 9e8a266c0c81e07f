#include "documents/documento_rules.h"

#include "common/ini_file.h"
#include "common/save_file.h"
#include "common/text.h"
#include "dialogs/settings_files.h"
#include "einvoice/fattura_imports.h"

namespace kv {

std::optional<QString> readDocumentoInizio(const DocumentoTwin& twin) {
    return NumerazioneDoc::read(twin.numberingSection());
}

QString documentoInizioReadFailure() {
    return notReadText(QStringLiteral("l'inizio della numerazione"), NumerazioneDoc::file());
}

QString documentoDateWarning() {
    return QString::fromUtf8(
        "Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda \u00e8 necessario indicare "
        "una data valida nel formato gg/mm/anno.");
}

const DocumentoRequired* firstRefusedValue(const DocumentoTwin& twin,
                                           const std::function<QString(const QString& control)>& text) {
    static const DocumentoRequired date{QStringLiteral("txtData"), documentoDateWarning(),
                                        DocumentoRequired::Unchanged};
    for (const DocumentoRequired& r : twin.required) {
        const QString t = trimmed(text(r.control));
        if (t.isEmpty()) return &r;
        if (r.control == date.control && !IsDate(t)) return &date;
    }
    return nullptr;
}

namespace {

// The position as a whole number; false for any other text.
bool wholePosition(const QString& position, qint64* n) {
    bool ok = false;
    const qint64 v = trimmed(position).toLongLong(&ok);
    if (ok) *n = v;
    return ok;
}

DocumentoBrowseStep step(DocumentoBrowseStep::Outcome o, qint64 record = 0, bool clear = false) {
    DocumentoBrowseStep s;
    s.outcome = o;
    s.record = record;
    s.clearPosition = clear;
    return s;
}

}  // namespace

DocumentoBrowseStep documentoBrowseStep(DocumentoBrowse command, const QString& position, qint64 count) {
    using S = DocumentoBrowseStep;
    if (count < 0) return step(S::Failure);
    const QString p = trimmed(position);
    switch (command) {
    case DocumentoBrowse::First:
        return count == 0 ? step(S::Empty) : step(S::Read, 1);
    case DocumentoBrowse::Last:
        return count == 0 ? step(S::Empty) : step(S::Read, count);
    case DocumentoBrowse::Next: {
        qint64 n = 0;
        // The position is read before the archive is looked at: a text that is not
        // a whole number fails even on an empty archive.
        if (!p.isEmpty() && (!wholePosition(p, &n) || n < 0)) return step(S::Failure);
        if (count == 0) return step(S::Empty, 0, true);
        if (n >= count) return step(S::Nothing);
        return step(S::Read, n + 1);
    }
    case DocumentoBrowse::Previous: {
        if (p == QLatin1String("1")) return step(S::Nothing);
        if (count == 0) return step(S::Empty);
        if (p.isEmpty()) return step(S::Read, 1);
        qint64 n = 0;
        if (!wholePosition(p, &n) || n < 1 || n > count + 1) return step(S::Failure);
        return step(S::Read, n <= 2 ? 1 : n - 1);
    }
    }
    return step(S::Failure);
}

namespace {

struct Family {
    DocumentoAmount family;
    const char* column;
    const char* caption;
    int decimals;
    bool blankAsZero;
    bool line;
};

constexpr Family kFamilies[] = {
    {DocumentoAmount::Quant, "Quant", "Quant.", 2, false, true},
    {DocumentoAmount::PrezzoUni, "PrezzoUni", "Prezzo unitario", 4, false, true},
    {DocumentoAmount::PercSconto, "PercSconto", "% Sc.", 2, false, true},
    {DocumentoAmount::Prezzo, "Prezzo", "Prezzo totale", 4, true, false},
    {DocumentoAmount::Acconto, "Acconto", "Acconto", 4, true, false},
    {DocumentoAmount::Saldo, "Saldo", "Saldo", 4, true, false},
};

}  // namespace

const DocumentoAmountRule& documentoAmountRule(DocumentoAmount family) {
    static const std::vector<DocumentoAmountRule> rules = [] {
        std::vector<DocumentoAmountRule> out;
        const RecordLayout& l = documentoLayout();
        for (const Family& f : kFamilies) {
            DocumentoAmountRule r;
            r.column = QLatin1String(f.column);
            r.caption = QString::fromUtf8(f.caption);
            r.decimals = f.decimals;
            // The capacity of the record field: of line 1 for a column, all lines alike.
            r.capacity = l.at(l.require(f.line ? documentoLineField(r.column, 1) : r.column)).capacity;
            r.blankAsZero = f.blankAsZero;
            r.line = f.line;
            out.push_back(r);
        }
        return out;
    }();
    return rules[static_cast<size_t>(family)];
}

QString documentoAmountCaption(DocumentoAmount family, int line) {
    const DocumentoAmountRule& r = documentoAmountRule(family);
    return r.line ? QStringLiteral("%1 della linea %2").arg(r.caption).arg(line) : r.caption;
}

AmountCheck leaveDocumentoAmount(DocumentoAmount family, const QString& text) {
    const DocumentoAmountRule& r = documentoAmountRule(family);
    if (trimmed(text).isEmpty()) {
        AmountCheck blank;
        blank.text = r.blankAsZero ? QStringLiteral("0,00") : QString();
        return blank;
    }
    AmountCheck c = checkAmount(text, r.decimals, r.capacity);
    if (c.status != AmountCheck::Ok) c.text = text;  // kept as typed
    return c;
}

QString documentoImportedRateWarning(const DocumentoTwin& twin, const QString& rate, int line,
                                     const QStringList& offered, const QString& lineNature) {
    if (importedRate(rate).isEmpty()) {
        if (!trimmed(lineNature).isEmpty()) return QString();
        return zeroRateWarning(trimmed(rate), line,
                               QString::fromUtf8("Il %1 pu\u00f2 essere salvato cos\u00ec; prima di importarlo in una "
                                                 "fattura, indicare la natura di esenzione della riga.")
                                   .arg(twin.singular));
    }
    einvoice::VatRates rates;
    for (size_t k = 0; k < rates.rate.size(); ++k) rates.rate[k] = offered.value(static_cast<int>(k));
    // The save takes the line as it is: the rate stays until the user changes it.
    return unconfiguredRateWarning(trimmed(rate), line, rates,
                                   QString::fromUtf8("La riga \u00e8 stata importata con questa aliquota e il %1 "
                                                     "pu\u00f2 essere salvato cos\u00ec; se l'aliquota non \u00e8 "
                                                     "corretta, correggerla nella riga.")
                                       .arg(twin.singular));
}

QString documentoSettingsReadFailure() {
    return notReadText(QStringLiteral("i dati del venditore e le aliquote IVA"), AliquoteIva::file());
}

QString documentoSellerWriteFailure() {
    return settingsNotSavedText(QStringLiteral("i dati della Ditta emittente"), AliquoteIva::file());
}

}  // namespace kv
