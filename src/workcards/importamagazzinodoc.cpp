#include "workcards/importamagazzinodoc.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <functional>
#include <vector>

#include "common/fixed_field.h"
#include "common/text.h"
#include "registries/magazzino_record.h"
#include "ui/amount_field.h"
#include "ui/field_helpers.h"
#include "ui/find_in_list.h"
#include "ui/forms.h"
#include "ui/list_dialog.h"
#include "ui/gradient_widget.h"
#include "ui/messages.h"
#include "common/record_scan.h"
#include "workcards/importa_articolo.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_rules.h"

namespace kv {
namespace {

const QString kNoSelection =
    QString::fromUtf8("Attenzione: selezionare un articolo dall'elenco prima di premere il pulsante di importazione.");
const QString kAboveStock = QString::fromUtf8(
    "Attenzione: la quantit\u00e0 da scaricare non pu\u00f2 essere superiore alla giacenza in magazzino.\n\r\n\r"
    "Indicare una quantit\u00e0 inferiore oppure utilizzare il pulsante per importare l'articolo senza aggiornare "
    "la giacenza.");
const QString kBadQuantity =
    QString::fromUtf8("Attenzione: la quantit\u00e0 da scaricare deve essere un numero maggiore o uguale a zero.");
const QString kBadStock = QString::fromUtf8(
    "Attenzione: la giacenza dell'articolo in archivio non \u00e8 un numero valido e non pu\u00f2 essere "
    "aggiornata.\n\r\n\r"
    "Correggere la scheda dell'articolo in magazzino oppure utilizzare il pulsante per importare l'articolo senza "
    "aggiornare la giacenza.");
const QString kBadCost = QString::fromUtf8(
    "Attenzione: il costo dell'articolo in archivio non \u00e8 un numero valido e il valore della giacenza non "
    "pu\u00f2 essere aggiornato.\n\r\n\r"
    "Correggere la scheda dell'articolo in magazzino oppure utilizzare il pulsante per importare l'articolo senza "
    "aggiornare la giacenza.");
const QString kTooLarge = QString::fromUtf8(
    "Attenzione: la nuova giacenza o il nuovo valore dell'articolo non possono essere memorizzati nella scheda di "
    "magazzino.\n\r\n\rUtilizzare il pulsante per importare l'articolo senza aggiornare la giacenza.");

QLabel* label(QWidget* parent, const QString& name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);  // the details show the article's stored texts
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    enterClicks(b);
    return b;
}

}  // namespace

void TfrmImportaMagazzinoDoc::captionDescriptionAsOnInvoices() {
    auto* form = panAvvio->findChild<QFormLayout*>();
    if (auto* caption = qobject_cast<QLabel*>(form ? form->labelForField(txtDescrizione) : nullptr))
        caption->setText(QStringLiteral("Descrizione in fattura:"));
}

PickTargets<const ImportedArticle&>& TfrmImportaMagazzinoDoc::targets() {
    // The work-card lines that answer the caller tokens "lav_art_01" .. "lav_art_20".
    static PickTargets<const ImportedArticle&> table = [] {
        PickTargets<const ImportedArticle&> t;
        for (int n = 1; n <= kLavoroLines; ++n) {
            t.add(QStringLiteral("lav_art_") + RecordLayout::lineNo(n), [n](const ImportedArticle& a) {
                if (TfrmLavoro* f = Forms::existing<TfrmLavoro>()) {
                    f->txtCodice[n - 1]->setText(a.codice);
                    f->txtDescrizione[n - 1]->setText(a.descrizione);
                    f->txtPrezzo[n - 1]->setText(a.prezzo);
                }
            });
        }
        return t;
    }();
    return table;
}

TfrmImportaMagazzinoDoc::TfrmImportaMagazzinoDoc(QWidget* parent) : TfrmImportaMagazzinoDoc(parent, targets()) {}

