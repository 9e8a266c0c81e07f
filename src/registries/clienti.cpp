#include "registries/clienti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/fixed_field.h"
#include "common/program_folder.h"
#include "common/text.h"
#include "dialogs/allegacartella.h"
#include "dialogs/carta.h"
#include "dialogs/codfisc.h"
#include "dialogs/iban.h"
#include "dialogs/partitaiva.h"
#include "registries/clienti_record.h"
#include "registries/clienti_views.h"
#include "reports/card_print.h"
#include "registries/expclienti.h"
#include "registries/ricontatta.h"
#include "registries/registry_card_form.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "ui/card_navigator.h"
#include "ui/field_helpers.h"
#include "dialogs/guida.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/record_binding.h"
#include "ui/shell.h"
#include "ui/status_clear.h"
#include "ui/text_rules.h"

namespace kv {
namespace {

QPushButton* commandButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    return b;
}

QPushButton* smallButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedWidth(34);
    return b;
}

}  // namespace

TfrmClienti::TfrmClienti(QWidget* parent) : SectionForm(parent) {
    setObjectName(QStringLiteral("frmClienti"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Anagrafica Clienti"));
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1280, 800);
    setWindowState(Qt::WindowMaximized);
    buildForm();
    installFieldRules();

    binding_ = std::make_unique<RecordBinding>(this, clientiLayout());
    // Bind the controls now, before any dialog with like-named controls is a child.
    binding_->control(QStringLiteral("Cognome"));
    navigator_ = std::make_unique<CardNavigator>(
        this, clientiLayout(), lblPosizione,
        CardNavigator::Hooks{[] { return clientiArchivePath(); }, [this](const Record& r) { binding_->fromRecord(r); },
                             [this](Record& r) { binding_->toRecord(r); }});
}

TfrmClienti::~TfrmClienti() = default;

const QStringList& TfrmClienti::provinceCodes() {
    static const QStringList codes = QStringLiteral(
        "AG AL AN AO AP AQ AR AT AV BA BG BI BL BN BO BR BS BT BZ CA CB CE CH CI CL CN CO CR CS CT CZ EE EN FC FE FG "
        "FI FM FO FR GE GO GR IM IS KR LC LE LI LO LT LU MB MC MD ME MI MN MO MS MT NA NO NU OG OR OT PA PC PD PE PG "
        "PI PN PO PR PT PU PV PZ RA RC RE RG RI RM RN RO SA SI SO SP SR SS SV TA TE TN TO TP TR TS TV UD VA VB VC VE "
        "VI VR VT VV").split(QLatin1Char(' '));
    return codes;
}

void TfrmClienti::buildForm() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 6);
    root->setSpacing(6);

    // Commands.
    auto* panComandi = new QWidget(this);
    panComandi->setObjectName(QStringLiteral("panComandi"));
    auto* cmds = new QHBoxLayout(panComandi);
    cmds->setContentsMargins(0, 0, 0, 0);
    cmdNuovo = commandButton(panComandi, "cmdNuovo", QStringLiteral("Nuovo"));
    cmdSalva = commandButton(panComandi, "cmdSalva", QStringLiteral("Salva"));
    cmdDuplica = commandButton(panComandi, "cmdDuplica", QStringLiteral("Duplica"));
    cmdTrova = commandButton(panComandi, "cmdTrova", QStringLiteral("Trova"));
    cmdStampa = commandButton(panComandi, "cmdStampa", QStringLiteral("Stampa"));
    cmdAnteprima = commandButton(panComandi, "cmdAnteprima", QStringLiteral("Anteprima"));
    cmdPDF = commandButton(panComandi, "cmdPDF", QStringLiteral("Crea PDF"));
    cmdEsporta = commandButton(panComandi, "cmdEsporta", QStringLiteral("Esporta archivio"));
    cmdFile = commandButton(panComandi, "cmdFile", QStringLiteral("Allega file"));
    cmdRicontatta = commandButton(panComandi, "cmdRicontatta", QStringLiteral("Da ricontattare"));
    cmdGuida = commandButton(panComandi, "cmdGuida", QStringLiteral("Guida"));
    cmdEsci = commandButton(panComandi, "cmdEsci", QStringLiteral("Esci"));
    for (QPushButton* b : {cmdNuovo, cmdSalva, cmdDuplica, cmdTrova, cmdStampa, cmdAnteprima, cmdPDF, cmdEsporta,
                           cmdFile, cmdRicontatta, cmdGuida, cmdEsci})
        cmds->addWidget(b);
    root->addWidget(panComandi);

    // Navigation arrows around the record position.
    auto* panFrecce = new QWidget(this);
    panFrecce->setObjectName(QStringLiteral("panFrecce"));
    auto* nav = new QHBoxLayout(panFrecce);
    nav->setContentsMargins(0, 0, 0, 0);
    cmdPrimo = commandButton(panFrecce, "cmdPrimo", QStringLiteral("|<"));
    cmdIndietro = commandButton(panFrecce, "cmdIndietro", QStringLiteral("<"));
    cmdAvanti = commandButton(panFrecce, "cmdAvanti", QStringLiteral(">"));
    cmdUltimo = commandButton(panFrecce, "cmdUltimo", QStringLiteral(">|"));
    lblPosizione = new QLabel(panFrecce);
    lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
    lblPosizione->setAlignment(Qt::AlignCenter);
    lblPosizione->setMinimumWidth(80);
    QFont bold = lblPosizione->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    lblPosizione->setFont(bold);
    nav->addStretch();
    for (QWidget* w : {static_cast<QWidget*>(cmdPrimo), static_cast<QWidget*>(cmdIndietro),
                       static_cast<QWidget*>(lblPosizione), static_cast<QWidget*>(cmdAvanti),
                       static_cast<QWidget*>(cmdUltimo)})
        nav->addWidget(w);
    nav->addStretch();
    root->addWidget(panFrecce);

    // The card, in sections.
    auto* panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    auto* grid = new QGridLayout(panContainer);
    grid->setContentsMargins(0, 0, 0, 0);
    root->addWidget(panContainer, 1);

    struct Section {
        QGroupBox* box;
        QGridLayout* lay;
        int row = 0;
    };
    auto section = [&](const char* name, const QString& title, int r, int c, int span) {
        auto* box = new QGroupBox(title, panContainer);
        box->setObjectName(QLatin1String(name));
        auto* lay = new QGridLayout(box);
        lay->setHorizontalSpacing(10);
        lay->setVerticalSpacing(7);
        lay->setColumnStretch(1, 1);
        grid->addWidget(box, r, c, 1, span);
        return Section{box, lay, 0};
    };
    auto edit = [](Section& s, const char* name, const QString& caption, QPushButton* button = nullptr) {
        auto* e = new QLineEdit(s.box);
        e->setObjectName(QLatin1String(name));
        auto* l = new QLabel(caption, s.box);
        s.lay->addWidget(l, s.row, 0);
        s.lay->addWidget(e, s.row, 1);
        if (button) s.lay->addWidget(button, s.row, 2);
        ++s.row;
        return e;
    };
    auto combo = [](Section& s, const char* name, const QString& caption) {
        auto* c = new QComboBox(s.box);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(provinceCodes());
        c->setCurrentIndex(-1);
        c->setMaximumWidth(90);
        auto* l = new QLabel(caption, s.box);
        s.lay->addWidget(l, s.row, 0);
        s.lay->addWidget(c, s.row, 1, Qt::AlignLeft);
        ++s.row;
        return c;
    };

    Section anag = section("panAnagrafica", QStringLiteral("Dati anagrafici"), 0, 0, 1);
    txtCognome = edit(anag, "txtCognome", QStringLiteral("Cognome:"));
    txtNome = edit(anag, "txtNome", QStringLiteral("Nome:"));
    txtDitta = edit(anag, "txtDitta", QStringLiteral("Denominazione Ditta:"));
    txtSesso = edit(anag, "txtSesso", QStringLiteral("Sesso:"));
    txtSesso->setMaximumWidth(60);
    txtDataNasc = edit(anag, "txtDataNasc", QStringLiteral("Data di nascita:"));
    txtComuneNasc = edit(anag, "txtComuneNasc", QStringLiteral("Comune di nascita:"));
    txtProvNasc = combo(anag, "txtProvNasc", QStringLiteral("Prov."));

    Section res = section("panResidenza", QStringLiteral("Residenza e recapiti"), 0, 1, 1);
    txtRecapito = edit(res, "txtRecapito", QStringLiteral("Telefono preferenziale:"));
    txtIndirizzoRes = edit(res, "txtIndirizzoRes", QStringLiteral("Residente in Via / Piazza e numero civico:"));
    txtProvRes = combo(res, "txtProvRes", QStringLiteral("Prov."));
    txtComuneRes = edit(res, "txtComuneRes", QStringLiteral("Comune di residenza:"));
    txtCapRes = edit(res, "txtCapRes", QStringLiteral("CAP:"));
    txtTelCasa = edit(res, "txtTelCasa", QStringLiteral("Tel. casa:"));
    txtTelUff = edit(res, "txtTelUff", QStringLiteral("Tel. ufficio:"));
    txtTelCel = edit(res, "txtTelCel", QStringLiteral("Tel. cellulare:"));
    txtPec = edit(res, "txtPec", QStringLiteral("Indirizzo PEC:"));
    btnEmail = smallButton(res.box, "btnEmail", QStringLiteral("@"));
    txtEmail = edit(res, "txtEmail", QStringLiteral("E-mail:"), btnEmail);

    Section fisc = section("panFiscale", QStringLiteral("Dati fiscali e pagamenti"), 1, 0, 1);
    btnCodFisc = smallButton(fisc.box, "btnCodFisc", QStringLiteral("\u2713"));
    txtCodFisc = edit(fisc, "txtCodFisc", QStringLiteral("Codice fiscale:"), btnCodFisc);
    btnCarta = smallButton(fisc.box, "btnCarta", QStringLiteral("\u2713"));
    txtCarta = edit(fisc, "txtCarta", QStringLiteral("Carta di credito n."), btnCarta);
    txtScadeCarta = edit(fisc, "txtScadeCarta", QStringLiteral("Scadenza:"));
    btnPartitaIva = smallButton(fisc.box, "btnPartitaIva", QStringLiteral("\u2713"));
    txtPartitaIva = edit(fisc, "txtPartitaIva", QStringLiteral("Partita IVA:"), btnPartitaIva);
    btnIban = smallButton(fisc.box, "btnIban", QStringLiteral("\u2713"));
    txtIban = edit(fisc, "txtIban", QStringLiteral("IBAN:"), btnIban);
    txtCodiceDest = edit(fisc, "txtCodiceDest", QStringLiteral("Codice Destinatario (attribuito da SdI):"));

    Section veic = section("panAutomezzo", QStringLiteral("Automezzo"), 1, 1, 1);
    impAutomezzo = smallButton(veic.box, "impAutomezzo", QStringLiteral("\u2026"));
    txtVeicolo = edit(veic, "txtVeicolo", QStringLiteral("Tipo veicolo:"), impAutomezzo);
    txtMarca = edit(veic, "txtMarca", QStringLiteral("Marca e modello:"));
    txtColore = edit(veic, "txtColore", QStringLiteral("Telaio:"));
    txtImmatricolazione = edit(veic, "txtImmatricolazione", QStringLiteral("Data immatricolazione:"));
    txtAlimentazione = edit(veic, "txtAlimentazione", QStringLiteral("Alimentazione:"));
    txtTarga = edit(veic, "txtTarga", QStringLiteral("Targa:"));

    Section note = section("panNote", QStringLiteral("Questioni in sospeso e note"), 2, 0, 2);
    txtQuestioni = edit(note, "txtQuestioni", QStringLiteral("Questioni in sospeso:"));
    txtNote = edit(note, "txtNote", QStringLiteral("Note:"));
    chkRicontatta = new QCheckBox(QStringLiteral("Da ricontattare"), note.box);
    chkRicontatta->setObjectName(QStringLiteral("chkRicontatta"));
    note.lay->addWidget(chkRicontatta, note.row++, 1);

    // Attachment names and descriptions, kept out of sight.
    for (int i = 0; i < 3; ++i) {
        lblFile[static_cast<size_t>(i)] = new QLabel(this);
        lblFile[static_cast<size_t>(i)]->setObjectName(QStringLiteral("lblFile") + RecordLayout::lineNo(i + 1));
        lblFile[static_cast<size_t>(i)]->hide();
        lblDesc[static_cast<size_t>(i)] = new QLabel(this);
        lblDesc[static_cast<size_t>(i)]->setObjectName(QStringLiteral("lblDesc") + RecordLayout::lineNo(i + 1));
        lblDesc[static_cast<size_t>(i)]->hide();
    }

    // Status line.
    auto* panStato = new QWidget(this);
    panStato->setObjectName(QStringLiteral("panStato"));
    auto* st = new QHBoxLayout(panStato);
    st->setContentsMargins(4, 0, 4, 0);
    panInfo = new QLabel(QStringLiteral("Pronto per archiviare una nuova scheda..."), panStato);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setMinimumHeight(24);
    st->addWidget(panInfo, 1);
    root->addWidget(panStato);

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
    connect(cmdPrimo, &QPushButton::clicked, this, &TfrmClienti::cmdPrimoClick);
    connect(cmdIndietro, &QPushButton::clicked, this, &TfrmClienti::cmdIndietroClick);
    connect(cmdAvanti, &QPushButton::clicked, this, &TfrmClienti::cmdAvantiClick);
    connect(cmdUltimo, &QPushButton::clicked, this, &TfrmClienti::cmdUltimoClick);
    connect(btnEmail, &QPushButton::clicked, this, &TfrmClienti::btnEmailClick);
    connect(btnCodFisc, &QPushButton::clicked, this, &TfrmClienti::btnCodFiscClick);
    connect(btnPartitaIva, &QPushButton::clicked, this, &TfrmClienti::btnPartitaIvaClick);
    connect(btnCarta, &QPushButton::clicked, this, &TfrmClienti::btnCartaClick);
    connect(btnIban, &QPushButton::clicked, this, &TfrmClienti::btnIbanClick);
    connect(impAutomezzo, &QPushButton::clicked, this, &TfrmClienti::impAutomezzoClick);

    // Hints, and the areas that empty the status text.
    const std::pair<QWidget*, const char*> hints[] = {
        {cmdNuovo, "Prepara la schermata per la registrazione di una nuova scheda."},
        {cmdSalva, "Salva la scheda corrente in archivio."},
        {cmdDuplica, "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."},
        {cmdTrova, "Trova una scheda in archivio."},
        {cmdStampa, "Stampa la scheda corrente."},
        {cmdAnteprima, "Visualizza l'anteprima di stampa."},
        {cmdPDF, "Esporta la scheda in formato PDF."},
        {cmdEsporta, "Esporta le schede in archivio in un file di Microsoft Excel."},
        {cmdFile, "Allega file alla scheda corrente."},
        {cmdRicontatta, "Visualizza l'elenco dei clienti da ricontattare."},
        {cmdGuida, "Visualizza la pagina della guida sensibile al contesto."},
        {cmdEsci, "Esci da questa schermata di lavoro."},
        {cmdPrimo, "Visualizza la prima scheda in archivio."},
        {cmdIndietro, "Visualizza la scheda precedente in archivio."},
        {cmdAvanti, "Visualizza la scheda successiva in archivio."},
        {cmdUltimo, "Visualizza l'ultima scheda in archivio."},
        {btnEmail, "Invia una e-mail all'indirizzo indicato."},
        {btnCodFisc, "Controlla il codice fiscale."},
        {btnPartitaIva, "Controlla il numero di partita IVA."},
        {btnCarta, "Controlla il numero di carta di credito."},
        {btnIban, "Controlla l'IBAN."},
        {impAutomezzo, "Importa i dati dal parco automezzi."},
        {chkRicontatta, "Annota che il cliente \u00e8 da ricontattare per questioni in sospeso."},
    };
    for (const auto& h : hints) addStatusHint(h.first, panInfo, QString::fromUtf8(h.second));
    for (QWidget* w : {static_cast<QWidget*>(this), panContainer, panComandi, panFrecce, panStato,
                       static_cast<QWidget*>(lblPosizione), static_cast<QWidget*>(anag.box),
                       static_cast<QWidget*>(res.box), static_cast<QWidget*>(fisc.box),
                       static_cast<QWidget*>(veic.box), static_cast<QWidget*>(note.box)})
        clearStatusOnMouseMove(w, panInfo);
}

