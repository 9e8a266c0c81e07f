#include "einvoice/fatturexml.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/archive.h"
#include "common/clock.h"
#include "common/fixed_field.h"
#include "common/ini_file.h"
#include "common/numbers.h"
#include "common/program_folder.h"
#include "common/text.h"
#include "dialogs/allegacartella.h"
#include "dialogs/calendario.h"
#include "dialogs/codfisc.h"
#include "dialogs/codici.h"
#include "dialogs/esenzioni.h"
#include "dialogs/fatture_help.h"
#include "dialogs/numerazionexml.h"
#include "dialogs/guida.h"
#include "dialogs/iban.h"
#include "dialogs/logo.h"
#include "dialogs/misc.h"
#include "dialogs/partitaiva.h"
#include "dialogs/settings_files.h"
#include "documents/documento_rules.h"
#include "einvoice/expfatturexml.h"
#include "einvoice/fattura_settings.h"
#include "einvoice/fattura_totals.h"
#include "einvoice/importadocumento.h"
#include "einvoice/importalav.h"
#include "einvoice/importamagazzino.h"
#include "einvoice/istruzioni.h"
#include "einvoice/stampafat.h"
#include "einvoice/sospese.h"
#include "einvoice/trovafatturexml.h"
#include "einvoice/xml/invoice_check.h"
#include "einvoice/xml/invoice_xml.h"
#include "einvoice/xml/vat_summary.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "ui/amount_field.h"
#include "ui/card_navigator.h"
#include "ui/field_helpers.h"
#include "ui/file_dialogs.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/text_rules.h"
#include "ui/wrapped_line_edit.h"

namespace kv {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kS1 = QStringLiteral("panSezione01"), kS2 = QStringLiteral("panSezione02"),
              kS3 = QStringLiteral("panSezione03"), kS4 = QStringLiteral("panSezione04"),
              kS5 = QStringLiteral("panSezione05"), kS6 = QStringLiteral("panSezione06"),
              kHead = QStringLiteral("panIntestazione");
constexpr int kPageLines = 10;
constexpr int kPages = kFatturaLines / kPageLines;

const char* const kSectionTitles[6] = {"DITTA EMITTENTE",   "DATI CLIENTE",  "BENI E SERVIZI",
                                       "RIEPILOGO IMPORTI", "CREAZIONE XML", "ALTRI DATI"};

// The key rule of every header field, and the pick list of a code-table field.
struct HeaderKeys {
    const char* field;
    InvoiceKeys keys;
    CodeList list = CodeList::TipoDocumento;
    const char* token = "";
};
const HeaderKeys kHeaderKeys[] = {
    {"TipoDocumento", InvoiceKeys::Table, CodeList::TipoDocumento, "tipodocumento"},
    {"Numero", InvoiceKeys::Alphanumeric},
    {"Data", InvoiceKeys::Date, CodeList::TipoDocumento, "fatturexml_data"},
    {"Divisa", InvoiceKeys::Table, CodeList::Divisa, "divisa"},
    {"DenominazioneDitta", InvoiceKeys::BusinessName},
    {"CognomeDitta", InvoiceKeys::FreeText},
    {"NomeDitta", InvoiceKeys::FreeText},
    {"IdCodiceDitta", InvoiceKeys::Digits},
    {"CodFiscDitta", InvoiceKeys::Alphanumeric},
    {"RegimeFiscaleDitta", InvoiceKeys::Table, CodeList::RegimeFiscale, "regimefiscaleditta"},
    {"IndirizzoDitta", InvoiceKeys::FreeText},
    {"ComuneDitta", InvoiceKeys::FreeText},
    {"CapDitta", InvoiceKeys::Digits},
    {"ProvDitta", InvoiceKeys::Table, CodeList::Provincia, "provditta"},
    {"TelefonoDitta", InvoiceKeys::FreeText},
    {"EmailDitta", InvoiceKeys::FreeText},
    {"UfficioDitta", InvoiceKeys::Table, CodeList::Provincia, "ufficioditta"},
    {"NumeroREADitta", InvoiceKeys::FreeText},
    {"CapitaleSociale", InvoiceKeys::Amount},
    {"SocioUnico", InvoiceKeys::Table, CodeList::SocioUnico, "sociounico"},
    {"StatoLiquidazioneDitta", InvoiceKeys::Table, CodeList::StatoLiquidazione, "statoliquidazioneditta"},
    {"DenominazioneCliente", InvoiceKeys::BusinessName},
    {"CognomeCliente", InvoiceKeys::FreeText},
    {"NomeCliente", InvoiceKeys::FreeText},
    {"IdCodiceCliente", InvoiceKeys::FreeText},
    {"CodFiscCliente", InvoiceKeys::Alphanumeric},
    {"PaeseCliente", InvoiceKeys::Table, CodeList::Paese, "paesecliente"},
    {"CodiceDest", InvoiceKeys::FreeText},
    {"PecDest", InvoiceKeys::FreeText},
    {"IndirizzoCliente", InvoiceKeys::FreeText},
    {"ComuneCliente", InvoiceKeys::FreeText},
    {"CapCliente", InvoiceKeys::Digits},
    {"ProvCliente", InvoiceKeys::Letters},
    {"NazioneCliente", InvoiceKeys::Table, CodeList::Paese, "nazionecliente"},
    {"Causale", InvoiceKeys::FreeText},
    {"ImportoBollo", InvoiceKeys::Amount},
    {"Beneficiario", InvoiceKeys::FreeText},
    {"CondizioniPagamento", InvoiceKeys::Table, CodeList::CondizioniPagamento, "condizionipagamento"},
    {"ModalitaPagamento", InvoiceKeys::Table, CodeList::ModalitaPagamento, "modalitapagamento"},
    {"ImportoPagamento", InvoiceKeys::Amount},
    {"IBAN", InvoiceKeys::Alphanumeric},
    {"NumeroDDT", InvoiceKeys::Alphanumeric},
    {"DataDDT", InvoiceKeys::Date, CodeList::TipoDocumento, "fatturexml_dataddt"},
    {"Annotazioni", InvoiceKeys::FreeText},
};

// Fields whose typing removes blanks at both ends (and, for the first list, turns
// a-z into capitals) after every change.
const char* const kUpperNoBlanks[] = {"Numero",          "CodFiscDitta",   "NumeroREADitta",
                                      "IdCodiceCliente", "CodFiscCliente", "ProvCliente",
                                      "CodiceDest",      "IBAN",           "NumeroDDT"};
const char* const kNoBlanks[] = {"EmailDitta", "PecDest"};

// The issuer fields: an edit of one of them is written to the settings on closing.
bool isIssuerField(const QString& field) {
    for (const DittaEmittente::Key& k : DittaEmittente::keys())
        if (k.field == field) return true;
    return false;
}

// Blanks and control characters removed at both ends; a-z to capitals when `upper`.
QString noBlanks(const QString& text, bool upper) {
    int a = 0, b = static_cast<int>(text.size());
    while (a < b && text.at(a).unicode() <= 32) ++a;
    while (b > a && text.at(b - 1).unicode() <= 32) --b;
    const QString t = text.mid(a, b - a);
    return upper ? upperAZ(t) : t;
}

void rewriteWhileTyping(QLineEdit* e, bool upper) {
    QObject::connect(e, &QLineEdit::textEdited, e, [e, upper](const QString& text) {
        const QString t = noBlanks(text, upper);
        if (t == text) return;
        const int caret = std::min(e->cursorPosition(), static_cast<int>(t.size()));
        e->setText(t);
        e->setCursorPosition(caret);
    });
}

// The small picture that points at the summary command: an arrow in the status blue.
QPixmap pointerPicture() {
    QPixmap pix(28, 22);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0xDD));
    const QPointF arrow[] = {{2, 11}, {13, 2}, {13, 7}, {26, 7}, {26, 15}, {13, 15}, {13, 20}};
    p.drawPolygon(arrow, 7);
    return pix;
}

// Whether the rule takes typing (of the characters it admits), rather than a pick.
bool invoiceRuleTyped(InvoiceKeys rule) { return rule != InvoiceKeys::Table && rule != InvoiceKeys::Date; }
// Where the value of a field that takes no typing comes from.
PickedFrom pickedFrom(InvoiceKeys rule) { return rule == InvoiceKeys::Date ? PickedFrom::Calendar : PickedFrom::List; }

// Runs the invoice's key rules on one field.
class InvoiceKeyFilter : public QObject {
public:
    InvoiceKeyFilter(QLineEdit* field, InvoiceKeys rule, std::function<void()> picker)
        : QObject(field), field_(field), rule_(rule), picker_(std::move(picker)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
        // The caret keys move and select in every field, and Shift or Ctrl pressed
        // alone opens no picker; what a paste brings into a typed field is held to
        // the field's rule by its validator (installInvoiceKeys).
        if (isCaretKey(k) || isModifierOnly(k)) return false;
        if (isPasteKey(k) && invoiceRuleTyped(rule_)) return false;
        // A picked value takes the keys every picked field shares: a paste is
        // refused naming why and opens no picker, the copy key copies it, Esc
        // opens nothing.
        if (!invoiceRuleTyped(rule_)) {
            if (const auto taken = sharedPickedKey(field_, k, pickedFrom(rule_))) return *taken;
        }
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        switch (invoiceKeyAction(rule_, k->key(), k->text())) {
        case InvoiceKeyAction::Pass:
            return enter;  // Enter never moves the focus on this form
        case InvoiceKeyAction::Empty:
            field_->clear();
            emit field_->textEdited(QString());
            return true;
        case InvoiceKeyAction::OpenPicker:
            if (picker_) picker_();
            return true;
        case InvoiceKeyAction::Refuse:
            if (!k->text().isEmpty() && k->text().at(0).unicode() >= 32)
                showFieldNotice(field_, refusedCharText(k->text()));
            return true;
        }
        return false;
    }

private:
    QLineEdit* field_;
    InvoiceKeys rule_;
    std::function<void()> picker_;
};

