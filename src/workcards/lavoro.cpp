#include "workcards/lavoro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/archive.h"
#include "common/clock.h"
#include "common/fixed_field.h"
#include "common/ini_file.h"
#include "common/text.h"
#include "dialogs/allegacartella.h"
#include "dialogs/codfisc.h"
#include "ui/field_helpers.h"
#include "dialogs/guida.h"
#include "dialogs/numerazionedoc.h"
#include "dialogs/settings_files.h"
#include "registries/trovaclienti.h"
#include "ui/amount_field.h"
#include "ui/card_navigator.h"
#include "ui/field_helpers.h"
#include "ui/find_in_list.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/record_binding.h"
#include "ui/status_clear.h"
#include "ui/text_rules.h"
#include "ui/wrapped_line_edit.h"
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

QLineEdit* makeEdit(QWidget* parent, const QString& name, int limit) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    limitTypedLength(e, limit);
    return e;
}

// A long text: a field that shows it word-wrapped over `lines` lines.
QLineEdit* makeLongEdit(QWidget* parent, const QString& name, int limit, int lines) {
    auto* e = new WrappedLineEdit(lines, parent);
    e->setObjectName(name);
    limitTypedLength(e, limit);
    return e;
}

// A row whose caption stands above its field, so that a long text has the
// whole width of its section.
void addLongRow(QFormLayout* form, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    form->addRow(label);
    form->addRow(field);
}

QComboBox* makeCombo(QWidget* parent, const QString& name, int limit, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    // Free text: what the user types stays as typed, never completed to an item.
    makeFreeTextCombo(c);
    c->addItems(items);
    c->setCurrentIndex(-1);
    limitTypedLength(c->lineEdit(), limit);
    return c;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::ClickFocus);
    b->setAutoDefault(false);
    return b;
}

QWidget* withButtons(QWidget* parent, QWidget* field, std::initializer_list<QWidget*> buttons) {
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(field, 1);
    for (QWidget* b : buttons) box->addWidget(b);
    auto* holder = new QWidget(parent);
    holder->setLayout(box);
    return holder;
}

QString lineCaption(const QString& column, int line) {
    return QStringLiteral("%1 della riga %2").arg(column).arg(line);
}

}  // namespace

