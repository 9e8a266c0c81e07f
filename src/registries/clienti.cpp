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
    return helpPageText(QStringLiteral("registries/clienti"));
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
