#include "documents/documento_form.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "common/archive.h"
#include "common/clock.h"
#include "common/fixed_field.h"
#include "common/ini_file.h"
#include "common/text.h"
#include "dialogs/calendario.h"
#include "dialogs/codfisc.h"
#include "dialogs/document_number.h"
#include "dialogs/esenzioni.h"
#include "dialogs/guida.h"
#include "dialogs/logo.h"
#include "dialogs/numerazionedoc.h"
#include "dialogs/settings_files.h"
#include "documents/documento_totals.h"
#include "documents/expdocumento.h"
#include "documents/importamagazzinodocumento.h"
#include "documents/stampadocumento.h"
#include "documents/trovadocumento.h"
#include "einvoice/fattura_imports.h"
#include "einvoice/fattura_settings.h"
#include "registries/clienti_views.h"
#include "registries/trovaclienti.h"
#include "ui/amount_field.h"
#include "ui/card_navigator.h"
#include "ui/field_helpers.h"
#include "ui/list_only_combo.h"
#include "ui/messages.h"
#include "ui/record_binding.h"

namespace kv {
namespace {

const QString kNone = QStringLiteral("---");
const QString kZero = QStringLiteral("0,00");

struct Help {
    std::function<QString()> title, text;
};
Help& help() {
    static Help h;
    return h;
}

// The customer fields, as the customer picker fills them: the document's field
// and the customer card's.
const char* const kCustomerFields[] = {"Cognome", "Nome",      "Ditta",  "Recapito", "IndirizzoRes",
                                       "ProvRes", "ComuneRes", "CapRes", "CodFisc"};

}  // namespace

void TfrmDocumento::setHelp(std::function<QString()> title, std::function<QString()> text) {
    help() = {std::move(title), std::move(text)};
}

TfrmDocumento::TfrmDocumento(DocumentoKind kind, QWidget* parent)
    : CardForm(
          documentoLayout(), [kind] { return documentoTwin(kind).archivePath(); }, Frame::Toolbar, parent),
      twin_(&documentoTwin(kind)) {
    const DocumentoTwin& tw = *twin_;
    setObjectName(tw.objectName);
    setWindowTitle(tw.caption);
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1016, 713);
    setWindowState(Qt::WindowMaximized);

    const QString head = QStringLiteral("panIntestazione"), cust = QStringLiteral("panCliente"),
                  cond = QStringLiteral("panTrasporto");
    using F = CardField;
    CardTables t;
    t.cardName = QStringLiteral("il ") + tw.singular;
    t.sections = {CardSection::strip(head), CardSection::grid(cust, QStringLiteral("Cliente")),
                  CardSection::grid(cond, tw.condizioniCaption)};
    auto cmd = [&tw](const char* name, const QString& caption) {
        return CardCommand(QLatin1String(name), caption, tw.hint(QLatin1String(name)));
    };
    t.commands = {
        cmd("cmdNuovo", QStringLiteral("Nuovo")),
        cmd("cmdSalva", QStringLiteral("Salva")).handler([this] { cmdSalvaDocumento(); }),
        cmd("cmdTrova", QStringLiteral("Trova")).into(cmdTrova),
        cmd("cmdStampaFronte", QStringLiteral("Stampa fronte")).into(cmdStampaFronte),
        cmd("cmdStampaRetro", QStringLiteral("Stampa retro")).into(cmdStampaRetro),
        cmd("cmdPrimo", QStringLiteral("|<")).handler([this] { browse(DocumentoBrowse::First); }),
        cmd("cmdIndietro", QStringLiteral("<")).handler([this] { browse(DocumentoBrowse::Previous); }),
        cmd("cmdAvanti", QStringLiteral(">")).handler([this] { browse(DocumentoBrowse::Next); }),
        cmd("cmdUltimo", QStringLiteral(">|")).handler([this] { browse(DocumentoBrowse::Last); }),
        cmd("cmdEsporta", QStringLiteral("Esporta archivio")).into(cmdEsporta),
        cmd("cmdNumerazione", QStringLiteral("Numerazione")).into(cmdNumerazione),
        cmd("cmdGuida", QStringLiteral("Guida")).into(cmdGuida),
        cmd("cmdEsci", QStringLiteral("Esci")).bar(0, true),
        cmd("btnCondizioni", tw.condizioniCaption).bar(1).into(btnCondizioni),
        cmd("btnBeni", QStringLiteral("Beni e servizi")).bar(1).into(btnBeni),
        cmd("impData", QStringLiteral("Calendario")).beside(QStringLiteral("Data")).into(impData),
        cmd("btnLogo", QStringLiteral("Logo")).beside(QStringLiteral("Venditore")).into(btnLogo),
        cmd("impCliente", QStringLiteral("Importa")).beside(QStringLiteral("Ditta")).into(impCliente),
        cmd("btnCodFisc", QStringLiteral("Controlla")).beside(QStringLiteral("CodFisc")).into(btnCodFisc),
        cmd("btnIndietro", QStringLiteral("<< Indietro")).onPanel().into(btnIndietro),
        cmd("btnAvanti", QStringLiteral("Avanti >>")).onPanel().into(btnAvanti),
        cmd("btnCalcolaTotFattura", QStringLiteral("Calcola Totale >>"))
            .onPanel()
            .handler([this] { btnCalcolaTotFatturaClick(); })
            .into(btnCalcolaTotFattura),
    };

