#include "registries/expclienti.h"

#include "dialogs/guida.h"
#include "registries/clienti_record.h"
#include "registries/clienti_views.h"
#include "common/list_text.h"

namespace kv {
namespace {

ExportColumn column(const char* name, const QString& gridHeader, int gridWidth, bool editable,
                    const QString& fileHeader, int fileWidth, std::function<QString(const Record&)> value) {
    return {QLatin1String(name), gridHeader, gridWidth, editable, fileHeader, fileWidth, std::move(value)};
}
// A column that shows one field under the same header in the grid and the file.
ExportColumn field(const char* name, const char* header, int gridWidth, bool editable, int fileWidth,
                   const char* fieldName) {
    const QString f = QLatin1String(fieldName);
    const QString h = QString::fromUtf8(header);
    return column(name, h, gridWidth, editable, h, fileWidth, [f](const Record& r) { return clientiField(r, f); });
}

ExportSetup exportSetup() {
    ExportSetup s;
    s.caption = QStringLiteral(" Esporta archivio clienti in Microsoft Excel");
    s.archivePath = [] { return clientiArchivePath(); };
    s.layout = &clientiLayout();
    s.columns = {
        column("colCliente", QStringLiteral("Cognome e nome cliente"), 250, false,
               QStringLiteral("Cognome e nome cliente"), 250,
               [](const Record& r) {
                   return clientiField(r, QStringLiteral("Cognome")) + QLatin1Char(' ') +
                          clientiField(r, QStringLiteral("Nome"));
               }),
        field("colDitta", "Denominazione Ditta", 250, false, 250, "Ditta"),
        field("colSesso", "Sesso", 100, false, 150, "Sesso"),
        field("colRecapito", "Telefono preferenziale", 200, false, 250, "Recapito"),
        field("colIndirizzoRes", "Indirizzo di residenza", 250, false, 300, "IndirizzoRes"),
        column("colComuneRes", QStringLiteral("Comune di residenza"), 250, true, QStringLiteral("Comune di residenza"),
               250,
               [](const Record& r) {
                   return clientiField(r, QStringLiteral("ComuneRes")) + QLatin1Char(' ') +
                          clientiField(r, QStringLiteral("ProvRes"));
               }),
        field("colCap", "CAP", 100, false, 180, "CapRes"),
        field("colTelCasa", "Tel. casa", 200, false, 250, "TelCasa"),
        field("colTelUff", "Tel. ufficio", 200, false, 250, "TelUff"),
        field("colTelCel", "Tel. cellulare", 200, false, 250, "TelCel"),
        field("colPec", "Indirizzo PEC", 250, false, 250, "Pec"),
        field("colEmail", "E-mail", 250, false, 250, "Email"),
        field("colCodFisc", "Codice fiscale", 150, false, 250, "CodFisc"),
        field("colPartitaIva", "Partita IVA", 150, true, 250, "PartitaIva"),
        // Payment-card numbers leave the card form only masked.
        column("colCarta", QStringLiteral("Carta di credito n."), 250, false, QStringLiteral("Carta di credito n."),
               300, [](const Record& r) { return maskCardNumber(clientiField(r, QStringLiteral("Carta"))); }),
        field("colIban", "IBAN", 250, true, 300, "Iban"),
        field("colVeicolo", "Tipo veicolo", 250, true, 250, "Veicolo"),
        field("colMarca", "Marca e modello", 250, true, 250, "Marca"),
        field("colColore", "Telaio", 250, false, 250, "Colore"),
        column("colImmatricolazione", QStringLiteral("Data immatricolazione"), 200, true,
               QStringLiteral("Anno immatricolazione"), 200,
               [](const Record& r) { return clientiField(r, QStringLiteral("Immatricolazione")); }),
        field("colAlimentazione", "Alimentazione", 250, false, 250, "Alimentazione"),
        field("colTarga", "Targa", 150, false, 200, "Targa"),
        field("colQuestioni", "Questioni in sospeso", 300, true, 300, "Questioni"),
        field("colNote", "Note", 350, true, 300, "Note"),
        field("colCodiceDest", "Codice Destinatario", 160, true, 200, "CodiceDest"),
    };
    s.fileName = QStringLiteral("Clienti.xls");
    s.worksheet = QStringLiteral("Riepilogo Clienti");
    s.helpTitle = QStringLiteral("Esportazione archivio clienti in Microsoft Excel.");
    s.helpParagraphs = helpParagraphs(QStringLiteral("registries/expclienti"));
    s.help = helpViewer;
    return s;
}

}  // namespace

TfrmExpClienti::TfrmExpClienti(QWidget* owner) : SpreadsheetExportDialog(owner, exportSetup()) {
    setObjectName(QStringLiteral("frmExpClienti"));
}

}  // namespace kv