TfrmImportaMagazzinoDoc::TfrmImportaMagazzinoDoc(QWidget* parent, PickTargets<const ImportedArticle&>& targets)
    : QDialog(parent, fixedFrameFlags()), targets_(&targets) {
    setObjectName(QStringLiteral("frmImportaMagazzinoDoc"));
    setWindowTitle(QStringLiteral(" Importa articoli da magazzino"));
    // As wide as the list windows, so that an article's price and stock are seen.
    setFixedSize(kListWindowWidth, 560);

    lblMemory = label(this, QStringLiteral("lblMemory"));
    lblMemory->hide();

    // Criteria panel.
    panAvvio = new QWidget(this);
    panAvvio->setObjectName(QStringLiteral("panAvvio"));
    panAvvio->setGeometry(0, 0, kListWindowWidth, 560);
    auto* av = new QVBoxLayout(panAvvio);
    for (const char* t : {"Immettere nei campi prescelti una o pi\u00f9 parole consecutive presenti nelle schede da "
                          "trovare e premere il pulsante Cerca.",
                          "Lasciare in bianco tutti gli altri campi.",
                          "Per ogni ricerca \u00e8 possibile utilizzare uno o pi\u00f9 campi contemporaneamente."}) {
        auto* l = label(panAvvio, QString(), QString::fromUtf8(t));
        l->setWordWrap(true);
        av->addWidget(l);
    }
    auto* form = new QFormLayout;
    auto edit = [this, form](QLineEdit*& e, const char* name, const char* caption) {
        e = new QLineEdit(panAvvio);
        e->setObjectName(QString::fromLatin1(name));
        // A criterion pasted is trimmed and made one line, as in every field.
        applyPasteRules(e);
        form->addRow(QString::fromUtf8(caption), e);
    };
    edit(txtCodice, "txtCodice", "Codice articolo:");
    edit(txtTipologia, "txtTipologia", "Tipologia:");
    edit(txtMarca, "txtMarca", "Marca:");
    edit(txtModello, "txtModello", "Modello:");
    edit(txtDescrizione, "txtDescrizione", "Descrizione:");
    edit(txtAccessori, "txtAccessori", "Accessori:");
    edit(txtFornitore, "txtFornitore", "Fornitore:");
    edit(txtDocumento, "txtDocumento", "Estremi documento di acquisto:");
    edit(txtCollocazione, "txtCollocazione", "Collocazione in magazzino:");
    edit(txtNote, "txtNote", "Note:");
    av->addLayout(form);
    lblAttendere =
        label(panAvvio, QStringLiteral("lblAttendere"), QStringLiteral("Ricerca schede in corso. Attendere..."));
    lblAttendere->hide();
    lblConta = label(panAvvio, QStringLiteral("lblConta"), QStringLiteral("0"));
    lblConta->hide();
    av->addWidget(lblAttendere);
    av->addStretch();
    auto* avButtons = new QHBoxLayout;
    btnCerca = button(panAvvio, QStringLiteral("btnCerca"), QStringLiteral("Cerca"));
    btnAnnulla = button(panAvvio, QStringLiteral("btnAnnulla"), QStringLiteral("Chiudi"));
    avButtons->addStretch();
    avButtons->addWidget(btnCerca);
    avButtons->addWidget(btnAnnulla);
    av->addLayout(avButtons);

    const auto crit = criteria();
    for (QLineEdit* e : crit) addFocusHighlight(e, QStringLiteral("eff") + e->objectName().mid(3));
    enterChain(std::vector<QWidget*>(crit.begin(), crit.end()), true);

    // List panel.
    panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setGeometry(0, 0, kListWindowWidth, 560);
    panContainer->hide();
    auto* lc = new QVBoxLayout(panContainer);
    lc->addWidget(
        label(panContainer, QString(), QStringLiteral("Richiamare i dati di una scheda selezionandola con un clic.")));
    lstRecords = new QListWidget(panContainer);
    lstRecords->setObjectName(QStringLiteral("lstRecords"));
    applyListLook(lstRecords);
    QFont listFont = lstRecords->font();
    listFont.setPointSize(kListFontPointSize);
    lstRecords->setFont(listFont);
    lc->addWidget(lstRecords, 1);
    lblTrovate =
        label(panContainer, QStringLiteral("lblTrovate"), QStringLiteral("Il presente elenco contiene 0 schede."));
    lc->addWidget(lblTrovate);

    auto* find = new QHBoxLayout;
    txtTrova = new QLineEdit(panContainer);
    txtTrova->setObjectName(QStringLiteral("txtTrova"));
    applyPasteRules(txtTrova);
    btnTrova = button(panContainer, QStringLiteral("btnTrova"), QStringLiteral("Trova"));
    find->addWidget(txtTrova, 1);
    find->addWidget(btnTrova);
    lc->addLayout(find);
    for (const char* t : {"Immettere una o pi\u00f9 parole consecutive presenti nella scheda in elenco da cercare e "
                          "premere il pulsante Trova.",
                          "Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, fare di nuovo "
                          "clic su Trova."}) {
        auto* l = label(panContainer, QString(), QString::fromUtf8(t));
        l->setWordWrap(true);
        lc->addWidget(l);
    }

    auto* details = new QGridLayout;
    lblCodice = label(panContainer, QStringLiteral("lblCodice"));
    lblDescrizione = label(panContainer, QStringLiteral("lblDescrizione"));
    lblGiacenza = label(panContainer, QStringLiteral("lblGiacenza"));
    lblCosto = label(panContainer, QStringLiteral("lblCosto"), QStringLiteral("0"));
    lblValore = label(panContainer, QStringLiteral("lblValore"), QStringLiteral("0"));
    lblPosizione = label(panContainer, QStringLiteral("lblPosizione"), QStringLiteral("0"));
    for (QLabel* l : {lblCosto, lblValore, lblPosizione}) l->hide();
    details->addWidget(label(panContainer, QString(), QStringLiteral("Codice articolo:")), 0, 0);
    details->addWidget(lblCodice, 0, 1);
    details->addWidget(label(panContainer, QString(), QStringLiteral("Descrizione:")), 1, 0);
    details->addWidget(lblDescrizione, 1, 1);
    details->addWidget(label(panContainer, QString(), QStringLiteral("Giacenza attuale:")), 2, 0);
    details->addWidget(lblGiacenza, 2, 1);
    txtQuant = new QLineEdit(QStringLiteral("0"), panContainer);
    txtQuant->setObjectName(QStringLiteral("txtQuant"));
    limitFieldLength(txtQuant, 6);
    txtQuant->setMaximumWidth(90);
    details->addWidget(label(panContainer, QString(), QString::fromUtf8("Quantit\u00e0 da scaricare:")), 3, 0);
    details->addWidget(txtQuant, 3, 1, Qt::AlignLeft);
    details->setColumnStretch(1, 1);
    lc->addLayout(details);

    auto* lcButtons = new QHBoxLayout;
    btnAggiorna =
        button(panContainer, QStringLiteral("btnAggiorna"), QStringLiteral("Importa articolo e aggiorna giacenza"));
    btnNonAggiornare = button(panContainer, QStringLiteral("btnNonAggiornare"),
                              QStringLiteral("Importa articolo senza aggiornare giacenza"));
    btnStampa = button(panContainer, QStringLiteral("btnStampa"), QStringLiteral("Stampa"));
    btnChiudi = button(panContainer, QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"));
    lcButtons->addWidget(btnAggiorna);
    lcButtons->addWidget(btnNonAggiornare);
    lcButtons->addStretch();
    lcButtons->addWidget(btnStampa);
    lcButtons->addWidget(btnChiudi);
    lc->addLayout(lcButtons);

    addFocusHighlight(txtQuant, QStringLiteral("effQuant"));
    // The quantity: empty stays empty, a number becomes its shortest text at four
    // decimals; a text that is not a number stays for correction and the import
    // that needs it refuses it.
    AmountRule quantity;
    quantity.caption = QString::fromUtf8("Quantit\u00e0 da scaricare");
    quantity.decimals = 4;
    quantity.normalise = [](const QString& text) {
        AmountCheck r;
        double v = 0;
        if (!readNumber(text, &v))
            r.status = AmountCheck::Unreadable;
        else if (!leaveImportQuantity(text, &r.text))
            r.status = AmountCheck::TooLarge;
        return r;
    };
    installAmountField(txtQuant, quantity);
    enterMovesTo(txtQuant, btnAggiorna);
    finder_ = new FindInList(this, lstRecords, txtTrova, btnTrova);

    connect(btnCerca, &QPushButton::clicked, this, &TfrmImportaMagazzinoDoc::btnCercaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmImportaMagazzinoDoc::btnAnnullaClick);
    connect(lstRecords, &QListWidget::itemSelectionChanged, this, &TfrmImportaMagazzinoDoc::lstRecordsClick);
    connect(btnAggiorna, &QPushButton::clicked, this, &TfrmImportaMagazzinoDoc::btnAggiornaClick);
    connect(btnNonAggiornare, &QPushButton::clicked, this, &TfrmImportaMagazzinoDoc::btnNonAggiornareClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmImportaMagazzinoDoc::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmImportaMagazzinoDoc::btnChiudiClick);
}

std::array<QLineEdit*, 10> TfrmImportaMagazzinoDoc::criteria() const {
    return {txtCodice,    txtTipologia, txtMarca,     txtModello,      txtDescrizione,
            txtAccessori, txtFornitore, txtDocumento, txtCollocazione, txtNote};
}

qint64 TfrmImportaMagazzinoDoc::selectedArticle() const { return selectedPosition(lstRecords); }

void TfrmImportaMagazzinoDoc::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    finder_->reset();
    txtCodice->setFocus();
}