// The keys of a collectability, which is chosen from its list: Backspace and
// Delete empty it, the keys every picked field shares do what they do there
// (pickedFieldKey), and every other key is refused (a typed character named in
// the status text).
class CollectabilityKeys : public QObject {
public:
    explicit CollectabilityKeys(QLineEdit* field) : QObject(field), field_(field) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (const auto taken = sharedPickedKey(field_, k, PickedFrom::List)) return *taken;
        switch (k->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            field_->clear();
            emit field_->textEdited(QString());
            return true;
        default:
            if (!k->text().isEmpty() && k->text().at(0).unicode() >= 32)
                showFieldNotice(field_, refusedCharText(k->text()));
            return true;
        }
    }

private:
    QLineEdit* field_;
};

// Runs `action` on every key press that reaches a field (Tab never does).
class KeyWatcher : public QObject {
public:
    KeyWatcher(QWidget* field, std::function<void()> action) : QObject(field), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key != Qt::Key_Tab && key != Qt::Key_Backtab) action_();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

}  // namespace

QString portalAddress() { return QStringLiteral("https://fatture-e-corrispettivi.example/portale"); }

void openInvoiceCodeList(QWidget* owner, CodeList list, const QString& token) {
    if (list == CodeList::Natura)
        TfrmEsenzioni::open(owner, token);
    else
        TfrmCodici::open(owner, list, token);
}

