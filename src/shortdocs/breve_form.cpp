#include "shortdocs/breve_form.h"

#include <QHash>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/archive.h"
#include "common/clock.h"
#include "common/text.h"
#include "dialogs/calendario.h"
#include "dialogs/guida.h"
#include "registries/clienti.h"
#include "registries/clienti_views.h"
#include "registries/trovaclienti.h"
#include "shortdocs/breve_dialogs.h"
#include "shortdocs/breve_lists.h"
#include "shortdocs/breve_totals.h"
#include "shortdocs/expbreve.h"
#include "shortdocs/sospesibreve.h"
#include "shortdocs/trovabreve.h"
#include "shortdocs/importamagazzino_pb.h"
#include "shortdocs/stampa_pb.h"
#include "ui/amount_field.h"
#include "ui/card_navigator.h"
#include "ui/field_helpers.h"
#include "ui/text_rules.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/record_binding.h"

namespace kv {
namespace {

// The sections of the header, with the record fields each one holds in stored
// order (number and date stand in the strip above them).
const char* const kIssuer[] = {"Ditta",    "ViaDitta",     "CapDitta", "CittaDitta", "ProvDitta",
                               "IvaDitta", "CodFiscDitta", "Libero01", "Libero02"};
const char* const kCustomer[] = {"Cliente",     "ViaCliente", "CapCliente",    "CittaCliente",
                                 "ProvCliente", "IvaCliente", "CodFiscCliente"};
const char* const kConditions[] = {"Riferimenti", "Pagamento", "Banca", "Iban", "PercIva", "Note"};

// The caption of each field of the header, the customer, the conditions and the totals.
QString captionOf(const QString& field, const BreveTwin& tw) {
    static const QHash<QString, QString> captions = {
        {"Ditta", "Ditta emittente:"},
        {"ViaDitta", "Via e numero civico:"},
        {"CapDitta", "CAP:"},
        {"CittaDitta", QString::fromUtf8("Citt\u00e0:")},
        {"IvaDitta", "Partita IVA:"},
        {"CodFiscDitta", "Codice fiscale:"},
        {"Libero01", "Campo libero 1:"},
        {"Libero02", "Campo libero 2:"},
        {"Cliente", "Cognome e nome o ragione sociale cliente:"},
        {"ViaCliente", "Via e numero civico:"},
        {"CapCliente", "CAP:"},
        {"CittaCliente", QString::fromUtf8("Citt\u00e0:")},
        {"IvaCliente", "Partita IVA:"},
        {"CodFiscCliente", "Codice fiscale:"},
        {"Riferimenti", "Riferimenti:"},
        {"Pagamento", "Pagamento:"},
        {"Banca", "Banca d'appoggio:"},
        {"Iban", "IBAN:"},
        {"PercIva", "IVA:"},
        {"Note", "NOTE:"},
        {"TotImponibile", "Tot. imponibile:"},
        {"TotImposta", "Tot. imposta:"},
        {"TotIva", "Tot. IVA inclusa:"},
        {"TotEsente", "Tot. esente:"},
    };
    if (field == QLatin1String("TotFattura")) return tw.grandTotalCaption;
    return captions.value(field, field + QLatin1Char(':'));
}

struct Help {
    std::function<QString()> title, text;
};
Help& help() {
    static Help h;
    return h;
}

// The hints of the commands that open the archive's search, pending list and export.
QString listHint(BreveKind kind, const char* command) {
    const bool pre = kind == BreveKind::Preventivo;
    const QString name = QLatin1String(command);
    if (name == QLatin1String("cmdTrova"))
        return pre ? QStringLiteral("Trova un preventivo in archivio.")
                   : QStringLiteral("Trova un Documento di Trasporto in archivio.");
    if (name == QLatin1String("cmdSospese"))
        return pre ? QStringLiteral("Visualizza il riepilogo dei preventivi in sospeso.")
                   : QStringLiteral("Visualizza il riepilogo dei DDT relativi ai carichi non ancora consegnati.");
    return pre ? QStringLiteral("Esporta i preventivi in archivio in un file di Microsoft Excel.")
               : QStringLiteral("Esporta i Documenti di Trasporto in archivio in un file di Microsoft Excel.");
}

QString pageCaption(int page) { return QStringLiteral("Pagina %1 di %2").arg(page).arg(kBrevePages); }

}  // namespace

void TfrmBreve::setHelp(std::function<QString()> title, std::function<QString()> text) {
    help() = {std::move(title), std::move(text)};
}

TfrmBreve* breveForm(BreveKind kind) {
    if (kind == BreveKind::Preventivo) return Forms::get<TfrmPreventiviBrevi>();
    return Forms::get<TfrmDDTBrevi>();
}

TfrmBreve::TfrmBreve(BreveKind kind, QWidget* parent)
    : CardForm(
          breveLayout(kind), [kind] { return breveTwin(kind).archivePath(); }, Frame::Toolbar, parent),
      twin_(&breveTwin(kind)) {
    const BreveTwin& tw = *twin_;
    setObjectName(QStringLiteral("frm") + tw.formClass.mid(4));
    setWindowTitle(tw.caption);
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1016, 713);
    setWindowState(Qt::WindowMaximized);