void TfrmImportaMagazzinoDoc::closeEvent(QCloseEvent* e) {
    lstRecords->clear();
    lblAttendere->hide();
    QDialog::closeEvent(e);
}

void TfrmImportaMagazzinoDoc::btnCercaClick() {
    // The wait notice stands while the archive is read, drawn at once since the
    // reading keeps events waiting.
    lblAttendere->show();
    lblAttendere->repaint();
    QStringList texts;
    int taking = 0;
    for (QLineEdit* e : criteria()) {
        texts << e->text();
        if (!trimBlanks(e->text()).isEmpty()) ++taking;
    }
    lblConta->setText(QString::number(taking));

    std::vector<ListEntry> rows;
    const ScanOutcome outcome = scanArchive(magazzinoArchivePath(), magazzinoLayout(), [&](qint64 k, const Record& r) {
        if (articleMatches(r, texts)) rows.push_back({articleListLine(r), k});
        return true;
    });
    lblAttendere->hide();
    // An archive that cannot be read whole lists nothing: the criteria stay.
    if (!outcome.complete()) {
        reportListScan(outcome, this);
        return;
    }
    lstRecords->blockSignals(true);
    fillRecordList(lstRecords, std::move(rows));
    lstRecords->blockSignals(false);
    clearDetails();
    lblTrovate->setText(QStringLiteral("Il presente elenco contiene %1 schede.").arg(lstRecords->count()));
    panContainer->show();
    panAvvio->hide();
    txtTrova->clear();
    txtTrova->setFocus();
}

