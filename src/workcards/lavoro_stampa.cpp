#include "workcards/lavoro_stampa.h"

#include "common/fixed_field.h"
#include "common/record_layout.h"
#include "common/text.h"
#include "workcards/lavoro_record.h"

namespace kv {
namespace {

QString yesNo(bool on) { return flagText(on); }

// The header objects shared by both prints, up to the vehicle state box.
void header(TestiStampa& t, const SchedaStampa& s) {
    auto add = [&](const char* object, const QString& text) { t.append({QLatin1String(object), text}); };
    auto prefixed = [&](const char* object, const char* prefix, const char* field) {
        add(object, QString::fromUtf8(prefix) + s.value(QLatin1String(field)));
    };
    prefixed("txtNumScheda", "Scheda di Lavoro n. ", "NumScheda");
    prefixed("txtData", "Data emissione:  ", "Data");
    add("txtPagamento", s.value(QStringLiteral("Pagamento")));
    add("txtFattura", s.value(QStringLiteral("Fattura")) + QString::fromUtf8(" - Importo totale: \u20ac ") +
                          s.value(QStringLiteral("TotFattura")));
    prefixed("txtCliente", "Cognome e nome:  ", "Cliente");
    prefixed("txtCodFisc", "Codice Fiscale:  ", "CodFisc");
    prefixed("txtRecapito", "Telefono:  ", "Recapito");
    prefixed("txtIndirizzoRes", "Indirizzo:  ", "IndirizzoRes");
    prefixed("txtVeicolo", "Tipo:  ", "Veicolo");
    prefixed("txtMarca", "Marca e modello:  ", "Marca");
    prefixed("txtColore", "Telaio:  ", "Colore");
    prefixed("txtImmatricolazione", "Data immatricolazione:  ", "Immatricolazione");
    prefixed("txtAlimentazione", "Alimentazione:  ", "Alimentazione");
    prefixed("txtTarga", "Targa:  ", "Targa");
    add("txtGaranzia", QStringLiteral("Garanzia:  ") + yesNo(s.garanzia));
    prefixed("txtCarburante", "Livello carburante:  ", "Carburante");
    prefixed("txtKm", "Km percorsi:  ", "Km");
    prefixed("txtTagliando", "Scadenza tagliando:  ", "Tagliando");
    prefixed("txtOlio", "Livelli olio:  ", "Olio");
}

}  // namespace

QString SchedaStampa::value(const QString& name) const { return trimBlanks(campi.value(name)); }

QString calceStampa(const QDateTime& now) {
    return QStringLiteral("Stampa eseguita in data ") + dateText(now.date()) + QStringLiteral(" alle ore ") +
           now.time().toString(QStringLiteral("hh:mm:ss"));
}

TestiStampa testiSchedaLavoro(const SchedaStampa& s, const QDateTime& now) {
    TestiStampa t;
    header(t, s);
    auto prefixed = [&](const char* object, const char* prefix, const char* field) {
        t.append({QLatin1String(object), QString::fromUtf8(prefix) + s.value(QLatin1String(field))});
    };
    prefixed("txtDataAccetta", "Data accettazione:  ", "DataAccetta");
    prefixed("txtOraAccetta", "Ora accettazione:  ", "OraAccetta");
    prefixed("txtLuogo", "Luogo intervento:  ", "Luogo");
    prefixed("txtDataRiconsegna", "Data riconsegna:  ", "DataRiconsegna");
    prefixed("txtOraRiconsegna", "Ora riconsegna:  ", "OraRiconsegna");
    prefixed("txtMeccanico", "Meccanico esecutore:  ", "Meccanico");
    for (const char* f : {"Anomalie", "Controlli", "Lavori", "Ricambi", "Raccomandazioni", "Annotazioni", "Stato"})
        t.append({QStringLiteral("txt") + QLatin1String(f), s.value(QLatin1String(f))});
    t.append({QStringLiteral("txtRiconsegnato"), yesNo(s.riconsegnato)});
    t.append({QStringLiteral("txtCalce"), calceStampa(now)});
    return t;
}

TestiStampa testiSchedaDettaglio(const SchedaStampa& s, const QDateTime& now) {
    TestiStampa t;
    header(t, s);
    t.append({QStringLiteral("txtDataAccetta"), QStringLiteral("Data accettazione:  ") + s.value(QStringLiteral("DataAccetta"))});
    t.append({QStringLiteral("txtDataRiconsegna"),
              QStringLiteral("Data riconsegna:  ") + s.value(QStringLiteral("DataRiconsegna"))});
    for (const char* column : {"Quant", "Codice", "Descrizione", "Prezzo", "PercSconto"})
        for (int n = 1; n <= kLavoroLines; ++n) {
            const QString name = QLatin1String(column) + RecordLayout::lineNo(n);
            t.append({QStringLiteral("txt") + name, s.value(name)});
        }
    t.append({QStringLiteral("txtAnnotazioni"), s.value(QStringLiteral("Annotazioni"))});
    t.append({QStringLiteral("txtCalce"), calceStampa(now)});
    return t;
}

}  // namespace kv
