#include "schedule/scadenza_rules.h"

#include "common/fixed_field.h"
#include "common/text.h"
#include "schedule/scadenza_record.h"

namespace kv {
namespace {

QStringList twoDigitItems(int first, int last) {
    QStringList items;
    for (int i = first; i <= last; ++i) items << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return items;
}

const QString kSaveLead = QString::fromUtf8("Attenzione: per salvare la scheda \u00e8 necessario indicare ");

}  // namespace

const QStringList& scadenzaDays() {
    static const QStringList items = twoDigitItems(1, 31);
    return items;
}

const QStringList& scadenzaHours() {
    static const QStringList items = twoDigitItems(0, 23);
    return items;
}

const QStringList& scadenzaMinutes() {
    static const QStringList items = twoDigitItems(0, 59);
    return items;
}

bool validScadenzaDay(const QString& text) { return scadenzaDays().contains(trimBlanks(text)); }
bool validScadenzaMonth(const QString& text) { return scadenzaMonths().contains(trimBlanks(text)); }
bool validScadenzaHour(const QString& text) { return scadenzaHours().contains(trimBlanks(text)); }
bool validScadenzaMinutes(const QString& text) { return scadenzaMinutes().contains(trimBlanks(text)); }

QString costoCaption() { return QStringLiteral("Costo intervento"); }

AmountCheck checkCosto(const QString& text) {
    if (trimBlanks(text).isEmpty()) {
        AmountCheck r;
        r.text = QStringLiteral("0,00");
        return r;
    }
    return checkAmount(text, kCostoDecimals, kCostoCapacity);
}

QString costoWarning(AmountCheck::Status status) {
    if (status == AmountCheck::TooLarge)
        return QString::fromUtf8(
                   "Attenzione: il valore indicato nel campo %1 non pu\u00f2 essere archiviato "
                   "perch\u00e9 supera i %2 caratteri disponibili.")
            .arg(costoCaption())
            .arg(kCostoCapacity);
    return QString::fromUtf8(
               "Attenzione: il valore indicato nel campo %1 non \u00e8 un numero valido.\n\r\n\r"
               "Indicare un numero con la virgola per i decimali, ad esempio 250,50.")
        .arg(costoCaption());
}

ScadenzaSaveCheck checkScadenzaSave(const std::function<QString(const QString&)>& text) {
    ScadenzaSaveCheck out;
    const auto t = [&text](const char* control) { return trimBlanks(text(QLatin1String(control))); };
    const auto stop = [&out](const QString& message, const char* focus) {
        out.message = message;
        out.focus = QLatin1String(focus);
        return out;
    };

    // A blank cost is stored as "0,00"; a cost that is not a number, or does not
    // fit its field, is refused here rather than stored to break the lists later.
    const AmountCheck costo = checkCosto(text(QStringLiteral("txtCosto")));
    if (costo.status != AmountCheck::Ok) return stop(costoWarning(costo.status), "txtCosto");
    out.costo = costo.text;

    const QString giorno = t("txtGiorno");
    const QString mese = t("txtMese");
    const QString ore = t("txtOreApp");
    const QString minuti = t("txtMinutiApp");
    if (giorno.isEmpty()) return stop(kSaveLead + QStringLiteral("il giorno della scadenza."), "txtGiorno");
    if (giorno.size() < 2)
        return stop(kSaveLead + QStringLiteral("il giorno della scadenza usando due cifre."), "txtGiorno");
    if (mese.isEmpty()) return stop(kSaveLead + QStringLiteral("il mese della scadenza."), "txtMese");
    if (ore.isEmpty()) return stop(kSaveLead + QStringLiteral("l'ora dell'appuntamento."), "txtOreApp");
    if (minuti.isEmpty())
        return stop(kSaveLead + QStringLiteral("i minuti dell'ora dell'appuntamento."), "txtMinutiApp");
    if (ore.size() < 2)
        return stop(kSaveLead + QStringLiteral("l'ora dell'appuntamento usando due cifre."), "txtOreApp");
    if (minuti.size() < 2)
        return stop(kSaveLead + QStringLiteral("i minuti dell'ora dell'appuntamento usando due cifre."),
                    "txtMinutiApp");
    if (t("txtAvviso").isEmpty()) return stop(kSaveLead + QStringLiteral("i giorni di preavviso."), "txtAvviso");
    if (t("txtVeicolo").isEmpty()) return stop(kSaveLead + QStringLiteral("il tipo di veicolo."), "txtVeicolo");
    if (t("txtMarca").isEmpty()) return stop(kSaveLead + QStringLiteral("la marca del veicolo."), "txtMarca");
    if (t("txtModello").isEmpty()) return stop(kSaveLead + QStringLiteral("il modello del veicolo."), "txtModello");
    if (t("txtTarga").isEmpty()) return stop(kSaveLead + QStringLiteral("il numero di targa del veicolo."), "txtTarga");
    if (t("txtManutenzione").isEmpty())
        return stop(kSaveLead + QStringLiteral("il tipo di manutenzione da effettuare."), "txtManutenzione");

    out.ora = scadenzaOra(ore, minuti);
    if (scadenzaMonthNumber(mese) == 0)
        return stop(QString::fromUtf8("Attenzione: selezionare il mese dal menu a cascata.\n\r\n\r"
                                      "Per poter salvare la scheda \u00e8 necessario indicare una data valida."),
                    "txtMese");
    out.data = scadenzaData(giorno, mese, t("lblAnno"));
    if (!IsDate(out.data)) {
        out.plainBox = true;
        return stop(QStringLiteral("Attenzione: la data ") + out.data +
                        QString::fromUtf8(" non esiste.\n\r\n\rPer poter salvare la scheda \u00e8 necessario "
                                          "indicare una data valida."),
                    "txtGiorno");
    }
    out.ok = true;
    return out;
}

QString scadenzaPrintTitle() { return QStringLiteral("SCHEDA SCADENZA MANUTENZIONE"); }

std::vector<std::pair<QString, PrintedText>> scadenzaPrintRows(const std::function<QString(const QString&)>& text) {
    const auto t = [&text](const char* control) { return trimBlanks(text(QLatin1String(control))); };
    const auto flag = [&t](const char* control) { return flagText(flagValue(t(control))); };
    const QString blank = QStringLiteral(" ");
    return {
        {QStringLiteral("Data scadenza:"),
         t("txtGiorno") + QLatin1Char(' ') + t("txtMese") + QLatin1Char(' ') + t("lblAnno")},
        {QStringLiteral("Ora appuntamento:"), t("txtOreApp") + QLatin1Char(':') + t("txtMinutiApp")},
        {QStringLiteral("Giorni preavviso:"), t("txtAvviso")},
        {QStringLiteral("Proprietario o responsabile:"), t("txtConducente")},
        {QStringLiteral("Codice fiscale:"), t("txtCodFisc")},
        {QStringLiteral("Recapito preferenziale:"), t("txtRecapito")},
        {QStringLiteral("Tipo veicolo:"), t("txtVeicolo")},
        {QStringLiteral("Marca:"), t("txtMarca")},
        {QStringLiteral("Modello:"), t("txtModello")},
        {QStringLiteral("Colore:"), t("txtColore")},
        {QStringLiteral("Alimentazione:"), t("txtAlimentazione")},
        {QStringLiteral("Targa:"), t("txtTarga")},
        {QStringLiteral("Tipo manutenzione:"), t("txtManutenzione")},
        {QStringLiteral("Dettagli intervento:"), t("txtDettagli")},
        {QStringLiteral("Ricambi sostituiti:"), t("txtOfficina")},
        {QStringLiteral("Costo intervento:"), t("txtCosto")},
        {QStringLiteral("Meccanico esecutore:"), t("txtContatto")},
        {QStringLiteral("Note:"), t("txtNote")},
        {QStringLiteral("Appuntamento da confermare:"), flag("chkDaConfermare")},
        {QStringLiteral("Manutenzione effettuata:"), flag("chkEffettuata")},
        {blank, blank},
        {blank, blank},
        {blank, blank},
        {blank, blank},
    };
}

}  // namespace kv
