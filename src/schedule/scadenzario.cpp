#include "schedule/scadenzario.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/archive.h"
#include "common/clock.h"
#include "common/fixed_field.h"
#include "common/program_folder.h"
#include "common/text.h"
#include "dialogs/guida.h"
#include "registries/trovaflotta.h"
#include "schedule/confermati.h"
#include "schedule/scadenza_lists.h"
#include "schedule/scadenza_record.h"
#include "schedule/scadenza_rules.h"
#include "schedule/grigliascadenze.h"
#include "schedule/trovascadenzario.h"
#include "ui/alert_sound.h"
#include "ui/calendar_year.h"
#include "ui/amount_field.h"
#include "ui/card_navigator.h"
#include "ui/field_helpers.h"
#include "ui/list_only_combo.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/record_binding.h"

namespace kv {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kCaption = QStringLiteral(" Kavelto 9.0 - Scadenzario Manutenzioni");

QLabel* banner(QWidget* parent, const char* name, const QString& text, const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumSize(420, 64);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    QFont f = l->font();
    f.setPointSize(18);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::PointingHandCursor);
    enterClicks(b);
    return b;
}

QLabel* text(QWidget* parent, const QString& t, bool bold = false) {
    auto* l = new QLabel(t, parent);
    l->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

}  // namespace