TfrmFattureXML::TfrmFattureXML(QWidget* parent)
    : CardForm(
          fatturaLayout(), [] { return fatturaArchivePath(); }, Frame::Toolbar, parent) {
    setObjectName(QStringLiteral("frmFattureXML"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Gestione Fatture XML"));
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1016, 713);
    setWindowState(Qt::WindowMaximized);

    using F = CardField;
    CardTables t;
    t.cardName = QStringLiteral("la fattura");
    t.sections = {CardSection::strip(kHead),
                  CardSection::column(kS1, QStringLiteral("DITTA EMITTENTE")),
                  CardSection::column(kS2, QStringLiteral("DATI CLIENTE")),
                  CardSection::column(kS4, QStringLiteral("RIEPILOGO IMPORTI")),
                  CardSection::column(kS5, QStringLiteral("CREAZIONE XML")),
                  CardSection::column(kS6, QStringLiteral("ALTRI DATI"))};
    const QString inXml = QStringLiteral("Inserisci in XML");
    t.commands = {
        CardCommand("cmdNuovo", "Nuovo", "Prepara la schermata per l'emissione di una nuova fattura."),
        CardCommand("cmdSalva", "Salva", "Salva in archivio la fattura corrente."),
        CardCommand("cmdPrimo", "|<", "Visualizza la prima fattura in archivio."),
        CardCommand("cmdIndietro", "<", "Visualizza la fattura precedente in archivio."),
        CardCommand("cmdAvanti", ">", "Visualizza la fattura successiva in archivio."),
        CardCommand("cmdUltimo", ">|", "Visualizza l'ultima fattura in archivio."),
        CardCommand("cmdTrova", "Trova", "Trova una fattura in archivio.").into(cmdTrova),
        CardCommand("cmdDaSaldare", "Da saldare", "Visualizza il riepilogo delle fatture non saldate.")
            .into(cmdDaSaldare),
        CardCommand("cmdStampa", "Stampa", "Stampa il documento di sintesi della fattura corrente.")
            .bar(1)
            .into(cmdStampa),
        CardCommand("cmdEsporta", "Esporta archivio", "Esporta le fatture in archivio in un file di Microsoft Excel.")
            .bar(1)
            .into(cmdEsporta),
        CardCommand("cmdFile", "Allega", "Allega file alla fattura corrente.").bar(1).into(cmdFile),
        CardCommand("cmdImportaLav", "Importa scheda", "Importa beni e servizi da una Scheda di Lavoro in archivio.")
            .bar(1)
            .into(cmdImportaLav),
        CardCommand("cmdImportaPrev", "Importa preventivo", "Importa beni e servizi da un preventivo in archivio.")
            .bar(1)
            .into(cmdImportaPrev),
        CardCommand("cmdNumerazione", "Numerazione",
                    "Imposta il numero iniziale per la numerazione automatica delle fatture.")
            .bar(1)
            .into(cmdNumerazione),
        CardCommand("cmdGuida", "Guida", "Visualizza la guida in linea.").bar(1).into(cmdGuida),
        CardCommand("cmdEsci", "Esci", "Esci da questa schermata di lavoro.").bar(1, true),
        CardCommand("btnCalcolaTotFattura", "Calcola Totale Fattura >>",
                    "Calcola il totale degli importi in fattura IVA inclusa.")
            .onPanel()
            .into(btnCalcolaTotFattura)
            .handler([this] { btnCalcolaTotFatturaClick(); }),
    };
    // The pickers and checks beside the fields.
    auto code = [this](CodeList list, const char* token) {
        return [this, list, token] { openInvoiceCodeList(this, list, QLatin1String(token)); };
    };
    auto date = [this](const char* token) {
        return [this, token] { TfrmCalendario::open(this, QLatin1String(token)); };
    };
    const QString pick = QStringLiteral("...");
    const struct {
        const char* name;
        const char* field;
        const char* hint;
        std::function<void()> run;
    } besides[] = {
        {"impTipoDocumento", "TipoDocumento", "Seleziona il tipo di documento dall'elenco.",
         code(CodeList::TipoDocumento, "tipodocumento")},
        {"impData", "Data", "Seleziona una data dal calendario.", date("fatturexml_data")},
        {"impDivisa", "Divisa", "Seleziona il tipo di divisa dall'elenco.", code(CodeList::Divisa, "divisa")},
        {"btnIdCodiceDitta", "IdCodiceDitta", "Controlla il numero di partita IVA.",
         [this] { TfrmPartitaIva::open(this, trimBlanks(txtIdCodiceDitta->text())); }},
        {"btnCodFiscDitta", "CodFiscDitta", "Controlla il codice fiscale.",
         [this] { checkTaxCode(this, txtCodFiscDitta->text()); }},
        {"impRegimeFiscaleDitta", "RegimeFiscaleDitta", "Seleziona il Regime Fiscale dall'elenco.",
         code(CodeList::RegimeFiscale, "regimefiscaleditta")},
        {"impProvDittaDitta", "ProvDitta", "Seleziona la provincia dall'elenco.",
         code(CodeList::Provincia, "provditta")},
        {"impUfficioDitta", "UfficioDitta", "Seleziona la provincia dall'elenco.",
         code(CodeList::Provincia, "ufficioditta")},
        {"impSocioUnico", "SocioUnico", "Indica se la societ\u00e0 si compone di un unico socio o di pi\u00f9 soci.",
         code(CodeList::SocioUnico, "sociounico")},
        {"impStatoLiquidazioneDitta", "StatoLiquidazioneDitta", "Seleziona lo Stato Liquidazione dall'elenco.",
         code(CodeList::StatoLiquidazione, "statoliquidazioneditta")},
        {"impDenominazioneCliente", "DenominazioneCliente", "Importa i dati dall'archivio anagrafico dei clienti.",
         [this] { runWithToken<TfrmTrovaClienti>(QStringLiteral("fatturexml")); }},
        {"btnIdCodiceCliente", "IdCodiceCliente", "Controlla il numero di partita IVA.",
         [this] { TfrmPartitaIva::open(this, trimBlanks(txtIdCodiceCliente->text())); }},
        {"btnCodFiscCliente", "CodFiscCliente", "Controlla il codice fiscale.",
         [this] { checkTaxCode(this, txtCodFiscCliente->text()); }},
        {"impPaeseCliente", "PaeseCliente", "Seleziona il Paese dall'elenco.", code(CodeList::Paese, "paesecliente")},
        {"impProvCliente", "ProvCliente", "Seleziona la sigla della provincia dall'elenco.",
         code(CodeList::Provincia, "provcliente")},
        {"impNazioneCliente", "NazioneCliente", "Seleziona il Paese dall'elenco.",
         code(CodeList::Paese, "nazionecliente")},
        {"impVeicolo", "Causale", "Importa i dati dal parco automezzi.",
         [this] { runWithToken<TfrmTrovaFlotta>(QStringLiteral("fatturexml")); }},
        {"impCondizioniPagamento", "CondizioniPagamento", "Seleziona le condizioni di pagamento dall'elenco.",
         code(CodeList::CondizioniPagamento, "condizionipagamento")},
        {"impModalitaPagamento", "ModalitaPagamento", "Seleziona le modalit\u00e0 di pagamento dall'elenco.",
         code(CodeList::ModalitaPagamento, "modalitapagamento")},
        {"btnIban", "IBAN", "Controlla il codice IBAN.", [this] { TfrmIban::open(this, trimBlanks(txtIBAN->text())); }},
        {"impDataDDT", "DataDDT", "Seleziona una data dal calendario.", date("fatturexml_dataddt")},
        {"impDDT", "NumeroDDT", "Importa beni e servizi da un DDT in archivio.",
         [this] { runWithToken<TfrmImportaDDT>(QStringLiteral("fattureXML")); }},
    };
    for (const auto& b : besides) {
        const QString name = QLatin1String(b.name);
        const QString caption = name.startsWith(QLatin1String("btn")) ? QStringLiteral("Controlla")
                                : name == QLatin1String("impDenominazioneCliente") ||
                                        name == QLatin1String("impVeicolo") || name == QLatin1String("impDDT")
                                    ? QStringLiteral("Importa")
                                    : pick;
        t.commands.push_back(
            CardCommand(name, caption, QString::fromUtf8(b.hint)).beside(QLatin1String(b.field)).handler(b.run));
    }
    t.fields = {
        F::edit(txtTipoDocumento, "TipoDocumento", "Tipo documento:")
            .in(kHead)
            .typical("TD01 - Fattura")
            .required(u("Attenzione: \u00e8 obbligatorio indicare la tipologia di documento."), 1),
        F::edit(txtNumero, "Numero", "Numero documento:")
            .in(kHead)
            .typical("0000000000")
            .required(u("Attenzione: \u00e8 obbligatorio indicare il numero progressivo attribuito al documento."), 2),
        F::edit(txtData, "Data", "Data emissione:")
            .in(kHead)
            .typical("00/00/0000")
            .required(u("Attenzione: \u00e8 obbligatorio indicare la data di emissione del documento."), 3),
        F::edit(txtDivisa, "Divisa", "Divisa:").in(kHead).typical("EUR - Euro"),

        F::edit(txtDenominazioneDitta, "DenominazioneDitta", "Denominazione Ditta emittente:")
            .in(kS1)
            .required(
                u("Attenzione: \u00e8 obbligatorio indicare la denominazione della Ditta emittente.\n\r\n\rSe tale "
                  "denominazione non esiste, ripetere il cognome e nome del titolare nello stesso campo."),
                4),
        F::edit(txtCognomeDitta, "CognomeDitta", "Cognome:").in(kS1),
        F::edit(txtNomeDitta, "NomeDitta", "Nome:").in(kS1),
        F::edit(txtIdCodiceDitta, "IdCodiceDitta", "Partita IVA:").in(kS1),
        F::edit(txtCodFiscDitta, "CodFiscDitta", "Codice fiscale:").in(kS1),
        F::edit(txtRegimeFiscaleDitta, "RegimeFiscaleDitta", "Regime Fiscale:").in(kS1),
        F::edit(txtIndirizzoDitta, "IndirizzoDitta", "Indirizzo sede e numero civico:").in(kS1),
        F::edit(txtComuneDitta, "ComuneDitta", "Comune:").in(kS1),
        F::edit(txtCapDitta, "CapDitta", "CAP:").in(kS1),
        F::edit(txtProvDitta, "ProvDitta", "Provincia:").in(kS1),
        F::edit(txtTelefonoDitta, "TelefonoDitta", "Telefono:").in(kS1),
        F::edit(txtEmailDitta, "EmailDitta", "Email:").in(kS1),
        F::edit(txtUfficioDitta, "UfficioDitta", "Ufficio REA:").in(kS1),
        F::edit(txtNumeroREADitta, "NumeroREADitta", "Numero REA:").in(kS1),
        F::edit(txtCapitaleSociale, "CapitaleSociale", "Capitale sociale:").in(kS1).amount(2),
        F::edit(txtSocioUnico, "SocioUnico", "Socio unico:").in(kS1),
        F::edit(txtStatoLiquidazioneDitta, "StatoLiquidazioneDitta", "Stato Liquidazione:").in(kS1),

        F::edit(txtDenominazioneCliente, "DenominazioneCliente", "Denominazione Ditta cliente:")
            .in(kS2)
            .required(u("Attenzione: \u00e8 obbligatorio indicare la denominazione della Ditta del cliente.\n\r\n\rSe "
                        "tale denominazione non esiste, ripetere il cognome e nome del cliente nello stesso campo."),
                      5),
        F::edit(txtCognomeCliente, "CognomeCliente", "Cognome:").in(kS2),
        F::edit(txtNomeCliente, "NomeCliente", "Nome:").in(kS2),
        F::edit(txtIdCodiceCliente, "IdCodiceCliente", "Partita IVA italiana / ID fiscale estero:").in(kS2),
        F::edit(txtCodFiscCliente, "CodFiscCliente", "Codice fiscale:").in(kS2),
        F::edit(txtPaeseCliente, "PaeseCliente", "Paese:").in(kS2),
        F::edit(txtCodiceDest, "CodiceDest", "Codice Destinatario (attribuito da SdI):").in(kS2),
        F::edit(txtPecDest, "PecDest", "Indirizzo PEC Destinatario:").in(kS2),
        F::edit(txtIndirizzoCliente, "IndirizzoCliente", "Indirizzo sede e numero civico:").in(kS2),
        F::edit(txtComuneCliente, "ComuneCliente", "Comune:").in(kS2),
        F::edit(txtCapCliente, "CapCliente", "CAP:").in(kS2),
        F::edit(txtProvCliente, "ProvCliente", "Sigla prov.").in(kS2),
        F::edit(txtNazioneCliente, "NazioneCliente", "Nazione:").in(kS2),

        F::edit(txtCausale, "Causale", "Causale fattura:").in(kS6),
        F::edit(txtBeneficiario, "Beneficiario",
                "Estremi anagrafici del beneficiario del pagamento (se diverso dalla Ditta emittente):")
            .in(kS6),
        F::edit(txtCondizioniPagamento, "CondizioniPagamento", "Condizioni:").in(kS6),
        F::edit(txtModalitaPagamento, "ModalitaPagamento", u("Modalit\u00e0:")).in(kS6),
        F::edit(txtImportoPagamento, "ImportoPagamento", "Importo:").in(kS6).amount(2),
        F::edit(txtIBAN, "IBAN", "IBAN:").in(kS6),
        F::edit(txtNumeroDDT, "NumeroDDT", "Numero DDT:").in(kS6),
        F::edit(txtDataDDT, "DataDDT", "Data DDT:").in(kS6),
        F::edit(txtAnnotazioni, "Annotazioni", "Annotazioni personali (non appariranno in file XML):").in(kS6),
        F::edit(txtImportoBollo, "ImportoBollo", "Importo bollo virtuale:").in(kS6).amount(2),

        F::hidden("AllImponibile"),
        F::hidden("AllImposta"),
        F::hidden("TotFattura"),
    };
    t.lines = CardLines{
        QStringLiteral("BENI E SERVIZI"),
        {
            // The amounts are named in their warnings as the 50-line documents
            // name theirs: by their captions, on their line ("Quant. della linea 3").
            F::lineEdit(txtQuant, "Quant", "Quant.")
                .amount(2)
                .keys(KeyRule::Amount)
                .maxWidth(80)
                .lineWarnsAs([](int line) { return documentoAmountCaption(DocumentoAmount::Quant, line); }),
            F::lineEdit(txtDescBene, "DescBene", "Descrizione bene o servizio:").stretch(),
            F::lineEdit(txtPrezzoUni, "PrezzoUni", "Prezzo unitario:")
                .amount(4)
                .keys(KeyRule::Amount)
                .maxWidth(110)
                .lineWarnsAs([](int line) { return documentoAmountCaption(DocumentoAmount::PrezzoUni, line); }),
            F::lineEdit(txtPercSconto, "PercSconto", "% Sc.")
                .amount(2)
                .keys(KeyRule::Amount)
                .maxWidth(70)
                .lineWarnsAs([](int line) { return documentoAmountCaption(DocumentoAmount::PercSconto, line); }),
            F::lineEdit(txtImponibile, "Imponibile", "Imponibile:").maxWidth(110),
            F::lineEdit(txtPercIva, "PercIva", "% IVA:").maxWidth(70),
            F::lineEdit(txtEsenz, "Esenz", "Esenz.").maxWidth(60),
            F::lineEdit(txtPrezzoTot, "PrezzoTot", "Prezzo totale:").maxWidth(110),
            F::lineCommand(impLinea, "impLinea", "Magazzino",
                           [this](int line) {
                               runWithToken<TfrmImportaMagazzino>(QStringLiteral("linea") + RecordLayout::lineNo(line));
                           })
                .hint("Importa i dati dal magazzino."),
        },
        /*onDemand=*/true,
        /*enterAlongLines=*/false};
    // The flags and the summary texts are the form's own controls (named as the
    // record names them).
    for (const char* f : {"optDenominazioneDitta", "optCognomeDitta", "chkDenominazioneCliente", "chkCognomeCliente",
                          "chkCodiceDest", "chkPecDest", "chkSaldata"})
        t.notShown << QLatin1String(f);
    for (int i = 1; i <= 3; ++i)
        t.notShown << QStringLiteral("RepEsigibilita") + RecordLayout::lineNo(i)
                   << QStringLiteral("RepRife") + RecordLayout::lineNo(i);
    t.notShown << fatturaNatureReferenceFields();
    t.firstField = QStringLiteral("DenominazioneDitta");
    // The header fields are light blue, and yellow while they have the focus.
    t.focusLook = FocusLook::Painted;
    t.statusBand = true;

    for (const char* n : {"chkSaldata", "chkDenominazioneCliente", "chkCognomeCliente", "chkCodiceDest", "chkPecDest",
                          "txtCodFiscTra", "txtProgressivo", "txtTotImponibile", "txtTotImposta", "txtTotDocumento",
                          "lblScorri", "memIva01", "memIva02", "memIva03"})
        addOwnControl(QLatin1String(n));
    lblInizio = addStateLabel(QStringLiteral("lblInizio"), QStringLiteral("1"));
    for (int i = 0; i < 3; ++i)
        memIva[i] = addStateLabel(QStringLiteral("memIva") + RecordLayout::lineNo(i + 1), QStringLiteral("0,00"));

    chkSaldata = new QCheckBox(QStringLiteral("Saldata"), this);
    chkSaldata->setObjectName(QStringLiteral("chkSaldata"));
    build(t);
    hint(chkSaldata, u("Spunta questa casella per indicare che la fattura \u00e8 stata saldata."));
    panInfo->setText(QStringLiteral("Pronto per archiviare una nuova fattura..."));
    lblAllImponibile = static_cast<QLabel*>(control(QStringLiteral("AllImponibile")));
    lblAllImposta = static_cast<QLabel*>(control(QStringLiteral("AllImposta")));
    lblTotFattura = static_cast<QLabel*>(control(QStringLiteral("TotFattura")));
    static_cast<QHBoxLayout*>(section(kHead)->layout())->insertWidget(0, chkSaldata);
    // The tabs of the six sections, under the heading strip.
    auto* tabs = new QWidget(this);
    tabs->setObjectName(QStringLiteral("panSezioni"));
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QLatin1String(kSectionTitles[i]), tabs);
        b->setObjectName(QStringLiteral("btnSezione") + RecordLayout::lineNo(i + 1));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, i] { sectionTabClick(i + 1); });
        tabRow->addWidget(b);
        btnSezione[i] = b;
    }
    tabRow->addStretch(1);
    // The tab of the section on view stands out: white bold capitals on red, the
    // others white on blue (a style sheet, so every widget style draws it alike).
    tabs->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background-color: #3A6EA5; border: 1px solid #24507F; border-radius: 3px;"
        " padding: 5px 14px; }"
        "QPushButton:hover:!checked { background-color: #4F86C0; }"
        "QPushButton:checked { background-color: #B22222; border: 2px solid #6E0F0F; }"));
    for (QPushButton* b : btnSezione) {
        // As wide as its bold caption, so the row does not move when the tab on view changes.
        QFont bold = b->font();
        bold.setBold(true);
        b->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(b->text()) + 32);
    }
    const char* const tabHints[6] = {"Visualizza la sezione relativa ai dati della ditta emittente.",
                                     "Visualizza la sezione relativa ai dati del cliente.",
                                     "Visualizza la sezione relativa ai dati dei beni e servizi.",
                                     "Visualizza la sezione relativa al riepilogo degli importi.",
                                     "Visualizza la sezione relativa alla creazione del file XML.",
                                     "Visualizza la sezione relativa ad altri dati facoltativi."};
    for (int i = 0; i < 6; ++i) hint(btnSezione[i], QString::fromUtf8(tabHints[i]));
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, tabs);

    auto sectionForm = [this](const QString& name) { return static_cast<QFormLayout*>(section(name)->layout()); };
    auto ownEdit = [this](const QString& name, int limit, QWidget* parent) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        if (limit > 0) limitFieldLength(e, limit);
        refuseOutsideCp1252(e);
        return e;
    };

    // Section 1: the two radio buttons that choose the issuer's name in the XML file.
    auto* s1 = sectionForm(kS1);
    optDenominazioneDitta = new QRadioButton(inXml, section(kS1));
    optDenominazioneDitta->setObjectName(QStringLiteral("optDenominazioneDitta"));
    optCognomeDitta = new QRadioButton(inXml, section(kS1));
    optCognomeDitta->setObjectName(QStringLiteral("optCognomeDitta"));
    for (QRadioButton* r : {optDenominazioneDitta, optCognomeDitta})
        r->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    s1->addRow(QStringLiteral("Denominazione:"), optDenominazioneDitta);
    s1->addRow(QStringLiteral("Cognome e nome:"), optCognomeDitta);
    auto* btnLogo = new QPushButton(QStringLiteral("Logo"), section(kS1));
    btnLogo->setObjectName(QStringLiteral("btnLogo"));
    connect(btnLogo, &QPushButton::clicked, this, [this] { TfrmLogo::open(this); });
    hint(btnLogo, QStringLiteral("Carica il logo della Ditta emittente."));
    s1->addRow(QStringLiteral("Premi questo pulsante per caricare il logo della Ditta:"), btnLogo);

    // Section 2: the two linked pairs of check boxes.
    auto* s2 = sectionForm(kS2);
    auto check = [&](QCheckBox*& box, const char* name, const QString& caption) {
        box = new QCheckBox(inXml, section(kS2));
        box->setObjectName(QLatin1String(name));
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        s2->addRow(caption, box);
    };
    check(chkDenominazioneCliente, "chkDenominazioneCliente", QStringLiteral("Denominazione:"));
    check(chkCognomeCliente, "chkCognomeCliente", QStringLiteral("Cognome e nome:"));
    check(chkCodiceDest, "chkCodiceDest", QStringLiteral("Codice Destinatario:"));
    check(chkPecDest, "chkPecDest", QStringLiteral("PEC Destinatario:"));
    auto pair = [this](QCheckBox* a, QCheckBox* b) {
        connect(a, &QCheckBox::clicked, this, [a, b, this] {
            b->setChecked(!a->isChecked());
            invoiceChanged();
        });
        connect(b, &QCheckBox::clicked, this, [a, b, this] {
            a->setChecked(!b->isChecked());
            invoiceChanged();
        });
    };
    pair(chkDenominazioneCliente, chkCognomeCliente);
    pair(chkCodiceDest, chkPecDest);
    hlpCodiceDest = new QPushButton(QStringLiteral("?"), section(kS2));
    hlpCodiceDest->setObjectName(QStringLiteral("hlpCodiceDest"));
    connect(hlpCodiceDest, &QPushButton::clicked, this, &TfrmFattureXML::hlpCodiceDestClick);
    hint(hlpCodiceDest, QStringLiteral("Visualizza le informazioni relative al Codice Destinatario."));
    s2->addRow(QStringLiteral("Codice Destinatario e PEC:"), hlpCodiceDest);

    // Section 6: the titles of the payment and the transport document.
    auto* s6 = sectionForm(kS6);
    const std::pair<QLineEdit*, const char*> s6Titles[] = {{txtBeneficiario, "DETTAGLI PAGAMENTO"},
                                                           {txtNumeroDDT, "DATI DEL DOCUMENTO DI TRASPORTO"}};
    for (const auto& [first, title] : s6Titles) {
        int row = -1;
        QFormLayout::ItemRole role;
        s6->getWidgetPosition(first, &row, &role);
        if (row < 0) s6->getWidgetPosition(first->parentWidget(), &row, &role);  // a field with its buttons
        if (row < 0) continue;
        auto* label = new QLabel(QLatin1String(title), section(kS6));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        s6->insertRow(row, label);
    }

    // Section 3: the page buttons and the invoice total on the details panel.
    auto* panel = detailsPanel();
    auto* pageRow = new QHBoxLayout;
    btnPaginaIndietro = new QPushButton(QStringLiteral("<< Indietro"), panel);
    btnPaginaIndietro->setObjectName(QStringLiteral("btnIndietro"));
    hint(btnPaginaIndietro, QStringLiteral("Visualizza la pagina precedente dell'elenco dei beni e servizi."));
    btnPaginaAvanti = new QPushButton(QStringLiteral("Avanti >>"), panel);
    btnPaginaAvanti->setObjectName(QStringLiteral("btnAvanti"));
    hint(btnPaginaAvanti, QStringLiteral("Visualizza la pagina successiva dell'elenco dei beni e servizi."));
    lblScorri = new QLabel(panel);
    lblScorri->setObjectName(QStringLiteral("lblScorri"));
    pageRow->addWidget(btnPaginaIndietro);
    pageRow->addWidget(lblScorri);
    pageRow->addWidget(btnPaginaAvanti);
    pageRow->addStretch(1);
    auto* totCaption = new QLabel(QStringLiteral("Totale fattura:"), panel);
    lblTotFattura->setParent(panel);
    lblTotFattura->show();
    pageRow->addWidget(totCaption);
    pageRow->addWidget(lblTotFattura);
    static_cast<QVBoxLayout*>(panel->layout())->insertLayout(1, pageRow);
    // A page entered gives the focus to the quantity of its first line.
    auto turn = [this](int page) {
        if (page < 1 || page > kPages) return;
        showPage(page);
        txtQuant[static_cast<size_t>((page - 1) * kPageLines)]->setFocus(Qt::OtherFocusReason);
    };
    connect(btnPaginaIndietro, &QPushButton::clicked, this, [this, turn] { turn(page_ - 1); });
    connect(btnPaginaAvanti, &QPushButton::clicked, this, [this, turn] { turn(page_ + 1); });

    // Section 4: the VAT summary.
    auto* s4w = section(kS4);
    auto* s4 = sectionForm(kS4);
    btnRiepilogo = new QPushButton(QStringLiteral("CALCOLA  >>"), s4w);
    btnRiepilogo->setObjectName(QStringLiteral("btnRiepilogo"));
    connect(btnRiepilogo, &QPushButton::clicked, this, &TfrmFattureXML::btnRiepilogoClick);
    hint(btnRiepilogo,
         QStringLiteral("Controlla i dati immessi nei campi e visualizza il riepilogo degli importi totali."));
    icoControlloDati = new QLabel(s4w);
    icoControlloDati->setObjectName(QStringLiteral("icoControlloDati"));
    icoControlloDati->setPixmap(pointerPicture());
    auto* calcola = new QHBoxLayout;
    calcola->addWidget(btnRiepilogo);
    calcola->addWidget(icoControlloDati);
    calcola->addStretch(1);
    s4->addRow(calcola);
    // While the summary is on view, the icon beside its command blinks.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { icoControlloDati->setVisible(icoControlloDati->isHidden()); });
    // The rows of the summary are made the first time they are needed (the section
    // shown, an invoice loaded), so that opening the form stays quick.
    summaryHost_ = new QScrollArea(s4w);
    summaryHost_->setObjectName(QStringLiteral("bkgRiepilogo"));
    summaryHost_->setWidgetResizable(true);
    s4->addRow(summaryHost_);
    txtTotImponibile = ownEdit(QStringLiteral("txtTotImponibile"), 0, s4w);
    txtTotImposta = ownEdit(QStringLiteral("txtTotImposta"), 0, s4w);
    txtTotDocumento = ownEdit(QStringLiteral("txtTotDocumento"), 0, s4w);
    for (QLineEdit* e : {txtTotImponibile, txtTotImposta, txtTotDocumento}) e->setReadOnly(true);
    s4->addRow(QStringLiteral("Tot. imponibile:"), txtTotImponibile);
    s4->addRow(QStringLiteral("Tot. imposta:"), txtTotImposta);
    s4->addRow(QStringLiteral("Tot. fattura:"), txtTotDocumento);

    // Section 5: the transmitter and the XML file.
    auto* s5w = section(kS5);
    auto* s5 = sectionForm(kS5);
    txtCodFiscTra = ownEdit(QStringLiteral("txtCodFiscTra"), 16, s5w);
    txtProgressivo = ownEdit(QStringLiteral("txtProgressivo"), 5, s5w);
    s5->addRow(QStringLiteral("Codice fiscale soggetto trasmittente:"), txtCodFiscTra);
    s5->addRow(QStringLiteral("Progressivo invio:"), txtProgressivo);
    installInvoiceKeys(txtCodFiscTra, InvoiceKeys::Alphanumeric);
    installInvoiceKeys(txtProgressivo, InvoiceKeys::Alphanumeric);
    rewriteWhileTyping(txtCodFiscTra, true);
    rewriteWhileTyping(txtProgressivo, true);
    btnControlloDati = new QPushButton(QStringLiteral("Controlla dati inseriti"), s5w);
    btnControlloDati->setObjectName(QStringLiteral("btnControlloDati"));
    hint(btnControlloDati, einvoice::checkButtonHint());
    btnCreaXML = new QPushButton(QStringLiteral("Crea file XML"), s5w);
    btnCreaXML->setObjectName(QStringLiteral("btnCreaXML"));
    btnCreaXML->setEnabled(false);
    hint(btnCreaXML, QStringLiteral("Salva sul tuo computer il file XML da inviare all'Agenzia delle Entrate."));
    auto* btnVisualizzaXML = new QPushButton(QStringLiteral("Trasmetti Fattura Elettronica"), s5w);
    btnVisualizzaXML->setObjectName(QStringLiteral("btnVisualizzaXML"));
    btnVisualizzaXML->setCursor(Qt::PointingHandCursor);
    hint(btnVisualizzaXML, QStringLiteral("Collegati al sito Fatture e Corrispettivi dell'Agenzia delle Entrate e "
                                          "trasmetti la fattura elettronica."));
    connect(btnVisualizzaXML, &QPushButton::clicked, this, [this] { TMisc::Open(portalAddress(), this); });
    s5->addRow(btnControlloDati);
    s5->addRow(btnCreaXML);
    s5->addRow(btnVisualizzaXML);
    connect(btnControlloDati, &QPushButton::clicked, this, &TfrmFattureXML::btnControlloDatiClick);
    connect(btnCreaXML, &QPushButton::clicked, this, &TfrmFattureXML::btnCreaXMLClick);

    // The key and typing rules of the header fields.
    for (const HeaderKeys& k : kHeaderKeys) {
        auto* e = static_cast<QLineEdit*>(control(QLatin1String(k.field)));
        std::function<void()> picker;
        if (k.keys == InvoiceKeys::Table || k.keys == InvoiceKeys::Date) {
            e->setReadOnly(true);
            const QString token = QLatin1String(k.token);
            if (k.keys == InvoiceKeys::Date)
                picker = [this, token] { TfrmCalendario::open(this, token); };
            else
                picker = [this, list = k.list, token] { openInvoiceCodeList(this, list, token); };
        }
        installInvoiceKeys(e, k.keys, picker);
    }
    // The heading strip shows at least ten characters in each of its fields, with
    // every caption whole, at the form's design size: its pickers are narrow buttons.
    for (QLineEdit* e : {txtNumero, txtData, txtDivisa}) fitFieldTo(e, QStringLiteral("0000000000"));
    fitFieldTo(txtTipoDocumento, QStringLiteral("TD01 - Fattura"));
    for (const char* name : {"impTipoDocumento", "impData", "impDivisa"})
        if (auto* b = section(kHead)->findChild<QPushButton*>(QLatin1String(name)))
            b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    // Fields upper-cased without blanks hold codes: a paste with a character the
    // code cannot have is refused whole, never stored as another code.
    for (const char* f : kUpperNoBlanks) {
        auto* e = static_cast<QLineEdit*>(control(QLatin1String(f)));
        rewriteWhileTyping(e, true);
        holdCode(e);
    }
    for (const char* f : kNoBlanks) rewriteWhileTyping(static_cast<QLineEdit*>(control(QLatin1String(f))), false);
    for (QLineEdit* e : {txtNumero, txtData, txtCodiceDest, txtNumeroDDT, txtDataDDT, txtProgressivo})
        e->setAlignment(Qt::AlignCenter);

    // Any change of the invoice on screen asks for a new data check before the XML file.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        const QString name = e->objectName();
        if (name.startsWith(QLatin1String("rep")) || name.startsWith(QLatin1String("txtTot"))) continue;
        connect(e, &QLineEdit::textChanged, this, [this] { invoiceChanged(); });
        if (!name.startsWith(QLatin1String("txt")) || !isIssuerField(name.mid(3))) continue;
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!filling_) issuerEdited_ = true;
        });
    }
    for (QRadioButton* r : {optDenominazioneDitta, optCognomeDitta})
        connect(r, &QRadioButton::clicked, this, [this] {
            issuerEdited_ = true;
            invoiceChanged();
        });
    connect(chkSaldata, &QCheckBox::clicked, this, [this] { invoiceChanged(); });

    // The toolbar's pictures show the hand.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->objectName().startsWith(QLatin1String("cmd"))) b->setCursor(Qt::PointingHandCursor);

    btnFocus = new QPushButton(this);
    btnFocus->setObjectName(QStringLiteral("btnFocus"));
    btnFocus->setFlat(true);
    btnFocus->setFocusPolicy(Qt::ClickFocus);
    btnFocus->setGeometry(0, 0, 0, 0);
    connect(btnFocus, &QPushButton::clicked, this, &TfrmFattureXML::btnFocusClick);
    setFocusTaker(btnFocus);
    showSection(1);
    showPage(1);
    PulisciRiepilogo();
}