    // The header fields in stored order: the header panel, the customer, then the
    // goods, destination, payment and transport or offer conditions, two a row.
    int customerCell = 0, conditionCell = 0;
    for (int i = 0; i < kDocumentoHeaderFields; ++i) {
        const DocumentoHeaderField& h = tw.header.at(i);
        F f = F::edit(header[static_cast<size_t>(i)], h.field, h.caption).named(h.control);
        if (h.panel == DocumentoHeaderField::Intestazione) {
            f.in(head);
        } else if (tw.header.at(i).field == QLatin1String("Aspetto") || conditionCell > 0) {
            f.at(cond, conditionCell / 2, conditionCell % 2);
            ++conditionCell;
        } else {
            f.at(cust, customerCell / 2, customerCell % 2);
            ++customerCell;
        }
        // The number, the tax code and the province: letters and digits, in capitals.
        if (h.field == QLatin1String("Numero") || h.field == QLatin1String("CodFisc") ||
            h.field == QLatin1String("ProvRes"))
            f.keys(KeyRule::LettersDigits).casing(Casing::UpperTrimWhileTyping);
        if (h.field == QLatin1String("Numero")) f.typical(QStringLiteral("0000000000"));
        if (h.field == QLatin1String("Data")) f.typical(QStringLiteral("00/00/0000"));
        if (h.field == QLatin1String("ProvRes")) f.typical(QStringLiteral("MM"));
        if (h.field == QLatin1String("CapRes")) f.typical(QStringLiteral("00000"));
        if (h.field == QLatin1String("CodFisc")) f.typical(widestTaxCode());
        t.fields.push_back(f);
    }
    for (const QString& total : documentoTotalFields()) t.fields.push_back(F::hidden(total));

    const QString importHint = tw.hint(QStringLiteral("impLinea01"));
    t.lines = CardLines{
        QStringLiteral("Elenco dei beni e servizi"),
        {
            F::lineEdit(txtQuant, "Quant", QStringLiteral("Quant.")).maxWidth(80),
            F::lineEdit(txtDescBene, "DescBene", QStringLiteral("Descrizione bene o servizio:"))
                .keys(KeyRule::Restricted)
                .stretch(),
            F::lineCommand(impLinea, "impLinea", QStringLiteral("Magazzino"), [this](int line) { impLineaClick(line); })
                .hint(importHint),
            F::lineEdit(txtPrezzoUni, "PrezzoUni", QStringLiteral("Prezzo unitario:")).maxWidth(110),
            F::lineEdit(txtPercSconto, "PercSconto", QStringLiteral("% Sc.")).maxWidth(70),
            // The results, the rate and the code are never typed.
            F::lineEdit(txtImponibile, "Imponibile", QStringLiteral("Imponibile:")).maxWidth(110),
            F::lineCombo(txtPercIva, "PercIva", QStringLiteral("% IVA:")).maxWidth(80),
            F::lineEdit(txtEsenz, "Esenz", QStringLiteral("Esenz.")).maxWidth(60),
            F::lineEdit(txtPrezzoTot, "PrezzoTot", QStringLiteral("Prezzo totale:")).maxWidth(110),
        },
        /*onDemand=*/true,
        /*enterAlongLines=*/false};
    t.firstField = QStringLiteral("Cognome");
    // Enter never moves the focus on these forms; the header fields are painted
    // light blue, and yellow while they have the focus; the status text lies on a
    // blue band.
    t.enterMoves = false;
    t.focusLook = FocusLook::Painted;
    t.statusBand = true;