TfrmScadenzario::TfrmScadenzario(QWidget* parent)
    : RegistryCardForm(
          QStringLiteral("frmScadenzario"), kCaption, scadenzaLayout(), [this] { return archivePath(); }, parent) {
    const QString dat = QStringLiteral("panScadenza"), cli = QStringLiteral("panVeicolo"),
                  man = QStringLiteral("panManutenzione");
    using F = CardField;
    CardTables t;
    t.cardName = QStringLiteral("la scheda appuntamento");
    t.sections = {CardSection::grid(dat, "Data scadenza e ora appuntamento"),
                  CardSection::grid(cli, "Proprietario e veicolo"), CardSection::grid(man, "Manutenzione")};
    // In the Enter cycle's order; after the notes Enter returns to the day.
    t.fields = {
        F::combo(txtGiorno, "Giorno", "Giorno:", scadenzaDays()).at(dat, 0, 0).typical("000"),
        F::combo(txtMese, "Mese", "Mese:", scadenzaMonths()).at(dat, 0, 1).typical("Settembre00"),
        F::combo(txtOreApp, "OreApp", "Ore:", scadenzaHours()).at(dat, 1, 0).typical("000"),
        F::combo(txtMinutiApp, "MinutiApp", "Minuti:", scadenzaMinutes()).at(dat, 1, 1).typical("000"),
        F::edit(txtAvviso, "Avviso", "Avvisa n. giorni prima della scadenza:")
            .at(dat, 2, 0)
            .typical("0000")
            .quantity()
            .warnsAs("Giorni preavviso"),
        F::edit(txtConducente, "Conducente", "Proprietario o responsabile:").at(cli, 0, 0),
        F::edit(txtCodFisc, "CodFisc", "Codice fiscale:").at(cli, 0, 1).casing(Casing::UpperTrimWhileTyping),
        F::edit(txtRecapito, "Recapito", "Recapito preferenziale:").at(cli, 1, 0),
        F::edit(txtVeicolo, "Veicolo", "Tipo veicolo:").at(cli, 1, 1),
        F::edit(txtMarca, "Marca", "Marca:").at(cli, 2, 0),
        F::edit(txtModello, "Modello", "Modello:").at(cli, 2, 1),
        F::edit(txtColore, "Colore", "Colore:").at(cli, 3, 0),
        F::edit(txtAlimentazione, "Alimentazione", "Alimentazione:").at(cli, 3, 1),
        F::edit(txtTarga, "Targa", "Targa:").at(cli, 4, 0).casing(Casing::UpperTrimWhileTyping),
        F::edit(txtManutenzione, "Manutenzione", "Tipo manutenzione:").at(man, 0, 0),
        F::edit(txtDettagli, "Dettagli", "Dettagli intervento:").at(man, 1, 0).wide(),
        F::edit(txtOfficina, "Officina", "Ricambi sostituiti:").at(man, 2, 0).wide(),
        F::edit(txtCosto, "Costo", "Costo intervento:").at(man, 0, 1).amount(kCostoDecimals, true),
        F::edit(txtContatto, "Contatto", "Meccanico esecutore:").at(man, 3, 0),
        F::edit(txtNote, "Note", "Note:").at(man, 4, 0).wide(),
        F::check(chkDaConfermare, "DaConfermare", "Appuntamento da confermare")
            .at(man, 5, 0)
            .wide()
            .hint(u("Spunta questa casella per annotare che l'appuntamento "
                    "\u00e8 in attesa di conferma.")),
        F::check(chkEffettuata, "Effettuata", "Manutenzione effettuata")
            .at(man, 6, 0)
            .wide()
            .hint(u("Spunta questa casella per annotare che la manutenzione "
                    "\u00e8 stata effettuata.")),
        F::hidden("Anno"),
        F::hidden("Data"),
        F::hidden("Ora"),
    };
    t.commands = {
        CardCommand("cmdSalva", "Salva", "Salva la scheda corrente in archivio.").handler([this] { salvaScheda(); }),
        CardCommand("cmdDuplica", "Duplica",
                    "Prepara la schermata per la registrazione di una nuova "
                    "scheda duplicando i dati correnti.")
            .handler([this] { duplicaScheda(); }),
        CardCommand("cmdImporta", "Importa", "Importa i dati dal parco automezzi.").into(cmdImporta),
        CardCommand("cmdDaEffettuare", "Da effettuare",
                    "Visualizza il riepilogo delle manutenzioni da effettuare, "
                    "sia scadute che non.")
            .into(cmdDaEffettuare),
        CardCommand("cmdEffettuate", "Effettuate", "Visualizza il riepilogo storico delle manutenzioni effettuate.")
            .into(cmdEffettuate),
        CardCommand("cmdDaConfermare", "Da confermare", "Visualizza l'elenco degli appuntamenti in attesa di conferma.")
            .into(cmdDaConfermare),
        CardCommand("btnCodFisc", u("\u2713"), "Controlla il codice fiscale.").beside("CodFisc").into(btnCodFisc),
    };
    t.firstField = QStringLiteral("Giorno");
    lblFile = addStateLabel(QStringLiteral("lblFile"));
    buildCard(std::move(t), {"cmdNuovo", "cmdSalva", "cmdDuplica", "cmdTrova", "cmdImporta", "cmdDaEffettuare",
                             "cmdEffettuate", "cmdDaConfermare", "cmdEsporta", "cmdStampa", "cmdGuida", "cmdEsci"});
    lblAnno = static_cast<QLabel*>(control(QStringLiteral("Anno")));
    lblData = static_cast<QLabel*>(control(QStringLiteral("Data")));
    lblOra = static_cast<QLabel*>(control(QStringLiteral("Ora")));

    // The date and time are picked from their lists only; a text not in the list
    // is emptied on leaving.
    makeListOnly(txtGiorno, validScadenzaDay);
    makeListOnly(txtMese, validScadenzaMonth);
    makeListOnly(txtOreApp, validScadenzaHour);
    makeListOnly(txtMinutiApp, validScadenzaMinutes);
    txtAvviso->setAlignment(Qt::AlignCenter);

    // Taking the focus makes the field being edited run its leave rule before a
    // save.
    btnFocus = new QPushButton(this);
    btnFocus->setObjectName(QStringLiteral("btnFocus"));
    btnFocus->setFlat(true);
    btnFocus->setFocusPolicy(Qt::ClickFocus);
    btnFocus->setGeometry(0, 0, 0, 0);
    setFocusTaker(btnFocus);

    navigator().insertedText = u("La scheda corrente \u00e8 stata salvata in archivio.");
    buildStartPanel();
}