void TfrmFattureXML::ensureSummary() const {
    if (summaryBuilt_) return;
    auto* self = const_cast<TfrmFattureXML*>(this);
    self->summaryBuilt_ = true;
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    // A collectability or a reference is stored in the invoice's record, under
    // the control's name: it takes what its record field keeps.
    auto edit = [box, self](const QString& name, bool readOnly) {
        auto* e = new QLineEdit(box);
        e->setObjectName(name);
        if (const int field = fatturaLayout().indexOf(name); field >= 0)
            limitFieldLength(e, fatturaLayout().at(field).capacity);
        e->setReadOnly(readOnly);
        refuseOutsideCp1252(e);
        if (!readOnly) connect(e, &QLineEdit::textChanged, self, [self] { self->invoiceChanged(); });
        return e;
    };
    int column = 0;
    for (const char* h : {"% IVA:", "Imponibile:", "Imposta:", "Esigibilit\u00e0 IVA:", "Riferimento normativo:"})
        grid->addWidget(new QLabel(QString::fromUtf8(h), box), 0, column++);
    int row = 1;
    for (int i = 0; i < 3; ++i, ++row) {
        const QString nn = RecordLayout::lineNo(i + 1);
        self->repIva[i] = edit(QStringLiteral("repIva") + nn, true);
        self->repImponibile[i] = edit(QStringLiteral("repImponibile") + nn, true);
        self->repImposta[i] = edit(QStringLiteral("repImposta") + nn, true);
        self->RepEsigibilita[i] = edit(QStringLiteral("RepEsigibilita") + nn, false);
        self->RepRife[i] = edit(QStringLiteral("RepRife") + nn, false);
        self->setUpCollectability(RepEsigibilita[i]);
        self->installInvoiceKeys(RepRife[i], InvoiceKeys::FreeText);
        const std::array<QLineEdit*, 5> cells{repIva[i], repImponibile[i], repImposta[i], RepEsigibilita[i],
                                              RepRife[i]};
        for (int c = 0; c < 5; ++c) grid->addWidget(cells[static_cast<size_t>(c)], row, c);
    }
    for (int k = 0; k < einvoice::kNatureCodes; ++k, ++row) {
        const QString suffix = einvoice::natureSuffix(k);
        grid->addWidget(new QLabel(einvoice::natureCodes()[static_cast<size_t>(k)], box), row, 0);
        self->repImponibileNatura[k] = edit(QStringLiteral("repImponibile") + suffix, true);
        self->RepRifeNatura[k] = edit(QStringLiteral("RepRife") + suffix, false);
        self->installInvoiceKeys(RepRifeNatura[k], InvoiceKeys::FreeText);
        grid->addWidget(repImponibileNatura[k], row, 1);
        grid->addWidget(RepRifeNatura[k], row, 4);
    }
    summaryHost_->setWidget(box);
}

