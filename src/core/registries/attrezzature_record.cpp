#include "registries/attrezzature_record.h"

#include <cmath>

#include "common/fixed_field.h"
#include "common/list_text.h"
#include "common/program_folder.h"
#include "common/text.h"

namespace kv {
namespace {

QString field(const Record& r, const char* name) { return trimBlanks(r.get(QLatin1String(name))); }

// The field by its index, trimmed: the lists look fields up once.
QString at(const Record& r, int index) { return trimBlanks(r.get(index)); }
int indexOf(const char* name) { return attrezzatureLayout().require(QLatin1String(name)); }

QString recordKey(const Record& r) {
    const QString code = field(r, "Codice");
    return code.isEmpty() ? QString() : QStringLiteral("codice %1").arg(code);
}

// The notice days as stored: decimal digits only (a whole number of days).
bool readNoticeDays(const QString& text, int* days) {
    const QString t = trimBlanks(text);
    if (t.isEmpty() || t.size() > 9 || !IsNumeric(t)) return false;
    *days = t.toInt();
    return true;
}

const QString& captionEuro() {
    static const QString s = QStringLiteral("Valore in euro");
    return s;
}
const QString& captionDataSca() {
    static const QString s = QStringLiteral("Data prossima revisione");
    return s;
}
const QString& captionPreavviso() {
    static const QString s = QStringLiteral("Giorni di preavviso");
    return s;
}

}  // namespace

const RecordLayout& attrezzatureLayout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        r.field(QStringLiteral("Codice"), 30)
            .field(QStringLiteral("Tipologia"), 50)
            .field(QStringLiteral("Euro"), 15)
            .field(QStringLiteral("Marca"), 50)
            .field(QStringLiteral("Descrizione"), 250)
            .field(QStringLiteral("Matricola"), 50)
            .field(QStringLiteral("Alimentazione"), 50)
            .field(QStringLiteral("Dimensioni"), 50)
            .field(QStringLiteral("Utilizzo"), 250)
            .field(QStringLiteral("Documento"), 250)
            .field(QStringLiteral("DataAcq"), 10)
            .field(QStringLiteral("Garanzia"), 50)
            .field(QStringLiteral("Persona"), 50)
            .field(QStringLiteral("TelAss"), 30)
            .field(QStringLiteral("DataSca"), 10)
            .field(QStringLiteral("Preavviso"), 3)
            .field(QStringLiteral("Ditta"), 50)
            .field(QStringLiteral("Titolare"), 120)
            .field(QStringLiteral("Recapito"), 50)
            .field(QStringLiteral("Pagamento"), 250)
            .field(QStringLiteral("Note"), 250)
            .field(QStringLiteral("Effettuata"), 2)
            .columns(QStringLiteral("File"), 3, 250)
            .columns(QStringLiteral("Desc"), 3, 250);
        return r;
    }();
    return l;
}

QString attrezzatureArchivePath() { return ProgramFolder::file(QStringLiteral("Attrezzature.pro")); }

bool revisioneEffettuata(const Record& r) { return flagValue(field(r, "Effettuata")); }

AmountCheck leaveEuro(const QString& text) {
    if (trimBlanks(text).isEmpty()) return AmountCheck{AmountCheck::Ok, QStringLiteral("0,00")};
    return checkAmount(text, 4, attrezzatureLayout().at(indexOf("Euro")).capacity);
}

AmountCheck leavePreavviso(const QString& text) {
    if (trimBlanks(text).isEmpty()) return AmountCheck{AmountCheck::Ok, QStringLiteral("0")};
    if (!IsNumeric(trimBlanks(text))) return AmountCheck{AmountCheck::Unreadable, QString()};
    return AmountCheck{AmountCheck::Ok, text};
}