    lblInizio = addStateLabel(QStringLiteral("lblInizio"), QStringLiteral("1"));
    for (size_t k = 0; k < memIva.size(); ++k) memIva[k] = addStateLabel(QStringLiteral("memIva0%1").arg(k + 1), kZero);
    build(t);

    txtNumero = headerField(QStringLiteral("Numero"));
    txtData = headerField(QStringLiteral("Data"));
    txtVenditore = headerField(QStringLiteral("Venditore"));
    txtIndirizzoVen = headerField(QStringLiteral("IndirizzoVen"));
    txtTelVen = headerField(QStringLiteral("TelVen"));
    txtCognome = headerField(QStringLiteral("Cognome"));
    txtPrezzo = headerField(QStringLiteral("Prezzo"));
    txtAcconto = headerField(QStringLiteral("Acconto"));
    txtSaldo = headerField(QStringLiteral("Saldo"));
    txtNumero->setAlignment(Qt::AlignCenter);
    txtData->setAlignment(Qt::AlignCenter);
    txtData->setReadOnly(true);
    makePickerField(
        txtData, [this] { impDataClick(); }, /*enterOpens=*/true, PickedFrom::Calendar);

    lblAllImponibile = static_cast<QLabel*>(control(QStringLiteral("AllImponibile")));
    lblAllImposta = static_cast<QLabel*>(control(QStringLiteral("AllImposta")));
    lblTotFattura = static_cast<QLabel*>(control(QStringLiteral("TotFattura")));

    panCondizioni = sectionsArea();
    panCondizioni->setObjectName(QStringLiteral("panCondizioni"));
    panBeni = detailsPanel();
    panBeni->setObjectName(QStringLiteral("panBeni"));

    // Under the lines: the page buttons around the page caption, then the totals
    // command and the document total.
    auto* outer = static_cast<QVBoxLayout*>(panBeni->layout());
    auto* buttons = static_cast<QHBoxLayout*>(outer->itemAt(outer->count() - 1)->layout());
    lblScorri = new QLabel(documentoPageCaption(1), panBeni);
    lblScorri->setObjectName(QStringLiteral("lblScorri"));
    lblTotFattura->setParent(panBeni);
    lblTotFattura->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotFattura->setMinimumWidth(120);
    QFont bold = lblTotFattura->font();
    bold.setBold(true);
    lblTotFattura->setFont(bold);
    lblTotFattura->show();
    buttons->insertWidget(0, btnIndietro);
    buttons->insertWidget(1, lblScorri);
    buttons->insertWidget(2, btnAvanti);
    buttons->addWidget(lblTotFattura);

    installAmounts();

    // Taking the focus makes the field being edited run its leave rule.
    btnFocus = new QPushButton(this);
    btnFocus->setObjectName(QStringLiteral("btnFocus"));
    btnFocus->setFlat(true);
    btnFocus->setFocusPolicy(Qt::ClickFocus);
    btnFocus->setGeometry(0, 0, 0, 0);
    setFocusTaker(btnFocus);
    btnIndietro->setEnabled(false);
}

QLineEdit* TfrmDocumento::headerField(const QString& field) const {
    const int i = documentoLayout().indexOf(field);
    return i >= 0 && i < kDocumentoHeaderFields ? header[static_cast<size_t>(i)] : nullptr;
}