    const QString head = QStringLiteral("panNumFattura"), issuer = QStringLiteral("panDitta"),
                  customer = QStringLiteral("panCliente"), cond = QStringLiteral("panCondizioni"),
                  totals = QStringLiteral("panTotali");
    using F = CardField;
    CardTables t;
    t.sections = {CardSection::strip(head), CardSection::grid(issuer, QStringLiteral("Ditta emittente")),
                  CardSection::grid(customer, QStringLiteral("Cliente")),
                  CardSection::grid(cond, QStringLiteral("Condizioni")),
                  CardSection::column(totals, QStringLiteral("Totali"))};
    QString hintOf;
    auto cmd = [&tw](const char* name, const QString& caption) {
        QString hint;
        for (const auto& h : tw.navigationHints)
            if (h.first == QLatin1String(name)) hint = h.second;
        return CardCommand(QLatin1String(name), caption, hint);
    };
    t.commands = {
        cmd("cmdNuovo", QStringLiteral("Nuovo")),
        cmd("cmdSalva", QStringLiteral("Salva")).handler([this] { cmdSalvaDocumento(); }),
        CardCommand(QStringLiteral("cmdTrova"), QStringLiteral("Trova"), listHint(tw.kind, "cmdTrova"))
            .handler([this] { cmdTrovaClick(); })
            .into(cmdTrova),
        CardCommand(QStringLiteral("cmdSospese"),
                    tw.kind == BreveKind::Preventivo ? QStringLiteral("In sospeso") : QStringLiteral("Da consegnare"),
                    listHint(tw.kind, "cmdSospese"))
            .handler([this] { cmdSospeseClick(); })
            .into(cmdSospese),
        cmd("cmdAnteprima", QStringLiteral("Anteprima")).handler([this] { cmdAnteprimaClick(); }).into(cmdAnteprima),
        cmd("cmdStampa", QStringLiteral("Stampa")).handler([this] { cmdStampaClick(); }).into(cmdStampa),
        cmd("cmdPDF", QStringLiteral("PDF")).handler([this] { cmdPDFClick(); }).into(cmdPDF),
        cmd("cmdPrimo", QStringLiteral("|<")).handler([this] { browse(DocumentoBrowse::First); }),
        cmd("cmdIndietro", QStringLiteral("<")).handler([this] { browse(DocumentoBrowse::Previous); }),
        cmd("cmdAvanti", QStringLiteral(">")).handler([this] { browse(DocumentoBrowse::Next); }),
        cmd("cmdUltimo", QStringLiteral(">|")).handler([this] { browse(DocumentoBrowse::Last); }),
        CardCommand(QStringLiteral("cmdEsporta"), QStringLiteral("Esporta archivio"), listHint(tw.kind, "cmdEsporta"))
            .handler([this] { cmdEsportaClick(); })
            .into(cmdEsporta),
        cmd("cmdNumerazione", QStringLiteral("Numerazione")).into(cmdNumerazione),
        cmd("cmdGuida", QStringLiteral("Guida")).into(cmdGuida),
        cmd("cmdEsci", QStringLiteral("Esci")).bar(0, true),
        CardCommand(QStringLiteral("cmd") + tw.blockDialogClass.mid(4, tw.blockDialogClass.size() - 7), tw.blockButton,
                    QString())
            .bar(1)
            .handler([this] { cmdBloccoClick(); })
            .into(cmdBlocco),
        cmd("btnIntestazione", QStringLiteral("Intestazione")).bar(1).into(btnIntestazione),
        cmd("btnRighe", QStringLiteral("Righe del documento")).bar(1).into(btnRighe),
        cmd("impOggi", QStringLiteral("Oggi")).beside(QStringLiteral("Data")).into(impOggi),
        cmd("impCliente", QStringLiteral("Importa")).beside(QStringLiteral("Cliente")).into(impCliente),
        cmd("btnIndietro", QStringLiteral("<< Indietro")).onPanel().into(btnIndietro),
        cmd("btnAvanti", QStringLiteral("Avanti >>")).onPanel().into(btnAvanti),
        cmd("cmdCalcola", QStringLiteral("Calcola")).onPanel().handler([this] { cmdCalcolaClick(); }).into(cmdCalcola),
    };