void TfrmImportaMagazzinoDoc::clearDetails() {
    lblCodice->clear();
    lblDescrizione->clear();
    lblGiacenza->clear();
    lblCosto->setText(QStringLiteral("0"));
    lblValore->setText(QStringLiteral("0"));
    lblPosizione->setText(QStringLiteral("0"));
}

void TfrmImportaMagazzinoDoc::showDetails(qint64 position) {
    Record r(magazzinoLayout());
    if (position < 1 || !readArchiveRecord(magazzinoArchivePath(), magazzinoLayout(), position, r))
        return;  // the details keep what they held
    lblCodice->setText(trimBlanks(r.get(QStringLiteral("Codice"))));
    lblDescrizione->setText(trimBlanks(r.get(QStringLiteral("Descrizione"))));
    lblGiacenza->setText(trimBlanks(r.get(QStringLiteral("Giacenza"))));
    lblCosto->setText(trimBlanks(r.get(QStringLiteral("Costo"))));
    lblValore->setText(trimBlanks(r.get(QStringLiteral("Valore"))));
    lblPosizione->setText(QString::number(position));
}

// The details always describe the selected line's own record, whatever moved the selection.
void TfrmImportaMagazzinoDoc::lstRecordsClick() {
    const qint64 position = selectedArticle();
    if (position > 0) showDetails(position);
}