std::vector<QWidget*> TfrmClienti::entryFields() const {
    return {txtCognome,  txtNome,       txtDitta,    txtSesso,      txtRecapito,         txtIndirizzoRes,
            txtProvRes,  txtComuneRes,  txtCapRes,   txtDataNasc,   txtComuneNasc,       txtProvNasc,
            txtTelCasa,  txtTelUff,     txtTelCel,   txtPec,        txtEmail,            txtCodFisc,
            txtCarta,    txtScadeCarta, txtPartitaIva, txtIban,     txtVeicolo,          txtMarca,
            txtColore,   txtImmatricolazione, txtAlimentazione, txtTarga, txtQuestioni,  txtNote,
            txtCodiceDest};
}

void TfrmClienti::installFieldRules() {
    // Typing in each edit is limited to the capacity of its record field.
    const RecordLayout& layout = clientiLayout();
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (!e->objectName().startsWith(QLatin1String("txt"))) continue;
        const int i = layout.indexOf(e->objectName().mid(3));
        if (i >= 0) limitTypedLength(e, layout.at(i).capacity);
    }

    const std::vector<QWidget*> fields = entryFields();
    for (QWidget* f : fields) addFocusHighlight(f, QStringLiteral("eff") + f->objectName().mid(3));
    enterChain(fields, true);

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

