#include "workcards/lavoro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/archive.h"
#include "common/clock.h"
#include "common/fixed_field.h"
#include "common/ini_file.h"
#include "common/text.h"
#include "dialogs/allegacartella.h"
#include "dialogs/codfisc.h"
#include "dialogs/document_number.h"
#include "dialogs/guida.h"
#include "dialogs/numerazionedoc.h"
#include "dialogs/settings_files.h"
#include "registries/trovaclienti.h"
#include "ui/card_navigator.h"
#include "ui/field_helpers.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "workcards/anteprimalav.h"
#include "workcards/crea_pdf_lav.h"
#include "workcards/dariconsegnare.h"
#include "workcards/explavoro.h"
#include "workcards/importamagazzinodoc.h"
#include "workcards/lavoro_rules.h"
#include "workcards/stampadet.h"
#include "workcards/stampalav.h"
#include "workcards/trovalavoro.h"

namespace kv {
namespace {

const QString kCaption = QStringLiteral(" Kavelto 9.0 - Archivio Schede di Lavoro");

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TfrmLavoro::TfrmLavoro(QWidget* parent)
    : CardForm(
          lavoroLayout(), [this] { return archivePath(); }, Frame::Toolbar, parent) {
    setObjectName(QStringLiteral("frmLavoro"));
    setWindowTitle(kCaption);
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1260, 780);
    setWindowState(Qt::WindowMaximized);  // as the other module forms