void TfrmFattureXML::stopBlink() {
    Timer1->stop();
    icoControlloDati->show();
}

// A collectability is chosen from its list and never typed: Backspace and Delete
// empty it, and no other key changes it.
void TfrmFattureXML::setUpCollectability(QLineEdit* field) {
    field->setReadOnly(true);
    field->installEventFilter(new CollectabilityKeys(field));
    refuseTextIntoPicked(field, PickedFrom::List);
    QAction* list = field->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    list->setObjectName(QStringLiteral("actEsigibilita") + field->objectName().right(2));
    connect(list, &QAction::triggered, this, [this, field] {
        auto* menu = new QMenu(field);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const QString& item : collectabilityItems())
            menu->addAction(item, this, [field, item] {
                field->setText(item);
                field->setFocus(Qt::OtherFocusReason);
            });
        menu->popup(field->mapToGlobal(QPoint(0, field->height())));
    });
}

QStringList TfrmFattureXML::collectabilityItems() { return einvoice::collectabilityItems(); }

void TfrmFattureXML::installInvoiceKeys(QLineEdit* field, InvoiceKeys rule, std::function<void()> picker) {
    field->installEventFilter(new InvoiceKeyFilter(field, rule, std::move(picker)));
    // A picked value takes no text from the mouse or an input method either.
    if (!invoiceRuleTyped(rule)) refuseTextIntoPicked(field, pickedFrom(rule));
    // A paste or a drop is held to the rule that typing is; a number or a code
    // takes one whole or not at all.
    if (invoiceRuleTyped(rule))
        refuseInserted(field,
                       [rule](QChar c) { return invoiceKeyAction(rule, 0, QString(c)) == InvoiceKeyAction::Refuse; });
    if (invoiceRuleTyped(rule) && rule != InvoiceKeys::FreeText && rule != InvoiceKeys::BusinessName) holdCode(field);
}

// ---------------------------------------------------------------------------
// Sections and pages.

void TfrmFattureXML::showSection(int section) {
    if (section < 1 || section > 6) return;
    if (section == 4) ensureSummary();
    section_ = section;
    const QString names[6] = {kS1, kS2, kS3, kS4, kS5, kS6};
    for (int i = 0; i < 6; ++i) {
        if (i != 2) this->section(names[i])->setVisible(i + 1 == section);
        btnSezione[i]->setChecked(i + 1 == section);
        QFont font = btnSezione[i]->font();
        font.setBold(i + 1 == section);
        btnSezione[i]->setFont(font);
    }
    if (section == 3)
        showDetails();
    else
        hideDetails();
    if (layout()) layout()->activate();
}

void TfrmFattureXML::sectionTabClick(int section) {
    btnSezione[section - 1]->setChecked(true);
    if (section == section_) return;  // the active tab takes no click
    if (section == 4) PulisciRiepilogo();
    showSection(section);
    if (section == 4)
        Timer1->start();
    else
        Timer1->stop();
    switch (section) {
    case 1:
        txtDenominazioneDitta->setFocus(Qt::OtherFocusReason);
        break;
    case 2:
        txtDenominazioneCliente->setFocus(Qt::OtherFocusReason);
        break;
    case 3:
        showPage(1);
        txtQuant[0]->setFocus(Qt::OtherFocusReason);
        break;
    case 4:
        btnRiepilogo->setFocus(Qt::OtherFocusReason);
        break;
    case 5:
        // Entering the XML section proposes the transmitter and the sending number.
        presetTransmitter();
        btnControlloDati->setFocus(Qt::OtherFocusReason);
        break;
    default:
        txtCausale->setFocus(Qt::OtherFocusReason);
        break;
    }
}