void TfrmScadenzario::buildStartPanel() {
    panAvvio = new QFrame(this);
    panAvvio->setObjectName(QStringLiteral("panAvvio"));
    panAvvio->setAutoFillBackground(true);
    QPalette pal = panAvvio->palette();
    pal.setColor(QPalette::Window, QColor(0xEE, 0xED, 0xED));
    panAvvio->setPalette(pal);

    auto* outer = new QVBoxLayout(panAvvio);
    outer->addStretch(1);
    auto* centre = new QHBoxLayout;
    outer->addLayout(centre);
    outer->addStretch(1);
    centre->addStretch(1);
    auto* box = new QFrame(panAvvio);
    box->setObjectName(QStringLiteral("shpAvvio"));
    box->setFrameShape(QFrame::StyledPanel);
    centre->addWidget(box);
    centre->addStretch(1);

    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(24, 18, 24, 18);
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(10);

    // Left: the year to open and the imminent deadlines.
    auto* left = new QVBoxLayout;
    grid->addLayout(left, 0, 0);
    auto* title = text(box, QStringLiteral("Scadenzario Manutenzioni"), true);
    QFont tf = title->font();
    tf.setPointSize(16);
    title->setFont(tf);
    left->addWidget(title);
    left->addWidget(text(box, QStringLiteral("Accedi all'archivio annuale per inserire o "
                                             "modificare le scadenze.")));
    left->addWidget(text(box, QStringLiteral("Indicare l'anno solare e premere Apri.")));
    auto* yearRow = new QHBoxLayout;
    txtAnno = new QLineEdit(box);
    txtAnno->setObjectName(QStringLiteral("txtAnno"));
    limitFieldLength(txtAnno, 4);
    txtAnno->setFixedWidth(80);
    txtAnno->setAlignment(Qt::AlignCenter);
    addKeyFilter(txtAnno, KeyRule::Digits);
    btnApri = button(box, "btnApri", QStringLiteral("Apri"));
    enterRuns(txtAnno, [this] { btnApri->setFocus(Qt::OtherFocusReason); });
    yearRow->addWidget(txtAnno);
    yearRow->addWidget(btnApri);
    yearRow->addStretch(1);
    left->addLayout(yearRow);
    left->addSpacing(16);

    imgPresenti = banner(box, "imgPresenti", QStringLiteral("Ci sono scadenze"), QColor(0xC6, 0x28, 0x28));
    imgAssenti = banner(box, "imgAssenti", QStringLiteral("Non ci sono scadenze"), QColor(0x1E, 0x5A, 0xA8));
    imgNonVerificate =
        banner(box, "imgNonVerificate", QStringLiteral("Scadenze non verificate"), QColor(0x80, 0x80, 0x80));
    imgPresenti->hide();
    imgNonVerificate->hide();
    left->addWidget(imgPresenti);
    left->addWidget(imgAssenti);
    left->addWidget(imgNonVerificate);
    left->addWidget(text(box, QStringLiteral("Visualizza le scadenze imminenti.")));
    auto* okRow = new QHBoxLayout;
    okRow->addWidget(text(box, QStringLiteral("Premere OK per ottenere l'elenco delle scadenze.")));
    btnOK = button(box, "btnOK", QStringLiteral("OK"));
    okRow->addWidget(btnOK);
    okRow->addStretch(1);
    left->addLayout(okRow);
    left->addStretch(1);

    // Right: the calendar and its two grids.
    auto* right = new QVBoxLayout;
    grid->addLayout(right, 0, 1);
    calAppuntamenti = new QCalendarWidget(box);
    calAppuntamenti->setObjectName(QStringLiteral("calAppuntamenti"));
    calAppuntamenti->setGridVisible(true);
    calAppuntamenti->setFirstDayOfWeek(Qt::Monday);
    calAppuntamenti->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    calAppuntamenti->setSelectedDate(Clock::today());
    keysBackToDaysAfterYear(calAppuntamenti);
    right->addWidget(calAppuntamenti);
    auto* days = new QHBoxLayout;
    btnGiorno = button(box, "btnGiorno", QStringLiteral("SCADENZE DEL GIORNO"));
    btnMese = button(box, "btnMese", QStringLiteral("SCADENZE DEL MESE"));
    days->addWidget(btnGiorno);
    days->addWidget(btnMese);
    right->addLayout(days);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    imgGuida = button(box, "imgGuida", QStringLiteral("Guida"));
    imgEsci = button(box, "imgEsci", QStringLiteral("Esci"));
    bottom->addWidget(imgGuida);
    bottom->addWidget(imgEsci);
    grid->addLayout(bottom, 1, 0, 1, 2);

    connect(btnApri, &QPushButton::clicked, this, &TfrmScadenzario::btnApriClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmScadenzario::btnOKClick);
    connect(btnGiorno, &QPushButton::clicked, this, &TfrmScadenzario::btnGiornoClick);
    connect(btnMese, &QPushButton::clicked, this, &TfrmScadenzario::btnMeseClick);
    connect(imgGuida, &QPushButton::clicked, this, &TfrmScadenzario::imgGuidaClick);
    connect(imgEsci, &QPushButton::clicked, this, &TfrmScadenzario::imgEsciClick);

    showStartPanel();
}

