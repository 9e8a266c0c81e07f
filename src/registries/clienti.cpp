#include "registries/clienti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/fixed_field.h"
#include "common/text.h"
#include "dialogs/allegacartella.h"
#include "dialogs/carta.h"
#include "dialogs/guida.h"
#include "dialogs/iban.h"
#include "dialogs/partitaiva.h"
#include "registries/clienti_record.h"
#include "registries/clienti_views.h"
#include "registries/expclienti.h"
#include "registries/ricontatta.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "ui/field_helpers.h"
#include "ui/modal.h"
#include "ui/record_binding.h"
#include "ui/shell.h"
#include "ui/text_rules.h"

namespace kv {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

int capacityOf(const char* field) {
    const RecordLayout& l = clientiLayout();
    return l.at(l.require(QLatin1String(field))).capacity;
}

}  // namespace

TfrmClienti::TfrmClienti(QWidget* parent) : RegistryCardForm(clientiLayout(), &clientiArchivePath, parent) {
    setObjectName(QStringLiteral("frmClienti"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Anagrafica Clienti"));

    // Commands.
    auto command = [this](const char* name, const char* caption, const char* hint) {
        return addCommand(QLatin1String(name), u(caption), u(hint));
    };
    cmdNuovo = command("cmdNuovo", "Nuovo", "Prepara la schermata per la registrazione di una nuova scheda.");
    cmdSalva = command("cmdSalva", "Salva", "Salva la scheda corrente in archivio.");
    cmdDuplica = command("cmdDuplica", "Duplica",
                         "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti.");
    cmdTrova = command("cmdTrova", "Trova", "Trova una scheda in archivio.");
    cmdStampa = command("cmdStampa", "Stampa", "Stampa la scheda corrente.");
    cmdAnteprima = command("cmdAnteprima", "Anteprima", "Visualizza l'anteprima di stampa.");
    cmdPDF = command("cmdPDF", "Crea PDF", "Esporta la scheda in formato PDF.");
    cmdEsporta = command("cmdEsporta", "Esporta archivio", "Esporta le schede in archivio in un file di Microsoft Excel.");
    cmdFile = command("cmdFile", "Allega file", "Allega file alla scheda corrente.");
    cmdRicontatta = command("cmdRicontatta", "Da ricontattare", "Visualizza l'elenco dei clienti da ricontattare.");
    cmdGuida = command("cmdGuida", "Guida", "Visualizza la pagina della guida sensibile al contesto.");
    cmdEsci = command("cmdEsci", "Esci", "Esci da questa schermata di lavoro.");

    // Fields: typing limited to the capacity of the record field (the province
    // combos have no limit; the record keeps two characters).
    auto edit = [this](const char* field) {
        return makeEdit(QStringLiteral("txt") + QLatin1String(field), capacityOf(field));
    };
    txtCognome = edit("Cognome");
    txtNome = edit("Nome");
    txtDitta = edit("Ditta");
    txtSesso = edit("Sesso");
    txtRecapito = edit("Recapito");
    txtIndirizzoRes = edit("IndirizzoRes");
    txtProvRes = makeCombo(QStringLiteral("txtProvRes"), provinceCodes(), 32767);
    txtComuneRes = edit("ComuneRes");
    txtCapRes = edit("CapRes");
    txtDataNasc = edit("DataNasc");
    txtComuneNasc = edit("ComuneNasc");
    txtProvNasc = makeCombo(QStringLiteral("txtProvNasc"), provinceCodes(), 32767);
    txtTelCasa = edit("TelCasa");
    txtTelUff = edit("TelUff");
    txtTelCel = edit("TelCel");
    txtPec = edit("Pec");
    txtEmail = edit("Email");
    txtCodFisc = edit("CodFisc");
    txtCarta = edit("Carta");
    txtScadeCarta = edit("ScadeCarta");
    txtPartitaIva = edit("PartitaIva");
    txtIban = edit("Iban");
    txtVeicolo = edit("Veicolo");
    txtMarca = edit("Marca");
    txtColore = edit("Colore");
    txtImmatricolazione = edit("Immatricolazione");
    txtAlimentazione = edit("Alimentazione");
    txtTarga = edit("Targa");
    txtQuestioni = edit("Questioni");
    txtNote = edit("Note");
    txtCodiceDest = edit("CodiceDest");
    chkRicontatta = new QCheckBox(QStringLiteral("Da ricontattare"), this);
    chkRicontatta->setObjectName(QStringLiteral("chkRicontatta"));
    hint(chkRicontatta, u("Annota che il cliente \u00e8 da ricontattare per questioni in sospeso."));

    btnEmail = makeSmallButton(QStringLiteral("btnEmail"), QStringLiteral("@"),
                               QStringLiteral("Invia una e-mail all'indirizzo indicato."));
    btnCodFisc = makeSmallButton(QStringLiteral("btnCodFisc"), u("\u2713"), QStringLiteral("Controlla il codice fiscale."));
    btnPartitaIva = makeSmallButton(QStringLiteral("btnPartitaIva"), u("\u2713"),
                                    QStringLiteral("Controlla il numero di partita IVA."));
    btnCarta = makeSmallButton(QStringLiteral("btnCarta"), u("\u2713"),
                               QStringLiteral("Controlla il numero di carta di credito."));
    btnIban = makeSmallButton(QStringLiteral("btnIban"), u("\u2713"), QStringLiteral("Controlla l'IBAN."));
    impAutomezzo = makeSmallButton(QStringLiteral("impAutomezzo"), QStringLiteral("..."),
                                   QStringLiteral("Importa i dati dal parco automezzi."));

    // The caption of a province combo, beside its town.
    auto provCaption = [this](QComboBox* combo) -> QWidget* {
        auto* l = new QLabel(QStringLiteral("Prov."), this);
        l->setBuddy(combo);
        return l;
    };

    // Sections.
    QGridLayout* g = addSection(QStringLiteral("panAnagrafica"), QStringLiteral("Dati anagrafici"));
    placeField(g, 0, 0, QStringLiteral("Cognome:"), txtCognome);
    placeField(g, 0, 1, QStringLiteral("Nome:"), txtNome);
    placeField(g, 1, 0, QStringLiteral("Denominazione Ditta:"), txtDitta);
    placeField(g, 1, 1, QStringLiteral("Sesso:"), txtSesso);
    placeField(g, 2, 0, QStringLiteral("Data di nascita:"), txtDataNasc);
    placeField(g, 2, 1, QStringLiteral("Comune di nascita:"), txtComuneNasc, {provCaption(txtProvNasc), txtProvNasc});

    g = addSection(QStringLiteral("panResidenza"), QStringLiteral("Residenza e recapiti"));
    placeField(g, 0, 0, QStringLiteral("Telefono preferenziale:"), txtRecapito);
    placeField(g, 0, 1, QStringLiteral("Residente in Via / Piazza e numero civico:"), txtIndirizzoRes);
    placeField(g, 1, 0, QStringLiteral("Comune di residenza:"), txtComuneRes, {provCaption(txtProvRes), txtProvRes});
    placeField(g, 1, 1, QStringLiteral("CAP:"), txtCapRes);
    placeField(g, 2, 0, QStringLiteral("Tel. casa:"), txtTelCasa);
    placeField(g, 2, 1, QStringLiteral("Tel. ufficio:"), txtTelUff);
    placeField(g, 3, 0, QStringLiteral("Tel. cellulare:"), txtTelCel);
    placeField(g, 3, 1, QStringLiteral("Indirizzo PEC:"), txtPec);
    placeField(g, 4, 0, QStringLiteral("E-mail:"), txtEmail, {btnEmail});

    g = addSection(QStringLiteral("panFiscale"), QStringLiteral("Dati fiscali e pagamenti"));
    placeField(g, 0, 0, QStringLiteral("Codice fiscale:"), txtCodFisc, {btnCodFisc});
    placeField(g, 0, 1, QStringLiteral("Partita IVA:"), txtPartitaIva, {btnPartitaIva});
    placeField(g, 1, 0, QStringLiteral("Carta di credito n."), txtCarta, {btnCarta});
    placeField(g, 1, 1, QStringLiteral("Scadenza:"), txtScadeCarta);
    placeField(g, 2, 0, QStringLiteral("IBAN:"), txtIban, {btnIban});
    placeField(g, 2, 1, QStringLiteral("Codice Destinatario (attribuito da SdI):"), txtCodiceDest);

    g = addSection(QStringLiteral("panAutomezzo"), QStringLiteral("Automezzo"));
    placeField(g, 0, 0, QStringLiteral("Tipo veicolo:"), txtVeicolo, {impAutomezzo});
    placeField(g, 0, 1, QStringLiteral("Marca e modello:"), txtMarca);
    placeField(g, 1, 0, QStringLiteral("Telaio:"), txtColore);
    placeField(g, 1, 1, QStringLiteral("Data immatricolazione:"), txtImmatricolazione);
    placeField(g, 2, 0, QStringLiteral("Alimentazione:"), txtAlimentazione);
    placeField(g, 2, 1, QStringLiteral("Targa:"), txtTarga);

    g = addSection(QStringLiteral("panNote"), QStringLiteral("Questioni in sospeso e note"));
    placeField(g, 0, 0, QStringLiteral("Questioni in sospeso:"), txtQuestioni, {}, true);
    placeField(g, 1, 0, QStringLiteral("Note:"), txtNote, {}, true);
    g->addWidget(chkRicontatta, 2, 1);

    installFieldRules();
    const std::vector<QWidget*> chain = entryFields();
    for (size_t i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
    setTabOrder(chain.back(), chkRicontatta);

    setFirstField(txtCognome);
    setTaxCodeField(txtCodFisc);
    requireField(txtCognome, u("Attenzione: per salvare la scheda \u00e8 necessario indicare il cognome del cliente."));
    requireField(txtNome, u("Attenzione: per salvare la scheda \u00e8 necessario indicare il nome del cliente."));

    connect(cmdNuovo, &QPushButton::clicked, this, &TfrmClienti::cmdNuovoClick);
    connect(cmdSalva, &QPushButton::clicked, this, &TfrmClienti::cmdSalvaClick);
    connect(cmdDuplica, &QPushButton::clicked, this, &TfrmClienti::cmdDuplicaClick);
    connect(cmdTrova, &QPushButton::clicked, this, &TfrmClienti::cmdTrovaClick);
    connect(cmdStampa, &QPushButton::clicked, this, &TfrmClienti::cmdStampaClick);
    connect(cmdAnteprima, &QPushButton::clicked, this, &TfrmClienti::cmdAnteprimaClick);
    connect(cmdPDF, &QPushButton::clicked, this, &TfrmClienti::cmdPDFClick);
    connect(cmdEsporta, &QPushButton::clicked, this, &TfrmClienti::cmdEsportaClick);
    connect(cmdFile, &QPushButton::clicked, this, &TfrmClienti::cmdFileClick);
    connect(cmdRicontatta, &QPushButton::clicked, this, &TfrmClienti::cmdRicontattaClick);
    connect(cmdGuida, &QPushButton::clicked, this, &TfrmClienti::cmdGuidaClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmClienti::cmdEsciClick);
    connect(btnEmail, &QPushButton::clicked, this, &TfrmClienti::btnEmailClick);
    connect(btnCodFisc, &QPushButton::clicked, this, &TfrmClienti::btnCodFiscClick);
    connect(btnPartitaIva, &QPushButton::clicked, this, &TfrmClienti::btnPartitaIvaClick);
    connect(btnCarta, &QPushButton::clicked, this, &TfrmClienti::btnCartaClick);
    connect(btnIban, &QPushButton::clicked, this, &TfrmClienti::btnIbanClick);
    connect(impAutomezzo, &QPushButton::clicked, this, &TfrmClienti::impAutomezzoClick);

    finishCard();
    // Bind the controls now, before any dialog with like-named controls is a child.
    binding().control(QStringLiteral("Cognome"));
}

const QStringList& TfrmClienti::provinceCodes() {
    static const QStringList codes = QStringLiteral(
        "AG AL AN AO AP AQ AR AT AV BA BG BI BL BN BO BR BS BT BZ CA CB CE CH CI CL CN CO CR CS CT CZ EE EN FC FE FG "
        "FI FM FO FR GE GO GR IM IS KR LC LE LI LO LT LU MB MC MD ME MI MN MO MS MT NA NO NU OG OR OT PA PC PD PE PG "
        "PI PN PO PR PT PU PV PZ RA RC RE RG RI RM RN RO SA SI SO SP SR SS SV TA TE TN TO TP TR TS TV UD VA VB VC VE "
        "VI VR VT VV").split(QLatin1Char(' '));
    return codes;
}

std::vector<QWidget*> TfrmClienti::entryFields() const {
    return {txtCognome,  txtNome,       txtDitta,      txtSesso,      txtRecapito,         txtIndirizzoRes,
            txtProvRes,  txtComuneRes,  txtCapRes,     txtDataNasc,   txtComuneNasc,       txtProvNasc,
            txtTelCasa,  txtTelUff,     txtTelCel,     txtPec,        txtEmail,            txtCodFisc,
            txtCarta,    txtScadeCarta, txtPartitaIva, txtIban,       txtVeicolo,          txtMarca,
            txtColore,   txtImmatricolazione, txtAlimentazione, txtTarga, txtQuestioni,    txtNote,
            txtCodiceDest};
}

void TfrmClienti::installFieldRules() {
    installEntryChain(entryFields());
    for (QWidget* f : {static_cast<QWidget*>(txtCognome), static_cast<QWidget*>(txtNome),
                       static_cast<QWidget*>(txtDitta), static_cast<QWidget*>(txtRecapito),
                       static_cast<QWidget*>(txtIndirizzoRes), static_cast<QWidget*>(txtProvRes),
                       static_cast<QWidget*>(txtComuneRes), static_cast<QWidget*>(txtPec),
                       static_cast<QWidget*>(txtCodFisc), static_cast<QWidget*>(txtIban),
                       static_cast<QWidget*>(txtMarca), static_cast<QWidget*>(txtColore),
                       static_cast<QWidget*>(txtTarga)})
        addKeyFilter(f, KeyRule::Restricted);
    addKeyFilter(txtCodiceDest, KeyRule::RestrictedNoDegree);
    for (QWidget* f : {txtCapRes, txtCarta, txtPartitaIva}) addKeyFilter(f, KeyRule::Digits);

    for (QWidget* f : {static_cast<QWidget*>(txtProvRes), static_cast<QWidget*>(txtCapRes),
                       static_cast<QWidget*>(txtProvNasc), static_cast<QWidget*>(txtPec),
                       static_cast<QWidget*>(txtCodFisc), static_cast<QWidget*>(txtIban),
                       static_cast<QWidget*>(txtTarga), static_cast<QWidget*>(txtCodiceDest)})
        upperTrimWhileTyping(f);
    upperOnKeyRelease(txtSesso);
    trimOnKeyReleaseAndLeave(txtEmail);
    for (QComboBox* c : {txtProvRes, txtProvNasc}) {
        upperTrimOnLeave(c);
        clearSelectionOnFocus(c);
    }
}

RegistryCardForm::CardContent TfrmClienti::cardPrint() const {
    return {clientiCardTitle(), clientiCardRows([this](const QString& field) {
                const QWidget* c = findChild<QWidget*>(QStringLiteral("txt") + field);
                return c ? RecordBinding::text(c) : QString();
            }),
            QStringLiteral("Cliente.pdf")};
}

void TfrmClienti::cmdTrovaClick() {
    runDialog<TfrmTrovaClienti>(this, [&](TfrmTrovaClienti* d) { d->lblMemory->setText(QStringLiteral("clienti")); });
}

void TfrmClienti::cmdEsportaClick() {
    runDialog<TfrmExpClienti>(this);
}

void TfrmClienti::cmdRicontattaClick() {
    runDialog<TfrmRicontatta>(this);
}

void TfrmClienti::cmdFileClick() { TfrmAllegaCartella::open(this, QStringLiteral("clienti")); }

QString TfrmClienti::helpText() {
    const char* paragraphs[] = {
        "L'applicazione Anagrafica Clienti \u00e8 utile per velocizzare la compilazione delle Schede di Lavoro, dei "
        "preventivi, dei DDT e delle fatture elettroniche grazie alla possibilit\u00e0 di importare i dati, ma pu\u00f2 "
        "essere usata anche come una completa rubrica elettronica dotata di funzioni avanzate quali l'invio di e-mail "
        "al cliente, il controllo della validit\u00e0 del codice fiscale, della partita IVA, del numero di carta di "
        "credito e del codice IBAN.",
        "Nell'archivio anagrafico \u00e8 possibile annotare cognome, nome, denominazione della Ditta, data e luogo di "
        "nascita del cliente, l'indirizzo di residenza, il Codice Destinatario attribuito dal Sistema di Interscambio "
        "dell'Agenzia delle Entrate ai fini della fatturazione elettronica, i recapiti telefonici di casa, ufficio e "
        "cellulare, l'indirizzo e-mail e quello della PEC, il telefono preferenziale dove il cliente desidera essere "
        "contattato, il codice fiscale, il numero di partita IVA, il numero di carta di credito con relativa data di "
        "scadenza e l'IBAN bancario.",
        "La scheda del cliente consente, inoltre, di registrare le informazioni relative all'automezzo di sua "
        "propriet\u00e0 (tipo veicolo, marca e modello, telaio, data immatricolazione, alimentazione, targa). Il campo "
        "Note pu\u00f2 essere sfruttato per memorizzare ulteriori informazioni di qualsiasi genere relative al cliente.",
        "Per inserire una scheda in archivio, bisogna fare clic sul pulsante Nuovo, compilare i campi di testo che "
        "interessano e premere il pulsante Salva. Per modificare una scheda esistente, bisogna visualizzarla nella "
        "schermata di lavoro usando le frecce di scorrimento dei record o la funzione di ricerca, apportare le "
        "modifiche desiderate e premere Salva.",
        "Se esistono importanti questioni in sospeso con il cliente, \u00e8 possibile prenderne nota nel relativo campo "
        "di testo. Mettendo il segno di spunta sulla casella Da ricontattare, si inserisce la scheda in un elenco "
        "contenente tutti i clienti con questioni in sospeso che vogliono essere richiamati, ad esempio, nel momento in "
        "cui il problema \u00e8 stato risolto o quando ci sono novit\u00e0. Per visualizzare tale elenco, basta fare clic "
        "sul pulsante Da ricontattare.",
        "Il pulsante Duplica \u00e8 utile se si ha bisogno di registrare due o pi\u00f9 schede relative allo stesso "
        "cliente perch\u00e9, ad esempio, lo stesso possiede diversi automezzi e si vuole creare una scheda per "
        "ciascuno di essi. In questo modo, si potr\u00e0 richiamare in maniera opportuna la scheda relativa "
        "all'automezzo da riparare o revisionare in fase di compilazione dei vari documenti. Per duplicare la scheda "
        "di un cliente, basta visualizzare quella gi\u00e0 registrata in archivio, fare clic sul pulsante Duplica, "
        "inserire i nuovi dati e premere Salva.",
        "Per trovare le schede dei clienti in archivio \u00e8 possibile utilizzare uno o pi\u00f9 filtri di ricerca "
        "contemporaneamente. Ad esempio, si pu\u00f2 ottenere l'elenco di tutti i clienti a cui \u00e8 stato abbinato "
        "un certo tipo di veicolo, oppure di quelli che risiedono nello stesso Comune o che hanno determinate "
        "questioni in sospeso con l'autofficina.",
        "La funzione Allega file consente di abbinare alla scheda di ciascun cliente fino a tre file di qualsiasi "
        "genere che potrebbero contenere, ad esempio, la copia digitale del documento di riconoscimento. Il contenuto "
        "di ogni allegato pu\u00f2 essere descritto nell'apposito campo di testo e il file pu\u00f2 essere aperto in "
        "qualsiasi momento premendo il pulsante Apri.",
        "Appositi pulsanti consentono di controllare la validit\u00e0 del codice fiscale del cliente, del numero di "
        "carta di credito, dell'IBAN bancario e del numero di partita IVA. Se il numero di partita IVA \u00e8 esatto, "
        "il software indicher\u00e0 quale Ufficio provinciale lo ha rilasciato. Il campo E-mail \u00e8 affiancato da "
        "un pulsante che permette di lanciare l'applicazione presente sul proprio computer per la gestione della "
        "posta elettronica compilando in automatico la casella dell'indirizzo del destinatario.",
        "La scheda di ogni singolo cliente pu\u00f2 essere stampata su carta o salvata in un file PDF, mentre l'intero "
        "archivio pu\u00f2 essere esportato in un file di Microsoft Excel.",
    };
    QStringList out;
    for (const char* p : paragraphs) out << QString::fromUtf8(p);
    return kv::helpText(out);
}

void TfrmClienti::cmdGuidaClick() { showHelp(this, QStringLiteral("Applicazione Anagrafica Clienti."), helpText()); }

void TfrmClienti::btnEmailClick() { Shell::openUrl(Shell::mailto(trimBlanks(txtEmail->text()))); }

void TfrmClienti::btnPartitaIvaClick() { TfrmPartitaIva::open(this, txtPartitaIva->text()); }

void TfrmClienti::btnCartaClick() { TfrmCarta::open(this, txtCarta->text()); }

void TfrmClienti::btnIbanClick() { TfrmIban::open(this, txtIban->text()); }

void TfrmClienti::impAutomezzoClick() {
    runDialog<TfrmTrovaFlotta>(this, [&](TfrmTrovaFlotta* d) { d->lblMemory->setText(QStringLiteral("clienti")); });
}

void TfrmClienti::setVehicle(const Record& vehicle) {
    const auto f = [&vehicle](const char* name) { return trimBlanks(vehicle.get(QLatin1String(name))); };
    txtVeicolo->setText(f("Veicolo"));
    txtMarca->setText(f("Marca") + QLatin1Char(' ') + f("Modello"));
    txtColore->setText(f("Telaio"));
    txtImmatricolazione->setText(f("Immatricolazione"));
    txtAlimentazione->setText(f("Alimentazione"));
    txtTarga->setText(f("Targa"));
}

}  // namespace kv
