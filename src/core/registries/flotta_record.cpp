#include "registries/flotta_record.h"

#include "common/fixed_field.h"
#include "common/program_folder.h"
#include "common/list_text.h"

namespace kv {
namespace {

QString field(const Record& r, const char* name) { return trimBlanks(r.get(QLatin1String(name))); }

}  // namespace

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

QString flottaLine(const Record& r) {
    return listColumn(field(r, "Marca") + QLatin1Char(' ') + field(r, "Modello"), 30) + QStringLiteral("  Targa: ") +
           listColumn(field(r, "Targa"), 12) + QStringLiteral("  ") + listColumn(field(r, "Conducente"), 25) +
           QStringLiteral("  Tel. ") + listColumn(field(r, "Recapito"), 15) + QStringLiteral("  ") + field(r, "Note");
}

bool flottaForSale(const Record& r) { return field(r, "Disponibile") == flagYes(); }

const std::vector<ExportColumn>& flottaExportColumns() {
    // A column whose header is the same in the grid and the file, its widths and
    // editing in the order of ExportColumn.
    const auto column = [](const char* name, const QString& header, int gridWidth, bool editable, int fileWidth,
                           QString (*value)(const Record&)) {
        return ExportColumn{QLatin1String(name), header, gridWidth, editable, header, fileWidth, value};
    };
#define KV_FIELD(name) [](const Record& r) { return field(r, name); }
    static const std::vector<ExportColumn> c = {
        column("colVeicolo", QStringLiteral("Tipo veicolo"), 250, false, 250, KV_FIELD("Veicolo")),
        column("colMarca", QStringLiteral("Marca e modello"), 250, false, 250,
               [](const Record& r) { return field(r, "Marca") + QLatin1Char(' ') + field(r, "Modello"); }),
        column("colColore", QStringLiteral("Colore"), 250, false, 250, KV_FIELD("Colore")),
        column("colAlimentazione", QStringLiteral("Alimentazione"), 250, false, 250, KV_FIELD("Alimentazione")),
        column("colTarga", QStringLiteral("Targa"), 250, false, 250, KV_FIELD("Targa")),
        column("colImpianti", QStringLiteral("Impianti e accessori"), 300, false, 300, KV_FIELD("Impianti")),
        column("colTelaio", QStringLiteral("Telaio"), 250, false, 250, KV_FIELD("Telaio")),
        column("colImmatricolazione", QStringLiteral("Data immatricolazione"), 200, false, 200,
               KV_FIELD("Immatricolazione")),
        column("colCilindrata", QStringLiteral("Cilindrata"), 200, false, 200, KV_FIELD("Cilindrata")),
        column("colCavalli", QStringLiteral("Cavalli fiscali / kW"), 250, false, 250, KV_FIELD("Cavalli")),
        column("colAcquisto", QStringLiteral("Acquisto"), 250, false, 250,
               [](const Record& r) {
                   return QStringLiteral("Data: ") + field(r, "DataAcq") + QStringLiteral("  Prezzo: ") +
                          field(r, "PrezzoAcq");
               }),
        column("colTelepass", QStringLiteral("Apparato Telepass"), 250, false, 250, KV_FIELD("Telepass")),
        column("colPosti", QStringLiteral("Numero posti"), 150, false, 150, KV_FIELD("Posti")),
        column("colViacard", QStringLiteral("Tessera Viacard"), 250, false, 250, KV_FIELD("Viacard")),
        column("colUso", QStringLiteral("Destinazione ed uso"), 250, false, 250, KV_FIELD("Uso")),
        column("colPneumatici", QStringLiteral("Pneumatici"), 250, false, 250, KV_FIELD("Pneumatici")),
        column("colAmbientale", QString::fromUtf8("Compatibilit\u00e0 ambientale"), 200, false, 200,
               KV_FIELD("Ambientale")),
        column("colOfficina", QString::fromUtf8("Libretto circolazione e Certificato propriet\u00e0"), 250, false, 300,
               KV_FIELD("Officina")),
        column("colCompagnia", QStringLiteral("Compagnia assicurazione"), 250, false, 250, KV_FIELD("Compagnia")),
        column("colIncidenti", QStringLiteral("Incidenti subiti"), 300, false, 300, KV_FIELD("Incidenti")),
        column("colStato", QStringLiteral("Stato veicolo"), 250, false, 250, KV_FIELD("Stato")),
        column("colConducente", QStringLiteral("Proprietario o responsabile"), 250, false, 250, KV_FIELD("Conducente")),
        column("colCodFisc", QStringLiteral("Codice fiscale"), 200, true, 200, KV_FIELD("CodFisc")),
        column("colRecapito", QStringLiteral("Telefono preferenziale"), 250, true, 250, KV_FIELD("Recapito")),
        column("colNote", QStringLiteral("Note"), 350, false, 350, KV_FIELD("Note")),
    };
#undef KV_FIELD
    return c;
}

CardPrintRows flottaPrintRows(const std::function<QString(const QString&)>& text) {
    auto t = [&](const char* name) { return trimBlanks(text(QLatin1String(name))); };
    return {
        {QStringLiteral("Tipo veicolo:"), t("txtVeicolo")},
        {QStringLiteral("Marca e modello:"), t("txtMarca") + QLatin1Char(' ') + t("txtModello")},
        {QStringLiteral("Colore:"), t("txtColore")},
        {QStringLiteral("Alimentazione:"), t("txtAlimentazione")},
        {QStringLiteral("Targa:"), t("txtTarga")},
        {QStringLiteral("Impianti e accessori:"), t("txtImpianti")},
        {QStringLiteral("Telaio:"), t("txtTelaio")},
        {QStringLiteral("Data immatricolazione:"), t("txtImmatricolazione")},
        {QStringLiteral("Cilindrata:"), t("txtCilindrata")},
        {QStringLiteral("Cavalli fiscali / kW:"), t("txtCavalli")},
        {QStringLiteral("Data acquisto:"),
         PrintedText(t("txtDataAcq")).caption(QStringLiteral("  -  Prezzo: ")).value(t("txtPrezzoAcq"))},
        {QStringLiteral("Apparato Telepass:"), t("txtTelepass")},
        {QStringLiteral("Numero posti:"), t("txtPosti")},
        {QStringLiteral("Tessera Viacard:"), t("txtViacard")},
        {QStringLiteral("Km al litro:"), t("txtLitro")},
        {QStringLiteral("Pneumatici:"), t("txtPneumatici")},
        {QString::fromUtf8("Compatibilit\u00e0 ambientale:"), t("txtAmbientale")},
        {QStringLiteral("Compagnia assicurazione:"), t("txtCompagnia")},
        {QStringLiteral("Incidenti subiti:"), t("txtIncidenti")},
        {QStringLiteral("Stato veicolo:"), t("txtStato")},
        {QStringLiteral("Proprietario o responsabile:"), t("txtConducente")},
        {QStringLiteral("Codice fiscale:"), t("txtCodFisc")},
        {QStringLiteral("Telefono preferenziale:"), t("txtRecapito")},
        {QStringLiteral("Note:"), t("txtNote")},
    };
}

}  // namespace kv