QString TfrmScadenzario::archivePath() const { return lblFile ? trimBlanks(lblFile->text()) : QString(); }
QDate TfrmScadenzario::calendarDate() const { return calAppuntamenti->selectedDate(); }
bool TfrmScadenzario::cardShown() const { return panAvvio && panAvvio->isHidden() && covered_.empty(); }

void TfrmScadenzario::resizeEvent(QResizeEvent* e) {
    RegistryCardForm::resizeEvent(e);
    if (panAvvio) panAvvio->setGeometry(rect());
}

void TfrmScadenzario::showStartPanel() {
    if (covered_.empty())
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w != panAvvio && !w->isWindow() && w->isVisibleTo(this)) {
                w->hide();
                covered_.emplace_back(w);
            }
    panAvvio->setGeometry(rect());
    panAvvio->show();
    panAvvio->raise();
}

void TfrmScadenzario::showCardPanel() {
    panAvvio->hide();
    for (const QPointer<QWidget>& w : covered_)
        if (w) w->show();
    covered_.clear();
}

void TfrmScadenzario::showEvent(QShowEvent* e) {
    RegistryCardForm::showEvent(e);
    // A window that comes back from the task bar keeps its panel.
    if (e->spontaneous()) return;
    setWindowTitle(kCaption);
    showStartPanel();
    txtAnno->setText(scheduleYearText(Clock::today().year()));
    txtAnno->setFocus(Qt::OtherFocusReason);
    contaScadenze();
}

void TfrmScadenzario::contaScadenze() {
    const ScadenzeImminenti found = scadenzeImminenti();
    const bool some = found.count() > 0;
    imgPresenti->setVisible(some);
    // "No deadlines" only when every card was examined.
    imgAssenti->setVisible(!some && found.complete());
    imgNonVerificate->setVisible(!some && !found.complete());
    // OK names the cards the grid could not examine (and opens no grid without
    // them), so it stays enabled for them.
    btnOK->setEnabled(some || !found.complete());
    if (some) AlertSound::play(ProgramFolder::file(QStringLiteral("Avviso.mp3")));
    if (!found.complete())
        Messages::notice(
            scadenzeProblemsText(found.problems, QStringLiteral("Il conteggio delle scadenze imminenti non "
                                                                "comprende queste schede.")),
            this);
}

void TfrmScadenzario::closeEvent(QCloseEvent* e) {
    // The next showing starts from the start panel.
    showStartPanel();
    AlertSound::stop();
    RegistryCardForm::closeEvent(e);
}