    const QString num = QStringLiteral("panNumFattura"), veh = QStringLiteral("shpSezione01"),
                  cus = QStringLiteral("shpSezione02"), wrk = QStringLiteral("shpSezione03");
    const QString date = QStringLiteral("00/00/0000"), time = QStringLiteral("00:00");
    const Casing capitals = Casing::UpperTrimWhileTyping;
    const QString today = QStringLiteral("Inserisci la data corrente."), now = QStringLiteral("Indica l'ora corrente.");
    using F = CardField;
    CardTables t;
    t.cardName = QStringLiteral("la scheda di lavoro");
    // Enter runs from the number through the customer and the work, then the vehicle.
    t.sections = {CardSection::strip(num), CardSection::column(veh, "Dati del veicolo").enterAt(3),
                  CardSection::column(cus, "Cliente e accettazione").enterAt(1),
                  CardSection::column(wrk, "Lavori e riconsegna").enterAt(2)};
    t.commands = {
        // Record commands on the first row of the toolbar, the documents and settings on the second.
        CardCommand("cmdNuovo", "Nuovo", "Predispone la schermata per l'emissione di una nuova Scheda di Lavoro."),
        CardCommand("cmdSalva", "Salva", "Salva o aggiorna la Scheda di Lavoro corrente."),
        CardCommand("cmdTrova", "Trova", "Trova una Scheda di Lavoro in archivio.").into(cmdTrova),
        CardCommand("cmdImporta", "Importa cliente",
                    "Importa i dati del cliente e del veicolo dall'archivio anagrafico dei clienti.")
            .into(cmdImporta),
        CardCommand("cmdPrimo", "|<", "Visualizza la prima Scheda di Lavoro in archivio."),
        CardCommand("cmdIndietro", "<", "Visualizza la Scheda di Lavoro precedente in archivio."),
        CardCommand("cmdAvanti", ">", "Visualizza la Scheda di Lavoro successiva in archivio."),
        CardCommand("cmdUltimo", ">|", "Visualizza l'ultima Scheda di Lavoro in archivio."),
        CardCommand("cmdStampa", "Stampa", "Stampa la Scheda di Lavoro corrente.").bar(1).into(cmdStampa),
        CardCommand("cmdAnteprima", "Anteprima", "Visualizza l'anteprima di stampa della Scheda di Lavoro corrente.")
            .bar(1)
            .into(cmdAnteprima),
        CardCommand("cmdPDF", "PDF", "Esporta la Scheda di Lavoro corrente in formato PDF.").bar(1).into(cmdPDF),
        CardCommand("cmdAllega", "Allega", "Allega file alla Scheda di Lavoro corrente.").bar(1).into(cmdAllega),
        CardCommand("cmdRiconsegnati", "Da riconsegnare",
                    "Visualizza il riepilogo dei veicoli non riconsegnati ai clienti.")
            .bar(1)
            .into(cmdRiconsegnati),
        CardCommand("cmdEsporta", "Esporta archivio",
                    "Esporta le Schede di Lavoro in archivio in un file di Microsoft Excel.")
            .bar(1)
            .into(cmdEsporta),
        CardCommand("cmdNumerazione", "Numerazione",
                    "Imposta il numero iniziale per la numerazione delle Schede di Lavoro.")
            .bar(1)
            .into(cmdNumerazione),
        CardCommand("cmdGuida", "Guida", "Visualizza la pagina della guida sensibile al contesto.")
            .bar(1)
            .into(cmdGuida),
        CardCommand("cmdEsci", "Esci", "Esci da questa schermata di lavoro.").bar(1, true),
        // The buttons of the card.
        CardCommand("impData", "Oggi", today).beside("Data").into(impData),
        CardCommand("btnCodFisc", "Controlla", "Controlla il codice fiscale.").beside("CodFisc").into(btnCodFisc),
        CardCommand("impDataAccetta", "Oggi", today).beside("DataAccetta").into(impDataAccetta),
        CardCommand("impOraAccetta", "Adesso", now).beside("OraAccetta").into(impOraAccetta),
        CardCommand("btnDettagli", "Elenco prodotti e servizi forniti",
                    "Visualizza l'elenco dettagliato dei prodotti e servizi forniti.")
            .inTable()
            .into(btnDettagli),
        CardCommand("impDataRiconsegna", "Oggi", today).beside("DataRiconsegna").into(impDataRiconsegna),
        CardCommand("impOraRiconsegna", "Adesso", now).beside("OraRiconsegna").into(impOraRiconsegna),
        // The details panel.
        CardCommand("btnChiudi", "Chiudi", "Chiudi la schermata dei prodotti e servizi forniti.")
            .onPanel()
            .into(btnChiudi),
        CardCommand("btnStampa", "Stampa",
                    "Stampa la Scheda di Lavoro con l'elenco dettagliato dei prodotti e servizi forniti.")
            .onPanel()
            .into(btnStampa),
    };
    // In the order of the sections' rows (the tab order); every field wide enough
    // for the typical text of its kind.
    t.fields = {
        F::edit(txtNumScheda, "NumScheda", "Scheda di Lavoro n.")
            .in(num)
            .typical("000000")
            .required(
                u("Attenzione: per salvare la scheda \u00e8 necessario indicare il numero della Scheda di Lavoro."), 4),
        F::edit(txtData, "Data", "Data emissione:")
            .in(num)
            .typical(date)
            .required(u("Attenzione: per salvare la scheda \u00e8 necessario indicare la data della Scheda di Lavoro."),
                      5)
            .date(u("Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda \u00e8 necessario "
                    "indicare una data valida nel formato gg/mm/anno.")),
        F::edit(txtPagamento, "Pagamento", u("Modalit\u00e0 di pagamento:")).in(num),

        F::edit(txtVeicolo, "Veicolo", "Tipo veicolo:").in(veh).typical("Autocarro leggero"),
        F::edit(txtMarca, "Marca", "Marca e modello:")
            .in(veh)
            .typical("Volkswagen Golf 2.0 TDI")
            .required(
                u("Attenzione: per salvare la scheda \u00e8 necessario indicare la marca e il modello del veicolo."),
                1),
        F::edit(txtColore, "Colore", "Telaio:").in(veh).typical("WVWZZZ1KZAW000000"),
        F::edit(txtImmatricolazione, "Immatricolazione", "Data immatricolazione:").in(veh).typical(date),
        F::edit(txtAlimentazione, "Alimentazione", "Alimentazione:").in(veh).typical("Benzina / GPL"),
        F::edit(txtTarga, "Targa", "Targa:")
            .in(veh)
            .typical("AB 123 CD")
            .casing(capitals)
            .required(u("Attenzione: per salvare la scheda \u00e8 necessario indicare il numero di targa del veicolo."),
                      2),
        F::check(chkGaranzia, "Garanzia", "Garanzia").in(veh).hint(u("Indica che il veicolo \u00e8 in garanzia.")),
        F::combo(txtCarburante, "Carburante", "Livello carburante:", {"Riserva", "1/4", u("Met\u00e0"), "3/4", "Pieno"})
            .in(veh)
            .typical(u("Met\u00e0")),
        F::edit(txtKm, "Km", "Km percorsi:").in(veh).typical("000000"),
        F::edit(txtTagliando, "Tagliando", "Scadenza tagliando:").in(veh).typical("00/00/0000 - 000000 km"),
        F::longText(txtOlio, "Olio", "Livelli olio:", 2).in(veh),

        F::edit(txtCliente, "Cliente", "Cognome e nome cliente:")
            .in(cus)
            .typical("Bianchi Maria Antonietta")
            .required(u("Attenzione: per salvare la scheda \u00e8 necessario indicare il nome o la ragione sociale del "
                        "cliente."),
                      3),
        F::edit(txtCodFisc, "CodFisc", "Codice fiscale:").in(cus).typical(widestTaxCode()).casing(capitals),
        F::edit(txtRecapito, "Recapito", "Telefono preferenziale:").in(cus).typical("+39 333 1234567"),
        F::longText(txtIndirizzoRes, "IndirizzoRes", u("Indirizzo e citt\u00e0 di residenza:"), 2).in(cus),
        F::edit(txtDataAccetta, "DataAccetta", "Data accettazione veicolo:").in(cus).typical(date),
        F::edit(txtOraAccetta, "OraAccetta", "Ora:").in(cus).typical(time),
        F::combo(txtLuogo, "Luogo", "Luogo intervento:", {"Sede officina", "Su strada"})
            .in(cus)
            .typical("Sede officina"),
        F::edit(txtMeccanico, "Meccanico", "Meccanico esecutore:").in(cus).typical("Mario Rossi"),
        F::longText(txtAnomalie, "Anomalie", "Anomalie segnalate dal Cliente:", 4).in(cus),
        F::longText(txtControlli, "Controlli", "Controlli effettuati:", 4).in(cus),

        F::longText(txtLavori, "Lavori", "Lavori eseguiti:", 4).in(wrk),
        F::longText(txtRicambi, "Ricambi", "Ricambi e materiali utilizzati:", 4).in(wrk),
        F::longText(txtRaccomandazioni, "Raccomandazioni", "Raccomandazioni per il Cliente:", 4).in(wrk),
        F::combo(txtStato, "Stato", "Stato dei lavori:", {"Non pronto", "Non riparabile", "Riparato", "Revisionato"})
            .in(wrk)
            .typical("Non riparabile"),
        F::longText(txtAnnotazioni, "Annotazioni", "Annotazioni:", 4).in(wrk),
        F::command("btnDettagli").in(wrk),
        F::edit(txtFattura, "Fattura", "Numero e data ricevuta o fattura:")
            .in(wrk)
            .typical("Fattura 000 del 00/00/0000"),
        F::edit(txtTotFattura, "TotFattura", "Importo totale:").in(wrk).typical("00000,00").amount(4, true),
        F::edit(txtDataRiconsegna, "DataRiconsegna", "Data riconsegna veicolo:").in(wrk).typical(date),
        F::edit(txtOraRiconsegna, "OraRiconsegna", "Ora:").in(wrk).typical(time),
        F::check(chkRiconsegnato, "Riconsegnato", "Riconsegnato")
            .in(wrk)
            .hint(u("Indica che il veicolo \u00e8 stato riconsegnato al cliente.")),
    };
    t.lines = CardLines{
        QStringLiteral("Elenco prodotti e servizi forniti"),
        {
            F::lineEdit(txtQuant, "Quant", "Quant.").amount(2).maxWidth(80),
            F::lineEdit(txtCodice, "Codice", "Codice articolo:").maxWidth(170),
            F::lineEdit(txtDescrizione, "Descrizione", "Descrizione:").keys(KeyRule::RestrictedNoDegree).stretch(),
            F::lineEdit(txtPrezzo, "Prezzo", "Prezzo unitario:").amount(4).maxWidth(110),
            F::lineEdit(txtPercSconto, "PercSconto", "% Sc.").amount(2).maxWidth(70),
            F::lineCheck(chkEs, "Es", "Es.").hint("Contrassegna come articolo esente da IVA."),
            F::lineCommand(impMag, "impMag", "Magazzino", [this](int line) { impMagClick(line); })
                .hint("Importa i dati dell'articolo dal magazzino."),
        }};
    t.firstField = QStringLiteral("Veicolo");