TfrmLavoro::TfrmLavoro(QWidget* parent) : SectionForm(parent) {
    setObjectName(QStringLiteral("frmLavoro"));
    setWindowTitle(kCaption);
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1260, 780);
    setWindowState(Qt::WindowMaximized);  // as the other module forms

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 4);
    root->setSpacing(4);

    // Toolbar with the record position between the arrows.
    auto* toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("shpRecord"));
    auto* tb = new QGridLayout(toolbar);
    tb->setContentsMargins(0, 0, 0, 0);
    tb->setHorizontalSpacing(3);
    tb->setVerticalSpacing(3);
    cmdNuovo = makeButton(toolbar, QStringLiteral("cmdNuovo"), QStringLiteral("Nuovo"));
    cmdSalva = makeButton(toolbar, QStringLiteral("cmdSalva"), QStringLiteral("Salva"));
    cmdTrova = makeButton(toolbar, QStringLiteral("cmdTrova"), QStringLiteral("Trova"));
    cmdImporta = makeButton(toolbar, QStringLiteral("cmdImporta"), QStringLiteral("Importa cliente"));
    cmdPrimo = makeButton(toolbar, QStringLiteral("cmdPrimo"), QStringLiteral("|<"));
    cmdIndietro = makeButton(toolbar, QStringLiteral("cmdIndietro"), QStringLiteral("<"));
    lblPosizione = new QLabel(toolbar);
    lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
    lblPosizione->setAlignment(Qt::AlignCenter);
    lblPosizione->setMinimumWidth(60);
    QFont bold = lblPosizione->font();
    bold.setBold(true);
    lblPosizione->setFont(bold);
    cmdAvanti = makeButton(toolbar, QStringLiteral("cmdAvanti"), QStringLiteral(">"));
    cmdUltimo = makeButton(toolbar, QStringLiteral("cmdUltimo"), QStringLiteral(">|"));
    cmdStampa = makeButton(toolbar, QStringLiteral("cmdStampa"), QStringLiteral("Stampa"));
    cmdAnteprima = makeButton(toolbar, QStringLiteral("cmdAnteprima"), QStringLiteral("Anteprima"));
    cmdPDF = makeButton(toolbar, QStringLiteral("cmdPDF"), QStringLiteral("PDF"));
    cmdAllega = makeButton(toolbar, QStringLiteral("cmdAllega"), QStringLiteral("Allega"));
    cmdRiconsegnati = makeButton(toolbar, QStringLiteral("cmdRiconsegnati"), QStringLiteral("Da riconsegnare"));
    cmdEsporta = makeButton(toolbar, QStringLiteral("cmdEsporta"), QStringLiteral("Esporta archivio"));
    cmdNumerazione = makeButton(toolbar, QStringLiteral("cmdNumerazione"), QStringLiteral("Numerazione"));
    cmdGuida = makeButton(toolbar, QStringLiteral("cmdGuida"), QStringLiteral("Guida"));
    cmdEsci = makeButton(toolbar, QStringLiteral("cmdEsci"), QStringLiteral("Esci"));
    // Record commands on the first row, the documents and settings on the second.
    int col = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdNuovo, cmdSalva, cmdTrova, cmdImporta, cmdPrimo, cmdIndietro,
                                                      lblPosizione, cmdAvanti, cmdUltimo})
        tb->addWidget(w, 0, col++);
    col = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdStampa, cmdAnteprima, cmdPDF, cmdAllega, cmdRiconsegnati,
                                                      cmdEsporta, cmdNumerazione, cmdGuida})
        tb->addWidget(w, 1, col++);
    tb->setColumnStretch(9, 1);
    tb->addWidget(cmdEsci, 1, 10);
    root->addWidget(toolbar);

    buildHeader();
    auto* area = new QWidget(this);
    auto* stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(panContainer, 0, 0);
    buildLines();
    stack->addWidget(panDettagli, 0, 0);
    root->addWidget(panNumFattura);
    root->addWidget(area, 1);

    panInfo = new QLabel(QStringLiteral("Pronto per archiviare una nuova scheda..."), this);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setWordWrap(false);
    panInfo->setFrameShape(QFrame::StyledPanel);
    root->addWidget(panInfo);

    // Hidden state.
    auto hidden = [this](const QString& name, const QString& text = QString()) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->hide();
        return l;
    };
    lblFile = hidden(QStringLiteral("lblFile"));
    lblAnno = hidden(QStringLiteral("lblAnno"));
    lblInizio = hidden(QStringLiteral("lblInizio"), QStringLiteral("1"));
    for (int i = 0; i < 3; ++i) {
        lblFiles[i] = hidden(QStringLiteral("lblFile") + RecordLayout::lineNo(i + 1));
        lblDescs[i] = hidden(QStringLiteral("lblDesc") + RecordLayout::lineNo(i + 1));
    }
    // Taking the focus makes the field being edited run its leave rule.
    btnFocus = new QPushButton(this);
    btnFocus->setObjectName(QStringLiteral("btnFocus"));
    btnFocus->setFlat(true);
    btnFocus->setFocusPolicy(Qt::ClickFocus);
    btnFocus->setGeometry(0, 0, 0, 0);
    connect(btnFocus, &QPushButton::clicked, this, &TfrmLavoro::btnFocusClick);

    binding_ = std::make_unique<RecordBinding>(this, lavoroLayout());
    binding_->control(QStringLiteral("NumScheda"));  // bind now, before any dialog child exists
    navigator_ = std::make_unique<CardNavigator>(
        this, lavoroLayout(), lblPosizione,
        CardNavigator::Hooks{[this] { return archivePath(); },
                             [this](const Record& r) { binding_->fromRecord(r); },
                             [this](Record& r) { binding_->toRecord(r); }});
    navigator_->accessErrorKind = [](CardNavigator::Command c) {
        return c == CardNavigator::Command::Save || c == CardNavigator::Command::First ? Messages::Kind::Warning
                                                                                        : Messages::Kind::Error;
    };

    installEntryRules();
    installHints();

    connect(cmdNuovo, &QPushButton::clicked, this, &TfrmLavoro::cmdNuovoClick);
    connect(cmdSalva, &QPushButton::clicked, this, &TfrmLavoro::cmdSalvaClick);
    connect(cmdPrimo, &QPushButton::clicked, this, &TfrmLavoro::cmdPrimoClick);
    connect(cmdIndietro, &QPushButton::clicked, this, &TfrmLavoro::cmdIndietroClick);
    connect(cmdAvanti, &QPushButton::clicked, this, &TfrmLavoro::cmdAvantiClick);
    connect(cmdUltimo, &QPushButton::clicked, this, &TfrmLavoro::cmdUltimoClick);
    connect(cmdTrova, &QPushButton::clicked, this, &TfrmLavoro::cmdTrovaClick);
    connect(cmdImporta, &QPushButton::clicked, this, &TfrmLavoro::cmdImportaClick);
    connect(cmdAllega, &QPushButton::clicked, this, &TfrmLavoro::cmdAllegaClick);
    connect(cmdStampa, &QPushButton::clicked, this, &TfrmLavoro::cmdStampaClick);
    connect(cmdAnteprima, &QPushButton::clicked, this, &TfrmLavoro::cmdAnteprimaClick);
    connect(cmdPDF, &QPushButton::clicked, this, &TfrmLavoro::cmdPDFClick);
    connect(cmdEsporta, &QPushButton::clicked, this, &TfrmLavoro::cmdEsportaClick);
    connect(cmdRiconsegnati, &QPushButton::clicked, this, &TfrmLavoro::cmdRiconsegnatiClick);
    connect(cmdNumerazione, &QPushButton::clicked, this, &TfrmLavoro::cmdNumerazioneClick);
    connect(cmdGuida, &QPushButton::clicked, this, &TfrmLavoro::cmdGuidaClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmLavoro::cmdEsciClick);
    connect(btnCodFisc, &QPushButton::clicked, this, &TfrmLavoro::btnCodFiscClick);
    connect(btnDettagli, &QPushButton::clicked, this, &TfrmLavoro::btnDettagliClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmLavoro::btnChiudiClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmLavoro::btnStampaClick);
    connect(impData, &QPushButton::clicked, this, &TfrmLavoro::impDataClick);
    connect(impDataAccetta, &QPushButton::clicked, this, &TfrmLavoro::impDataAccettaClick);
    connect(impDataRiconsegna, &QPushButton::clicked, this, &TfrmLavoro::impDataRiconsegnaClick);
    connect(impOraAccetta, &QPushButton::clicked, this, &TfrmLavoro::impOraAccettaClick);
    connect(impOraRiconsegna, &QPushButton::clicked, this, &TfrmLavoro::impOraRiconsegnaClick);
    for (int i = 0; i < kLavoroLines; ++i)
        connect(impMag[i], &QPushButton::clicked, this, [this, i] { impMagClick(i + 1); });
}