AttrezzaturaSaveCheck checkAttrezzaturaSave(const Record& card) {
    AttrezzaturaSaveCheck out;
    const auto fail = [&out](const char* name, const QString& message) {
        out.field = QLatin1String(name);
        out.message = message;
        return out;
    };
    struct Required {
        const char* field;
        const char* message;
    };
    static const Required required[] = {
        {"Codice",
         "Attenzione: per salvare la scheda \u00e8 necessario indicare "
         "il codice attrezzatura."},
        {"Marca",
         "Attenzione: per salvare la scheda \u00e8 necessario indicare "
         "la marca e il modello "
         "dell'attrezzatura."},
        {"Euro",
         "Attenzione: per salvare la scheda \u00e8 necessario indicare "
         "il valore in euro dell'attrezzatura."},
        {"DataSca",
         "Attenzione: per salvare la scheda \u00e8 necessario "
         "indicare la data di scadenza della "
         "prossima revisione."},
        {"Preavviso",
         "Attenzione: per salvare la scheda \u00e8 necessario "
         "indicare i giorni di preavviso sulla "
         "data della revisione."},
    };
    for (const Required& q : required)
        if (field(card, q.field).isEmpty()) return fail(q.field, QString::fromUtf8(q.message));

    const AmountCheck euro = leaveEuro(card.get(QStringLiteral("Euro")));
    if (euro.status == AmountCheck::Unreadable)
        return fail("Euro", QString::fromUtf8("Attenzione: il valore indicato nel campo %1 non \u00e8 un numero "
                                              "valido.\n\r\n\rIndicare un numero con la virgola per i decimali, "
                                              "ad "
                                              "esempio 250,50.")
                                .arg(captionEuro()));
    if (euro.status == AmountCheck::TooLarge)
        return fail("Euro", QString::fromUtf8("Attenzione: il valore indicato nel campo %1 non pu\u00f2 essere "
                                              "archiviato perch\u00e9 supera i %2 caratteri disponibili.")
                                .arg(captionEuro())
                                .arg(attrezzatureLayout().at(indexOf("Euro")).capacity));
    const QString date = normalisedDate(field(card, "DataSca"));
    if (date.isEmpty())
        return fail("DataSca", QString::fromUtf8("Attenzione: la data di scadenza della prossima revisione non "
                                                 "\u00e8 una data valida.\n\r\n\rIndicare una data esistente nel "
                                                 "formato gg/mm/aaaa."));
    const QString notice = field(card, "Preavviso");
    if (notice.size() > 3 || !IsNumeric(notice))
        return fail("Preavviso", QString::fromUtf8("Attenzione: i giorni di preavviso devono essere indicati con un "
                                                   "numero di una, due o tre cifre (da 0 a 999)."));
    out.ok = true;
    out.euro = euro.text;
    out.dataSca = date;
    out.preavviso = notice;
    return out;
}

QString attrezzatureLine(const Record& r) {
    static const int codice = indexOf("Codice"), marca = indexOf("Marca"), dataSca = indexOf("DataSca"),
                     telAss = indexOf("TelAss"), note = indexOf("Note");
    return QStringLiteral("Cod. ") + listColumn(at(r, codice), 25) + QStringLiteral("  ") +
           listColumn(at(r, marca), 30) + QStringLiteral("  Scad. ") + listColumn(at(r, dataSca), 10) +
           QStringLiteral("  Tel. ass. ") + listColumn(at(r, telAss), 15) + QStringLiteral(" Note: ") + at(r, note);
}

ListVerdict revisioneInScadenza(const Record& r, const QDate& today) {
    if (revisioneEffettuata(r)) return ListVerdict::listed(false);
    const QString dateText = field(r, "DataSca");
    const QDate date = readDate(dateText);
    if (!date.isValid()) return ListVerdict::unreadable(captionDataSca(), dateText, recordKey(r));
    const QString noticeText = field(r, "Preavviso");
    int days = 0;
    if (!readNoticeDays(noticeText, &days))
        return ListVerdict::unreadable(captionPreavviso(), noticeText, recordKey(r));
    return ListVerdict::listed(date.addDays(-days) <= today);
}