    t.fields.push_back(
        F::edit(txtNumFatt, QStringLiteral("NumFatt"), QStringLiteral("Numero:")).in(head).noTypingLimit());
    t.fields.push_back(F::edit(txtData, QStringLiteral("Data"), QStringLiteral("Data:")).in(head).noTypingLimit());
    // A province is two letters in a free-text combo beside its town, whose typing
    // the form does not limit (the record keeps two characters).
    auto place = [this, &t, &tw](const char* const* fields, size_t n, const QString& section) {
        int cell = 0;
        for (size_t i = 0; i < n; ++i) {
            const QString field = QLatin1String(fields[i]);
            if (field.startsWith(QLatin1String("Prov"))) {
                QComboBox*& member = field == QLatin1String("ProvDitta") ? txtProvDitta : txtProvCliente;
                t.fields.push_back(F::combo(member, field, QStringLiteral("Prov."), TfrmClienti::provinceCodes())
                                       .beside(QStringLiteral("Citta") + field.mid(4))
                                       .casing(Casing::UpperTrimWhileTyping | Casing::UpperTrimOnLeave)
                                       .noTypingLimit());
                continue;
            }
            t.fields.push_back(F::edit(field, captionOf(field, tw)).at(section, cell, 0));
            ++cell;
        }
    };
    place(kIssuer, std::size(kIssuer), issuer);
    place(kCustomer, std::size(kCustomer), customer);
    place(kConditions, std::size(kConditions), cond);
    t.fields.push_back(F::check(chkSaldata, QStringLiteral("Saldata"), tw.saldataCaption)
                           .at(cond, static_cast<int>(std::size(kConditions)), 0));
    for (const BreveBlockField& b : tw.block) t.fields.push_back(F::hidden(b.field).named(b.control));
    for (const QString& total : breveTotalFields())
        t.fields.push_back(F::edit(total, captionOf(total, tw)).in(totals).noTypingLimit());

    t.lines = CardLines{
        QStringLiteral("Righe del documento"),
        {
            F::lineEdit(txtQuant, "Quant", QStringLiteral("Quant.")).maxWidth(70),
            F::lineEdit(txtCodice, "Codice", QStringLiteral("Codice:")).maxWidth(150),
            F::lineCommand(impMag, "impMag", QStringLiteral("Magazzino"), [this](int line) { impMagClick(line); }),
            F::lineEdit(txtDesc, "Desc", QStringLiteral("Descrizione:")).stretch(),
            F::lineEdit(txtPrezzo, "Prezzo", QStringLiteral("Prezzo:")).maxWidth(110),
            F::lineEdit(txtPercSconto, "PercSconto", QStringLiteral("% Sc.")).maxWidth(70),
            F::lineEdit(txtImporto, "Importo", QStringLiteral("Importo:")).maxWidth(110).noTypingLimit(),
            F::lineCheck(chkEs, "Es", QStringLiteral("Es.")),
        }};
    t.firstField = QStringLiteral("Cliente");

    lblInizio = addStateLabel(QStringLiteral("lblInizio"), QStringLiteral("1"));
    build(t);

