#include "dialogs/document_number.h"

#include "common/numbers.h"
#include "common/text.h"
#include "dialogs/settings_files.h"

namespace kv {

DocumentNumber nextDocumentNumber(const QString& start, qint64 stored, const QString& documents) {
    DocumentNumber out;
    QString s = trimmed(start);
    if (s.isEmpty()) s = QStringLiteral("1");
    // Decimal digits only; leading zeros are allowed ("00100").
    QString digits = s;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    bool whole = IsNumeric(s) && digits.size() <= 10;
    const qint64 first = whole ? digits.toLongLong() : -1;
    whole = whole && first <= NumerazioneDoc::maxInizio();
    if (!whole) {
        const QString numbering = documents.isEmpty() ? QStringLiteral("della numerazione")
                                                      : QStringLiteral("della numerazione ") + documents;
        out.message = QString::fromUtf8(
                          "Attenzione: il numero iniziale %1 (\"%2\") non \u00e8 valido: deve essere un numero "
                          "intero da 0 a %3.\n\r\n\rCorreggerlo con il pulsante di impostazione della numerazione.")
                          .arg(numbering, s, QString::number(NumerazioneDoc::maxInizio()));
        return out;
    }
    out.ok = true;
    out.text = QString::number(first + stored);
    return out;
}

}  // namespace kv