TfrmLavoro::~TfrmLavoro() = default;

void TfrmLavoro::buildHeader() {
    // Number, date and payment.
    panNumFattura = new QFrame(this);
    panNumFattura->setObjectName(QStringLiteral("panNumFattura"));
    auto* top = new QHBoxLayout(panNumFattura);
    top->setContentsMargins(4, 2, 4, 2);
    txtNumScheda = makeEdit(panNumFattura, QStringLiteral("txtNumScheda"), 30);
    txtData = makeEdit(panNumFattura, QStringLiteral("txtData"), 20);
    impData = makeButton(panNumFattura, QStringLiteral("impData"), QStringLiteral("Oggi"));
    txtPagamento = makeEdit(panNumFattura, QStringLiteral("txtPagamento"), 50);
    top->addWidget(new QLabel(QStringLiteral("Scheda di Lavoro n."), panNumFattura));
    top->addWidget(txtNumScheda);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Data emissione:"), panNumFattura));
    top->addWidget(txtData);
    top->addWidget(impData);
    top->addSpacing(12);
    top->addWidget(new QLabel(QString::fromUtf8("Modalit\u00e0 di pagamento:"), panNumFattura));
    top->addWidget(txtPagamento, 1);

    panContainer = new QFrame(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    auto* columns = new QHBoxLayout(panContainer);
    columns->setContentsMargins(0, 0, 0, 0);
    auto section = [this, columns](const QString& name, const QString& title) {
        auto* f = new QFrame(panContainer);
        f->setObjectName(name);
        f->setFrameShape(QFrame::StyledPanel);
        auto* form = new QFormLayout(f);
        form->setLabelAlignment(Qt::AlignRight);
        form->setRowWrapPolicy(QFormLayout::DontWrapRows);
        auto* t = new QLabel(title, f);
        QFont bf = t->font();
        bf.setBold(true);
        t->setFont(bf);
        form->addRow(t);
        columns->addWidget(f, 1);
        return std::make_pair(f, form);
    };

    // The vehicle.
    auto [veh, vf] = section(QStringLiteral("shpSezione01"), QStringLiteral("Dati del veicolo"));
    txtVeicolo = makeEdit(veh, QStringLiteral("txtVeicolo"), 50);
    txtMarca = makeEdit(veh, QStringLiteral("txtMarca"), 50);
    txtColore = makeEdit(veh, QStringLiteral("txtColore"), 50);
    txtImmatricolazione = makeEdit(veh, QStringLiteral("txtImmatricolazione"), 30);
    txtAlimentazione = makeEdit(veh, QStringLiteral("txtAlimentazione"), 50);
    txtTarga = makeEdit(veh, QStringLiteral("txtTarga"), 30);
    chkGaranzia = new QCheckBox(QStringLiteral("Garanzia"), veh);
    chkGaranzia->setObjectName(QStringLiteral("chkGaranzia"));
    txtCarburante = makeCombo(veh, QStringLiteral("txtCarburante"), 50,
                              {QStringLiteral("Riserva"), QStringLiteral("1/4"), QString::fromUtf8("Met\u00e0"),
                               QStringLiteral("3/4"), QStringLiteral("Pieno")});
    txtKm = makeEdit(veh, QStringLiteral("txtKm"), 30);
    txtTagliando = makeEdit(veh, QStringLiteral("txtTagliando"), 30);
    txtOlio = makeLongEdit(veh, QStringLiteral("txtOlio"), 120, 2);
    vf->addRow(QStringLiteral("Tipo veicolo:"), txtVeicolo);
    vf->addRow(QStringLiteral("Marca e modello:"), txtMarca);
    vf->addRow(QStringLiteral("Telaio:"), txtColore);
    vf->addRow(QStringLiteral("Data immatricolazione:"), txtImmatricolazione);
    vf->addRow(QStringLiteral("Alimentazione:"), txtAlimentazione);
    vf->addRow(QStringLiteral("Targa:"), txtTarga);
    vf->addRow(QString(), chkGaranzia);
    vf->addRow(QStringLiteral("Livello carburante:"), txtCarburante);
    vf->addRow(QStringLiteral("Km percorsi:"), txtKm);
    vf->addRow(QStringLiteral("Scadenza tagliando:"), txtTagliando);
    addLongRow(vf, QStringLiteral("Livelli olio:"), txtOlio);

    // The customer and the acceptance.
    auto [cus, cf] = section(QStringLiteral("shpSezione02"), QStringLiteral("Cliente e accettazione"));
    txtCliente = makeEdit(cus, QStringLiteral("txtCliente"), 50);
    txtCodFisc = makeEdit(cus, QStringLiteral("txtCodFisc"), 16);
    btnCodFisc = makeButton(cus, QStringLiteral("btnCodFisc"), QStringLiteral("Controlla"));
    txtRecapito = makeEdit(cus, QStringLiteral("txtRecapito"), 50);
    txtIndirizzoRes = makeLongEdit(cus, QStringLiteral("txtIndirizzoRes"), 120, 2);
    txtDataAccetta = makeEdit(cus, QStringLiteral("txtDataAccetta"), 20);
    impDataAccetta = makeButton(cus, QStringLiteral("impDataAccetta"), QStringLiteral("Oggi"));
    txtOraAccetta = makeEdit(cus, QStringLiteral("txtOraAccetta"), 5);
    impOraAccetta = makeButton(cus, QStringLiteral("impOraAccetta"), QStringLiteral("Adesso"));
    txtLuogo = makeCombo(cus, QStringLiteral("txtLuogo"), 50, {QStringLiteral("Sede officina"), QStringLiteral("Su strada")});
    txtMeccanico = makeEdit(cus, QStringLiteral("txtMeccanico"), 50);
    txtAnomalie = makeLongEdit(cus, QStringLiteral("txtAnomalie"), 250, 4);
    txtControlli = makeLongEdit(cus, QStringLiteral("txtControlli"), 250, 4);
    cf->addRow(QStringLiteral("Cognome e nome cliente:"), txtCliente);
    cf->addRow(QStringLiteral("Codice fiscale:"), withButtons(cus, txtCodFisc, {btnCodFisc}));
    cf->addRow(QStringLiteral("Telefono preferenziale:"), txtRecapito);
    addLongRow(cf, QString::fromUtf8("Indirizzo e citt\u00e0 di residenza:"), txtIndirizzoRes);
    cf->addRow(QStringLiteral("Data accettazione veicolo:"), withButtons(cus, txtDataAccetta, {impDataAccetta}));
    cf->addRow(QStringLiteral("Ora:"), withButtons(cus, txtOraAccetta, {impOraAccetta}));
    cf->addRow(QStringLiteral("Luogo intervento:"), txtLuogo);
    cf->addRow(QStringLiteral("Meccanico esecutore:"), txtMeccanico);
    addLongRow(cf, QStringLiteral("Anomalie segnalate dal Cliente:"), txtAnomalie);
    addLongRow(cf, QStringLiteral("Controlli effettuati:"), txtControlli);

    // The work, the invoice and the return.
    auto [wrk, wf] = section(QStringLiteral("shpSezione03"), QStringLiteral("Lavori e riconsegna"));
    txtLavori = makeLongEdit(wrk, QStringLiteral("txtLavori"), 250, 4);
    txtRicambi = makeLongEdit(wrk, QStringLiteral("txtRicambi"), 250, 4);
    txtRaccomandazioni = makeLongEdit(wrk, QStringLiteral("txtRaccomandazioni"), 250, 4);
    txtStato = makeCombo(wrk, QStringLiteral("txtStato"), 50,
                         {QStringLiteral("Non pronto"), QStringLiteral("Non riparabile"), QStringLiteral("Riparato"),
                          QStringLiteral("Revisionato")});
    txtAnnotazioni = makeLongEdit(wrk, QStringLiteral("txtAnnotazioni"), 250, 4);
    btnDettagli = new QPushButton(QStringLiteral("Elenco prodotti e servizi forniti"), wrk);
    btnDettagli->setObjectName(QStringLiteral("btnDettagli"));
    enterClicks(btnDettagli);
    txtFattura = makeEdit(wrk, QStringLiteral("txtFattura"), 50);
    txtTotFattura = makeEdit(wrk, QStringLiteral("txtTotFattura"), 10);
    txtTotFattura->setAlignment(Qt::AlignRight);
    txtTotFattura->setText(QStringLiteral("0,00"));
    txtDataRiconsegna = makeEdit(wrk, QStringLiteral("txtDataRiconsegna"), 20);
    impDataRiconsegna = makeButton(wrk, QStringLiteral("impDataRiconsegna"), QStringLiteral("Oggi"));
    txtOraRiconsegna = makeEdit(wrk, QStringLiteral("txtOraRiconsegna"), 5);
    impOraRiconsegna = makeButton(wrk, QStringLiteral("impOraRiconsegna"), QStringLiteral("Adesso"));
    chkRiconsegnato = new QCheckBox(QStringLiteral("Riconsegnato"), wrk);
    chkRiconsegnato->setObjectName(QStringLiteral("chkRiconsegnato"));
    addLongRow(wf, QStringLiteral("Lavori eseguiti:"), txtLavori);
    addLongRow(wf, QStringLiteral("Ricambi e materiali utilizzati:"), txtRicambi);
    addLongRow(wf, QStringLiteral("Raccomandazioni per il Cliente:"), txtRaccomandazioni);
    wf->addRow(QStringLiteral("Stato dei lavori:"), txtStato);
    addLongRow(wf, QStringLiteral("Annotazioni:"), txtAnnotazioni);
    wf->addRow(QString(), btnDettagli);
    wf->addRow(QStringLiteral("Numero e data ricevuta o fattura:"), txtFattura);
    wf->addRow(QStringLiteral("Importo totale:"), txtTotFattura);
    wf->addRow(QStringLiteral("Data riconsegna veicolo:"), withButtons(wrk, txtDataRiconsegna, {impDataRiconsegna}));
    wf->addRow(QStringLiteral("Ora:"), withButtons(wrk, txtOraRiconsegna, {impOraRiconsegna}));
    wf->addRow(QString(), chkRiconsegnato);

    // Every field wide enough for the typical text of its kind.
    const QString date = QStringLiteral("00/00/0000");
    const QString time = QStringLiteral("00:00");
    const std::pair<QWidget*, QString> typical[] = {
        {txtNumScheda, QStringLiteral("000000")},
        {txtData, date},
        {txtVeicolo, QStringLiteral("Autocarro leggero")},
        {txtMarca, QStringLiteral("Volkswagen Golf 2.0 TDI")},
        {txtColore, QStringLiteral("WVWZZZ1KZAW000000")},
        {txtImmatricolazione, date},
        {txtAlimentazione, QStringLiteral("Benzina / GPL")},
        {txtTarga, QStringLiteral("AB 123 CD")},
        {txtCarburante, QString::fromUtf8("Met\u00e0")},
        {txtKm, QStringLiteral("000000")},
        {txtTagliando, QStringLiteral("00/00/0000 - 000000 km")},
        {txtCliente, QStringLiteral("Bianchi Maria Antonietta")},
        {txtCodFisc, QStringLiteral("RSSMRA80A01H501U")},
        {txtRecapito, QStringLiteral("+39 333 1234567")},
        {txtDataAccetta, date},
        {txtOraAccetta, time},
        {txtLuogo, QStringLiteral("Sede officina")},
        {txtMeccanico, QStringLiteral("Mario Rossi")},
        {txtStato, QStringLiteral("Non riparabile")},
        {txtFattura, QStringLiteral("Fattura 000 del 00/00/0000")},
        {txtTotFattura, QStringLiteral("00000,00")},
        {txtDataRiconsegna, date},
        {txtOraRiconsegna, time},
    };
    for (const auto& [field, text] : typical) fitFieldTo(field, text);
}

void TfrmLavoro::buildLines() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panDettagli"));
    panel->setAutoFillBackground(true);
    panel->setFrameShape(QFrame::StyledPanel);
    panDettagli = panel;
    auto* outer = new QVBoxLayout(panel);
    auto* title = new QLabel(QStringLiteral("Elenco prodotti e servizi forniti"), panel);
    title->setObjectName(QStringLiteral("titDettagli"));
    QFont bf = title->font();
    bf.setBold(true);
    title->setFont(bf);
    outer->addWidget(title);

    auto* scroll = new QScrollArea(panel);
    scroll->setObjectName(QStringLiteral("bkgDettagli"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* lines = new QWidget(scroll);
    lines->setObjectName(QStringLiteral("panRighe"));
    auto* grid = new QGridLayout(lines);
    grid->setVerticalSpacing(2);
    const QStringList heads = {QStringLiteral("Quant."), QStringLiteral("Codice articolo:"),
                               QStringLiteral("Descrizione:"), QStringLiteral("Prezzo unitario:"),
                               QStringLiteral("% Sc."), QStringLiteral("Es.")};
    for (int c = 0; c < heads.size(); ++c) grid->addWidget(new QLabel(heads.at(c), lines), 0, c + 1);
    for (int i = 0; i < kLavoroLines; ++i) {
        const QString nn = RecordLayout::lineNo(i + 1);
        const int row = i + 1;
        grid->addWidget(new QLabel(QString::number(i + 1) + QLatin1Char('.'), lines), row, 0);
        txtQuant[i] = makeEdit(lines, QStringLiteral("txtQuant") + nn, 6);
        txtCodice[i] = makeEdit(lines, QStringLiteral("txtCodice") + nn, 20);
        txtDescrizione[i] = makeEdit(lines, QStringLiteral("txtDescrizione") + nn, 55);
        txtPrezzo[i] = makeEdit(lines, QStringLiteral("txtPrezzo") + nn, 10);
        txtPercSconto[i] = makeEdit(lines, QStringLiteral("txtPercSconto") + nn, 6);
        chkEs[i] = new QCheckBox(lines);
        chkEs[i]->setObjectName(QStringLiteral("chkEs") + nn);
        impMag[i] = makeButton(lines, QStringLiteral("impMag") + nn, QStringLiteral("Magazzino"));
        for (QLineEdit* e : {txtQuant[i], txtPrezzo[i], txtPercSconto[i]}) e->setAlignment(Qt::AlignRight);
        txtQuant[i]->setMaximumWidth(80);
        txtCodice[i]->setMaximumWidth(170);
        txtPrezzo[i]->setMaximumWidth(110);
        txtPercSconto[i]->setMaximumWidth(70);
        grid->addWidget(txtQuant[i], row, 1);
        grid->addWidget(txtCodice[i], row, 2);
        grid->addWidget(txtDescrizione[i], row, 3);
        grid->addWidget(txtPrezzo[i], row, 4);
        grid->addWidget(txtPercSconto[i], row, 5);
        grid->addWidget(chkEs[i], row, 6);
        grid->addWidget(impMag[i], row, 7);
    }
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(kLavoroLines + 1, 1);
    scroll->setWidget(lines);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), panel);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    enterClicks(btnChiudi);
    btnStampa = new QPushButton(QStringLiteral("Stampa"), panel);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    enterClicks(btnStampa);
    buttons->addWidget(btnChiudi);
    buttons->addWidget(btnStampa);
    outer->addLayout(buttons);
    panel->hide();
}