void TfrmFattureXML::openRateList(int line) {
    auto* menu = new QMenu(txtPercIva[line]);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString& rate : rateItems())
        menu->addAction(rate, this, [this, line, rate] {
            txtPercIva[line]->setText(rate);
            txtPercIva[line]->setFocus(Qt::OtherFocusReason);
        });
    menu->popup(txtPercIva[line]->mapToGlobal(QPoint(0, txtPercIva[line]->height())));
}

// The rows of lines are made the first time they are used.
void TfrmFattureXML::setUpLines() {
    // The lines: the description is free text; the computed amounts are read-only;
    // the nature code comes from its pick list; a rate and a nature exclude each other.
    const QIcon arrow = style()->standardIcon(QStyle::SP_ArrowDown);
    for (int i = 0; i < kFatturaLines; ++i) {
        const QString nn = RecordLayout::lineNo(i + 1);
        installInvoiceKeys(txtDescBene[i], InvoiceKeys::FreeText);
        // A key in a quantity, price or discount makes the line's results and the
        // invoice total out of date until the totals are computed again.
        for (QLineEdit* input : {txtQuant[i], txtPrezzoUni[i], txtPercSconto[i]})
            input->installEventFilter(new KeyWatcher(input, [this, i] {
                txtImponibile[i]->clear();
                txtPrezzoTot[i]->clear();
                lblTotFattura->setText(QStringLiteral("---"));
            }));
        txtImponibile[i]->setReadOnly(true);
        txtPrezzoTot[i]->setReadOnly(true);
        impLinea[i]->setCursor(Qt::PointingHandCursor);
        // The quantity and the discount centred; the line's results right-aligned,
        // in brown bold as the program's own figures.
        txtQuant[i]->setAlignment(Qt::AlignCenter);
        txtPercSconto[i]->setAlignment(Qt::AlignCenter);
        for (QLineEdit* result : {txtImponibile[i], txtPrezzoTot[i]}) {
            result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QPalette brown = result->palette();
            brown.setColor(QPalette::Text, QColor(0x8B, 0x45, 0x13));
            result->setPalette(brown);
            QFont bold = result->font();
            bold.setBold(true);
            result->setFont(bold);
        }
        txtEsenz[i]->setReadOnly(true);
        txtEsenz[i]->setAlignment(Qt::AlignCenter);
        installInvoiceKeys(txtEsenz[i], InvoiceKeys::Table,
                           [this, nn] { openInvoiceCodeList(this, CodeList::Natura, QStringLiteral("esenz") + nn); });
        // The rate is one of the three configured rates, picked from the list the
        // field's arrow (or any key but Backspace, Delete, Left and Right) opens;
        // Backspace and Delete empty it. It takes no typing.
        txtPercIva[i]->setReadOnly(true);
        installInvoiceKeys(txtPercIva[i], InvoiceKeys::Table, [this, i] { openRateList(i); });
        QAction* rates = txtPercIva[i]->addAction(arrow, QLineEdit::TrailingPosition);
        rates->setObjectName(QStringLiteral("actAliquote") + nn);
        connect(rates, &QAction::triggered, this, [this, i] { openRateList(i); });
        // A new rate, picked, imported or loaded, makes the line's total and
        // the invoice total out of date; a rate excludes a nature. Loading writes
        // the natures and the totals after the rates, so a loaded invoice keeps them.
        connect(txtPercIva[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            txtPrezzoTot[i]->clear();
            lblTotFattura->setText(QStringLiteral("---"));
            if (!trimBlanks(text).isEmpty()) txtEsenz[i]->clear();
        });
    }

    for (int i = 0; i < kFatturaLines; ++i)
        for (QLineEdit* e : {txtQuant[i], txtDescBene[i], txtPrezzoUni[i], txtPercSconto[i], txtImponibile[i],
                             txtPercIva[i], txtEsenz[i], txtPrezzoTot[i]})
            connect(e, &QLineEdit::textChanged, this, [this] { invoiceChanged(); });
}

void TfrmFattureXML::showPage(int page) {
    if (page < 1 || page > kPages) return;
    page_ = page;
    showLines((page - 1) * kPageLines + 1, page * kPageLines);
    lblScorri->setText(
        QStringLiteral("-----  Linee da %1 a %2  -----").arg((page - 1) * kPageLines + 1).arg(page * kPageLines));
    btnPaginaIndietro->setEnabled(page > 1);
    btnPaginaAvanti->setEnabled(page < kPages);
}

