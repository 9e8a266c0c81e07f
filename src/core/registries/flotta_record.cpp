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

const std::vector<FlottaExportColumn>& flottaExportColumns() {
#define KV_FIELD(name) [](const Record& r) { return field(r, name); }
    static const std::vector<FlottaExportColumn> c = {
        {"colVeicolo", QStringLiteral("Tipo veicolo"), 250, 250, false, KV_FIELD("Veicolo")},
        {"colMarca", QStringLiteral("Marca e modello"), 250, 250, false,
         [](const Record& r) { return field(r, "Marca") + QLatin1Char(' ') + field(r, "Modello"); }},
        {"colColore", QStringLiteral("Colore"), 250, 250, false, KV_FIELD("Colore")},
        {"colAlimentazione", QStringLiteral("Alimentazione"), 250, 250, false, KV_FIELD("Alimentazione")},
        {"colTarga", QStringLiteral("Targa"), 250, 250, false, KV_FIELD("Targa")},
        {"colImpianti", QStringLiteral("Impianti e accessori"), 300, 300, false, KV_FIELD("Impianti")},
        {"colTelaio", QStringLiteral("Telaio"), 250, 250, false, KV_FIELD("Telaio")},
        {"colImmatricolazione", QStringLiteral("Data immatricolazione"), 200, 200, false, KV_FIELD("Immatricolazione")},
        {"colCilindrata", QStringLiteral("Cilindrata"), 200, 200, false, KV_FIELD("Cilindrata")},
        {"colCavalli", QStringLiteral("Cavalli fiscali / kW"), 250, 250, false, KV_FIELD("Cavalli")},
        {"colAcquisto", QStringLiteral("Acquisto"), 250, 250, false,
         [](const Record& r) {
             return QStringLiteral("Data: ") + field(r, "DataAcq") + QStringLiteral("  Prezzo: ") +
                    field(r, "PrezzoAcq");
         }},
        {"colTelepass", QStringLiteral("Apparato Telepass"), 250, 250, false, KV_FIELD("Telepass")},
        {"colPosti", QStringLiteral("Numero posti"), 150, 150, false, KV_FIELD("Posti")},
        {"colViacard", QStringLiteral("Tessera Viacard"), 250, 250, false, KV_FIELD("Viacard")},
        {"colUso", QStringLiteral("Destinazione ed uso"), 250, 250, false, KV_FIELD("Uso")},
        {"colPneumatici", QStringLiteral("Pneumatici"), 250, 250, false, KV_FIELD("Pneumatici")},
        {"colAmbientale", QString::fromUtf8("Compatibilit\u00e0 ambientale"), 200, 200, false, KV_FIELD("Ambientale")},
        {"colOfficina", QString::fromUtf8("Libretto circolazione e Certificato propriet\u00e0"), 250, 300, false,
         KV_FIELD("Officina")},
        {"colCompagnia", QStringLiteral("Compagnia assicurazione"), 250, 250, false, KV_FIELD("Compagnia")},
        {"colIncidenti", QStringLiteral("Incidenti subiti"), 300, 300, false, KV_FIELD("Incidenti")},
        {"colStato", QStringLiteral("Stato veicolo"), 250, 250, false, KV_FIELD("Stato")},
        {"colConducente", QStringLiteral("Proprietario o responsabile"), 250, 250, false, KV_FIELD("Conducente")},
        {"colCodFisc", QStringLiteral("Codice fiscale"), 200, 200, true, KV_FIELD("CodFisc")},
        {"colRecapito", QStringLiteral("Telefono preferenziale"), 250, 250, true, KV_FIELD("Recapito")},
        {"colNote", QStringLiteral("Note"), 350, 350, false, KV_FIELD("Note")},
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
