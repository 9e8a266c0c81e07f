#include "registries/fornitori_record.h"

#include "common/fixed_field.h"
#include "common/list_text.h"
#include "common/program_folder.h"

namespace kv {
namespace {

QString field(const Record& r, const char* name) { return trimBlanks(r.get(QLatin1String(name))); }

}  // namespace

const RecordLayout& fornitoriLayout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        r.field(QStringLiteral("Ditta"), 50)
            .field(QStringLiteral("Titolare"), 120)
            .field(QStringLiteral("Recapito"), 50)
            .field(QStringLiteral("IndirizzoRes"), 50)
            .field(QStringLiteral("ProvRes"), 2)
            .field(QStringLiteral("ComuneRes"), 50)
            .field(QStringLiteral("CapRes"), 5)
            .field(QStringLiteral("Pagamento"), 250)
            .field(QStringLiteral("TelCasa"), 30)
            .field(QStringLiteral("TelUff"), 30)
            .field(QStringLiteral("TelCel"), 30)
            .field(QStringLiteral("Fax"), 30)
            .field(QStringLiteral("Email"), 50)
            .field(QStringLiteral("CodFisc"), 16)
            .field(QStringLiteral("Carta"), 30)
            .field(QStringLiteral("ScadeCarta"), 30)
            .field(QStringLiteral("PartitaIva"), 11)
            .field(QStringLiteral("Iban"), 27)
            .field(QStringLiteral("Articoli"), 250)
            .field(QStringLiteral("Offerte"), 250)
            .field(QStringLiteral("Ordine"), 250)
            .field(QStringLiteral("Questioni"), 250)
            .field(QStringLiteral("Note"), 250)
            .field(QStringLiteral("Ricontatta"), 2)
            .columns(QStringLiteral("File"), 3, 250)
            .columns(QStringLiteral("Desc"), 3, 250);
        return r;
    }();
    return l;
}

QString fornitoriArchivePath() { return ProgramFolder::file(QStringLiteral("Fornitori.pro")); }

bool fornitoreDaRicontattare(const Record& r) { return flagValue(field(r, "Ricontatta")); }

QString fornitoriRicontattaLine(const Record& r) {
    return listColumn(field(r, "Ditta"), 30) + QStringLiteral("  ") + listColumn(field(r, "Titolare"), 30) +
           QStringLiteral("  Tel. ") + listColumn(field(r, "Recapito"), 20) + QStringLiteral("  ") +
           field(r, "Questioni");
}

QString fornitoriSearchLine(const Record& r) {
    return listColumn(field(r, "Ditta"), 30) + QStringLiteral("  ") + listColumn(field(r, "Titolare"), 30) +
           QStringLiteral("  Tel. ") + listColumn(field(r, "Recapito"), 20) + QStringLiteral("  ") + field(r, "Note");
}

const std::vector<SupplierPickField>& fornitoriPickFields(const QString& token) {
    static const std::vector<SupplierPickField> magazzino = {
        {"Ditta", "txtFornitore"}, {"Recapito", "txtRecapiti"}, {"Ordine", "txtOrdine"}};
    static const std::vector<SupplierPickField> attrezzature = {
        {"Ditta", "txtDitta"}, {"Titolare", "txtTitolare"}, {"Recapito", "txtRecapito"}, {"Pagamento", "txtPagamento"}};
    static const std::vector<SupplierPickField> none;
    if (token == QLatin1String("magazzino")) return magazzino;
    if (token == QLatin1String("attrezzature")) return attrezzature;
    return none;
}

QString fornitoriRicontattaCaption() { return QStringLiteral(" Riepilogo Fornitori da ricontattare"); }
QString fornitoriRicontattaTitle() { return QStringLiteral("Riepilogo Fornitori da ricontattare"); }