void TfrmFattureXML::focusField(const QString& id) {
    if (id.startsWith(QLatin1String("rep"), Qt::CaseInsensitive)) ensureSummary();
    QWidget* w = namedControl(this, id);
    if (!w) return;
    for (int i = 0; i < kFatturaLines; ++i)
        if (id.endsWith(RecordLayout::lineNo(i + 1)) && detailsPanel()->isAncestorOf(w)) {
            showSection(3);
            showPage(i / kPageLines + 1);
        }
    if (!detailsPanel()->isAncestorOf(w)) {
        const QString names[6] = {kS1, kS2, kS3, kS4, kS5, kS6};
        for (int s = 0; s < 6; ++s)
            if (s != 2 && section(names[s])->isAncestorOf(w)) showSection(s + 1);
    }
    w->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// The fields the form holds itself.

void TfrmFattureXML::showOwnFields(const Record& r) {
    ensureSummary();
    const FatturaFlags f = readFatturaFlags(r);
    optDenominazioneDitta->setChecked(f.denominazioneDitta);
    optCognomeDitta->setChecked(!f.denominazioneDitta);
    chkDenominazioneCliente->setChecked(f.denominazioneCliente);
    chkCognomeCliente->setChecked(!f.denominazioneCliente);
    chkCodiceDest->setChecked(f.codiceDest);
    chkPecDest->setChecked(!f.codiceDest);
    chkSaldata->setChecked(f.saldata);
    for (int i = 0; i < 3; ++i) {
        RepEsigibilita[i]->setText(trimBlanks(r.get(RepEsigibilita[i]->objectName())));
        RepRife[i]->setText(trimBlanks(r.get(RepRife[i]->objectName())));
    }
    for (QLineEdit* e : RepRifeNatura) e->setText(trimBlanks(r.get(e->objectName())));
    PulisciRiepilogo();
    presetTransmitter();
}

void TfrmFattureXML::fillOwnFields(Record& r) const {
    FatturaFlags f;
    f.denominazioneDitta = optDenominazioneDitta->isChecked();
    f.denominazioneCliente = chkDenominazioneCliente->isChecked();
    f.codiceDest = chkCodiceDest->isChecked();
    f.saldata = chkSaldata->isChecked();
    writeFatturaFlags(r, f);
    if (!summaryBuilt_) {  // never shown: the summary texts are empty
        for (int i = 1; i <= 3; ++i)
            for (const char* prefix : {"RepEsigibilita", "RepRife"})
                r.set(QLatin1String(prefix) + RecordLayout::lineNo(i), QString());
        for (const QString& field : fatturaNatureReferenceFields()) r.set(field, QString());
        return;
    }
    for (int i = 0; i < 3; ++i) {
        r.set(RepEsigibilita[i]->objectName(), trimBlanks(RepEsigibilita[i]->text()));
        r.set(RepRife[i]->objectName(), trimBlanks(RepRife[i]->text()));
    }
    for (QLineEdit* e : RepRifeNatura) r.set(e->objectName(), trimBlanks(e->text()));
}

void TfrmFattureXML::clearOwnFields() {
    chkSaldata->setChecked(false);
    chkDenominazioneCliente->setChecked(true);
    chkCognomeCliente->setChecked(false);
    chkCodiceDest->setChecked(false);
    chkPecDest->setChecked(true);
    if (!summaryBuilt_) return;
    for (QLineEdit* e : RepEsigibilita) e->clear();
    for (QLineEdit* e : RepRife) e->clear();
    for (QLineEdit* e : RepRifeNatura) e->clear();
}

// ---------------------------------------------------------------------------
// Life cycle.

void TfrmFattureXML::showEvent(QShowEvent* e) {
    CardForm::showEvent(e);
    if (e->spontaneous()) return;
    if (!readSettings()) return;
    PulisciScheda();
}

void TfrmFattureXML::closeEvent(QCloseEvent* e) {
    // An issuer that was never read is not written back.
    if (settingsRead_ && issuerEdited_) writeIssuer();
    issuerEdited_ = false;
    CardForm::closeEvent(e);
}

bool TfrmFattureXML::readSettings() {
    const std::optional<IniValues> ini = IniFile(Dorvessa::file()).read();
    settingsRead_ = ini.has_value();
    if (!ini) {
        // Empty issuer fields and default rates would pass for the file's: the form
        // is not used without them.
        issuerEdited_ = false;
        closeRefusing(DittaEmittente::readFailure());
        return false;
    }
    readIssuer(DittaEmittente::of(*ini));
    loadRates(AliquoteIva::of(*ini));
    return true;
}

void TfrmFattureXML::readIssuer(const DittaEmittente::Values& v) {
    filling_ = true;
    for (const DittaEmittente::Key& k : DittaEmittente::keys())
        if (QWidget* c = control(k.field)) static_cast<QLineEdit*>(c)->setText(v.text(k.field));
    optDenominazioneDitta->setChecked(v.denominazioneInXml);
    optCognomeDitta->setChecked(!v.denominazioneInXml);
    filling_ = false;
    issuerEdited_ = false;
}

void TfrmFattureXML::writeIssuer() {
    DittaEmittente::Values v;
    v.texts = QStringList(static_cast<int>(DittaEmittente::keys().size()), QString());
    for (const DittaEmittente::Key& k : DittaEmittente::keys())
        if (QWidget* c = control(k.field)) v.setText(k.field, trimBlanks(static_cast<QLineEdit*>(c)->text()));
    v.denominazioneInXml = optDenominazioneDitta->isChecked();
    // An issuer that cannot be stored is reported; the form closes all the same.
    if (!DittaEmittente::write(v)) Messages::error(DittaEmittente::writeFailure(), this);
}

void TfrmFattureXML::loadRates(const QStringList& rates) {
    for (int i = 0; i < 3 && i < rates.size(); ++i) memIva[i]->setText(rates[i]);
}

QStringList TfrmFattureXML::rateItems() const {
    QStringList out;
    for (const QString& r : vatRates().rate) out << r;
    return out;
}

einvoice::VatRates TfrmFattureXML::vatRates() const {
    einvoice::VatRates r;
    for (int i = 0; i < 3; ++i) {
        const QString t = trimBlanks(memIva[i]->text());
        if (!t.isEmpty() && t != QLatin1String("0,00")) r.rate[i] = t;
    }
    return r;
}

void TfrmFattureXML::PulisciScheda() {
    // The issuer stays: it is the business's own, read from the settings.
    std::vector<std::pair<QLineEdit*, QString>> issuer;
    for (const DittaEmittente::Key& k : DittaEmittente::keys())
        if (auto* e = static_cast<QLineEdit*>(control(k.field))) issuer.emplace_back(e, e->text());
    const bool byName = optDenominazioneDitta->isChecked() || !optCognomeDitta->isChecked();
    const bool edited = issuerEdited_;
    filling_ = true;
    clearCard();
    for (auto& [e, text] : issuer) e->setText(text);
    optDenominazioneDitta->setChecked(byName);
    optCognomeDitta->setChecked(!byName);
    txtTipoDocumento->setText(QStringLiteral("TD01 - Fattura"));
    txtDivisa->setText(QStringLiteral("EUR - Euro"));
    if (txtRegimeFiscaleDitta->text().isEmpty())
        txtRegimeFiscaleDitta->setText(QStringLiteral("RF01 - Regime Ordinario"));
    txtPaeseCliente->setText(QStringLiteral("IT - Italia"));
    txtNazioneCliente->setText(QStringLiteral("IT - Italia"));
    lblAllImponibile->setText(QStringLiteral("---"));
    lblAllImposta->setText(QStringLiteral("---"));
    lblTotFattura->setText(QStringLiteral("---"));
    filling_ = false;
    issuerEdited_ = edited;
    showSection(1);
    Timer1->stop();
    invoiceChanged();
    txtDenominazioneDitta->setFocus(Qt::OtherFocusReason);
}

void TfrmFattureXML::PulisciRiepilogo() {
    for (QLineEdit* e : {txtTotImponibile, txtTotImposta, txtTotDocumento}) e->setText(QStringLiteral("---"));
    if (!summaryBuilt_) return;
    for (QLineEdit* e : repIva) e->clear();
    for (QLineEdit* e : repImponibile) e->clear();
    for (QLineEdit* e : repImposta) e->clear();
    for (QLineEdit* e : repImponibileNatura) e->clear();
    for (QLineEdit* e : {txtTotImponibile, txtTotImposta, txtTotDocumento}) e->setText(QStringLiteral("---"));
}

void TfrmFattureXML::presetTransmitter() {
    txtCodFiscTra->setText(trimBlanks(txtCodFiscDitta->text()));
    txtProgressivo->setText(Right(trimBlanks(txtNumero->text()), 5));
    btnCreaXML->setEnabled(false);
}

void TfrmFattureXML::invoiceChanged() {
    if (btnCreaXML) btnCreaXML->setEnabled(false);
}

// ---------------------------------------------------------------------------
// New, save, browse.

void TfrmFattureXML::cmdNuovoClick() {
    const std::optional<QString> inizio = NumerazioneFatture::read();
    if (!inizio) {
        Messages::refusal(NumerazioneFatture::readFailure(), this);
        return;
    }
    QString start = *inizio;
    if (trimBlanks(start).isEmpty()) start = QStringLiteral("1");
    lblInizio->setText(start);
    Archive archive(fatturaArchivePath(), fatturaLayout());
    const qint64 stored = archive.count();
    if (stored < 0) {
        Messages::error(archiveErrorText(fatturaArchivePath()), this);
        return;
    }
    const FatturaNumber number = nextFatturaNumber(start, stored);
    if (number.status != FatturaNumber::Ok) {
        Messages::warning(number.message, this);
        return;
    }
    PulisciScheda();
    txtNumero->setText(number.text);
    txtData->setText(dateText(Clock::today()));
    presetTransmitter();
}

// The eight fields that save and print require, in order: the five of the
// heading and the issuer and customer names, then the first line. At the first
// that is blank the warning names it and the focus goes there.
bool TfrmFattureXML::requiredFieldsFilled() {
    const QString first = u("Attenzione: \u00e8 obbligatorio compilare il campo ");
    const std::pair<QLineEdit*, QString> header[] = {
        {txtTipoDocumento, u("Attenzione: \u00e8 obbligatorio indicare la tipologia di documento.")},
        {txtNumero, u("Attenzione: \u00e8 obbligatorio indicare il numero progressivo attribuito al documento.")},
        {txtData, u("Attenzione: \u00e8 obbligatorio indicare la data di emissione del documento.")},
        {txtDenominazioneDitta,
         u("Attenzione: \u00e8 obbligatorio indicare la denominazione della Ditta emittente.\n\r\n\rSe tale "
           "denominazione non esiste, ripetere il cognome e nome del titolare nello stesso campo.")},
        {txtDenominazioneCliente,
         u("Attenzione: \u00e8 obbligatorio indicare la denominazione della Ditta del cliente.\n\r\n\rSe tale "
           "denominazione non esiste, ripetere il cognome e nome del cliente nello stesso campo.")},
        {txtQuant[0], first + u("della quantit\u00e0 nella prima linea relativa ai beni e servizi forniti.")},
        {txtDescBene[0], first + u("della descrizione nella prima linea relativa ai beni e servizi forniti.")},
        {txtPrezzoUni[0], first + u("del prezzo unitario nella prima linea relativa ai beni e servizi forniti.")},
    };
    for (const auto& [field, message] : header)
        if (trimBlanks(field->text()).isEmpty()) {
            Messages::warning(message, this);
            focusField(field->objectName());
            return false;
        }
    return true;
}

void TfrmFattureXML::cmdSalvaClick() {
    btnFocus->setFocus(Qt::OtherFocusReason);
    if (!requiredFieldsFilled()) return;
    if (!amountFieldsReady(this, [this](QLineEdit* f) { focusField(f->objectName()); })) return;
    // One number, one invoice a year: a number another invoice of the same year
    // holds ("38" as well as "00038") is refused, naming that invoice, and nothing
    // is stored. Only OK is offered: there is nothing to go on with.
    Archive archive(fatturaArchivePath(), fatturaLayout());
    const SameNumber same = findSameNumberInYear(archive, txtNumero->text(), txtData->text(), navigator().position());
    if (!same.ok) {
        Messages::error(recordNotSavedText(navigator().cardName, fatturaArchivePath()), this);
        return;
    }
    if (same.position > 0) {
        Messages::refusal(same.message, this);
        focusField(txtNumero->objectName());
        return;
    }
    if (!btnCalcolaTotFatturaClick()) return;
    CardForm::cmdSalvaClick();
}

void TfrmFattureXML::cmdPrimoClick() {
    PulisciRiepilogo();
    CardForm::cmdPrimoClick();
}
void TfrmFattureXML::cmdIndietroClick() {
    PulisciRiepilogo();
    CardForm::cmdIndietroClick();
}
void TfrmFattureXML::cmdAvantiClick() {
    PulisciRiepilogo();
    CardForm::cmdAvantiClick();
}
void TfrmFattureXML::cmdUltimoClick() {
    PulisciRiepilogo();
    CardForm::cmdUltimoClick();
}

// ---------------------------------------------------------------------------
// Totals, summary, check and XML.

bool TfrmFattureXML::btnCalcolaTotFatturaClick() {
    // The totals are computed only from amounts the fields take (a sign the user
    // typed is refused, never summed nor written back as the program's).
    if (!amountFieldsReady(this, [this](QLineEdit* f) { focusField(f->objectName()); })) return false;
    std::vector<FatturaLineTexts> lines(kFatturaLines);
    for (int i = 0; i < kFatturaLines; ++i)
        lines[i] = {txtQuant[i]->text(),   txtPrezzoUni[i]->text(),  txtPercSconto[i]->text(),
                    txtPercIva[i]->text(), txtImponibile[i]->text(), txtPrezzoTot[i]->text()};
    const FatturaTotals t = computeFatturaTotals(lines);
    if (!t.ok) {
        Messages::warning(t.message, this);
        if (t.line > 0) focusField(QStringLiteral("txt") + t.field);
        return false;
    }
    for (int i = 0; i < kFatturaLines; ++i) {
        txtQuant[i]->setText(t.lines[i].quant);
        txtPrezzoUni[i]->setText(t.lines[i].prezzoUni);
        txtImponibile[i]->setText(t.lines[i].imponibile);
        txtPrezzoTot[i]->setText(t.lines[i].prezzoTot);
    }
    lblAllImponibile->setText(t.allImponibile);
    lblAllImposta->setText(t.allImposta);
    lblTotFattura->setText(t.totFattura);
    return true;
}

einvoice::InvoiceData TfrmFattureXML::invoiceData() const {
    einvoice::InvoiceData d;
    d.forEachField([this](einvoice::Field& f) {
        if (QWidget* w = namedControl(const_cast<TfrmFattureXML*>(this), f.id)) {
            if (auto* e = qobject_cast<QLineEdit*>(w))
                f.text = e->text();
            else if (auto* l = qobject_cast<QLabel*>(w))
                f.text = l->text();
        }
    });
    d.optDenominazioneDitta.on = optDenominazioneDitta->isChecked();
    d.optCognomeDitta.on = optCognomeDitta->isChecked();
    d.chkDenominazioneCliente.on = chkDenominazioneCliente->isChecked();
    d.chkCognomeCliente.on = chkCognomeCliente->isChecked();
    d.chkCodiceDest.on = chkCodiceDest->isChecked();
    d.chkPecDest.on = chkPecDest->isChecked();
    return d;
}

namespace {
// Section 4 as a run of the check leaves it: the document total and the rate texts,
// the rows complete when the rules passed, otherwise those of the lines before the
// failing one; the two totals only when the run computed them ("---" means not
// computed, never the totals of an earlier run).
void showSummary(TfrmFattureXML* f, const einvoice::VatSummary& s) {
    f->ensureSummary();
    for (int i = 0; i < 3; ++i) {
        f->repIva[i]->setText(s.rates[i].rate);
        f->repImponibile[i]->setText(s.rates[i].taxable);
        f->repImposta[i]->setText(s.rates[i].tax);
    }
    for (int k = 0; k < einvoice::kNatureCodes; ++k) f->repImponibileNatura[k]->setText(s.natures[k].taxable);
    f->txtTotDocumento->setText(s.documentTotal);
    f->txtTotImponibile->setText(s.totalsComputed ? s.totalTaxable : QStringLiteral("---"));
    f->txtTotImposta->setText(s.totalsComputed ? s.totalTax : QStringLiteral("---"));
}
}  // namespace

einvoice::CheckResult TfrmFattureXML::runCheck(einvoice::CheckMode mode) {
    stopBlink();
    PulisciRiepilogo();
    einvoice::CheckResult r;
    if (!btnCalcolaTotFatturaClick()) {
        r.unreadable = true;
        return r;
    }
    r = einvoice::checkInvoice(invoiceData(), vatRates(), mode);
    if (!r.unreadable) showSummary(this, r.summary);
    // The PEC address chosen: the recipient code of the file, written also when a
    // later rule fails. Part of the check, not an edit.
    if (r.recipientCodeFilled) txtCodiceDest->setText(QStringLiteral("0000000"));
    if (!r.ok) {
        Messages::warning(r.message, this);
        focusField(r.fieldId);
    }
    return r;
}

void TfrmFattureXML::btnRiepilogoClick() { runCheck(einvoice::CheckMode::SummaryCommand); }

void TfrmFattureXML::btnControlloDatiClick() {
    btnCreaXML->setEnabled(false);
    const einvoice::CheckResult r = runCheck(einvoice::CheckMode::DataCheck);
    if (!r.ok) return;
    // The file is written only for the invoice stored as shown: the notice never
    // promises a file that the next command would refuse.
    QStringList changed;
    if (navigator().stored(&changed) == CardNavigator::Stored::AsShown)
        Messages::information(r.message, this);
    else
        Messages::information(einvoice::checkSuccessSaveFirstText(r.recipientCodeFilled), this);
    btnCreaXML->setEnabled(true);
}

// The refusal to write the file for an invoice that differs from its stored
// record: which fields differ (or that the record is no longer in the archive),
// and, when the recipient code is among them and holds the "0000000" that the
// data check writes for a customer who receives by PEC, that the check wrote it.
QString TfrmFattureXML::storedDifferenceText(const QStringList& changed) {
    QString text = u("Attenzione: la fattura visualizzata \u00e8 diversa da quella salvata in archivio.\n\r\n\r");
    if (changed.isEmpty())
        text += u("La scheda %1 non \u00e8 pi\u00f9 presente nell'archivio \"%2\".\n\r\n\r")
                    .arg(navigator().position())
                    .arg(QFileInfo(fatturaArchivePath()).fileName());
    else
        text += u("Campi diversi da quelli salvati: %1.\n\r\n\r").arg(fatturaFieldNames(changed));
    if (changed.contains(QStringLiteral("CodiceDest")) && txtCodiceDest->text() == QStringLiteral("0000000") &&
        chkPecDest->isChecked() && !trimBlanks(txtPecDest->text()).isEmpty())
        text +=
            u("Il controllo dei dati ha scritto il codice \"0000000\" nel campo del Codice Destinatario, come "
              "richiesto per il recapito tramite PEC.\n\r\n\r");
    return text + u("Salvare la fattura prima di creare il file XML.");
}

void TfrmFattureXML::btnCreaXMLClick() {
    const einvoice::InvoiceData data = invoiceData();
    const einvoice::CheckResult before = einvoice::checkBeforeWriting(data);
    if (!before.ok) {
        Messages::warning(before.message, this);
        focusField(before.fieldId);
        return;
    }
    const einvoice::CheckResult r = einvoice::checkInvoice(data, vatRates(), einvoice::CheckMode::DataCheck);
    if (!r.ok) {  // the invoice changed since its check
        btnCreaXML->setEnabled(false);
        Messages::warning(r.message, this);
        focusField(r.fieldId);
        return;
    }
    // A file only for the invoice stored as shown, so that two different files never
    // carry one number: a new invoice, or one changed on screen or in the archive
    // since it was saved, is saved first.
    QStringList changed;
    switch (navigator().stored(&changed)) {
    case CardNavigator::Stored::AsShown:
        break;
    case CardNavigator::Stored::Unreadable:
        Messages::error(archiveErrorText(fatturaArchivePath()), this);
        return;
    case CardNavigator::Stored::NotStored:
        Messages::warning(
            u("Attenzione: \u00e8 obbligatorio salvare la fattura in archivio prima di creare il file XML."), this);
        return;
    case CardNavigator::Stored::Changed:
        Messages::warning(storedDifferenceText(changed), this);
        return;
    }
    const QString path = FileDialogs::saveFile(this, QStringLiteral("Salva file XML"),
                                               ProgramFolder::file(einvoice::invoiceFileName(data)),
                                               QStringLiteral("File XML (*.xml)"), QStringLiteral("xml"));
    if (path.isEmpty()) return;
    QString error;
    if (!einvoice::saveInvoiceXmlFile(path, einvoice::writeInvoiceXml(data, r.summary), &error)) {
        Messages::error(error.isEmpty() ? einvoice::xmlFailedText(path) : error, this);
        return;
    }
    Messages::information(einvoice::xmlSavedText(path), this);
}

// ---------------------------------------------------------------------------
// Picks and other commands.

void TfrmFattureXML::setCodeField(const QString& field, const QString& text) {
    auto* e = qobject_cast<QLineEdit*>(control(field));
    if (!e) return;
    // A pick into an issuer field is the user's edit of the issuer.
    if (e->text() != text && isIssuerField(field)) issuerEdited_ = true;
    e->setText(text);
}

void TfrmFattureXML::setNature(int line, const QString& code) {
    if (line < 1 || line > kFatturaLines) return;
    txtEsenz[line - 1]->setText(code);
    txtPercIva[line - 1]->clear();
}

void TfrmFattureXML::setDate(const QString& field, const QString& date) { setCodeField(field, date); }

void TfrmFattureXML::setCustomer(const Record& c) {
    const auto f = [&c](const char* name) {
        const QString n = QLatin1String(name);
        return c.layout().indexOf(n) >= 0 ? trimBlanks(c.get(n)) : QString();
    };
    txtDenominazioneCliente->setText(f("Ditta"));
    txtCognomeCliente->setText(f("Cognome"));
    txtNomeCliente->setText(f("Nome"));
    txtIdCodiceCliente->setText(f("PartitaIva"));
    txtCodFiscCliente->setText(f("CodFisc"));
    txtCodiceDest->setText(f("CodiceDest"));
    txtPecDest->setText(f("Pec"));
    txtIndirizzoCliente->setText(f("IndirizzoRes"));
    txtComuneCliente->setText(f("ComuneRes"));
    txtCapCliente->setText(f("CapRes"));
    txtProvCliente->setText(f("ProvRes"));
}

void TfrmFattureXML::setVehicle(const Record& v) {
    const auto f = [&v](const char* name) {
        const QString n = QLatin1String(name);
        return v.layout().indexOf(n) >= 0 ? trimBlanks(v.get(n)) : QString();
    };
    // The make and model, then the plate and the chassis number each with its label;
    // the separators stand also around an empty value. The field cuts a longer text
    // to its capacity at once.
    txtCausale->setText(f("Marca") + QLatin1Char(' ') + f("Modello") + QStringLiteral(" - Targa: ") + f("Targa") +
                        QStringLiteral(" - Telaio: ") + f("Telaio"));
}

void TfrmFattureXML::cmdTrovaClick() {
    hideDetails();
    runWithToken<TfrmTrovaFattureXML>(QStringLiteral("fattureXML"));
    if (section_ == 3) showDetails();
}
void TfrmFattureXML::cmdDaSaldareClick() {
    hideDetails();
    runDialog<TfrmSospese>(this);
    if (section_ == 3) showDetails();
}
void TfrmFattureXML::cmdStampaClick() {
    // The summary prints a stored invoice, with what the form shows now and the
    // totals computed afresh; nothing prints when they cannot be computed.
    if (navigator().position() <= 0) {
        Messages::warning(
            u("Attenzione: \u00e8 obbligatorio salvare la fattura in archivio prima di procedere alla stampa."), this);
        focusField(txtNumero->objectName());
        return;
    }
    if (!requiredFieldsFilled()) return;
    if (!amountFieldsReady(this, [this](QLineEdit* f) { focusField(f->objectName()); })) return;
    if (!btnCalcolaTotFatturaClick()) return;
    runDialog<TfrmStampaFat>(this);
}
void TfrmFattureXML::cmdEsportaClick() {
    hideDetails();
    runDialog<TfrmExpFattureXML>(this);
    if (section_ == 3) showDetails();
}
void TfrmFattureXML::cmdImportaLavClick() { runWithToken<TfrmImportaLav>(QStringLiteral("fatturexml")); }
void TfrmFattureXML::cmdImportaPrevClick() { runWithToken<TfrmImportaPreventivi>(QStringLiteral("fattureXML")); }
void TfrmFattureXML::cmdNumerazioneClick() {
    hideDetails();
    TfrmNumerazioneXML::open(this);
    if (section_ == 3) showDetails();
}
void TfrmFattureXML::cmdFileClick() {
    hideDetails();
    TfrmAllegaCartella::open(this, QStringLiteral("fattureXML"));
    if (section_ == 3) showDetails();
}
void TfrmFattureXML::cmdGuidaClick() { showHelp(this, fattureHelpTitle(), fattureHelpText()); }
void TfrmFattureXML::hlpCodiceDestClick() { runDialog<TfrmIstruzioni>(this); }
void TfrmFattureXML::btnFocusClick() { txtNumero->setText(trimBlanks(txtNumero->text())); }

}  // namespace kv
