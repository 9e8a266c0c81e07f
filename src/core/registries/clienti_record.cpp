#include "registries/clienti_record.h"

#include "common/program_folder.h"

namespace kv {

const RecordLayout& clientiLayout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        r.field(QStringLiteral("Cognome"), 50)
            .field(QStringLiteral("Nome"), 50)
            .field(QStringLiteral("Ditta"), 50)
            .field(QStringLiteral("Sesso"), 1)
            .field(QStringLiteral("Recapito"), 50)
            .field(QStringLiteral("IndirizzoRes"), 50)
            .field(QStringLiteral("ProvRes"), 2)
            .field(QStringLiteral("ComuneRes"), 50)
            .field(QStringLiteral("CapRes"), 5)
            .field(QStringLiteral("DataNasc"), 30)
            .field(QStringLiteral("ComuneNasc"), 50)
            .field(QStringLiteral("ProvNasc"), 2)
            .field(QStringLiteral("TelCasa"), 30)
            .field(QStringLiteral("TelUff"), 30)
            .field(QStringLiteral("TelCel"), 30)
            .field(QStringLiteral("Pec"), 60)
            .field(QStringLiteral("Email"), 50)
            .field(QStringLiteral("CodFisc"), 16)
            .field(QStringLiteral("Carta"), 30)
            .field(QStringLiteral("ScadeCarta"), 30)
            .field(QStringLiteral("PartitaIva"), 11)
            .field(QStringLiteral("Iban"), 27)
            .field(QStringLiteral("Veicolo"), 50)
            .field(QStringLiteral("Marca"), 50)
            .field(QStringLiteral("Colore"), 50)
            .field(QStringLiteral("Immatricolazione"), 30)
            .field(QStringLiteral("Alimentazione"), 50)
            .field(QStringLiteral("Targa"), 30)
            .field(QStringLiteral("Questioni"), 250)
            .field(QStringLiteral("Note"), 250)
            .field(QStringLiteral("CodiceDest"), 7)
            .field(QStringLiteral("Ricontatta"), 2)
            .columns(QStringLiteral("File"), 3, 250)
            .columns(QStringLiteral("Desc"), 3, 250);
        return r;
    }();
    return l;
}

QString clientiArchivePath() { return ProgramFolder::file(QStringLiteral("Clienti.pro")); }

}  // namespace kv