    txtCliente = static_cast<QLineEdit*>(control(QStringLiteral("Cliente")));
    txtPercIva = static_cast<QLineEdit*>(control(QStringLiteral("PercIva")));
    // The number and the date have the form's own typing limits (the transport
    // document's are shorter than its fields).
    limitTypedLength(txtNumFatt, tw.numberLimit);
    limitTypedLength(txtData, tw.dateLimit);
    txtNumFatt->setAlignment(Qt::AlignCenter);
    txtData->setAlignment(Qt::AlignCenter);
    if (tw.dateReadOnly) {
        txtData->setReadOnly(true);
        makePickerField(txtData, [this] { txtDataClick(); });
    }
    for (const QString& total : breveTotalFields()) static_cast<QLineEdit*>(control(total))->setReadOnly(true);
    for (int i = 0; i < kBreveLines; ++i) {
        txtImporto[i]->setReadOnly(true);
        txtImporto[i]->setAlignment(Qt::AlignRight);
        txtPrezzo[i]->setAlignment(Qt::AlignRight);
        txtQuant[i]->setAlignment(Qt::AlignCenter);
        txtPercSconto[i]->setAlignment(Qt::AlignCenter);
    }
    installAmounts();

    // Under the lines: the page buttons around the page caption.
    QWidget* panRighe = detailsPanel();
    auto* outer = static_cast<QVBoxLayout*>(panRighe->layout());
    auto* buttons = static_cast<QHBoxLayout*>(outer->itemAt(outer->count() - 1)->layout());
    lblScorri = new QLabel(pageCaption(1), panRighe);
    lblScorri->setObjectName(QStringLiteral("lblScorri"));
    buttons->insertWidget(0, btnIndietro);
    buttons->insertWidget(1, lblScorri);
    buttons->insertWidget(2, btnAvanti);

    btnFocus = new QPushButton(this);
    btnFocus->setObjectName(QStringLiteral("btnFocus"));
    btnFocus->setFlat(true);
    btnFocus->setFocusPolicy(Qt::ClickFocus);
    btnFocus->setGeometry(0, 0, 0, 0);
    setFocusTaker(btnFocus);
}

void TfrmBreve::installAmounts() {
    auto install = [this](QLineEdit* e, BreveAmount family, int line) {
        const BreveAmountRule& r = breveAmountRule(family);
        AmountRule rule;
        rule.caption = breveAmountCaption(family, line);
        rule.decimals = r.amountText ? 2 : 0;
        rule.capacity = r.capacity;
        rule.normalise = [family](const QString& text) { return leaveBreveAmount(family, text); };
        installAmountField(e, rule);
        e->installEventFilter(this);
        amounts_[e] = {family, line};
    };
    install(txtPercIva, BreveAmount::PercIva, 0);
    for (int i = 0; i < kBreveLines; ++i) {
        install(txtQuant[i], BreveAmount::Quant, i + 1);
        install(txtPrezzo[i], BreveAmount::Prezzo, i + 1);
        install(txtPercSconto[i], BreveAmount::PercSconto, i + 1);
    }
}

QString TfrmBreve::controlText(const QString& name) const {
    QWidget* w = findChild<QWidget*>(name);
    return w ? RecordBinding::text(w) : QString();
}

void TfrmBreve::setControlText(const QString& name, const QString& text) {
    if (QWidget* w = findChild<QWidget*>(name)) RecordBinding::setText(w, text);
}

// ---------------------------------------------------------------------------
// Showing, clearing, closing.

void TfrmBreve::showEvent(QShowEvent* e) {
    // Every showing by the program reads the issuer and starts from a blank
    // document; a window back from the task bar keeps its document.
    SectionForm::showEvent(e);
    if (e->spontaneous()) return;
    const QHash<QString, QString> stored = readBreveIssuer();
    for (const BreveIssuerKey& k : breveIssuerKeys())
        setControlText(twin_->controlName(k.field), stored.value(k.field));
    PulisciScheda();
}