const RegistryExport& fornitoriExport() {
#define KV_FIELD(name) [](const Record& r) { return field(r, name); }
    static const RegistryExport e = [] {
        RegistryExport x;
        x.caption = QStringLiteral(" Esporta archivio Fornitori in Microsoft Excel");
        x.fileName = QStringLiteral("Fornitori.xls");
        x.worksheet = QStringLiteral("Riepilogo Fornitori");
        x.helpTitle = QStringLiteral("Esportazione archivio Fornitori in Microsoft Excel.");
        const auto col = [&x](const char* name, const QString& header, int width, QString (*value)(const Record&)) {
            x.columns.push_back({QLatin1String(name), header, width, false, header, width, value});
        };
        col("colDitta", QStringLiteral("Denominazione Ditta"), 250, KV_FIELD("Ditta"));
        col("colTitolare", QStringLiteral("Titolare o responsabile"), 250, KV_FIELD("Titolare"));
        col("colRecapito", QStringLiteral("Recapito preferenziale"), 250, KV_FIELD("Recapito"));
        col("colIndirizzo", QStringLiteral("Indirizzo"), 300, KV_FIELD("IndirizzoRes"));
        // Town and province: a town without province shows a blank behind it in
        // the grid and the town alone in the file, whose cells are trimmed.
        col("colCitta", QString::fromUtf8("Citt\u00e0"), 250,
            [](const Record& r) { return field(r, "ComuneRes") + QLatin1Char(' ') + field(r, "ProvRes"); });
        col("colCap", QStringLiteral("CAP"), 150, KV_FIELD("CapRes"));
        col("colPagamento", QString::fromUtf8("Modalit\u00e0 di pagamento"), 250, KV_FIELD("Pagamento"));
        col("colTelCasa", QStringLiteral("Tel. casa"), 250, KV_FIELD("TelCasa"));
        col("colTelUff", QStringLiteral("Tel. ufficio"), 250, KV_FIELD("TelUff"));
        col("colTelCel", QStringLiteral("Tel. cellulare"), 250, KV_FIELD("TelCel"));
        col("colFax", QStringLiteral("Fax"), 250, KV_FIELD("Fax"));
        col("colEmail", QStringLiteral("E-mail"), 250, KV_FIELD("Email"));
        col("colCodFisc", QStringLiteral("Codice fiscale"), 250, KV_FIELD("CodFisc"));
        col("colPartitaIva", QStringLiteral("Partita IVA"), 250, KV_FIELD("PartitaIva"));
        col("colCarta", QStringLiteral("Carta di credito n."), 300,
            [](const Record& r) { return maskCardNumber(field(r, "Carta")); });
        col("colScadeCarta", QStringLiteral("Scadenza"), 150, KV_FIELD("ScadeCarta"));
        col("colIban", QStringLiteral("IBAN"), 300, KV_FIELD("Iban"));
        col("colArticoli", QStringLiteral("Articoli forniti"), 300, KV_FIELD("Articoli"));
        col("colOfferte", QStringLiteral("Offerte e sconti"), 300, KV_FIELD("Offerte"));
        col("colOrdine", QString::fromUtf8("Modalit\u00e0 di ordine merce"), 300, KV_FIELD("Ordine"));
        col("colQuestioni", QStringLiteral("Questioni in sospeso"), 300, KV_FIELD("Questioni"));
        col("colNote", QStringLiteral("Note"), 300, KV_FIELD("Note"));
        return x;
    }();
#undef KV_FIELD
    return e;
}

QString fornitoriCardTitle() { return QStringLiteral("SCHEDA ANAGRAFICA FORNITORE"); }

CardPrintRows fornitoriCardRows(const std::function<QString(const QString&)>& text) {
    const auto t = [&text](const char* name) { return trimBlanks(text(QLatin1String(name))); };
    return {
        {QStringLiteral("Denominazione Ditta:"), t("txtDitta")},
        {QStringLiteral("Titolare o responsabile:"), t("txtTitolare")},
        {QStringLiteral("Recapito preferenziale:"), t("txtRecapito")},
        {QStringLiteral("Indirizzo:"), t("txtIndirizzoRes")},
        {QString::fromUtf8("Citt\u00e0:"), t("txtComuneRes")},
        {QStringLiteral("Provincia:"), t("txtProvRes")},
        {QStringLiteral("CAP:"), t("txtCapRes")},
        {QString::fromUtf8("Modalit\u00e0 pagamento:"), t("txtPagamento")},
        {QStringLiteral("Tel. casa:"), t("txtTelCasa")},
        {QStringLiteral("Tel. ufficio:"), t("txtTelUff")},
        {QStringLiteral("Tel. cellulare:"), t("txtTelCel")},
        {QStringLiteral("Fax:"), t("txtFax")},
        {QStringLiteral("E-mail:"), t("txtEmail")},
        {QStringLiteral("Codice fiscale:"), t("txtCodFisc")},
        {QStringLiteral("Partita IVA:"), t("txtPartitaIva")},
        {QStringLiteral("Carta di credito n."), maskCardNumber(t("txtCarta"))},
        {QStringLiteral("Scadenza carta di credito:"), t("txtScadeCarta")},
        {QStringLiteral("IBAN:"), t("txtIban")},
        {QStringLiteral("Articoli forniti:"), t("txtArticoli")},
        {QStringLiteral("Offerte e sconti:"), t("txtOfferte")},
        {QString::fromUtf8("Modalit\u00e0 di ordine merce:"), t("txtOrdine")},
        {QStringLiteral("Questioni in sospeso:"), t("txtQuestioni")},
        {QStringLiteral("Da ricontattare:"), flagText(flagValue(t("chkRicontatta")))},
        {QStringLiteral("Note:"), t("txtNote")},
    };
}

}  // namespace kv