void TfrmLavoro::installEntryRules() {
    // Header fields in the order of the Enter cycle.
    const std::vector<QWidget*> header = {
        txtNumScheda, txtData, txtPagamento, txtCliente, txtCodFisc, txtRecapito, txtIndirizzoRes, txtDataAccetta,
        txtOraAccetta, txtLuogo, txtMeccanico, txtAnomalie, txtControlli, txtLavori, txtRicambi, txtRaccomandazioni,
        txtStato, txtAnnotazioni, txtFattura, txtTotFattura, txtDataRiconsegna, txtOraRiconsegna, txtVeicolo,
        txtMarca, txtColore, txtImmatricolazione, txtAlimentazione, txtTarga, txtCarburante, txtKm, txtTagliando,
        txtOlio};
    for (QWidget* f : header) addFocusHighlight(f, QStringLiteral("eff") + f->objectName().mid(3));
    enterChain(header, true);
    for (QComboBox* c : {txtCarburante, txtLuogo, txtStato}) clearSelectionOnFocus(c);
    // Tax code and plate: trimmed capitals while typing.
    upperTrimWhileTyping(txtCodFisc);
    upperTrimWhileTyping(txtTarga);

    // Amount fields: digits and comma; normalised on leaving, a text that is not
    // a number that fits kept and reported (the save refuses it).
    auto amount = [](QLineEdit* f, int decimals, int capacity, bool emptyAsZero, const QString& caption) {
        AmountRule rule;
        rule.caption = caption;
        rule.decimals = decimals;
        rule.capacity = capacity;
        rule.emptyAsZero = emptyAsZero;
        installAmountField(f, rule);
    };
    amount(txtTotFattura, 4, 10, true, QStringLiteral("Importo totale"));

    for (int i = 0; i < kLavoroLines; ++i) {
        const int n = i + 1;
        enterChain({txtQuant[i], txtCodice[i], txtDescrizione[i], txtPrezzo[i], txtPercSconto[i], chkEs[i]});
        enterRuns(chkEs[i], [] {});  // Enter on the exemption box does nothing
        addKeyFilter(txtDescrizione[i], KeyRule::RestrictedNoDegree);
        amount(txtQuant[i], 2, 6, false, lineCaption(QStringLiteral("Quant."), n));
        amount(txtPrezzo[i], 4, 10, false, lineCaption(QStringLiteral("Prezzo unitario"), n));
        amount(txtPercSconto[i], 2, 6, false, lineCaption(QStringLiteral("% Sc."), n));
    }

    // Tab order of the card.
    std::vector<QWidget*> tab = {txtNumScheda, txtData, txtPagamento, txtVeicolo, txtMarca, txtColore,
                                 txtImmatricolazione, txtAlimentazione, txtTarga, chkGaranzia, txtCarburante, txtKm,
                                 txtTagliando, txtOlio, txtCliente, txtCodFisc, txtRecapito, txtIndirizzoRes,
                                 txtDataAccetta, txtOraAccetta, txtLuogo, txtMeccanico, txtAnomalie, txtControlli,
                                 txtLavori, txtRicambi, txtRaccomandazioni, txtStato, txtAnnotazioni, btnDettagli,
                                 txtFattura, txtTotFattura, txtDataRiconsegna, txtOraRiconsegna, chkRiconsegnato};
    for (int i = 0; i < kLavoroLines; ++i)
        tab.insert(tab.end(), {txtQuant[i], txtCodice[i], txtDescrizione[i], txtPrezzo[i], txtPercSconto[i], chkEs[i]});
    tab.push_back(btnChiudi);
    tab.push_back(btnStampa);
    for (size_t i = 0; i + 1 < tab.size(); ++i) setTabOrder(tab[i], tab[i + 1]);
}

