#include "registries/magazzino_record.h"

#include "common/program_folder.h"

namespace kv {

const RecordLayout& magazzinoLayout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        r.field(QStringLiteral("Codice"), 30)
            .field(QStringLiteral("Tipologia"), 250)
            .field(QStringLiteral("Marca"), 250)
            .field(QStringLiteral("Modello"), 250)
            .field(QStringLiteral("Accessori"), 250)
            .field(QStringLiteral("Descrizione"), 250)
            .field(QStringLiteral("Fornitore"), 250)
            .field(QStringLiteral("Recapiti"), 50)
            .field(QStringLiteral("Data"), 50)
            .field(QStringLiteral("Costo"), 15)
            .field(QStringLiteral("Valore"), 15)
            .field(QStringLiteral("Documento"), 250)
            .field(QStringLiteral("Ordine"), 250)
            .field(QStringLiteral("Prezzo"), 15)
            .field(QStringLiteral("PercIva"), 5)
            .field(QStringLiteral("Prezzo_con_Iva"), 15)
            .field(QStringLiteral("Collocazione"), 250)
            .field(QStringLiteral("Giacenza"), 15)
            .field(QStringLiteral("Sottoscorta"), 15)
            .field(QStringLiteral("Consumo"), 12)
            .field(QStringLiteral("Aderenza"), 12)
            .field(QStringLiteral("Rumore"), 12)
            .field(QStringLiteral("Onde"), 12)
            .field(QStringLiteral("Note"), 250)
            .columns(QStringLiteral("File"), 3, 250)
            .columns(QStringLiteral("Desc"), 3, 250)
            .field(QStringLiteral("Cartella"), 250)
            .field(QStringLiteral("CartellaDesc"), 250);
        return r;
    }();
    return l;
}

QString magazzinoArchivePath() { return ProgramFolder::file(QStringLiteral("Magazzino.pro")); }

}  // namespace kv