    // Hidden state.
    lblFile = addStateLabel(QStringLiteral("lblFile"));
    lblAnno = addStateLabel(QStringLiteral("lblAnno"));
    lblInizio = addStateLabel(QStringLiteral("lblInizio"), QStringLiteral("1"));
    build(t);
    panNumFattura = section(num);
    panContainer = sectionsArea();
    panDettagli = detailsPanel();

    // Taking the focus makes the field being edited run its leave rule.
    btnFocus = new QPushButton(this);
    btnFocus->setObjectName(QStringLiteral("btnFocus"));
    btnFocus->setFlat(true);
    btnFocus->setFocusPolicy(Qt::ClickFocus);
    btnFocus->setGeometry(0, 0, 0, 0);
    connect(btnFocus, &QPushButton::clicked, this, &TfrmLavoro::btnFocusClick);
    setFocusTaker(btnFocus);

    navigator().accessErrorKind = [](CardNavigator::Command c) {
        return c == CardNavigator::Command::Save || c == CardNavigator::Command::First ? Messages::Kind::Warning
                                                                                       : Messages::Kind::Error;
    };
}

QString TfrmLavoro::archivePath() const { return trimBlanks(lblFile->text()); }

void TfrmLavoro::PulisciScheda() { clearCard(); }

void TfrmLavoro::cmdNuovoClick() {
    const std::optional<QString> inizio = NumerazioneDoc::read(NumerazioneDoc::find(QStringLiteral("lavoro"))->section);
    if (!inizio) {
        Messages::refusal(
            notReadText(QStringLiteral("l'inizio della numerazione delle schede di lavoro"), NumerazioneDoc::file()),
            this);
        return;
    }
    QString start = *inizio;
    if (trimBlanks(start).isEmpty()) start = QStringLiteral("1");
    lblInizio->setText(start);
    Archive archive(archivePath(), lavoroLayout());
    const qint64 stored = archive.count();
    // Checked before the card is cleared, so that a failure leaves the form as it was.
    if (stored < 0) {
        Messages::error(archiveErrorText(archive.path()), this);
        return;
    }
    // A start value that is no whole number is named, as the documents name theirs.
    const DocumentNumber number = nextDocumentNumber(start, stored, QStringLiteral("delle schede di lavoro"));
    if (!number.ok) {
        Messages::warning(number.message, this);
        return;
    }
    PulisciScheda();
    txtNumScheda->setText(number.text);
    txtData->setText(dateText(Clock::today()));
    txtVeicolo->setFocus();
}

void TfrmLavoro::cmdTrovaClick() {
    hideDetails();
    runWithToken<TfrmTrovaLavoro>(QStringLiteral("lavoro"));
}

void TfrmLavoro::cmdImportaClick() {
    hideDetails();
    runWithToken<TfrmTrovaClienti>(QStringLiteral("lavoro"));
}

void TfrmLavoro::cmdAllegaClick() { TfrmAllegaCartella::open(this, QStringLiteral("lavoro")); }
void TfrmLavoro::cmdStampaClick() { overCard<TfrmStampaLav>(); }
void TfrmLavoro::cmdAnteprimaClick() { overCard<TfrmAnteprimaLav>(); }
void TfrmLavoro::cmdPDFClick() { overCard<TfrmCrea_PDF_Lav>(); }
void TfrmLavoro::cmdEsportaClick() { overCard<TfrmExpLavoro>(); }
void TfrmLavoro::cmdRiconsegnatiClick() { overCard<TfrmDaRiconsegnare>(); }
void TfrmLavoro::cmdNumerazioneClick() {
    hideDetails();
    TfrmNumerazioneDoc::open(this, QStringLiteral("lavoro"));
}

void TfrmLavoro::cmdGuidaClick() { showHelp(this, lavoroHelpTitle(), lavoroHelpText()); }

void TfrmLavoro::btnCodFiscClick() { checkTaxCode(this, txtCodFisc->text()); }
void TfrmLavoro::btnStampaClick() { runDialog<TfrmStampaDet>(this); }

void TfrmLavoro::btnDettagliClick() {
    showDetails();
    txtQuant[0]->setFocus();
}

void TfrmLavoro::btnChiudiClick() {
    hideDetails();
    btnDettagli->setFocus();
}

void TfrmLavoro::btnFocusClick() { txtCodice[0]->setText(trimBlanks(txtCodice[0]->text())); }

void TfrmLavoro::impDataClick() { txtData->setText(dateText(Clock::today())); }
void TfrmLavoro::impDataAccettaClick() { txtDataAccetta->setText(dateText(Clock::today())); }
void TfrmLavoro::impDataRiconsegnaClick() { txtDataRiconsegna->setText(dateText(Clock::today())); }
void TfrmLavoro::impOraAccettaClick() { txtOraAccetta->setText(Clock::now().toString(QStringLiteral("HH:mm"))); }
void TfrmLavoro::impOraRiconsegnaClick() { txtOraRiconsegna->setText(Clock::now().toString(QStringLiteral("HH:mm"))); }

void TfrmLavoro::impMagClick(int line) {
    if (line < 1 || line > kLavoroLines) return;
    runDialog<TfrmImportaMagazzinoDoc>(this, [&](TfrmImportaMagazzinoDoc* dialog) {
        dialog->lblMemory->setText(QStringLiteral("lav_art_") + RecordLayout::lineNo(line));
        const QString quantity = trimBlanks(txtQuant[line - 1]->text());
        if (!quantity.isEmpty()) dialog->txtQuant->setText(quantity);
    });
}

void TfrmLavoro::setCustomer(const Record& customer) {
    const auto f = [&customer](const char* name) { return trimBlanks(customer.get(QLatin1String(name))); };
    txtCliente->setText(f("Cognome") + QLatin1Char(' ') + f("Nome"));
    txtIndirizzoRes->setText(f("IndirizzoRes") + QLatin1Char(' ') + f("ComuneRes"));
    txtRecapito->setText(f("Recapito"));
    txtCodFisc->setText(f("CodFisc"));
    txtVeicolo->setText(f("Veicolo"));
    txtMarca->setText(f("Marca"));
    txtColore->setText(f("Colore"));
    txtImmatricolazione->setText(f("Immatricolazione"));
    txtAlimentazione->setText(f("Alimentazione"));
    txtTarga->setText(f("Targa"));
}

}  // namespace kv
