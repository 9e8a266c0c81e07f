#include "workcards/lavoro_record.h"

#include "common/program_folder.h"

namespace kv {

const RecordLayout& lavoroLayout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        r.field(QStringLiteral("NumScheda"), 30)
            .field(QStringLiteral("Data"), 20)
            .field(QStringLiteral("Pagamento"), 50)
            .field(QStringLiteral("Veicolo"), 50)
            .field(QStringLiteral("Marca"), 50)
            .field(QStringLiteral("Colore"), 50)
            .field(QStringLiteral("Immatricolazione"), 30)
            .field(QStringLiteral("Alimentazione"), 50)
            .field(QStringLiteral("Targa"), 30)
            .field(QStringLiteral("Carburante"), 50)
            .field(QStringLiteral("Km"), 30)
            .field(QStringLiteral("Tagliando"), 30)
            .field(QStringLiteral("Olio"), 120)
            .field(QStringLiteral("Cliente"), 50)
            .field(QStringLiteral("CodFisc"), 16)
            .field(QStringLiteral("Recapito"), 50)
            .field(QStringLiteral("IndirizzoRes"), 120)
            .field(QStringLiteral("DataAccetta"), 20)
            .field(QStringLiteral("OraAccetta"), 5)
            .field(QStringLiteral("Luogo"), 50)
            .field(QStringLiteral("Meccanico"), 50)
            .field(QStringLiteral("Anomalie"), 250)
            .field(QStringLiteral("Controlli"), 250)
            .field(QStringLiteral("Lavori"), 250)
            .field(QStringLiteral("Ricambi"), 250)
            .field(QStringLiteral("Raccomandazioni"), 250)
            .field(QStringLiteral("Stato"), 50)
            .field(QStringLiteral("Annotazioni"), 250)
            .field(QStringLiteral("Fattura"), 50)
            .field(QStringLiteral("TotFattura"), 10)
            .field(QStringLiteral("DataRiconsegna"), 20)
            .field(QStringLiteral("OraRiconsegna"), 5)
            .field(QStringLiteral("Garanzia"), 2)
            .field(QStringLiteral("Riconsegnato"), 2)
            .columns(QStringLiteral("Quant"), kLavoroLines, 6)
            .columns(QStringLiteral("Codice"), kLavoroLines, 20)
            .columns(QStringLiteral("Descrizione"), kLavoroLines, 55)
            .columns(QStringLiteral("Prezzo"), kLavoroLines, 10)
            .columns(QStringLiteral("PercSconto"), kLavoroLines, 6)
            .columns(QStringLiteral("Es"), kLavoroLines, 2)
            .columns(QStringLiteral("File"), 3, 250)
            .columns(QStringLiteral("Desc"), 3, 250);
        return r;
    }();
    return l;
}

QString lavoroArchivePath(const QString& year) { return ProgramFolder::file(year + QStringLiteral(".lav")); }

}  // namespace kv