ListVerdict revisioneScaduta(const Record& r, const QDate& today) {
    if (revisioneEffettuata(r)) return ListVerdict::listed(false);
    const QString dateText = field(r, "DataSca");
    const QDate date = readDate(dateText);
    if (!date.isValid()) return ListVerdict::unreadable(captionDataSca(), dateText, recordKey(r));
    return ListVerdict::listed(today > date);
}

RecordList attrezzatureScadenzeList(const QString& path, const QDate& today) {
    return listRecords(
        path, attrezzatureLayout(), [&today](const Record& r) { return revisioneInScadenza(r, today); },
        attrezzatureLine);
}

RecordList attrezzatureScaduteList(const QString& path, const QDate& today) {
    return listRecords(
        path, attrezzatureLayout(), [&today](const Record& r) { return revisioneScaduta(r, today); }, attrezzatureLine);
}

QString attrezzatureScadenzeCaption() { return QStringLiteral(" Riepilogo revisioni in scadenza o scadute"); }
QString attrezzatureScadenzeTitle() { return QStringLiteral("Riepilogo revisioni in scadenza o scadute"); }
QString attrezzatureScaduteCaption() { return QStringLiteral(" Riepilogo revisioni scadute"); }
QString attrezzatureScaduteTitle() { return QStringLiteral("Riepilogo revisioni scadute"); }

QString attrezzatureValoreLine(const Record& r) {
    return QStringLiteral("Cod. ") + listColumn(field(r, "Codice"), 25) + QStringLiteral("  ") +
           listColumn(field(r, "Marca"), 30) + QStringLiteral("  Tel. ass. ") + listColumn(field(r, "TelAss"), 15) +
           QString::fromUtf8("  Valore: \u20ac ") + listColumn(field(r, "Euro"), 12) + QStringLiteral("  ") +
           field(r, "Note");
}

ValoreTotaleAttrezzature attrezzatureValoreTotale(const QString& path) {
    ValoreTotaleAttrezzature out;
    double sum = 0;
    out.list = listRecords(
        path, attrezzatureLayout(),
        [&sum](const Record& r) {
            const QString euro = field(r, "Euro");
            if (euro.isEmpty()) return ListVerdict::listed(false);
            double v = 0;
            if (!readNumber(euro, &v) || !std::isfinite(v))
                // Listed all the same, so that the user finds it; the total leaves it
                // out.
                return ListVerdict::unreadable(captionEuro(), euro, recordKey(r), true);
            sum += v;
            return ListVerdict::listed(true);
        },
        attrezzatureValoreLine);
    // The running total in its shortest text, normalised to four decimals.
    out.totale = QString::fromUtf8("\u20ac ") + NormalizzaImporto(numberText(sum), 4);
    return out;
}

QString attrezzatureValoreCaption() { return QStringLiteral(" Calcolo valore totale attrezzature"); }

QString attrezzatureValorePrintTitle(const QString& totale) {
    return QStringLiteral("Valore totale attrezzature: ") + trimBlanks(totale);
}