void TfrmLavoro::installHints() {
    const std::pair<QWidget*, const char*> hints[] = {
        {cmdNuovo, "Predispone la schermata per l'emissione di una nuova Scheda di Lavoro."},
        {cmdSalva, "Salva o aggiorna la Scheda di Lavoro corrente."},
        {cmdTrova, "Trova una Scheda di Lavoro in archivio."},
        {cmdPrimo, "Visualizza la prima Scheda di Lavoro in archivio."},
        {cmdIndietro, "Visualizza la Scheda di Lavoro precedente in archivio."},
        {cmdAvanti, "Visualizza la Scheda di Lavoro successiva in archivio."},
        {cmdUltimo, "Visualizza l'ultima Scheda di Lavoro in archivio."},
        {cmdStampa, "Stampa la Scheda di Lavoro corrente."},
        {cmdAnteprima, "Visualizza l'anteprima di stampa della Scheda di Lavoro corrente."},
        {cmdPDF, "Esporta la Scheda di Lavoro corrente in formato PDF."},
        {cmdAllega, "Allega file alla Scheda di Lavoro corrente."},
        {cmdRiconsegnati, "Visualizza il riepilogo dei veicoli non riconsegnati ai clienti."},
        {cmdEsporta, "Esporta le Schede di Lavoro in archivio in un file di Microsoft Excel."},
        {cmdNumerazione, "Imposta il numero iniziale per la numerazione delle Schede di Lavoro."},
        {cmdGuida, "Visualizza la pagina della guida sensibile al contesto."},
        {cmdEsci, "Esci da questa schermata di lavoro."},
        {cmdImporta, "Importa i dati del cliente e del veicolo dall'archivio anagrafico dei clienti."},
        {btnCodFisc, "Controlla il codice fiscale."},
        {btnDettagli, "Visualizza l'elenco dettagliato dei prodotti e servizi forniti."},
        {btnChiudi, "Chiudi la schermata dei prodotti e servizi forniti."},
        {btnStampa, "Stampa la Scheda di Lavoro con l'elenco dettagliato dei prodotti e servizi forniti."},
        {chkGaranzia, "Indica che il veicolo \u00e8 in garanzia."},
        {chkRiconsegnato, "Indica che il veicolo \u00e8 stato riconsegnato al cliente."},
        {impData, "Inserisci la data corrente."},
        {impDataAccetta, "Inserisci la data corrente."},
        {impDataRiconsegna, "Inserisci la data corrente."},
        {impOraAccetta, "Indica l'ora corrente."},
        {impOraRiconsegna, "Indica l'ora corrente."},
    };
    // Refused characters are named in the status text as well.
    setStatusLabel(this, panInfo);
    for (const auto& h : hints) addStatusHint(h.first, panInfo, QString::fromUtf8(h.second));
    for (int i = 0; i < kLavoroLines; ++i) {
        addStatusHint(chkEs[i], panInfo, QStringLiteral("Contrassegna come articolo esente da IVA."));
        addStatusHint(impMag[i], panInfo, QStringLiteral("Importa i dati dell'articolo dal magazzino."));
    }
    // The form's background and its panels empty the status text.
    QList<QWidget*> background = {this, panContainer, panNumFattura, panDettagli};
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString n = w->objectName();
        if (n.startsWith(QLatin1String("shp")) || n == QLatin1String("panRighe") || n == QLatin1String("titDettagli"))
            background << w;
    }
    for (QWidget* w : background) clearStatusOnMouseMove(w, panInfo);
}