void TfrmClienti::clearScreen(bool resetCombos) {
    binding_->clear();
    lblPosizione->clear();
    if (resetCombos) {
        for (QComboBox* c : {txtProvRes, txtProvNasc}) {
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        }
    }
    txtCognome->setFocus(Qt::OtherFocusReason);
}

void TfrmClienti::showEvent(QShowEvent* e) {
    SectionForm::showEvent(e);
    if (!e->spontaneous()) clearScreen(false);
}

void TfrmClienti::showRecord(const Record& record, qint64 position) {
    binding_->fromRecord(record);
    lblPosizione->setText(QString::number(position));
}

void TfrmClienti::cmdNuovoClick() { clearScreen(true); }
void TfrmClienti::cmdPrimoClick() { navigator_->first(); }
void TfrmClienti::cmdIndietroClick() { navigator_->previous(); }
void TfrmClienti::cmdAvantiClick() { navigator_->next(); }
void TfrmClienti::cmdUltimoClick() { navigator_->last(); }

void TfrmClienti::cmdSalvaClick() {
    if (trimBlanks(txtCognome->text()).isEmpty()) {
        Messages::warning(
            QString::fromUtf8("Attenzione: per salvare la scheda \u00e8 necessario indicare il cognome del cliente."), this);
        txtCognome->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (trimBlanks(txtNome->text()).isEmpty()) {
        Messages::warning(
            QString::fromUtf8("Attenzione: per salvare la scheda \u00e8 necessario indicare il nome del cliente."), this);
        txtNome->setFocus(Qt::OtherFocusReason);
        return;
    }
    navigator_->save();
}

void TfrmClienti::cmdDuplicaClick() {
    duplicateCard(this, lblPosizione, lblFile, lblDesc, clientiArchivePath(), clientiLayout(), txtCognome);
}

void TfrmClienti::cmdTrovaClick() {
    auto* d = new TfrmTrovaClienti(this);
    d->lblMemory->setText(QStringLiteral("clienti"));
    Modal::run(d);
    delete d;
}

QVector<CardRow> TfrmClienti::printRows() const {
    const auto rows = clientiCardRows([this](const QString& field) {
        return RecordBinding::text(findChild<QWidget*>(QStringLiteral("txt") + field));
    });
    QVector<CardRow> out;
    for (const auto& r : rows) out.push_back({r.first, r.second});
    return out;
}

void TfrmClienti::cmdStampaClick() { CardPrint::print(clientiCardTitle(), printRows(), this); }

void TfrmClienti::cmdAnteprimaClick() { CardPrint::preview(clientiCardTitle(), printRows(), this); }

void TfrmClienti::cmdPDFClick() {
    CardPrint::exportPdf(clientiCardTitle(), printRows(), QStringLiteral("Cliente.pdf"), this);
}

void TfrmClienti::cmdEsportaClick() {
    auto* d = new TfrmExpClienti(this);
    Modal::run(d);
    delete d;
}

void TfrmClienti::cmdRicontattaClick() {
    auto* d = new TfrmRicontatta(this);
    Modal::run(d);
    delete d;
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
    return out.join(QStringLiteral("\r\n\r\n"));
}

void TfrmClienti::cmdGuidaClick() { showHelp(this, QStringLiteral("Applicazione Anagrafica Clienti."), helpText()); }

void TfrmClienti::cmdEsciClick() { close(); }

void TfrmClienti::btnEmailClick() { Shell::openUrl(Shell::mailto(trimBlanks(txtEmail->text()))); }

void TfrmClienti::btnCodFiscClick() { checkTaxCode(this, txtCodFisc->text()); }

void TfrmClienti::btnPartitaIvaClick() { TfrmPartitaIva::open(this, txtPartitaIva->text()); }

void TfrmClienti::btnCartaClick() { TfrmCarta::open(this, txtCarta->text()); }

void TfrmClienti::btnIbanClick() { TfrmIban::open(this, txtIban->text()); }
void TfrmClienti::impAutomezzoClick() {
    auto* d = new TfrmTrovaFlotta(this);
    d->lblMemory->setText(QStringLiteral("clienti"));
    Modal::run(d);
    delete d;
}

}  // namespace kv