void TfrmDocumento::installAmount(QLineEdit* e, DocumentoAmount family, int line) {
    const DocumentoAmountRule& r = documentoAmountRule(family);
    AmountRule rule;
    rule.caption = documentoAmountCaption(family, line);
    rule.decimals = r.decimals;
    rule.capacity = r.capacity;
    rule.emptyAsZero = r.blankAsZero;
    rule.normalise = [family](const QString& text) { return leaveDocumentoAmount(family, text); };
    installAmountField(e, rule);
}

void TfrmDocumento::installAmounts() {
    installAmount(txtPrezzo, DocumentoAmount::Prezzo, 0);
    installAmount(txtAcconto, DocumentoAmount::Acconto, 0);
    installAmount(txtSaldo, DocumentoAmount::Saldo, 0);
    for (QLineEdit* e : {txtPrezzo, txtAcconto, txtSaldo}) e->setAlignment(Qt::AlignRight);
}

void TfrmDocumento::installLineAmounts() {
    for (int i = 0; i < kDocumentoLines; ++i) {
        installAmount(txtQuant[i], DocumentoAmount::Quant, i + 1);
        installAmount(txtPrezzoUni[i], DocumentoAmount::PrezzoUni, i + 1);
        installAmount(txtPercSconto[i], DocumentoAmount::PercSconto, i + 1);
        // A key in a line amount makes the line's results stale (eventFilter).
        for (QLineEdit* e : {txtQuant[i], txtPrezzoUni[i], txtPercSconto[i]}) e->installEventFilter(this);
    }
}

// The rows of lines are made the first time they are used.
void TfrmDocumento::setUpLines() {
    // The results of a line are the totals' to write.
    for (int i = 0; i < kDocumentoLines; ++i) {
        for (QLineEdit* e : {txtImponibile[i], txtEsenz[i], txtPrezzoTot[i]}) e->setReadOnly(true);
        txtQuant[i]->setAlignment(Qt::AlignCenter);
        txtPercSconto[i]->setAlignment(Qt::AlignCenter);
        txtEsenz[i]->setAlignment(Qt::AlignCenter);
        txtPrezzoUni[i]->setAlignment(Qt::AlignRight);
        txtImponibile[i]->setAlignment(Qt::AlignRight);
        txtPrezzoTot[i]->setAlignment(Qt::AlignRight);
        // The exemption code comes from the nature picker only.
        makePickerField(
            txtEsenz[i], [this, i] { txtEsenzClick(i + 1); }, /*enterOpens=*/true);
        // The rate is chosen from the list or emptied: nothing is typed, pasted,
        // dropped or brought by an input method into it. Choosing one (the one
        // shown included) leaves the line's total to the next computation. A rate
        // the program wrote (a stored document, an imported article) stays as
        // written.
        QComboBox* rate = txtPercIva[i];
        rate->installEventFilter(this);
        makeListOnly(rate, {});
        connect(rate, &QComboBox::editTextChanged, this, [this, i] { rateChanged(i + 1); });
        connect(rate, &QComboBox::activated, this, [this, i] { rateChanged(i + 1); });
        for (QLineEdit* e : {txtQuant[i], txtPrezzoUni[i], txtPercSconto[i]}) lineOf_[e] = i + 1;
    }
    installLineAmounts();
    fillRates();
}