QString TfrmLavoro::archivePath() const { return trimBlanks(lblFile->text()); }

void TfrmLavoro::showEvent(QShowEvent* e) {
    SectionForm::showEvent(e);
    if (!e->spontaneous()) PulisciScheda();
}

void TfrmLavoro::hideDetails() { panDettagli->hide(); }

void TfrmLavoro::PulisciScheda() {
    hideDetails();
    binding_->clear();
    txtTotFattura->setText(QStringLiteral("0,00"));
    for (QComboBox* c : {txtCarburante, txtLuogo, txtStato}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    lblPosizione->clear();
    txtVeicolo->setFocus();
}

void TfrmLavoro::leaveCurrentField() { btnFocus->setFocus(Qt::OtherFocusReason); }

void TfrmLavoro::cmdNuovoClick() {
    const IniFile ini(NumerazioneDoc::file());
    QString start = ini.readString(NumerazioneDoc::find(QStringLiteral("lavoro"))->section, NumerazioneDoc::key(), QString());
    if (trimBlanks(start).isEmpty()) start = QStringLiteral("1");
    lblInizio->setText(start);
    Archive archive(archivePath(), lavoroLayout());
    const qint64 stored = archive.count();
    QString number;
    // Checked before the card is cleared, so that a failure leaves the form as it was.
    if (stored < 0 || !nextCardNumber(start, stored, &number)) {
        Messages::error(archiveErrorText(), this);
        return;
    }
    PulisciScheda();
    txtNumScheda->setText(number);
    txtData->setText(dateText(Clock::today()));
    txtVeicolo->setFocus();
}

void TfrmLavoro::cmdSalvaClick() {
    leaveCurrentField();
    struct Required { bool failed; const char* text; QWidget* focus; };
    const Required checks[] = {
        {trimBlanks(txtMarca->text()).isEmpty(),
         "Attenzione: per salvare la scheda \u00e8 necessario indicare la marca e il modello del veicolo.", txtMarca},
        {trimBlanks(txtTarga->text()).isEmpty(),
         "Attenzione: per salvare la scheda \u00e8 necessario indicare il numero di targa del veicolo.", txtTarga},
        {trimBlanks(txtCliente->text()).isEmpty(),
         "Attenzione: per salvare la scheda \u00e8 necessario indicare il nome o la ragione sociale del cliente.",
         txtCliente},
        {trimBlanks(txtNumScheda->text()).isEmpty(),
         "Attenzione: per salvare la scheda \u00e8 necessario indicare il numero della Scheda di Lavoro.", txtNumScheda},
        {trimBlanks(txtData->text()).isEmpty(),
         "Attenzione: per salvare la scheda \u00e8 necessario indicare la data della Scheda di Lavoro.", txtData},
        {!IsDate(txtData->text()),
         "Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda \u00e8 necessario indicare una "
         "data valida nel formato gg/mm/anno.",
         txtData},
    };
    for (const Required& c : checks) {
        if (!c.failed) continue;
        Messages::warning(QString::fromUtf8(c.text), this);
        hideDetails();
        c.focus->setFocus();
        return;
    }
    // Every amount must be a number that its record field holds; a line's field
    // is shown on the details panel, a header field with the panel closed.
    if (!amountFieldsReady(this, [this](QLineEdit* f) {
            if (panDettagli->isAncestorOf(f)) panDettagli->show();
            else hideDetails();
        }))
        return;
    txtData->setText(normalisedDate(txtData->text()));  // stored as "dd/mm/yyyy"
    if (trimBlanks(txtTotFattura->text()).isEmpty()) txtTotFattura->setText(QStringLiteral("0,00"));
    navigator_->save();
}

void TfrmLavoro::cmdPrimoClick() { navigator_->first(); }
void TfrmLavoro::cmdIndietroClick() { navigator_->previous(); }
void TfrmLavoro::cmdAvantiClick() { navigator_->next(); }
void TfrmLavoro::cmdUltimoClick() { navigator_->last(); }

void TfrmLavoro::showRecord(const Record& record, qint64 position) { navigator_->show(record, position); }

void TfrmLavoro::cmdTrovaClick() {
    hideDetails();
    runDialog<TfrmTrovaLavoro>(this, [&](TfrmTrovaLavoro* d) { d->lblMemory->setText(QStringLiteral("lavoro")); });
}

void TfrmLavoro::cmdImportaClick() {
    hideDetails();
    runDialog<TfrmTrovaClienti>(this, [&](TfrmTrovaClienti* d) { d->lblMemory->setText(QStringLiteral("lavoro")); });
}

void TfrmLavoro::cmdAllegaClick() { TfrmAllegaCartella::open(this, QStringLiteral("lavoro")); }
void TfrmLavoro::cmdStampaClick() {
    hideDetails();
    runDialog<TfrmStampaLav>(this);
}
void TfrmLavoro::cmdAnteprimaClick() {
    hideDetails();
    runDialog<TfrmAnteprimaLav>(this);
}
void TfrmLavoro::cmdPDFClick() {
    hideDetails();
    runDialog<TfrmCrea_PDF_Lav>(this);
}
void TfrmLavoro::cmdEsportaClick() {
    hideDetails();
    runDialog<TfrmExpLavoro>(this);
}
void TfrmLavoro::cmdRiconsegnatiClick() {
    hideDetails();
    runDialog<TfrmDaRiconsegnare>(this);
}
void TfrmLavoro::cmdNumerazioneClick() {
    hideDetails();
    TfrmNumerazioneDoc::open(this, QStringLiteral("lavoro"));
}

void TfrmLavoro::cmdGuidaClick() { showHelp(this, lavoroHelpTitle(), lavoroHelpText()); }

void TfrmLavoro::btnCodFiscClick() { checkTaxCode(this, txtCodFisc->text()); }
void TfrmLavoro::btnStampaClick() { runDialog<TfrmStampaDet>(this); }

void TfrmLavoro::cmdEsciClick() { close(); }

void TfrmLavoro::btnDettagliClick() {
    panDettagli->show();
    panDettagli->raise();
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
void TfrmLavoro::impOraRiconsegnaClick() {
    txtOraRiconsegna->setText(Clock::now().toString(QStringLiteral("HH:mm")));
}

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

void TfrmLavoro::setAttachments(const AttachmentTexts& attachments) {
    for (size_t i = 0; i < 3; ++i) {
        lblFiles[i]->setText(attachments.file[i]);
        lblDescs[i]->setText(attachments.desc[i]);
    }
}

}  // namespace kv
