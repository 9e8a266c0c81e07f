#include "workcards/lavoro_stampa.h"

#include "common/fixed_field.h"
#include "common/record_layout.h"
#include "reports/print_footer.h"
#include "workcards/lavoro_record.h"

namespace kv {
namespace {

QString yesNo(bool on) { return flagText(on); }

// An object that prints a caption and the value of a field of the card.
void addPrefixed(TestiStampa& t, const SchedaStampa& s, const char* object, const char* prefix, const char* field) {
    t.append({QLatin1String(object), PrintedText::captioned(QString::fromUtf8(prefix), s.value(QLatin1String(field)))});
}

// The header objects shared by both prints, up to the vehicle state box.
void header(TestiStampa& t, const SchedaStampa& s) {
    auto add = [&](const char* object, const PrintedText& text) { t.append({QLatin1String(object), text}); };
    addPrefixed(t, s, "txtNumScheda", "Scheda di Lavoro n. ", "NumScheda");
    addPrefixed(t, s, "txtData", "Data emissione:  ", "Data");
    add("txtPagamento", s.value(QStringLiteral("Pagamento")));
    add("txtFattura", PrintedText(s.value(QStringLiteral("Fattura")))
                          .caption(QString::fromUtf8(" - Importo totale: \u20ac "))
                          .value(s.value(QStringLiteral("TotFattura"))));
    addPrefixed(t, s, "txtCliente", "Cognome e nome:  ", "Cliente");
    addPrefixed(t, s, "txtCodFisc", "Codice Fiscale:  ", "CodFisc");
    addPrefixed(t, s, "txtRecapito", "Telefono:  ", "Recapito");
    addPrefixed(t, s, "txtIndirizzoRes", "Indirizzo:  ", "IndirizzoRes");
    addPrefixed(t, s, "txtVeicolo", "Tipo:  ", "Veicolo");
    addPrefixed(t, s, "txtMarca", "Marca e modello:  ", "Marca");
    addPrefixed(t, s, "txtColore", "Telaio:  ", "Colore");
    addPrefixed(t, s, "txtImmatricolazione", "Data immatricolazione:  ", "Immatricolazione");
    addPrefixed(t, s, "txtAlimentazione", "Alimentazione:  ", "Alimentazione");
    addPrefixed(t, s, "txtTarga", "Targa:  ", "Targa");
    add("txtGaranzia", PrintedText::captioned(QStringLiteral("Garanzia:  "), yesNo(s.garanzia)));
    addPrefixed(t, s, "txtCarburante", "Livello carburante:  ", "Carburante");
    addPrefixed(t, s, "txtKm", "Km percorsi:  ", "Km");
    addPrefixed(t, s, "txtTagliando", "Scadenza tagliando:  ", "Tagliando");
    addPrefixed(t, s, "txtOlio", "Livelli olio:  ", "Olio");
}

}  // namespace

QString SchedaStampa::value(const QString& name) const { return trimBlanks(campi.value(name)); }

TestiStampa testiSchedaLavoro(const SchedaStampa& s, const QDateTime& now) {
    TestiStampa t;
    header(t, s);
    addPrefixed(t, s, "txtDataAccetta", "Data accettazione:  ", "DataAccetta");
    addPrefixed(t, s, "txtOraAccetta", "Ora accettazione:  ", "OraAccetta");
    addPrefixed(t, s, "txtLuogo", "Luogo intervento:  ", "Luogo");
    addPrefixed(t, s, "txtDataRiconsegna", "Data riconsegna:  ", "DataRiconsegna");
    addPrefixed(t, s, "txtOraRiconsegna", "Ora riconsegna:  ", "OraRiconsegna");
    addPrefixed(t, s, "txtMeccanico", "Meccanico esecutore:  ", "Meccanico");
    for (const char* f : {"Anomalie", "Controlli", "Lavori", "Ricambi", "Raccomandazioni", "Annotazioni", "Stato"})
        t.append({QStringLiteral("txt") + QLatin1String(f), s.value(QLatin1String(f))});
    t.append({QStringLiteral("txtRiconsegnato"), yesNo(s.riconsegnato)});
    t.append({QStringLiteral("txtCalce"), printFooter(now)});
    return t;
}

TestiStampa testiSchedaDettaglio(const SchedaStampa& s, const QDateTime& now) {
    TestiStampa t;
    header(t, s);
    addPrefixed(t, s, "txtDataAccetta", "Data accettazione:  ", "DataAccetta");
    addPrefixed(t, s, "txtDataRiconsegna", "Data riconsegna:  ", "DataRiconsegna");
    for (const char* column : {"Quant", "Codice", "Descrizione", "Prezzo", "PercSconto"})
        for (int n = 1; n <= kLavoroLines; ++n) {
            const QString name = QLatin1String(column) + RecordLayout::lineNo(n);
            t.append({QStringLiteral("txt") + name, s.value(name)});
        }
    t.append({QStringLiteral("txtAnnotazioni"), s.value(QStringLiteral("Annotazioni"))});
    t.append({QStringLiteral("txtCalce"), printFooter(now)});
    return t;
}

}  // namespace kv