void TfrmBreve::PulisciScheda() {
    // The issuer, the payment, the bank and the VAT rate stay as shown.
    QHash<QString, QString> kept;
    for (const BreveIssuerKey& k : breveIssuerKeys()) kept[k.field] = controlText(twin_->controlName(k.field));
    clearCard();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) setControlText(twin_->controlName(it.key()), it.value());
    showHeader();
    showLinesPage(1);
    txtCliente->setFocus(Qt::OtherFocusReason);
}

void TfrmBreve::closeEvent(QCloseEvent* e) {
    QHash<QString, QString> values;
    for (const BreveIssuerKey& k : breveIssuerKeys()) values[k.field] = controlText(twin_->controlName(k.field));
    // An issuer that cannot be stored is reported; the form closes all the same.
    if (!writeBreveIssuer(values)) Messages::error(breveIssuerWriteFailure(), this);
    CardForm::closeEvent(e);
}

// ---------------------------------------------------------------------------
// Sections and pages.

void TfrmBreve::showHeader() {
    btnIntestazione->setEnabled(false);
    btnRighe->setEnabled(true);
    hideDetails();
}

void TfrmBreve::btnIntestazioneClick() {
    showHeader();
    txtCliente->setFocus(Qt::OtherFocusReason);
}

void TfrmBreve::btnRigheClick() {
    btnIntestazione->setEnabled(true);
    btnRighe->setEnabled(false);
    showDetails();
    showLinesPage(page_);
    txtQuant[static_cast<size_t>((page_ - 1) * kBreveLinesPerPage)]->setFocus(Qt::OtherFocusReason);
}

void TfrmBreve::showLinesPage(int page) {
    page_ = qBound(1, page, kBrevePages);
    showLines((page_ - 1) * kBreveLinesPerPage + 1, page_ * kBreveLinesPerPage);
    lblScorri->setText(pageCaption(page_));
    btnIndietro->setEnabled(page_ > 1);
    btnAvanti->setEnabled(page_ < kBrevePages);
}

void TfrmBreve::btnIndietroClick() {
    showLinesPage(page_ - 1);
    txtQuant[static_cast<size_t>((page_ - 1) * kBreveLinesPerPage)]->setFocus(Qt::OtherFocusReason);
}

void TfrmBreve::btnAvantiClick() {
    showLinesPage(page_ + 1);
    txtQuant[static_cast<size_t>((page_ - 1) * kBreveLinesPerPage)]->setFocus(Qt::OtherFocusReason);
}

void TfrmBreve::reveal(QWidget* f) {
    if (detailsPanel()->isAncestorOf(f)) {
        btnIntestazione->setEnabled(true);
        btnRighe->setEnabled(false);
        showDetails();
        showLinesPage(brevePageOfLine(f->objectName().right(2).toInt()));
    } else {
        showHeader();
    }
}

// ---------------------------------------------------------------------------
// Archive commands.

void TfrmBreve::cmdNuovoClick() {
    const QString start = readBreveInizio(*twin_);
    const qint64 stored = Archive(twin_->archivePath(), twin_->layout()).count();
    if (stored < 0) {
        Messages::error(archiveErrorText(), this);
        return;
    }
    // Checked before the form is cleared, so that a refusal leaves it as it was.
    const BreveNumber number = nextBreveNumber(*twin_, start, stored);
    if (!number.ok) {
        Messages::warning(number.message, this);
        return;
    }
    lblInizio->setText(trimmed(start).isEmpty() ? QStringLiteral("1") : start);
    PulisciScheda();
    txtNumFatt->setText(number.text);
    txtData->setText(dateText(Clock::today()));
    txtCliente->setFocus(Qt::OtherFocusReason);
}