// A window that goes while a rate has the focus takes the focus from it inside
// QWidget's destructor, after this form's own parts are gone; the drop-down may
// then report the item its text names. Nothing of this form answers by then.
TfrmDocumento::~TfrmDocumento() {
    if (!txtPercIva.made()) return;
    for (QComboBox* rate : txtPercIva) disconnect(rate, nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------
// Showing, clearing, closing.

void TfrmDocumento::showEvent(QShowEvent* e) {
    // A window that comes back from the task bar keeps its document; every showing
    // by the program reads the settings and starts from a blank document (the
    // clearing is this form's own, which keeps the seller: the base's is skipped).
    SectionForm::showEvent(e);
    if (e->spontaneous()) return;
    // The seller and the rates from one reading of the settings. Without them an
    // empty seller and default rates would pass for the file's: the form is not
    // used, and its close writes nothing back.
    const std::optional<IniValues> ini = IniFile(Dorvessa::file()).read();
    settingsRead_ = ini.has_value();
    if (!ini) {
        closeRefusing(documentoSettingsReadFailure());
        return;
    }
    const DatiVenditore::Values seller = DatiVenditore::of(*ini);
    txtVenditore->setText(seller.venditore);
    txtIndirizzoVen->setText(seller.indirizzo);
    txtTelVen->setText(seller.telefono);
    const QStringList rates = AliquoteIva::of(*ini);
    for (int k = 0; k < 3; ++k) memIva[static_cast<size_t>(k)]->setText(rates.value(k));
    fillRates();
    PulisciScheda();
}

QStringList TfrmDocumento::offeredRates() const {
    QStringList rates;
    for (const QLabel* l : memIva) rates << l->text().trimmed();
    return rates;
}

void TfrmDocumento::fillRates() {
    if (!txtPercIva.made()) return;  // the rows take the rates when they are made
    const QStringList rates = offeredRates();
    for (QComboBox* c : txtPercIva) {
        // The list is rebuilt only when it differs: the text and the selection
        // end up the same either way.
        bool same = c->count() == rates.size();
        for (int k = 0; same && k < rates.size(); ++k) same = c->itemText(k) == rates.at(k);
        if (same) {
            if (c->currentIndex() != -1) {
                const QString text = c->currentText();
                const QSignalBlocker block(c);
                c->setCurrentIndex(-1);
                c->setEditText(text);
            }
            continue;
        }
        const QString text = c->currentText();
        const QSignalBlocker block(c);
        c->clear();
        c->addItems(rates);
        c->setCurrentIndex(-1);
        c->setEditText(text);
    }
}

void TfrmDocumento::PulisciScheda() {
    // The seller stays as shown: it is the settings' seller, or a loaded
    // document's.
    const QString seller[] = {txtVenditore->text(), txtIndirizzoVen->text(), txtTelVen->text()};
    clearCard();
    txtVenditore->setText(seller[0]);
    txtIndirizzoVen->setText(seller[1]);
    txtTelVen->setText(seller[2]);
    for (QLineEdit* e : {txtPrezzo, txtAcconto, txtSaldo}) e->setText(kZero);
    for (QLabel* l : {lblAllImponibile, lblAllImposta, lblTotFattura}) l->setText(kNone);
    showCustomerSection();
    txtCognome->setFocus(Qt::OtherFocusReason);
}

void TfrmDocumento::closeEvent(QCloseEvent* e) {
    if (!settingsRead_) {
        CardForm::closeEvent(e);
        return;
    }
    DatiVenditore::Values seller;
    seller.venditore = trimBlanks(txtVenditore->text());
    seller.indirizzo = trimBlanks(txtIndirizzoVen->text());
    seller.telefono = trimBlanks(txtTelVen->text());
    // A seller that cannot be stored is reported; the form closes all the same.
    if (!DatiVenditore::write(seller)) Messages::error(documentoSellerWriteFailure(), this);
    CardForm::closeEvent(e);
}

// ---------------------------------------------------------------------------
// Sections and pages.

void TfrmDocumento::showCustomerSection() {
    btnCondizioni->setEnabled(false);
    btnBeni->setEnabled(true);
    hideDetails();
}

void TfrmDocumento::btnCondizioniClick() {
    showCustomerSection();
    txtCognome->setFocus(Qt::OtherFocusReason);
}

void TfrmDocumento::btnBeniClick() {
    btnCondizioni->setEnabled(true);
    btnBeni->setEnabled(false);
    fillRates();
    showDetails();
    showLinesPage(1);
    txtQuant[0]->setFocus(Qt::OtherFocusReason);
}

void TfrmDocumento::showLinesPage(int page) {
    page_ = qBound(1, page, kDocumentoPages);
    showLines((page_ - 1) * kDocumentoLinesPerPage + 1, page_ * kDocumentoLinesPerPage);
    lblScorri->setText(documentoPageCaption(page_));
    btnIndietro->setEnabled(page_ > 1);
    btnAvanti->setEnabled(page_ < kDocumentoPages);
}

void TfrmDocumento::btnIndietroClick() {
    showLinesPage(page_ - 1);
    txtQuant[static_cast<size_t>((page_ - 1) * kDocumentoLinesPerPage)]->setFocus(Qt::OtherFocusReason);
}

void TfrmDocumento::btnAvantiClick() {
    fillRates();
    showLinesPage(page_ + 1);
    txtQuant[static_cast<size_t>((page_ - 1) * kDocumentoLinesPerPage)]->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// Archive commands.

void TfrmDocumento::cmdNuovoClick() {
    const std::optional<QString> inizio = readDocumentoInizio(*twin_);
    if (!inizio) {
        Messages::refusal(documentoInizioReadFailure(), this);
        return;
    }
    const QString& start = *inizio;
    const qint64 stored = Archive(twin_->archivePath(), documentoLayout()).count();
    if (stored < 0) {
        Messages::error(archiveErrorText(twin_->archivePath()), this);
        return;
    }
    // Checked before the form is cleared, so that a refusal leaves it as it was.
    const DocumentNumber number = nextDocumentNumber(start, stored, QStringLiteral("dei ") + twin_->plural);
    if (!number.ok) {
        Messages::warning(number.message, this);
        return;
    }
    lblInizio->setText(start);
    PulisciScheda();
    txtNumero->setText(number.text);
    txtData->setText(dateText(Clock::today()));
    txtCognome->setFocus(Qt::OtherFocusReason);
}

void TfrmDocumento::cmdSalvaDocumento() {
    btnFocus->setFocus(Qt::OtherFocusReason);
    const DocumentoRequired* missing = firstRefusedValue(*twin_, [this](const QString& name) {
        QWidget* w = findChild<QWidget*>(name);
        return w ? RecordBinding::text(w) : QString();
    });
    if (missing) {
        Messages::warning(missing->message, this);
        if (missing->view == DocumentoRequired::CustomerSection) showCustomerSection();
        if (missing->view == DocumentoRequired::LinesFirstPage) {
            btnCondizioni->setEnabled(true);
            btnBeni->setEnabled(false);
            showDetails();
            showLinesPage(1);
        }
        if (QWidget* w = findChild<QWidget*>(missing->control)) w->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A value the totals cannot read is named, never reported as the archive
    // failure.
    if (!btnCalcolaTotFatturaClick()) return;
    // The date passed its check above: it is stored as "dd/mm/yyyy".
    txtData->setText(normalisedDate(trimmed(txtData->text())));
    navigator().save();
}

void browseDocuments(CardForm* form, const QString& archivePath, const RecordLayout& layout, DocumentoBrowse command,
                     BrowseStepRule stepOf) {
    Archive archive(archivePath, layout);
    bool damaged = false;
    const qint64 count = archive.count(&damaged);
    const DocumentoBrowseStep step = stepOf(command, form->lblPosizione->text(), count);
    switch (step.outcome) {
    case DocumentoBrowseStep::Nothing:
        return;
    case DocumentoBrowseStep::Empty:
        if (step.clearPosition) form->lblPosizione->clear();
        form->navigator().tellEmpty(damaged);
        return;
    case DocumentoBrowseStep::Failure:
        Messages::error(archiveErrorText(archivePath), form);
        return;
    case DocumentoBrowseStep::Read: {
        Record r(layout);
        if (!archive.read(step.record, r)) {
            Messages::error(archiveErrorText(archivePath), form);
            return;
        }
        form->showRecord(r, step.record);
        form->navigator().tellDamage(damaged, count);
        return;
    }
    }
}

void TfrmDocumento::browse(DocumentoBrowse command) {
    browseDocuments(this, twin_->archivePath(), documentoLayout(), command, documentoBrowseStep);
}

// ---------------------------------------------------------------------------
// Totals.

void TfrmDocumento::revealField(QWidget* f) {
    if (panBeni->isAncestorOf(f)) {
        btnCondizioni->setEnabled(true);
        btnBeni->setEnabled(false);
        showDetails();
        // A line field's name ends with its line's two digits.
        showLinesPage(documentoPageOfLine(f->objectName().right(2).toInt()));
    } else {
        showCustomerSection();
    }
}

std::vector<DocumentoLineTexts> TfrmDocumento::lineTexts() const {
    std::vector<DocumentoLineTexts> lines(kDocumentoLines);
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i].quant = txtQuant[i]->text();
        lines[i].prezzoUni = txtPrezzoUni[i]->text();
        lines[i].percSconto = txtPercSconto[i]->text();
        lines[i].percIva = txtPercIva[i]->currentText();
        lines[i].imponibile = txtImponibile[i]->text();
        lines[i].prezzoTot = txtPrezzoTot[i]->text();
    }
    return lines;
}

bool TfrmDocumento::computeTotals(DocumentoTotals& out) {
    out = computeDocumentoTotals(lineTexts());
    if (out.ok) return true;
    Messages::warning(out.message, this);
    if (QWidget* w = control(out.field)) {
        revealField(w);
        w->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

bool TfrmDocumento::btnCalcolaTotFatturaClick() {
    if (!amountFieldsReady(this, [this](QWidget* f) { revealField(f); })) return false;
    DocumentoTotals totals;
    if (!computeTotals(totals)) return false;
    for (size_t i = 0; i < totals.lines.size() && i < static_cast<size_t>(kDocumentoLines); ++i) {
        const DocumentoLineTexts& l = totals.lines[i];
        txtQuant[i]->setText(l.quant);
        txtPrezzoUni[i]->setText(l.prezzoUni);
        txtPercSconto[i]->setText(l.percSconto);
        const QSignalBlocker block(txtPercIva[i]);
        txtPercIva[i]->setEditText(l.percIva);
        txtImponibile[i]->setText(l.imponibile);
        txtPrezzoTot[i]->setText(l.prezzoTot);
    }
    lblAllImponibile->setText(totals.allImponibile);
    lblAllImposta->setText(totals.allImposta);
    lblTotFattura->setText(totals.totFattura);
    return true;
}

// ---------------------------------------------------------------------------
// Pickers and dialogs.

void TfrmDocumento::cmdTrovaClick() {
    if (twin_->kind == DocumentoKind::DDT)
        runWithToken<TfrmTrovaDDT>(twin_->token);
    else
        runWithToken<TfrmTrovaPreventivi>(twin_->token);
}
void TfrmDocumento::cmdStampaFronteClick() {
    if (twin_->kind == DocumentoKind::DDT)
        runDialog<TfrmStampaDDT_Fronte>(this);
    else
        runDialog<TfrmStampaPreventivo_Fronte>(this);
}
void TfrmDocumento::cmdStampaRetroClick() {
    if (twin_->kind == DocumentoKind::DDT)
        runDialog<TfrmStampaDDT_Retro>(this);
    else
        runDialog<TfrmStampaPreventivo_Retro>(this);
}
void TfrmDocumento::cmdEsportaClick() {
    if (twin_->kind == DocumentoKind::DDT)
        runDialog<TfrmExpDDT>(this);
    else
        runDialog<TfrmExpPreventivi>(this);
}
void TfrmDocumento::impLineaClick(int line) {
    if (line < 1 || line > kDocumentoLines) return;
    const QString token = QStringLiteral("linea") + RecordLayout::lineNo(line);
    if (twin_->kind == DocumentoKind::DDT)
        runWithToken<TfrmImportaMagazzinoDDT>(token);
    else
        runWithToken<TfrmImportaMagazzinoPre>(token);
}

void TfrmDocumento::cmdNumerazioneClick() { TfrmNumerazioneDoc::open(this, twin_->token); }

void TfrmDocumento::cmdGuidaClick() {
    const Help& h = help();
    showHelp(this, h.title ? h.title() : QString(), h.text ? h.text() : QString());
}

void TfrmDocumento::txtEsenzClick(int line) { TfrmEsenzioni::open(this, twin_->exemptionToken(line)); }

void TfrmDocumento::impDataClick() { TfrmCalendario::open(this, twin_->dateToken); }
void TfrmDocumento::btnLogoClick() { TfrmLogo::open(this); }
void TfrmDocumento::impClienteClick() { runWithToken<TfrmTrovaClienti>(twin_->token); }
void TfrmDocumento::btnCodFiscClick() { checkTaxCode(this, headerField(QStringLiteral("CodFisc"))->text()); }

void TfrmDocumento::setCustomer(const Record& customer) {
    for (const char* field : kCustomerFields)
        headerField(QLatin1String(field))->setText(trimBlanks(clientiField(customer, QLatin1String(field))));
}

void TfrmDocumento::setDate(const QString& date) { txtData->setText(date); }

void TfrmDocumento::setArticle(int line, const ImportedArticle& article) {
    if (line < 1 || line > kDocumentoLines) return;
    const size_t i = static_cast<size_t>(line - 1);
    txtDescBene[i]->setText(article.descrizione);
    txtPrezzoUni[i]->setText(article.prezzo);
    // A rate other than the line's runs the rate's reaction, as one picked by hand.
    // A zero rate comes in as no rate, as in the invoice's import of the same
    // article, and so keeps the line's exemption nature.
    txtPercIva[i]->setEditText(importedRate(article.percIva));
    // A rate the line's list does not offer stays as the article gives it, and
    // the user is told, as the invoice's imports tell; so is a zero rate on a
    // line without a nature.
    const QString warning =
        documentoImportedRateWarning(*twin_, article.percIva, line, offeredRates(), txtEsenz[i]->text());
    if (!warning.isEmpty()) Messages::warning(warning, this);
}

void TfrmDocumento::setExemption(int line, const QString& code) {
    if (line < 1 || line > kDocumentoLines) return;
    const size_t i = static_cast<size_t>(line - 1);
    txtEsenz[i]->setText(code.left(4));
    // An exempt line has no rate: emptying it runs the rate's reaction, which keeps the code.
    txtPercIva[i]->setEditText(QString());
}

void TfrmDocumento::rateChanged(int line) {
    const size_t i = static_cast<size_t>(line - 1);
    txtPrezzoTot[i]->clear();
    lblTotFattura->setText(kNone);
    if (!trimBlanks(txtPercIva[i]->currentText()).isEmpty()) txtEsenz[i]->clear();
}

void TfrmDocumento::invalidateLine(int line) {
    const size_t i = static_cast<size_t>(line - 1);
    txtImponibile[i]->clear();
    txtPrezzoTot[i]->clear();
    lblTotFattura->setText(kNone);
}

bool TfrmDocumento::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn && txtPercIva.made()) {
        // Moving into a rate (by Tab, Enter or a click) leaves no item chosen in its
        // list and makes the line's total stale, even when the rate then stays: the
        // user is about to change it. Coming back from another window or from the
        // rate's own list is no move into it.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        const auto rate = std::find(txtPercIva.begin(), txtPercIva.end(), watched);
        if (rate != txtPercIva.end() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            QComboBox* c = *rate;
            if (c->currentIndex() != -1) {
                const QString text = c->currentText();
                const QSignalBlocker block(c);
                c->setCurrentIndex(-1);
                c->setEditText(text);
            }
            rateChanged(static_cast<int>(rate - txtPercIva.begin()) + 1);
        }
        return CardForm::eventFilter(watched, e);
    }
    if (e->type() != QEvent::KeyPress) return CardForm::eventFilter(watched, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    const bool moves = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Return ||
                       k->key() == Qt::Key_Enter;
    if (moves) return CardForm::eventFilter(watched, e);
    // A key in a line amount makes the line's results and the document total stale.
    if (const auto l = lineOf_.find(watched); l != lineOf_.end()) invalidateLine(l->second);
    return CardForm::eventFilter(watched, e);
}

}  // namespace kv
