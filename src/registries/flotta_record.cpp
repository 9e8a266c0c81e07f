#include "registries/flotta_record.h"

#include "common/program_folder.h"

namespace kv {

const RecordLayout& flottaLayout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        r.field(QStringLiteral("Veicolo"), 50)
            .field(QStringLiteral("Marca"), 50)
            .field(QStringLiteral("Modello"), 50)
            .field(QStringLiteral("Colore"), 50)
            .field(QStringLiteral("Alimentazione"), 50)
            .field(QStringLiteral("Targa"), 30)
            .field(QStringLiteral("Impianti"), 250)
            .field(QStringLiteral("Telaio"), 50)
            .field(QStringLiteral("Immatricolazione"), 30)
            .field(QStringLiteral("Cilindrata"), 30)
            .field(QStringLiteral("Cavalli"), 30)
            .field(QStringLiteral("DataAcq"), 30)
            .field(QStringLiteral("PrezzoAcq"), 30)
            .field(QStringLiteral("Telepass"), 50)
            .field(QStringLiteral("Posti"), 30)
            .field(QStringLiteral("Peso"), 30)
            .field(QStringLiteral("Viacard"), 50)
            .field(QStringLiteral("Litro"), 30)
            .field(QStringLiteral("Uso"), 50)
            .field(QStringLiteral("Pneumatici"), 120)
            .field(QStringLiteral("Assi"), 30)
            .field(QStringLiteral("Ambientale"), 30)
            .field(QStringLiteral("Officina"), 250)
            .field(QStringLiteral("Compagnia"), 50)
            .field(QStringLiteral("Incidenti"), 250)
            .field(QStringLiteral("Stato"), 30)
            .field(QStringLiteral("Conducente"), 50)
            .field(QStringLiteral("CodFisc"), 16)
            .field(QStringLiteral("Recapito"), 50)
            .field(QStringLiteral("Disponibile"), 2)
            .field(QStringLiteral("Note"), 250)
            .columns(QStringLiteral("File"), 3, 250)
            .columns(QStringLiteral("Desc"), 3, 250);
        return r;
    }();
    return l;
}

QString flottaArchivePath() { return ProgramFolder::file(QStringLiteral("Flotta_Automezzi.pro")); }

}  // namespace kv