void TfrmScadenzario::btnApriClick() {
    const QString year = txtAnno->text();
    if (!validScheduleYear(year)) {
        Messages::warning(scheduleYearWarning(), this);
        txtAnno->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString y = trimBlanks(year);
    lblFile->setText(scadenzaArchivePath(y));
    lblAnno->setText(y);
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Scadenzario Manutenzioni anno ") + y);
    showCardPanel();
    PulisciScheda();
}

void TfrmScadenzario::btnOKClick() { runDialog<TfrmExpImminenti>(this); }
void TfrmScadenzario::btnGiornoClick() { runDialog<TfrmExpGiornaliere>(this); }
void TfrmScadenzario::btnMeseClick() { runDialog<TfrmExpMensili>(this); }
void TfrmScadenzario::imgGuidaClick() { showHelp(this, helpTitle(), helpParagraphs()); }
void TfrmScadenzario::imgEsciClick() { close(); }

void TfrmScadenzario::PulisciScheda() {
    // The year and the derived date and time stay; the save recomputes the last
    // two.
    const QString anno = lblAnno->text(), data = lblData->text(), ora = lblOra->text();
    clearCard();
    lblAnno->setText(anno);
    lblData->setText(data);
    lblOra->setText(ora);
    txtOreApp->setEditText(QStringLiteral("00"));
    txtMinutiApp->setEditText(QStringLiteral("00"));
    txtGiorno->setFocus(Qt::OtherFocusReason);
}

void TfrmScadenzario::cmdNuovoClick() { PulisciScheda(); }

QString TfrmScadenzario::controlText(const QString& name) const {
    const QWidget* c = binding().control(name.mid(3));  // "txtGiorno" -> field "Giorno"
    return c ? RecordBinding::text(c) : QString();
}

void TfrmScadenzario::salvaScheda() {
    btnFocus->setFocus(Qt::OtherFocusReason);
    for (QComboBox* c : {txtGiorno, txtMese, txtOreApp, txtMinutiApp}) {
        const QString keep = c->currentText();
        c->setCurrentIndex(-1);
        c->setEditText(keep);
    }
    // The cost must be a number the record holds (a text that is none is kept for
    // correction and refused here), and the notice days a count in digits; a
    // sign the user typed in either is refused before the card is given the
    // texts it stores.
    if (!amountFieldsReady(this)) return;
    const ScadenzaSaveCheck check = checkScadenzaSave([this](const QString& name) { return controlText(name); });
    if (!check.costo.isNull()) txtCosto->setText(check.costo);
    if (!check.ora.isNull()) lblOra->setText(check.ora);
    if (!check.data.isNull()) lblData->setText(check.data);
    if (!check.ok) {
        if (check.plainBox)
            Messages::plain(check.message, this);
        else
            Messages::warning(check.message, this);
        if (QWidget* f = binding().control(check.focus.mid(3))) f->setFocus(Qt::OtherFocusReason);
        return;
    }
    navigator().save();
}

void TfrmScadenzario::duplicaScheda() {
    if (!trimBlanks(lblPosizione->text()).isEmpty() && Archive(archivePath(), scadenzaLayout()).count() >= 0) {
        // A new deadline of the same appointment: a new day is chosen, the time
        // starts at 00:00.
        for (QComboBox* c : {txtGiorno, txtMese, txtOreApp, txtMinutiApp}) c->setCurrentIndex(-1);
        txtGiorno->setEditText(QString());
        txtMese->setEditText(QString());
        txtOreApp->setEditText(QStringLiteral("00"));
        txtMinutiApp->setEditText(QStringLiteral("00"));
    }
    // The warning for a card not stored yet, the archive check, the position
    // emptied and the notice.
    cmdDuplicaClick();
}

void TfrmScadenzario::cmdTrovaClick() { runWithToken<TfrmTrovaScadenzario>(QStringLiteral("Scadenzario")); }
void TfrmScadenzario::cmdImportaClick() { runWithToken<TfrmTrovaFlotta>(QStringLiteral("scadenzario")); }
void TfrmScadenzario::cmdEsportaClick() { runDialog<TfrmExpScadenzario>(this); }
void TfrmScadenzario::cmdDaEffettuareClick() { runDialog<TfrmConfermati>(this); }
void TfrmScadenzario::cmdEffettuateClick() { runDialog<TfrmNonConfermati>(this); }
void TfrmScadenzario::cmdDaConfermareClick() { runDialog<TfrmDaConfermare>(this); }
void TfrmScadenzario::cmdGuidaClick() { imgGuidaClick(); }

void TfrmScadenzario::setVehicle(const Record& v) {
    const auto f = [&v](const char* name) { return trimBlanks(v.get(QLatin1String(name))); };
    txtVeicolo->setText(f("Veicolo"));
    txtMarca->setText(f("Marca"));
    txtModello->setText(f("Modello"));
    txtColore->setText(f("Colore"));
    txtAlimentazione->setText(f("Alimentazione"));
    txtTarga->setText(f("Targa"));
    txtConducente->setText(f("Conducente"));
    txtCodFisc->setText(f("CodFisc"));
    txtRecapito->setText(f("Recapito"));
}

RegistryCardForm::CardContent TfrmScadenzario::cardPrint() const {
    return {scadenzaPrintTitle(), scadenzaPrintRows([this](const QString& name) { return controlText(name); }),
            QString(), printName(QStringLiteral("Scadenza manutenzione"), QString(), {QStringLiteral("Targa")})};
}

QString TfrmScadenzario::helpTitle() { return QStringLiteral("Applicazione Scadenzario Manutenzioni."); }

QStringList TfrmScadenzario::helpParagraphs() {
    return {
        u("Lo Scadenzario Manutenzioni permette di annotare gli appuntamenti con "
          "i clienti e le scadenze degli "
          "interventi di manutenzione sui veicoli: tagliandi, revisioni, cambi "
          "gomme e qualsiasi altro lavoro "
          "programmato. Le schede sono raccolte in un archivio per ciascun anno "
          "solare, che si apre indicando l'anno "
          "e premendo Apri."),
        u("Per inserire una nuova scheda bisogna premere Nuovo, indicare il "
          "giorno e il mese della scadenza, l'ora "
          "dell'appuntamento e i giorni di preavviso, compilare gli altri campi "
          "e premere Salva. Sono a compilazione "
          "obbligatoria la data, l'ora, i giorni di preavviso, il tipo di "
          "veicolo, la marca, il modello, la targa e "
          "il tipo di manutenzione."),
        u("Per le scadenze che si ripetono nel corso dell'anno \u00e8 "
          "sufficiente richiamare una scheda gi\u00e0 "
          "salvata e premere Duplica: la scheda conserva tutti i dati tranne la "
          "data, che va indicata di nuovo prima "
          "di salvare."),
        u("I dati del cliente e del veicolo possono essere importati "
          "dall'archivio del Parco Automezzi premendo "
          "Importa e scegliendo il veicolo dall'elenco."),
        u("I giorni di preavviso indicano quanti giorni prima della scadenza il "
          "programma deve avvisare. Ogni volta "
          "che si apre lo Scadenzario, in presenza di scadenze imminenti compare "
          "il riquadro rosso Ci sono scadenze "
          "e viene emesso un avviso sonoro; il pulsante OK mostra l'elenco delle "
          "scadenze imminenti."),
        u("La casella Appuntamento da confermare annota che il cliente non ha "
          "ancora confermato l'appuntamento; "
          "l'elenco degli appuntamenti in attesa di conferma si ottiene con il "
          "pulsante Da confermare."),
        u("Spuntando la casella Manutenzione effettuata si annota che il lavoro "
          "\u00e8 stato eseguito: i pulsanti "
          "Da effettuare ed Effettuate mostrano rispettivamente le manutenzioni "
          "ancora da eseguire e quelle gi\u00e0 "
          "eseguite."),
        u("Gli elenchi delle scadenze del giorno e del mese scelti sul "
          "calendario, come quello delle scadenze "
          "imminenti, sono sempre in ordine cronologico, qualunque sia l'ordine "
          "in cui le schede sono state "
          "inserite."),
        u("Il pulsante Trova consente di cercare le schede in archivio "
          "utilizzando uno o pi\u00f9 criteri "
          "contemporaneamente, anche con chiave parziale: ad esempio il mese e "
          "l'anno di una data trovano tutte le "
          "scadenze di quel mese."),
        u("Il pulsante Esporta crea un file di Microsoft Excel con tutte le "
          "schede dell'archivio aperto; anche gli "
          "elenchi delle scadenze possono essere esportati in Excel facendo clic "
          "sulla relativa icona."),
    };
}

}  // namespace kv