void TfrmBreve::cmdSalvaDocumento() {
    btnFocus->setFocus(Qt::OtherFocusReason);
    const BreveRequired* failing =
        firstFailingBreveCheck(*twin_, [this](const QString& name) { return controlText(name); });
    if (failing) {
        Messages::warning(failing->message, this);
        if (QWidget* w = findChild<QWidget*>(failing->control)) {
            reveal(w);
            w->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    txtData->setText(normalisedDate(txtData->text()));
    // A value the totals cannot read is named, and nothing is stored.
    if (!cmdCalcolaClick()) return;
    navigator().save();
}

void TfrmBreve::browse(DocumentoBrowse command) {
    Archive archive(twin_->archivePath(), twin_->layout());
    const DocumentoBrowseStep step = breveBrowseStep(command, lblPosizione->text(), archive.count());
    switch (step.outcome) {
    case DocumentoBrowseStep::Nothing:
        return;
    case DocumentoBrowseStep::Empty:
        if (step.clearPosition) lblPosizione->clear();
        Messages::information(navigator().emptyText, this);
        return;
    case DocumentoBrowseStep::Failure:
        Messages::error(archiveErrorText(), this);
        return;
    case DocumentoBrowseStep::Read: {
        Record r(twin_->layout());
        if (!archive.read(step.record, r)) {
            Messages::error(archiveErrorText(), this);
            return;
        }
        showRecord(r, step.record);
        return;
    }
    }
}

// ---------------------------------------------------------------------------
// Totals.

bool TfrmBreve::cmdCalcolaClick() {
    if (!amountFieldsReady(this, [this](QLineEdit* f) { reveal(f); })) return false;
    std::vector<BreveLineTexts> lines(kBreveLines);
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i].quant = txtQuant[i]->text();
        lines[i].prezzo = txtPrezzo[i]->text();
        lines[i].percSconto = txtPercSconto[i]->text();
        lines[i].importo = txtImporto[i]->text();
        lines[i].esente = chkEs[i]->isChecked();
    }
    const BreveTotals totals = computeBreveTotals(lines, txtPercIva->text());
    if (!totals.ok) {
        Messages::warning(totals.message, this);
        if (QWidget* w = control(totals.field)) {
            reveal(w);
            w->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        txtQuant[i]->setText(totals.lines[i].quant);
        txtPrezzo[i]->setText(totals.lines[i].prezzo);
        txtPercSconto[i]->setText(totals.lines[i].percSconto);
        txtImporto[i]->setText(totals.lines[i].importo);
    }
    txtPercIva->setText(totals.percIva);
    const QString values[] = {totals.totImponibile, totals.totImposta, totals.totIva, totals.totEsente,
                              totals.totFattura};
    for (int k = 0; k < breveTotalFields().size(); ++k)
        static_cast<QLineEdit*>(control(breveTotalFields().at(k)))->setText(values[k]);
    return true;
}

// ---------------------------------------------------------------------------
// Pickers and dialogs.

void TfrmBreve::cmdNumerazioneClick() { TfrmNumerazione_PB::open(this, twin_->token); }

void TfrmBreve::cmdGuidaClick() {
    const Help& h = help();
    showHelp(this, h.title ? h.title() : QString(), h.text ? h.text() : QString());
}

void TfrmBreve::cmdBloccoClick() {
    if (twin_->kind == BreveKind::Preventivo)
        TfrmDatiVeicolo_PB::open(this, twin_->blockToken);
    else
        TfrmDatiTrasporto_PB::open(this, twin_->blockToken);
}

void TfrmBreve::cmdTrovaClick() {
    const QString token = breveSearchToken(twin_->kind);
    if (twin_->kind == BreveKind::Preventivo)
        runWithToken<TfrmTrovaPreventivi_PB>(token);
    else
        runWithToken<TfrmTrovaDDT_PB>(token);
}

void TfrmBreve::cmdSospeseClick() {
    if (twin_->kind == BreveKind::Preventivo)
        runDialog<TfrmSospesi_PB>(this);
    else
        runDialog<TfrmSospesiDDT_PB>(this);
}

void TfrmBreve::cmdEsportaClick() {
    if (twin_->kind == BreveKind::Preventivo)
        runDialog<TfrmExpPreventivi_PB>(this);
    else
        runDialog<TfrmExpDDT_PB>(this);
}

void TfrmBreve::impClienteClick() { runWithToken<TfrmTrovaClienti>(twin_->token); }
void TfrmBreve::impOggiClick() { txtData->setText(dateText(Clock::today())); }
void TfrmBreve::txtDataClick() { TfrmCalendario::open(this, QStringLiteral("dataddt_pb")); }

void TfrmBreve::setCustomer(const Record& customer) {
    auto f = [&customer](const char* name) { return clientiField(customer, QLatin1String(name)); };
    setControlText(QStringLiteral("txtCliente"), trimmed(f("Cognome") + QStringLiteral(" ") + f("Nome")));
    setControlText(QStringLiteral("txtViaCliente"), f("IndirizzoRes"));
    setControlText(QStringLiteral("txtCapCliente"), f("CapRes"));
    setControlText(QStringLiteral("txtCittaCliente"), f("ComuneRes"));
    setControlText(QStringLiteral("txtProvCliente"), f("ProvRes"));
    setControlText(QStringLiteral("txtCodFiscCliente"), f("CodFisc"));
    setControlText(QStringLiteral("txtIvaCliente"), f("PartitaIva"));
    // The estimate takes the customer's vehicle as well.
    if (twin_->kind == BreveKind::Preventivo)
        for (const BreveBlockField& b : twin_->block) setControlText(b.control, f(b.field.toLatin1().constData()));
}

void TfrmBreve::setDate(const QString& date) { txtData->setText(date); }

template <class Preventivo, class DDT>
void TfrmBreve::runTwinDialog() {
    if (twin_->kind == BreveKind::Preventivo)
        runDialog<Preventivo>(this);
    else
        runDialog<DDT>(this);
}

void TfrmBreve::cmdStampaClick() { runTwinDialog<TfrmStampaPrev_PB, TfrmStampaDDT_PB>(); }
void TfrmBreve::cmdAnteprimaClick() { runTwinDialog<TfrmAnteprimaPrev_PB, TfrmAnteprimaDDT_PB>(); }
void TfrmBreve::cmdPDFClick() { runTwinDialog<TfrmCrea_PDF_Prev_PB, TfrmCrea_PDF_DDT_PB>(); }

void TfrmBreve::impMagClick(int line) {
    if (line < 1 || line > kBreveLines) return;
    runDialog<TfrmImportaMagazzino_PB>(this, [&](TfrmImportaMagazzino_PB* dialog) {
        dialog->lblMemory->setText(TfrmImportaMagazzino_PB::token(twin_->kind, line));
        const QString quantity = trimmed(txtQuant[static_cast<size_t>(line - 1)]->text());
        if (!quantity.isEmpty()) dialog->txtQuant->setText(quantity);
    });
}

void TfrmBreve::setArticle(int line, const ImportedArticle& article) {
    if (line < 1 || line > kBreveLines) return;
    const size_t i = static_cast<size_t>(line - 1);
    const RecordLayout& l = twin_->layout();
    // Code and description are cut to their fields at once, so what is shown is
    // what a save stores; the price is left to the price field's own check,
    // which never cuts an amount.
    txtCodice[i]->setText(
        article.codice.left(l.at(l.require(breveLineField(QStringLiteral("Codice"), line))).capacity));
    txtDesc[i]->setText(
        article.descrizione.left(l.at(l.require(breveLineField(QStringLiteral("Desc"), line))).capacity));
    txtPrezzo[i]->setText(article.prezzo);
    // A new price makes the line's amount and the totals stale, as typing one does.
    for (const QString& name : breveAmountClears(BreveAmount::Prezzo, line)) setControlText(name, QString());
}

void TfrmBreve::setBlock(const QList<QPair<QString, QString>>& writes) {
    for (const auto& w : writes) setControlText(w.first, w.second);
}

bool TfrmBreve::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return CardForm::eventFilter(watched, e);
    const auto a = amounts_.find(watched);
    if (a == amounts_.end()) return CardForm::eventFilter(watched, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    auto* edit = static_cast<QLineEdit*>(watched);
    const auto [family, line] = a->second;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (QWidget* w = findChild<QWidget*>(breveAmountEnterTarget(family, line))) w->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return CardForm::eventFilter(watched, e);
    // Every key makes the results that depend on the field stale.
    for (const QString& name : breveAmountClears(family, line)) setControlText(name, QString());
    const QString t = k->text();
    const bool typed = !t.isEmpty() && t.at(0).unicode() >= 0x20 && t.at(0).unicode() != 0x7F &&
                       !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed && !(t.size() == 1 && breveAmountCharAccepted(t.at(0)))) {
        showFieldNotice(edit, refusedCharText(t));
        return true;
    }
    return CardForm::eventFilter(watched, e);
}

}  // namespace kv
