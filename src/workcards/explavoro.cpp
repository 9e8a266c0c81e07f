#include "workcards/explavoro.h"

#include "dialogs/guida.h"
#include "common/fixed_field.h"
#include "ui/forms.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_record.h"

namespace kv {
namespace {

QString field(const Record& r, const QString& name) { return trimBlanks(r.get(name)); }

// A column that shows one field of the card.
ExportColumn column(const char* name, const char* gridHeader, int gridWidth, bool editable, const char* fileHeader,
                    int fileWidth, const char* fieldName) {
    const QString f = QLatin1String(fieldName);
    return {QLatin1String(name),
            QString::fromUtf8(gridHeader),
            gridWidth,
            editable,
            QString::fromUtf8(fileHeader),
            fileWidth,
            [f](const Record& r) { return field(r, f); }};
}

ExportSetup exportSetup() {
    ExportSetup s;
    s.caption = QStringLiteral(" Esporta archivio Schede di Lavoro in Microsoft Excel");
    s.archivePath = [] { return Forms::get<TfrmLavoro>()->archivePath(); };
    s.layout = &lavoroLayout();
    s.columns = {
        column("colNumScheda", "Scheda di Lavoro n.", 160, false, "Scheda n.", 160, "NumScheda"),
        column("colData", "Data emissione", 120, false, "Data emissione", 120, "Data"),
        column("colPagamento", "Modalit\u00e0 di pagamento", 250, false, "Modalit\u00e0 di pagamento", 250,
               "Pagamento"),
        column("colMarca", "Marca e modello veicolo", 250, false, "Marca e modello veicolo", 250, "Marca"),
        column("colTarga", "Targa", 200, false, "Targa", 200, "Targa"),
        column("colCarburante", "Livello carburante", 200, false, "Livello carburante", 200, "Carburante"),
        column("colKm", "Km percorsi", 200, false, "Km percorsi", 200, "Km"),
        column("colTagliando", "Scadenza tagliando", 200, false, "Scadenza tagliando", 200, "Tagliando"),
        column("colOlio", "Livelli olio", 250, false, "Livelli olio", 250, "Olio"),
        column("colCliente", "Cognome e nome Cliente", 250, false, "Cognome e nome Cliente", 250, "Cliente"),
        column("colCodFisc", "Codice fiscale", 200, false, "Codice fiscale", 250, "CodFisc"),
        column("colRecapito", "Telefono preferenziale", 250, false, "Telefono preferenziale", 250, "Recapito"),
        column("colIndirizzoRes", "Indirizzo e citt\u00e0", 300, false, "Indirizzo e citt\u00e0", 300, "IndirizzoRes"),
        column("colDataAccetta", "Data accettazione veicolo", 200, false, "Data accettazione veicolo", 250,
               "DataAccetta"),
        column("colLuogo", "Luogo intervento", 250, false, "Luogo intervento", 250, "Luogo"),
        column("colMeccanico", "Meccanico esecutore", 250, false, "Meccanico esecutore", 250, "Meccanico"),
        column("colAnomalie", "Anomalie segnalate dal Cliente", 350, false, "Anomalie segnalate dal Cliente", 400,
               "Anomalie"),
        column("colControlli", "Controlli effettuati", 350, false, "Controlli effettuati", 400, "Controlli"),
        column("colLavori", "Lavori eseguiti", 350, false, "Lavori eseguiti", 400, "Lavori"),
        column("colRicambi", "Ricambi e materiali utilizzati", 350, true, "Ricambi e materiali utilizzati", 400,
               "Ricambi"),
        column("colRaccomandazioni", "Raccomandazioni per il Cliente", 350, true, "Raccomandazioni per il Cliente", 400,
               "Raccomandazioni"),
        column("colStato", "Stato dei lavori", 250, true, "Stato dei lavori", 250, "Stato"),
        column("colAnnotazioni", "Annotazioni", 350, true, "Annotazioni", 400, "Annotazioni"),
        {QStringLiteral("colFattura"), QStringLiteral("Estremi ricevuta o fattura"), 250, true,
         QStringLiteral("Estremi ricevuta o fattura"), 250,
         [](const Record& r) {
             return field(r, QStringLiteral("Fattura")) + QString::fromUtf8(" \u20ac ") +
                    field(r, QStringLiteral("TotFattura"));
         }},
        column("colDataRiconsegna", "Data riconsegna veicolo", 200, true, "Data riconsegna veicolo", 250,
               "DataRiconsegna"),
    };
    s.fileName = QStringLiteral("Schede_di_Lavoro.xls");
    s.worksheet = QStringLiteral("Riepilogo Schede di Lavoro");
    s.helpTitle = QStringLiteral("Esportazione archivio Schede di Lavoro in Microsoft Excel.");
    s.helpParagraphs = helpParagraphs(QStringLiteral("workcards/explavoro"));
    s.help = helpViewer;
    return s;
}

}  // namespace

TfrmExpLavoro::TfrmExpLavoro(QWidget* owner) : SpreadsheetExportDialog(owner, exportSetup()) {
    setObjectName(QStringLiteral("frmExpLavoro"));
}

}  // namespace kv
