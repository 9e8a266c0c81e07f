#include "registries/trovaclienti.h"

#include <QLineEdit>

#include "registries/flotta.h"
#include "registries/clienti.h"
#include "registries/clienti_record.h"
#include "registries/clienti_views.h"
#include "ui/forms.h"
#include "workcards/lavoro.h"

namespace kv {
namespace {

// What a pick writes, by caller token.
//
// Row format: { "token", writer }. The token is compared case-sensitively with
// the trimmed `lblMemory`. The writer receives the chosen card (read whole from
// the archive; take its fields with clientiField(r, "Name"), which trims them)
// and the card's 1-based position, and writes into the controls of the target
// form's single instance, Forms::get<TfrmX>(); controls not named stay as they
// were. A target form that the program does not have yet has no row; a token
// without a row writes nothing and the dialog still closes. To add a row:
// include the target form's header and append, e.g.
//
//   {"riepilogo", [](const Record& r, qint64) {
//        auto* f = Forms::get<TfrmMenuRiepLavoro>();
//        f->txtCliente->setText(clientiField(r, "Cognome") + " " + clientiField(r, "Nome"));
//        f->txtTarga->setText(clientiField(r, "Targa"));
//    }},
struct PickRow {
    const char* token;
    void (*write)(const Record& r, qint64 position);
};

const PickRow kPickRows[] = {
    // The vehicle card: the customer as the vehicle's owner.
    {"flotta",
     [](const Record& r, qint64) {
         auto* f = Forms::get<TfrmFlotta>();
         f->txtConducente->setText(clientiField(r, QStringLiteral("Cognome")) + QLatin1Char(' ') +
                                   clientiField(r, QStringLiteral("Nome")));
         f->txtCodFisc->setText(clientiField(r, QStringLiteral("CodFisc")));
         f->txtRecapito->setText(clientiField(r, QStringLiteral("Recapito")));
     }},
    // The customer card: the whole card, as a navigation shows it, at its position.
    {"clienti", [](const Record& r, qint64 position) { Forms::get<TfrmClienti>()->showRecord(r, position); }},
    // The work card: the customer and the customer's vehicle; the card's position stays.
    {"lavoro", [](const Record& r, qint64) {
         auto* f = Forms::get<TfrmLavoro>();
         f->txtCliente->setText(clientiField(r, "Cognome") + QLatin1Char(' ') + clientiField(r, "Nome"));
         f->txtIndirizzoRes->setText(clientiField(r, "IndirizzoRes") + QLatin1Char(' ') + clientiField(r, "ComuneRes"));
         f->txtRecapito->setText(clientiField(r, "Recapito"));
         f->txtCodFisc->setText(clientiField(r, "CodFisc"));
         f->txtVeicolo->setText(clientiField(r, "Veicolo"));
         f->txtMarca->setText(clientiField(r, "Marca"));
         f->txtColore->setText(clientiField(r, "Colore"));
         f->txtImmatricolazione->setText(clientiField(r, "Immatricolazione"));
         f->txtAlimentazione->setText(clientiField(r, "Alimentazione"));
         f->txtTarga->setText(clientiField(r, "Targa"));
     }},
};

void writePick(const QString& token, qint64 position, const Record& r) {
    for (const PickRow& row : kPickRows)
        if (token == QLatin1String(row.token)) row.write(r, position);
}

SearchSetup searchSetup() {
    SearchSetup s;
    s.caption = QStringLiteral(" Trova clienti in archivio");
    s.archivePath = [] { return clientiArchivePath(); };
    s.layout = &clientiLayout();
    s.criteria = {
        {QStringLiteral("txtCognome"), QStringLiteral("Cognome Cliente:"), QStringLiteral("Cognome")},
        {QStringLiteral("txtDitta"), QStringLiteral("Denominazione Ditta:"), QStringLiteral("Ditta")},
        {QStringLiteral("txtPartitaIva"), QStringLiteral("Partita IVA:"), QStringLiteral("PartitaIva")},
        {QStringLiteral("txtCodFisc"), QStringLiteral("Codice fiscale:"), QStringLiteral("CodFisc")},
        {QStringLiteral("txtComuneRes"), QStringLiteral("Comune di residenza:"), QStringLiteral("ComuneRes")},
        {QStringLiteral("txtMarca"), QStringLiteral("Marca e modello veicolo:"), QStringLiteral("Marca")},
        {QStringLiteral("txtTarga"), QStringLiteral("Targa:"), QStringLiteral("Targa")},
        {QStringLiteral("txtCodiceDest"), QStringLiteral("Codice Destinatario:"), QStringLiteral("CodiceDest")},
        {QStringLiteral("txtQuestioni"), QStringLiteral("Questioni in sospeso:"), QStringLiteral("Questioni")},
        {QStringLiteral("txtNote"), QStringLiteral("Note:"), QStringLiteral("Note")},
    };
    s.line = [](const Record& r) { return clientiSearchLine(r); };
    s.countText = QStringLiteral("Il presente riepilogo contiene %1 schede.");
    s.printTitle = QStringLiteral("Riepilogo clienti");
    s.pick = writePick;
    return s;
}

}  // namespace

TfrmTrovaClienti::TfrmTrovaClienti(QWidget* owner) : SearchDialog(owner, searchSetup()) {
    setObjectName(QStringLiteral("frmTrovaClienti"));
}

QStringList TfrmTrovaClienti::tokens() {
    QStringList out;
    for (const PickRow& row : kPickRows) out << QLatin1String(row.token);
    return out;
}

}  // namespace kv
