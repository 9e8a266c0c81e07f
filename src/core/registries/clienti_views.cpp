#include "registries/clienti_views.h"

#include "common/fixed_field.h"
#include "common/list_text.h"

namespace kv {

QString clientiField(const Record& r, const QString& name) { return trimBlanks(r.get(name)); }

namespace {
QString lineWith(const Record& r, const QString& last) {
    const auto f = [&r](const char* name) { return clientiField(r, QLatin1String(name)); };
    return listColumn(f("Cognome") + QLatin1Char(' ') + f("Nome"), 30) + QLatin1String("  Tel. ") +
           listColumn(f("Recapito"), 16) + QLatin1String("  ") + listColumn(f("Marca"), 20) +
           QLatin1String("  Targa: ") + listColumn(f("Targa"), 10) + QLatin1String("  ") + clientiField(r, last);
}
}  // namespace

QString clientiSearchLine(const Record& r) { return lineWith(r, QStringLiteral("Note")); }

QString clientiRicontattaLine(const Record& r) { return lineWith(r, QStringLiteral("Questioni")); }

QString clientiCardTitle() { return QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"); }

CardPrintRows clientiCardRows(const std::function<QString(const QString&)>& value) {
    const auto v = [&value](const char* field) { return trimBlanks(value(QLatin1String(field))); };
    return {
        {QStringLiteral("Cognome e nome:"), v("Cognome") + QLatin1Char(' ') + v("Nome")},
        {QStringLiteral("Data di nascita:"), v("DataNasc")},
        {QStringLiteral("Comune di nascita:"), v("ComuneNasc") + QLatin1Char(' ') + v("ProvNasc")},
        {QStringLiteral("Codice Destinatario:"), v("CodiceDest")},
        {QStringLiteral("Telefono preferenziale:"), v("Recapito")},
        {QStringLiteral("Indirizzo di residenza:"), v("IndirizzoRes")},
        {QStringLiteral("Comune di residenza:"), v("ComuneRes") + QLatin1Char(' ') + v("ProvRes")},
        {QStringLiteral("Denominazione Ditta:"), v("Ditta")},
        {QStringLiteral("Tel. casa:"), v("TelCasa")},
        {QStringLiteral("Tel. ufficio:"), v("TelUff")},
        {QStringLiteral("Tel. cellulare:"), v("TelCel")},
        {QStringLiteral("Indirizzo PEC:"), v("Pec")},
        {QStringLiteral("E-mail:"), v("Email")},
        {QStringLiteral("Codice fiscale:"), v("CodFisc")},
        {QStringLiteral("Partita IVA:"), v("PartitaIva")},
        {QStringLiteral("Carta di credito:"), PrintedText::captioned(QStringLiteral("N. "), maskCardNumber(v("Carta")))
                                                  .caption(QStringLiteral("  -  Scadenza: "))
                                                  .value(v("ScadeCarta"))},
        {QStringLiteral("IBAN:"), v("Iban")},
        {QStringLiteral("Tipo veicolo:"), v("Veicolo")},
        {QStringLiteral("Marca e modello:"), v("Marca")},
        {QStringLiteral("Targa:"), v("Targa")},
        {QStringLiteral("Data immatricolazione:"),
         PrintedText(v("Immatricolazione")).caption(QStringLiteral("  -  Telaio: ")).value(v("Colore"))},
        {QStringLiteral("Alimentazione:"), v("Alimentazione")},
        {QStringLiteral("Questioni in sospeso:"), v("Questioni")},
        {QStringLiteral("Note:"), v("Note")},
    };
}

}  // namespace kv