void TfrmImportaMagazzinoDoc::copyToLine(const QStringList& article) {
    const RecordLayout& l = magazzinoLayout();
    const auto f = [&](const char* name) { return trimBlanks(article.value(l.require(QLatin1String(name)))); };
    targets_->write(trimBlanks(lblMemory->text()),
                    ImportedArticle{f("Codice"), f("Descrizione"), f("Prezzo"), f("PercIva")});
}

TfrmImportaMagazzinoDoc::StockResult TfrmImportaMagazzinoDoc::updateStock(qint64 position, const QString& quantity) {
    const StockUnload u = unloadStock(magazzinoArchivePath(), position, quantity);
    StockResult r;
    r.article = u.article;
    switch (u.status) {
    case StockUnload::BadQuantity:
        r.message = kBadQuantity;
        r.badQuantity = true;
        break;
    case StockUnload::AboveStock:
        r.message = kAboveStock;
        break;
    case StockUnload::BadStock:
        r.message = kBadStock;
        break;
    case StockUnload::BadCost:
        r.message = kBadCost;
        break;
    case StockUnload::TooLarge:
        r.message = kTooLarge;
        break;
    case StockUnload::ArchiveError:
        r.message = archiveErrorText(magazzinoArchivePath());
        r.closes = true;
        break;
    case StockUnload::Done:
        r.done = true;
        r.giacenza = u.giacenza;
        r.valore = u.valore;
        break;
    }
    return r;
}

void TfrmImportaMagazzinoDoc::btnAggiornaClick() {
    const qint64 position = selectedArticle();
    if (position <= 0) {
        Messages::warning(kNoSelection, this);
        return;
    }
    if (!amountFieldsReady(this)) return;
    const StockResult r = updateStock(position, txtQuant->text());
    if (!r.article.isEmpty()) {
        const RecordLayout& l = magazzinoLayout();
        lblGiacenza->setText(trimBlanks(r.article.value(l.require(QStringLiteral("Giacenza")))));
    }
    if (!r.done) {
        Messages::warning(r.message, this);
        if (r.badQuantity) txtQuant->setFocus();
        if (r.closes) reject();
        return;
    }
    lblGiacenza->setText(r.giacenza);
    lblValore->setText(r.valore);
    copyToLine(r.article);
    accept();
}

void TfrmImportaMagazzinoDoc::btnNonAggiornareClick() {
    const qint64 position = selectedArticle();
    if (position <= 0) {
        Messages::warning(kNoSelection, this);
        return;
    }
    Record r(magazzinoLayout());
    if (!readArchiveRecord(magazzinoArchivePath(), magazzinoLayout(), position, r)) {
        Messages::warning(archiveErrorText(magazzinoArchivePath()), this);
        reject();
        return;
    }
    copyToLine(r.values());
    accept();
}

void TfrmImportaMagazzinoDoc::btnTrovaClick() { finder_->find(); }

void TfrmImportaMagazzinoDoc::btnStampaClick() {
    printList(this, QStringLiteral("Riepilogo articoli in magazzino"), listLines(lstRecords));
}

void TfrmImportaMagazzinoDoc::btnChiudiClick() { reject(); }
void TfrmImportaMagazzinoDoc::btnAnnullaClick() { reject(); }

}  // namespace kv
