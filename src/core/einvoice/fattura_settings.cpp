#include "einvoice/fattura_settings.h"

#include <QPair>

#include "common/ini_file.h"
#include "common/save_file.h"
#include "common/text.h"
#include "dialogs/settings_files.h"

namespace kv {

namespace Dorvessa {
QString file() { return AliquoteIva::file(); }
}  // namespace Dorvessa

namespace {

// Writes the keys `values` of `section` into the invoice settings file in one
// replacement, each value without the blanks around it.
bool writeTrimmed(const QString& section, const QList<QPair<QString, QString>>& values, QString* error) {
    QList<QPair<QString, QString>> clean;
    for (const auto& v : values) clean.append({v.first, trimmed(v.second)});
    return writeIniValues(Dorvessa::file(), section, clean, error);
}

}  // namespace

namespace DittaEmittente {
QString section() { return QStringLiteral("Ditta Emittente"); }

const QList<Key>& keys() {
    static const QList<Key> k = {
        {QStringLiteral("Denominazione Ditta"), QStringLiteral("DenominazioneDitta")},
        {QStringLiteral("Cognome Titolare"), QStringLiteral("CognomeDitta")},
        {QStringLiteral("Nome Titolare"), QStringLiteral("NomeDitta")},
        {QStringLiteral("Partita Iva"), QStringLiteral("IdCodiceDitta")},
        {QStringLiteral("Codice Fiscale"), QStringLiteral("CodFiscDitta")},
        {QStringLiteral("Regime Fiscale"), QStringLiteral("RegimeFiscaleDitta")},
        {QStringLiteral("Indirizzo Sede"), QStringLiteral("IndirizzoDitta")},
        {QStringLiteral("Comune Sede"), QStringLiteral("ComuneDitta")},
        {QStringLiteral("Cap Sede"), QStringLiteral("CapDitta")},
        {QStringLiteral("Provincia Sede"), QStringLiteral("ProvDitta")},
        {QStringLiteral("Telefono Preferenziale"), QStringLiteral("TelefonoDitta")},
        {QStringLiteral("Email Preferenziale"), QStringLiteral("EmailDitta")},
        {QStringLiteral("Ufficio Rea"), QStringLiteral("UfficioDitta")},
        {QStringLiteral("Numero Rea"), QStringLiteral("NumeroREADitta")},
        {QStringLiteral("Capitale Sociale"), QStringLiteral("CapitaleSociale")},
        {QStringLiteral("Socio Unico"), QStringLiteral("SocioUnico")},
        {QStringLiteral("Stato Liquidazione"), QStringLiteral("StatoLiquidazioneDitta")},
    };
    return k;
}

QString xmlKey() { return QStringLiteral("Inserimento Xml"); }
QString xmlYes() { return QStringLiteral("Affermativo"); }
QString xmlNo() { return QStringLiteral("Negativo"); }

QString Values::text(const QString& field) const {
    for (int i = 0; i < keys().size() && i < texts.size(); ++i)
        if (keys()[i].field == field) return texts[i];
    return QString();
}

void Values::setText(const QString& field, const QString& text) {
    while (texts.size() < keys().size()) texts.append(QString());
    for (int i = 0; i < keys().size(); ++i)
        if (keys()[i].field == field) texts[i] = text;
}

Values of(const IniValues& ini) {
    Values v;
    for (const Key& k : keys()) v.texts << ini.value(section(), k.key);
    // Only the exact word counts: "affermativo" or "AFFERMATIVO" choose the surname.
    v.denominazioneInXml = trimmed(ini.value(section(), xmlKey())) == xmlYes();
    return v;
}

bool write(const Values& values, QString* error) {
    QList<QPair<QString, QString>> out;
    for (int i = 0; i < keys().size(); ++i) out.append({keys()[i].key, values.texts.value(i)});
    out.append({xmlKey(), values.denominazioneInXml ? xmlYes() : xmlNo()});
    return writeTrimmed(section(), out, error);
}
QString writeFailure() {
    return settingsNotSavedText(QStringLiteral("i dati della Ditta emittente"), Dorvessa::file());
}
QString readFailure() {
    return notReadText(QStringLiteral("i dati della Ditta emittente e le aliquote IVA"), Dorvessa::file());
}
}  // namespace DittaEmittente

namespace NumerazioneFatture {
QString section() { return QStringLiteral("Numerazione Fatture"); }
QString key() { return QStringLiteral("Inizio"); }
std::optional<QString> read() { return IniFile(Dorvessa::file()).readString(section(), key()); }
bool write(const QString& start, QString* error) { return writeTrimmed(section(), {{key(), start}}, error); }
QString readFailure() {
    return notReadText(QStringLiteral("l'inizio della numerazione delle fatture"), Dorvessa::file());
}
}  // namespace NumerazioneFatture

namespace DatiVenditore {
QString section() { return QStringLiteral("Dati Venditore"); }
const QStringList& keys() {
    static const QStringList k = {QStringLiteral("Venditore"), QStringLiteral("Indirizzo"), QStringLiteral("Telefono")};
    return k;
}
Values of(const IniValues& ini) {
    Values v;
    v.venditore = ini.value(section(), keys()[0]);
    v.indirizzo = ini.value(section(), keys()[1]);
    v.telefono = ini.value(section(), keys()[2]);
    return v;
}
bool write(const Values& values, QString* error) {
    return writeTrimmed(
        section(), {{keys()[0], values.venditore}, {keys()[1], values.indirizzo}, {keys()[2], values.telefono}}, error);
}
}  // namespace DatiVenditore

}  // namespace kv