const RegistryExport& attrezzatureExport() {
#define KV_FIELD(name) [](const Record& r) { return field(r, name); }
    static const RegistryExport e = [] {
        RegistryExport x;
        x.caption = QStringLiteral(" Esporta inventario attrezzature in Microsoft Excel");
        x.fileName = QStringLiteral("Attrezzature.xls");
        x.worksheet = QStringLiteral("Inventario Attrezzature");
        x.helpTitle = QStringLiteral("Esportazione inventario attrezzature in Microsoft Excel.");
        const auto col = [&x](const char* name, const QString& header, int width, QString (*value)(const Record&)) {
            x.columns.push_back({QLatin1String(name), header, width, false, header, width, value});
        };
        col("colCodice", QStringLiteral("Codice attrezzatura"), 250, KV_FIELD("Codice"));
        col("colTipologia", QStringLiteral("Tipologia"), 250, KV_FIELD("Tipologia"));
        col("colEuro", QStringLiteral("Valore in euro"), 200, KV_FIELD("Euro"));
        col("colMarca", QStringLiteral("Marca e modello"), 250, KV_FIELD("Marca"));
        col("colDescrizione", QStringLiteral("Descrizione"), 300, KV_FIELD("Descrizione"));
        col("colMatricola", QStringLiteral("Matricola"), 250, KV_FIELD("Matricola"));
        col("colAlimentazione", QStringLiteral("Alimentazione"), 250, KV_FIELD("Alimentazione"));
        col("colDimensioni", QStringLiteral("Dimensioni"), 250, KV_FIELD("Dimensioni"));
        col("colUtilizzo", QString::fromUtf8("Modalit\u00e0 di utilizzo"), 300, KV_FIELD("Utilizzo"));
        col("colDocumento", QStringLiteral("Documento di acquisto"), 300, KV_FIELD("Documento"));
        col("colDataAcq", QStringLiteral("Data di acquisto"), 150, KV_FIELD("DataAcq"));
        col("colGaranzia", QStringLiteral("Garanzia"), 250, KV_FIELD("Garanzia"));
        col("colPersona", QStringLiteral("Persona di contatto"), 250, KV_FIELD("Persona"));
        col("colTelAss", QStringLiteral("Tel. assistenza tecnica"), 250, KV_FIELD("TelAss"));
        col("colDataSca", QStringLiteral("Data prossima revisione"), 200, KV_FIELD("DataSca"));
        col("colDitta", QStringLiteral("Ditta fornitrice"), 250, KV_FIELD("Ditta"));
        col("colTitolare", QStringLiteral("Titolare o responsabile"), 250, KV_FIELD("Titolare"));
        col("colRecapito", QStringLiteral("Recapito preferenziale"), 250, KV_FIELD("Recapito"));
        col("colPagamento", QString::fromUtf8("Modalit\u00e0 di pagamento"), 250, KV_FIELD("Pagamento"));
        col("colEffettuata", QStringLiteral("Revisione effettuata"), 150,
            [](const Record& r) { return flagText(revisioneEffettuata(r)); });
        col("colNote", QStringLiteral("Note"), 300, KV_FIELD("Note"));
        return x;
    }();
#undef KV_FIELD
    return e;
}

QString attrezzatureCardTitle() { return QStringLiteral("SCHEDA ATTREZZATURA"); }

CardPrintRows attrezzatureCardRows(const std::function<QString(const QString&)>& text) {
    const auto t = [&text](const char* name) { return trimBlanks(text(QLatin1String(name))); };
    CardPrintRows rows = {
        {QStringLiteral("Codice attrezzatura:"), t("txtCodice")},
        {QStringLiteral("Tipologia:"), t("txtTipologia")},
        {QStringLiteral("Valore in euro:"), t("txtEuro")},
        {QStringLiteral("Marca e modello:"), t("txtMarca")},
        {QStringLiteral("Descrizione:"), t("txtDescrizione")},
        {QStringLiteral("Matricola:"), t("txtMatricola")},
        {QStringLiteral("Alimentazione:"), t("txtAlimentazione")},
        {QStringLiteral("Dimensioni:"), t("txtDimensioni")},
        {QString::fromUtf8("Modalit\u00e0 di utilizzo:"), t("txtUtilizzo")},
        {QStringLiteral("Documento di acquisto:"), t("txtDocumento")},
        {QStringLiteral("Data di acquisto:"), t("txtDataAcq")},
        {QStringLiteral("Garanzia:"), t("txtGaranzia")},
        {QStringLiteral("Persona di contatto:"), t("txtPersona")},
        {QStringLiteral("Tel. assistenza tecnica:"), t("txtTelAss")},
        {QStringLiteral("Data prossima revisione:"), t("txtDataSca")},
        {QStringLiteral("Ditta fornitrice:"), t("txtDitta")},
        {QStringLiteral("Titolare o responsabile:"), t("txtTitolare")},
        {QStringLiteral("Recapito preferenziale:"), t("txtRecapito")},
        {QString::fromUtf8("Modalit\u00e0 di pagamento:"), t("txtPagamento")},
        {QStringLiteral("Note:"), t("txtNote")},
    };
    rows.resize(24);
    return rows;
}

}  // namespace kv
