// What the card-form base gives every card form, checked once over all of them:
// the archive and its record size, the required fields in order, typing limits
// and capacities taken from the record layout, combos that never complete, and
// the names of the export and of the PDF. Then the base's own checks: a table
// and a layout that do not match fail when the form is built.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <map>
#include <stdexcept>

#include "common/fixed_field.h"
#include "common/numbers.h"
#include "common/program_folder.h"
#include "documents/ddt.h"
#include "documents/documento_record.h"
#include "documents/documento_rules.h"
#include "documents/preventivi.h"
#include "shortdocs/breve_form.h"
#include "registries/attrezzature.h"
#include "registries/attrezzature_record.h"
#include "einvoice/fattura_record.h"
#include "einvoice/fatturexml.h"
#include "registries/clienti.h"
#include "registries/clienti_record.h"
#include "registries/flotta.h"
#include "registries/flotta_record.h"
#include "registries/fornitori.h"
#include "registries/fornitori_record.h"
#include "registries/magazzino.h"
#include "registries/magazzino_record.h"
#include "schedule/scadenzario.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/amount_field.h"
#include "ui/card_form.h"
#include "ui/card_navigator.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "ui/record_binding.h"
#include "ui/text_rules.h"
#include "ui/wrapped_line_edit.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_record.h"

using namespace kv;

namespace {

const QString kInserted = QString::fromUtf8("La scheda corrente \u00e8 stata inserita in archivio.");

// A save refused: the warning, the field it puts the focus on, and the text that
// field then gets so that the next save goes one step further.
struct Refusal {
    const char* control;
    QString warning;
    QString fill;
};

struct CardFormCase {
    const char* name;
    // Shows the form on the archive `archive` (a path in the program folder).
    std::function<CardForm*(const QString& archive)> open;
    const RecordLayout& (*layout)();
    const char* archive;
    int recordSize;
    std::vector<Refusal> refusals;  // in order, from an empty card
    const char* exportDialog;
    const char* exportFile;
    const char* pdfDialog;  // empty: the PDF is written at once
    const char* pdfFile;    // empty: the card has no PDF
    // Text fields that take no typing (a list-only combo, a date picked from the
    // calendar): their typing limit is checked, not typed into.
    QStringList untyped = {};
    // The number of text fields of the card (0: more than 25), and whether it has combos.
    int textFields = 0;
    bool withCombos = true;
    // Text fields that take no typing of digits as other fields do: pick-list and
    // computed fields, and fields whose own rule refuses the typed value.
    QStringList noDigitTyping = {};
    // The work documents that paint their header fields and show their status on
    // a blue band.
    bool paintedHeader = false;
};

void PrintTo(const CardFormCase& c, std::ostream* os) { *os << c.name; }

template <class Form>
CardForm* showRegistry(const QString&) {
    auto* f = Forms::get<Form>();
    f->show();
    return f;
}

CardForm* showLavoro(const QString& archive) {
    auto* f = Forms::get<TfrmLavoro>();
    f->lblFile->setText(archive);
    f->show();
    return f;
}

QString obligatory(const char* what) {
    return QString::fromUtf8("Attenzione: \u00e8 obbligatorio ") + QString::fromUtf8(what);
}

QString firstLine(const char* what) {
    return obligatory("compilare il campo ") + QString::fromUtf8(what) +
           QStringLiteral(" nella prima linea relativa ai beni e servizi forniti.");
}

// The invoice's pick-list fields take no typing; the computed line amounts are
// read-only; a line's rate and discount refuse values that their rules refuse
// (a discount above 100).
QStringList invoicePickFields() {
    QStringList out{"TipoDocumento",
                    "Data",
                    "Divisa",
                    "RegimeFiscaleDitta",
                    "ProvDitta",
                    "UfficioDitta",
                    "SocioUnico",
                    "StatoLiquidazioneDitta",
                    "PaeseCliente",
                    "NazioneCliente",
                    "CondizioniPagamento",
                    "ModalitaPagamento",
                    "DataDDT"};
    return out;
}
QStringList invoiceNoDigitTyping() {
    QStringList out = invoicePickFields();
    for (int i = 1; i <= kFatturaLines; ++i)
        for (const char* c : {"Imponibile", "PrezzoTot", "Esenz", "PercSconto", "PercIva"})
            out << fatturaLineField(QLatin1String(c), i);
    out << QStringLiteral("ProvCliente");  // letters only
    return out;
}

template <class Form>
CardForm* showDocumento(const QString&) {
    auto* f = Forms::get<Form>();
    f->show();
    return f;
}

// The nine values a 50-line document requires, in order: a date that is no date
// is refused right after the blank one.
std::vector<Refusal> documentoRefusals(DocumentoKind kind) {
    std::vector<Refusal> out;
    static QList<QByteArray> names;  // the control names outlive the cases
    for (const DocumentoRequired& r : documentoTwin(kind).required) {
        names << r.control.toLatin1();
        const bool date = r.control == QLatin1String("txtData");
        out.push_back({names.back().constData(), r.message, date ? QStringLiteral("31/02/2026") : QStringLiteral("1")});
        if (date) out.push_back({names.back().constData(), documentoDateWarning(), QStringLiteral("01/02/2026")});
    }
    return out;
}

// The line results, rates and exemption codes of a 50-line document: never typed
// into.
QStringList documentoLineResults() {
    QStringList out;
    for (const char* column : {"Imponibile", "PercIva", "Esenz", "PrezzoTot"})
        for (int line = 1; line <= kDocumentoLines; ++line) out << documentoLineField(QLatin1String(column), line);
    return out;
}

// The four checks of a 30-line document's save, in order: a date that is no date
// is refused after the blank one.
std::vector<Refusal> breveRefusals(BreveKind kind) {
    std::vector<Refusal> out;
    static QList<QByteArray> names;  // the control names outlive the cases
    const QList<BreveRequired>& req = breveTwin(kind).required;
    for (int i = 0; i < req.size(); ++i) {
        names << req.at(i).control.toLatin1();
        const bool dateNext = i + 1 < req.size() && req.at(i + 1).test == BreveRequired::ValidDate;
        const QString fill = req.at(i).control == QLatin1String("txtData")
                                 ? (dateNext ? QStringLiteral("31/02/2026") : QStringLiteral("01/02/2026"))
                                 : QStringLiteral("1");
        out.push_back({names.back().constData(), req.at(i).message, fill});
    }
    return out;
}

// The line amounts and the totals of a 30-line document: computed, never typed.
QStringList breveResults() {
    QStringList out = breveTotalFields();
    for (int line = 1; line <= kBreveLines; ++line) out << breveLineField(QStringLiteral("Importo"), line);
    return out;
}

const RecordLayout& preventivoBreveLayout() { return breveLayout(BreveKind::Preventivo); }
const RecordLayout& ddtBreveLayout() { return breveLayout(BreveKind::DDT); }

std::vector<CardFormCase> cases() {
    auto need = [](const char* what) {
        return QString::fromUtf8("Attenzione: per salvare la scheda \u00e8 necessario indicare ") +
               QString::fromUtf8(what) + QStringLiteral(".");
    };
    return {
        {"Clienti",
         showRegistry<TfrmClienti>,
         clientiLayout,
         "Clienti.pro",
         3011,
         {{"txtCognome", need("il cognome del cliente"), "Rossi"}, {"txtNome", need("il nome del cliente"), "Mario"}},
         "kv::TfrmExpClienti",
         "Clienti.xls",
         "",
         "Cliente.pdf"},
        {"Flotta",
         showRegistry<TfrmFlotta>,
         flottaLayout,
         "Flotta_Automezzi.pro",
         3635,
         {{"txtVeicolo", need("il tipo di veicolo"), "Autovettura"},
          {"txtMarca", need("la marca del veicolo"), "Fiat"},
          {"txtModello", need("il modello del veicolo"), "Punto"},
          {"txtTarga", need("la targa del veicolo"), "AB123CD"}},
         "kv::TfrmExpFlotta",
         "Flotta_Automezzi.xls",
         "",
         "Automezzo.pdf"},
        {"Lavoro",
         showLavoro,
         lavoroLayout,
         "2026.lav",
         6230,
         {{"txtMarca", need("la marca e il modello del veicolo"), "Fiat Panda"},
          {"txtTarga", need("il numero di targa del veicolo"), "AB123CD"},
          {"txtCliente", need("il nome o la ragione sociale del cliente"), "Rossi Mario"},
          {"txtNumScheda", need("il numero della Scheda di Lavoro"), "1"},
          {"txtData", need("la data della Scheda di Lavoro"), "31/02/2026"},
          {"txtData",
           "Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda \u00e8 necessario indicare "
           "una data valida nel formato gg/mm/anno.",
           "01/02/2026"}},
         "kv::TfrmExpLavoro",
         "Schede_di_Lavoro.xls",
         "kv::TfrmCrea_PDF_Lav",
         "Scheda_di_Lavoro.pdf"},
        {"Fornitori",
         showRegistry<TfrmFornitori>,
         fornitoriLayout,
         "Fornitori.pro",
         3643,
         {{"txtDitta", need("la denominazione della Ditta fornitrice"), "Ricambi Rossi"}},
         "kv::TfrmExpFornitori",
         "Fornitori.xls",
         "",
         "Fornitore.pdf",
         {},
         23},
        {"Magazzino",
         showRegistry<TfrmMagazzino>,
         magazzinoLayout,
         "Magazzino.pro",
         4805,
         {{"txtCodice", need("il codice articolo"), "FLT-001"}},
         "kv::TfrmExpMagazzino",
         "Magazzino.xls",
         "",
         "Articolo.pdf",
         {"PercIva"},
         20},
        {"Attrezzature",
         showRegistry<TfrmAttrezzature>,
         attrezzatureLayout,
         "Attrezzature.pro",
         3448,
         {{"txtCodice", need("il codice attrezzatura"), "PNT-01"},
          {"txtMarca", need("la marca e il modello dell'attrezzatura"), "Ponte"},
          {"txtDataSca", need("la data di scadenza della prossima revisione"), "31/02/2026"},
          {"txtDataSca",
           "Attenzione: la data di scadenza della prossima revisione non \u00e8 una data valida.\n\r\n\rIndicare "
           "una data esistente nel formato gg/mm/aaaa.",
           "01/02/2026"}},
         "kv::TfrmExpAttrezzature",
         "Attrezzature.xls",
         "",
         "",
         {"DataSca"},
         21,
         false},
        {"FattureXML",
         showRegistry<TfrmFattureXML>,
         fatturaLayout,
         "Archivio_Fatture.sdi",
         23390,
         {{"txtNumero", obligatory("indicare il numero progressivo attribuito al documento."), "1"},
          {"txtData", obligatory("indicare la data di emissione del documento."), "01/02/2026"},
          {"txtDenominazioneDitta",
           obligatory("indicare la denominazione della Ditta emittente.\n\r\n\rSe tale denominazione non esiste, "
                      "ripetere il cognome e nome del titolare nello stesso campo."),
           "Officina"},
          {"txtDenominazioneCliente",
           obligatory("indicare la denominazione della Ditta del cliente.\n\r\n\rSe tale denominazione non esiste, "
                      "ripetere il cognome e nome del cliente nello stesso campo."),
           "Cliente"},
          {"txtQuant01", firstLine("della quantit\u00e0"), "1"},
          {"txtDescBene01", firstLine("della descrizione"), "Tagliando"},
          {"txtPrezzoUni01", firstLine("del prezzo unitario"), "10"}},
         "kv::TfrmExpFattureXML",
         "Riepilogo_Fatture.xls",
         "",
         "",
         {},
         0,
         false,
         invoiceNoDigitTyping(),
         true},
        // The 50-line documents have no PDF. The date is picked from the calendar.
        {"DDT",
         showDocumento<TfrmDDT>,
         documentoLayout,
         "Archivio_DDT.pro",
         20710,
         documentoRefusals(DocumentoKind::DDT),
         "kv::TfrmExpDDT",
         "DDT.xls",
         "",
         "",
         documentoLineResults() << QStringLiteral("Data"),
         0,
         true,
         {},
         true},
        {"Preventivi",
         showDocumento<TfrmPreventivi>,
         documentoLayout,
         "Archivio_Preventivi.pro",
         20710,
         documentoRefusals(DocumentoKind::Preventivi),
         "kv::TfrmExpPreventivi",
         "Preventivi.xls",
         "",
         "",
         documentoLineResults() << QStringLiteral("Data"),
         0,
         true,
         {},
         true},
        // The 30-line documents.
        {"PreventiviBrevi", showDocumento<TfrmPreventiviBrevi>, preventivoBreveLayout, "Preventivi_30_Voci.pro", 4886,
         breveRefusals(BreveKind::Preventivo), "kv::TfrmExpPreventivi_PB", "Preventivi_30_Voci.xls",
         "kv::TfrmCrea_PDF_Prev_PB", "Preventivo.pdf", breveResults()},
        {"DDTBrevi", showDocumento<TfrmDDTBrevi>, ddtBreveLayout, "DDT_30_Voci.pro", 4957,
         breveRefusals(BreveKind::DDT), "kv::TfrmExpDDT_PB", "DDT.xls", "kv::TfrmCrea_PDF_DDT_PB", "DDT.pdf",
         breveResults() << QStringLiteral("Data"), 0, true,
         // The number and the date of the transport document take ten characters
         // of their longer fields (tests/shortdocs_form).
         breveResults() << QStringLiteral("NumFatt") << QStringLiteral("Data")},
    };
}

class CardFormsTest : public kvtest::UiTest, public ::testing::WithParamInterface<CardFormCase> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = GetParam().open(file(QLatin1String(GetParam().archive)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    QWidget* named(const char* name) const { return namedControl(form, QLatin1String(name)); }
    // Stores a card with its required fields filled.
    void storeCard() {
        for (const Refusal& r : GetParam().refusals) RecordBinding::setText(named(r.control), r.fill);
        QTest::mouseClick(namedControl(form, QStringLiteral("cmdSalva")), Qt::LeftButton);
        ASSERT_EQ(messages.texts(), QStringList{kInserted});
        messages.clear();
    }
    CardForm* form = nullptr;
};

TEST_P(CardFormsTest, SaveRefusesTheRequiredFieldsInOrderThenStoresOneRecord) {
    const CardFormCase& c = GetParam();
    const QString archive = file(QLatin1String(c.archive));
    auto* save = qobject_cast<QPushButton*>(named("cmdSalva"));
    ASSERT_NE(save, nullptr);
    for (const Refusal& r : c.refusals) {
        SCOPED_TRACE(r.warning.toStdString());
        messages.clear();
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
        EXPECT_EQ(messages.shown[0].text, r.warning);
        EXPECT_TRUE(kvtest::focused(named(r.control)));
        EXPECT_FALSE(QFile::exists(archive));
        RecordBinding::setText(named(r.control), r.fill);
    }
    messages.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(c.layout().size(), c.recordSize);
    EXPECT_EQ(QFile(archive).size(), c.recordSize);
}

// An archive whose size cannot be read (a failing network share) refuses the
// save of a stored card and of a new one with the archive message: nothing is
// written over the first record, nothing is added, and the position stays.
TEST_P(CardFormsTest, ASizeThatCannotBeReadRefusesTheSaveAndWritesNothing) {
    const QString archive = file(QLatin1String(GetParam().archive));
    ASSERT_NO_FATAL_FAILURE(storeCard());
    const QByteArray before = kvtest::readFile(archive);
    kvtest::ArchiveCalls calls;
    calls.failSize();
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "the stored card" : "a new card");
        if (!stored) form->lblPosizione->clear();
        const QString position = form->lblPosizione->text();
        messages.clear();
        QTest::mouseClick(namedControl(form, QStringLiteral("cmdSalva")), Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.last().startsWith(archiveErrorText())) << messages.last().toStdString();
        EXPECT_TRUE(messages.last().contains(QStringLiteral("\"%1\"").arg(QLatin1String(GetParam().archive))));
        EXPECT_EQ(form->lblPosizione->text(), position);
        EXPECT_EQ(kvtest::readFile(archive), before);
        EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".jrn")));
    }
}

TEST_P(CardFormsTest, TypingLimitsAndCapacitiesComeFromTheRecordLayout) {
    const CardFormCase& c = GetParam();
    const RecordLayout& layout = c.layout();
    int fields = 0;
    for (const RecordLayout::Field& f : layout.fields()) {
        QWidget* control = namedControl(form, QStringLiteral("txt") + f.name);
        if (!control) continue;  // a check box or a hidden label
        if (c.noDigitTyping.contains(f.name)) continue;
        SCOPED_TRACE(f.name.toStdString());
        ++fields;
        auto* combo = qobject_cast<QComboBox*>(control);
        QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(control);
        ASSERT_NE(edit, nullptr);
        // Every field takes what its record field keeps, also one that takes no
        // typing (a pick, a computed value).
        EXPECT_EQ(typedLengthLimit(edit), f.capacity);
        if (c.untyped.contains(f.name)) continue;
        // Typing stops at the capacity (digits pass every key rule of the cards).
        edit->setText(QString(f.capacity - 1, QLatin1Char('1')));
        control->setFocus();
        edit->end(false);
        QTest::keyClicks(control, QStringLiteral("234"));
        EXPECT_EQ(edit->text(), QString(f.capacity - 1, QLatin1Char('1')) + QLatin1Char('2'));
        // A longer text that the program writes is cut to the field at once; an
        // amount (a field whose text is kept whole) is kept whole for the save to
        // refuse.
        edit->setText(QString(f.capacity + 5, QLatin1Char('1')));
        EXPECT_EQ(edit->text().size(), keepsTextWhole(edit) ? f.capacity + 5 : f.capacity);
        edit->clear();
    }
    if (c.textFields)
        EXPECT_EQ(fields, c.textFields);
    else
        EXPECT_GT(fields, 25);
}

TEST_P(CardFormsTest, EveryFieldOnViewShowsAShortTextWholeAtTheFormsLeastSize) {
    // The least size: the form's own design size, or what its layout needs.
    form->setWindowState(Qt::WindowNoState);
    form->resize(1016, 713);
    kvtest::settle();
    // The fields of the sections (side by side under a toolbar, or stacked), and
    // of the strip of header fields under a toolbar.
    QWidget* sections = form;
    for (const char* name : {"panContainer", "panCondizioni"})
        if (auto* w = form->findChild<QWidget*>(QLatin1String(name))) sections = w;
    QList<QLineEdit*> fields = sections->findChildren<QLineEdit*>();
    for (const char* name : {"panIntestazione", "panNumFattura"})
        if (auto* strip = form->findChild<QWidget*>(QLatin1String(name)); strip && !strip->isAncestorOf(sections))
            fields += strip->findChildren<QLineEdit*>();
    int checked = 0;
    for (QLineEdit* e : fields) {
        if (!e->isVisible() || qobject_cast<QComboBox*>(e->parentWidget())) continue;
        SCOPED_TRACE(e->objectName().toStdString());
        // The whole text of a field of up to sixteen characters, ten characters of
        // a longer one. A tax code holds letters, most of them wider than digits.
        const int limit = typedLengthLimit(e);
        QStringList texts{QString(limit >= 0 && limit <= 16 ? limit : 10, QLatin1Char('0'))};
        if (e->objectName().contains(QLatin1String("CodFisc")))
            texts << QStringLiteral("3NCGUL80A01H501Z") << QStringLiteral("WGNMRC80M01Z404W");
        for (const QString& text : texts)
            EXPECT_LE(e->fontMetrics().horizontalAdvance(text), kvtest::textRoom(e)) << text.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
    // The commands of a toolbar show their whole captions.
    if (auto* toolbar = form->findChild<QWidget*>(QStringLiteral("shpRecord")))
        for (QPushButton* b : toolbar->findChildren<QPushButton*>())
            if (b->isVisible() && !b->text().isEmpty())
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 6)
                    << b->objectName().toStdString();
}

// A text longer than its field, loaded from a record or written by the program
// (a pick, the settings), shows its start: the caret is at 0, so a narrow field
// shows "Riparazione automezzo..." and not the text's end.
TEST_P(CardFormsTest, ALongTextTheProgramWritesShowsItsStart) {
    const RecordLayout& layout = GetParam().layout();
    // Line rows made on demand are made first, by asking for a control of line 01.
    for (const RecordLayout::Field& f : layout.fields())
        if (f.name.endsWith(QLatin1String("01"))) namedControl(form, QStringLiteral("txt") + f.name);
    const QString words = QStringLiteral("Riparazione automezzo in transito presso l'autofficina Rinaldi ");
    Record record(layout);
    std::vector<std::pair<QLineEdit*, QString>> edits;
    for (const RecordLayout::Field& f : layout.fields()) {
        QWidget* control = namedControl(form, QStringLiteral("txt") + f.name);
        auto* combo = qobject_cast<QComboBox*>(control);
        QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(control);
        // Amounts and quantities (the fields whose text is kept whole) load
        // numbers; a list-only drop-down takes its items.
        if (!edit || keepsTextWhole(edit) || edit->isReadOnly() || f.capacity < 12) continue;
        QString text = words.repeated(f.capacity / words.size() + 1).left(f.capacity);
        text = trimBlanks(text);
        record.set(f.name, text);
        edits.emplace_back(edit, text);
    }
    ASSERT_FALSE(edits.empty());
    form->navigator().show(record, 1);
    for (const auto& [edit, text] : edits) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_EQ(edit->text(), text);
        EXPECT_EQ(edit->cursorPosition(), 0);
    }
    // Written by the program outside a load, as a pick or the settings write it.
    for (const auto& [edit, text] : edits) {
        SCOPED_TRACE(edit->objectName().toStdString());
        edit->clear();
        if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget()))
            combo->setEditText(text);
        else
            edit->setText(text);
        EXPECT_EQ(edit->cursorPosition(), 0);
    }
}

TEST_P(CardFormsTest, NoComboCompletesWhatIsTyped) {
    // Line rows made on demand are made first, by asking for a control of line 01.
    for (const RecordLayout::Field& f : GetParam().layout().fields())
        if (f.name.endsWith(QLatin1String("01"))) namedControl(form, QStringLiteral("txt") + f.name);
    const QList<QComboBox*> combos = form->findChildren<QComboBox*>();
    ASSERT_EQ(combos.isEmpty(), !GetParam().withCombos);
    for (QComboBox* combo : combos) {
        SCOPED_TRACE(combo->objectName().toStdString());
        EXPECT_TRUE(combo->isEditable());
        EXPECT_EQ(combo->completer(), nullptr);
        EXPECT_EQ(combo->insertPolicy(), QComboBox::NoInsert);
    }
}

TEST_P(CardFormsTest, ExportAndPdfGoToTheirFilesInTheProgramFolder) {
    const CardFormCase& c = GetParam();
    if (!*c.exportDialog) GTEST_SKIP() << "the form has no export and no PDF of its own yet";
    storeCard();
    modal.scripts.push_back([&](QDialog* d) {
        messages.answers = {true, false};  // export now; do not open the file
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdEsporta")), Qt::LeftButton);
        return 0;
    });
    QTest::mouseClick(named("cmdEsporta"), Qt::LeftButton);
    EXPECT_EQ(modal.opened, QStringList{QLatin1String(c.exportDialog)});
    EXPECT_TRUE(QFile::exists(file(QLatin1String(c.exportFile))));

    modal.opened.clear();
    if (!*c.pdfFile) {
        // A card without a PDF has no command for it.
        EXPECT_EQ(named("cmdPDF"), nullptr);
        return;
    }
    messages.answers = {false};  // do not open the PDF
    if (*c.pdfDialog)
        modal.scripts.push_back([&](QDialog* d) {
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);
            return 0;
        });
    QTest::mouseClick(named("cmdPDF"), Qt::LeftButton);
    EXPECT_EQ(modal.opened, *c.pdfDialog ? QStringList{QLatin1String(c.pdfDialog)} : QStringList());
    EXPECT_TRUE(QFile::exists(file(QLatin1String(c.pdfFile))));
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_EQ(modal.unexpected, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryCardForm, CardFormsTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<CardFormCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// Every amount and quantity field of every card form, entered as the user enters
// it: a click from another field into the number it offers, a number typed, Tab.
// The number typed is the number the field holds (never the offered one run on
// after it); and Home, End, Ctrl+A and the Shift arrows work in it.

struct NumberFieldsCase {
    const char* name;
    std::function<CardForm*()> open;
    QStringList amounts;     // the controls that offer "0,00"; a line's stand for every line
    QStringList quantities;  // the controls that hold whole numbers and offer "0"
    // The quantities whose own rule reads 1,5 as a number and rounds it to a
    // whole one (the others hold digits only and refuse it).
    QStringList rounded = {};
    // Fills the card so that a save stores it; by default with the required
    // values of the card form of the same name (CardFormsTest).
    std::function<void(CardForm*)> fill = {};
};

void PrintTo(const NumberFieldsCase& c, std::ostream* os) { *os << c.name; }

template <class Form>
CardForm* showForm() {
    auto* f = Forms::get<Form>();
    f->show();
    return f;
}

CardForm* showScadenzario() {
    auto* f = Forms::get<TfrmScadenzario>();
    f->show();
    f->txtAnno->setText(QStringLiteral("2026"));
    QTest::mouseClick(f->btnApri, Qt::LeftButton);
    return f;
}

void fillScadenzario(CardForm* f) {
    const std::pair<const char*, const char*> values[] = {{"txtGiorno", "07"},     {"txtMese", "Marzo"},
                                                          {"txtOreApp", "09"},     {"txtMinutiApp", "30"},
                                                          {"txtAvviso", "10"},     {"txtVeicolo", "Autovettura"},
                                                          {"txtMarca", "Fiat"},    {"txtModello", "Panda"},
                                                          {"txtTarga", "AB123CD"}, {"txtManutenzione", "Tagliando"}};
    for (const auto& [control, value] : values)
        RecordBinding::setText(namedControl(f, QLatin1String(control)), QString::fromUtf8(value));
}

std::vector<NumberFieldsCase> numberFieldCases() {
    const QStringList documentoAmounts{"txtPrezzo",  "txtAcconto",     "txtSaldo",
                                       "txtQuant01", "txtPrezzoUni01", "txtPercSconto01"};
    const QStringList breveAmounts{"txtPercIva", "txtQuant01", "txtPrezzo01", "txtPercSconto01"};
    return {
        {"Clienti", showForm<TfrmClienti>, {}, {}},
        {"Fornitori", showForm<TfrmFornitori>, {}, {}},
        {"Flotta", showForm<TfrmFlotta>, {}, {"txtLitro"}},
        {"Magazzino",
         showForm<TfrmMagazzino>,
         {"txtCosto", "txtValore", "txtPrezzo", "txtPrezzo_con_Iva"},
         {"txtGiacenza", "txtSottoscorta"},
         {"txtGiacenza", "txtSottoscorta"}},
        {"Attrezzature", showForm<TfrmAttrezzature>, {"txtEuro"}, {"txtPreavviso"}},
        {"Scadenzario", showScadenzario, {"txtCosto"}, {"txtAvviso"}, {}, fillScadenzario},
        {"Lavoro",
         [] { return showLavoro(ProgramFolder::file(QStringLiteral("2026.lav"))); },
         {"txtTotFattura", "txtQuant01", "txtPrezzo01", "txtPercSconto01"},
         {}},
        {"FattureXML",
         showForm<TfrmFattureXML>,
         {"txtCapitaleSociale", "txtImportoPagamento", "txtImportoBollo", "txtQuant01", "txtPrezzoUni01",
          "txtPercSconto01"},
         {}},
        {"DDT", showForm<TfrmDDT>, documentoAmounts, {}},
        {"Preventivi", showForm<TfrmPreventivi>, documentoAmounts, {}},
        {"PreventiviBrevi", showForm<TfrmPreventiviBrevi>, breveAmounts, {}},
        {"DDTBrevi", showForm<TfrmDDTBrevi>, breveAmounts, {}},
    };
}

class NumberFieldsTest : public kvtest::UiTest, public ::testing::WithParamInterface<NumberFieldsCase> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = GetParam().open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        kvtest::activate(form);
    }
    // Shows the panel, section or page that holds `w` (the click goes to the
    // field itself, so what lies over it does not matter).
    void reveal(QWidget* w) const {
        std::vector<QWidget*> chain;
        for (QWidget* p = w; p && p != form; p = p->parentWidget()) chain.push_back(p);
        for (auto p = chain.rbegin(); p != chain.rend(); ++p)
            if ((*p)->isHidden()) {
                (*p)->show();
                (*p)->raise();
            }
    }
    CardForm* form = nullptr;
};

TEST_P(NumberFieldsTest, ANumberTypedAfterAClickIsTheNumberTheFieldHolds) {
    const NumberFieldsCase& c = GetParam();
    // A plain text field of the card to come from.
    QLineEdit* from = nullptr;
    for (QWidget* w : form->entryFields())
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !from && !isNumberEntry(e) && !e->isReadOnly()) from = e;
    ASSERT_NE(from, nullptr);
    QStringList numbers = c.amounts + c.quantities;
    // No other field of the card is entered as a number.
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        static const QRegularExpression otherLine(QStringLiteral("(0[2-9]|[1-9][0-9])$"));
        if (isNumberEntry(e) && !otherLine.match(e->objectName()).hasMatch())
            EXPECT_TRUE(numbers.contains(e->objectName())) << e->objectName().toStdString();
    }
    for (const QString& name : numbers) {
        SCOPED_TRACE(name.toStdString());
        auto* e = qobject_cast<QLineEdit*>(namedControl(form, name));
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(isNumberEntry(e));
        const QString offered = c.quantities.contains(name) ? QStringLiteral("0") : QStringLiteral("0,00");
        reveal(e);
        from->setFocus();
        e->setText(offered);
        // At the left edge, where the caret would land before the offered number.
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(3, e->height() / 2));
        ASSERT_TRUE(kvtest::focused(e));
        EXPECT_EQ(e->selectedText(), offered);
        QTest::keyClicks(e, QStringLiteral("12"));
        QTest::keyClick(e, Qt::Key_Tab);
        kvtest::settle();
        double value = 0;
        EXPECT_TRUE(readNumber(e->text(), &value)) << e->text().toStdString();
        EXPECT_EQ(value, 12.0) << e->text().toStdString();

        // The caret keys (on a text that every field holds whole).
        e->setFocus();
        e->setText(QStringLiteral("125"));
        e->setCursorPosition(2);
        QTest::keyClick(e, Qt::Key_Home);
        EXPECT_EQ(e->cursorPosition(), 0);
        QTest::keyClick(e, Qt::Key_End);
        EXPECT_EQ(e->cursorPosition(), 3);
        QTest::keyClick(e, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(e->selectedText(), QStringLiteral("5"));
        QTest::keyClick(e, Qt::Key_Home, Qt::ShiftModifier);
        EXPECT_EQ(e->selectedText(), QStringLiteral("125"));
        QTest::keyClick(e, Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(e->selectedText(), QStringLiteral("25"));
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(e->selectedText(), QStringLiteral("125"));
        e->setText(offered);
        from->setFocus();
        messages.clear();
    }
}

// What a number field cannot take is kept as typed, named, and never stored:
// no character of the number is dropped (a sign, a second comma), so an amount
// typed -5 is never stored as 5, nor a quantity typed 1,5 as 15 or -3 as 3. A
// quantity whose own rule rounds takes 1,5 as 2.
TEST_P(NumberFieldsTest, ATextTheFieldCannotTakeIsKeptNamedAndNeverStored) {
    const NumberFieldsCase& c = GetParam();
    QLineEdit* from = nullptr;
    for (QWidget* w : form->entryFields())
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !from && !isNumberEntry(e) && !e->isReadOnly()) from = e;
    ASSERT_NE(from, nullptr);
    auto* save = qobject_cast<QPushButton*>(namedControl(form, QStringLiteral("cmdSalva")));
    ASSERT_NE(save, nullptr);
    // A stored card (the values it needs filled), so that a save that went
    // through would change the archive.
    if (c.fill) {
        c.fill(form);
    } else {
        for (const CardFormCase& card : cases())
            if (QLatin1String(card.name) == QLatin1String(c.name))
                for (const Refusal& r : card.refusals)
                    RecordBinding::setText(namedControl(form, QLatin1String(r.control)), r.fill);
    }
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_FALSE(trimBlanks(form->lblPosizione->text()).isEmpty()) << messages.texts().join(' ').toStdString();
    const auto folder = [this] {
        std::map<QString, QByteArray> files;
        for (const QFileInfo& f : QDir(dir.path()).entryInfoList(QDir::Files))
            files[f.fileName()] = kvtest::readFile(f.filePath());
        return files;
    };
    const std::map<QString, QByteArray> stored = folder();
    ASSERT_FALSE(stored.empty());

    struct Row {
        QString field;
        QString typed;
        QString left;  // the text leaving gives; empty: kept as typed, named and refused
    };
    std::vector<Row> rows;
    for (const QString& name : c.amounts) rows.push_back({name, QStringLiteral("-5"), QString()});
    for (const QString& name : c.quantities) {
        rows.push_back({name, QStringLiteral("1,5"), c.rounded.contains(name) ? QStringLiteral("2") : QString()});
        rows.push_back({name, QStringLiteral("1,,5"), QString()});
        rows.push_back({name, QStringLiteral("-3"), QString()});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE((row.field + QLatin1Char(' ') + row.typed).toStdString());
        auto* e = qobject_cast<QLineEdit*>(namedControl(form, row.field));
        ASSERT_NE(e, nullptr);
        const QString before = e->text();
        // What the typing limit lets in (a notice of three digits takes "1,,").
        const int limit = typedLengthLimit(e);
        const QString typed = limit >= 0 ? row.typed.left(limit) : row.typed;
        reveal(e);
        from->setFocus();
        messages.clear();
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(3, e->height() / 2));
        QTest::keyClicks(e, row.typed);
        EXPECT_EQ(e->text(), typed);
        QTest::keyClick(e, Qt::Key_Tab);
        kvtest::settle();
        if (!row.left.isEmpty()) {
            EXPECT_EQ(e->text(), row.left);
            EXPECT_TRUE(messages.shown.empty());
        } else {
            EXPECT_EQ(e->text(), typed);
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_TRUE(messages.last().contains(QString::fromUtf8("non \u00e8 un numero valido")))
                << messages.last().toStdString();
            EXPECT_TRUE(kvtest::focused(e));
            EXPECT_EQ(e->selectedText(), typed);
            // The save refuses it, naming a field, and the archive stays as it was.
            messages.clear();
            QTest::mouseClick(save, Qt::LeftButton);
            EXPECT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(e->text(), typed);
            EXPECT_TRUE(folder() == stored);
        }
        e->setText(before);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCardForm, NumberFieldsTest, ::testing::ValuesIn(numberFieldCases()),
                         [](const ::testing::TestParamInfo<NumberFieldsCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// The work documents that paint their header fields: the invoice and the two
// 50-line documents.

class PaintedHeaderTest : public CardFormsTest {
protected:
    // The colour just inside a field's top edge, at its right end: away from its
    // text and its caret.
    static QColor fill(QWidget* e) {
        const QImage shot = e->grab().toImage();
        return shot.pixelColor(shot.width() - 4, 2);
    }
    static QColor border(QWidget* e) {
        const QImage shot = e->grab().toImage();
        return shot.pixelColor(0, shot.height() / 2);
    }
};

TEST_P(PaintedHeaderTest, TheFieldWithTheFocusIsYellowTheOthersAliceBlueInASkyBlueBorder) {
    const QColor yellow(0xFF, 0xFF, 0x00), aliceBlue(0xF0, 0xF8, 0xFF), skyBlue(0x87, 0xCE, 0xEB);
    form->setWindowState(Qt::WindowNoState);
    form->resize(1016, 713);
    kvtest::settle();
    std::vector<QWidget*> shown;
    for (QWidget* f : form->entryFields()) {
        // No yellow frame behind any header field.
        EXPECT_EQ(form->findChild<QFrame*>(QStringLiteral("eff") + f->objectName().mid(3)), nullptr)
            << f->objectName().toStdString();
        if (f->isVisible()) shown.push_back(f);
    }
    ASSERT_GT(shown.size(), 10u);
    for (QWidget* f : {shown.front(), shown[shown.size() / 2], shown.back()}) {
        SCOPED_TRACE("focus in " + f->objectName().toStdString());
        f->setFocus();
        kvtest::settle();
        for (QWidget* other : shown) {
            EXPECT_EQ(fill(other), other == f ? yellow : aliceBlue) << other->objectName().toStdString();
            EXPECT_EQ(border(other), skyBlue) << other->objectName().toStdString();
        }
    }
    // The lines keep the standard look.
    for (const char* name : {"txtQuant01", "txtDescBene01", "txtPrezzoUni01"}) {
        auto* line = qobject_cast<QLineEdit*>(named(name));
        ASSERT_NE(line, nullptr) << name;
        EXPECT_TRUE(line->styleSheet().isEmpty()) << name;
    }
}

TEST_P(PaintedHeaderTest, TheStatusTextIsWhiteOnABlueBand) {
    QWidget* band = form->panInfo->parentWidget();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->objectName(), QStringLiteral("shpInfo"));
    EXPECT_EQ(band->height(), 32);
    form->panInfo->clear();
    kvtest::settle();
    const QImage shot = band->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0x30, 0x30, 0xDD));
    EXPECT_EQ(form->panInfo->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The band is the form's background: moving over it empties the status text.
    form->panInfo->setText(QStringLiteral("Suggerimento"));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), band->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(band, &move);
    EXPECT_TRUE(form->panInfo->text().isEmpty());
}

std::vector<CardFormCase> paintedCases() {
    std::vector<CardFormCase> out;
    for (const CardFormCase& c : cases())
        if (c.paintedHeader) out.push_back(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(WorkDocuments, PaintedHeaderTest, ::testing::ValuesIn(paintedCases()),
                         [](const ::testing::TestParamInfo<CardFormCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// The base's checks, on a small card of its own.

const RecordLayout& smallLayout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        r.field(QStringLiteral("Nome"), 20).field(QStringLiteral("Nota"), 50).field(QStringLiteral("Flag"), 2);
        r.columns(QStringLiteral("Riga"), 3, 10);
        return r;
    }();
    return l;
}

class SmallCard : public CardForm {
public:
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtNota = nullptr;
    QCheckBox* chkFlag = nullptr;
    std::array<QLineEdit*, 3> txtRiga{};
    std::array<QLineEdit*, 2> txtShort{};

    // The small card's tables, changed by `change` before the form is built.
    explicit SmallCard(const std::function<void(SmallCard*, CardTables&)>& change)
        : CardForm(
              smallLayout(), [] { return QString(); }, Frame::Toolbar) {
        setObjectName(QStringLiteral("frmSmall"));
        CardTables t;
        t.sections = {CardSection::column(QStringLiteral("shpDati"), QStringLiteral("Dati"))};
        const QString section = QStringLiteral("shpDati");
        t.fields = {CardField::edit(txtNome, QStringLiteral("Nome"), QStringLiteral("Nome:")).in(section),
                    CardField::edit(txtNota, QStringLiteral("Nota"), QStringLiteral("Nota:")).in(section),
                    CardField::check(chkFlag, QStringLiteral("Flag"), QStringLiteral("Flag")).in(section)};
        t.lines = CardLines{QStringLiteral("Righe"),
                            {CardField::lineEdit(txtRiga, QStringLiteral("Riga"), QStringLiteral("Riga"))}};
        change(this, t);
        build(t);
    }
};

void asIs(SmallCard*, CardTables&) {}

TEST(CardFormBuild, TablesThatMatchTheLayoutBuildTheCard) {
    SmallCard card(asIs);
    EXPECT_EQ(card.txtNome->objectName(), QStringLiteral("txtNome"));
    EXPECT_EQ(card.chkFlag->objectName(), QStringLiteral("chkFlag"));
    EXPECT_EQ(card.txtRiga[2]->objectName(), QStringLiteral("txtRiga03"));
    EXPECT_EQ(typedLengthLimit(card.txtNota), 50);
    EXPECT_EQ(typedLengthLimit(card.txtRiga[0]), 10);
    EXPECT_EQ(card.entryFields(), (std::vector<QWidget*>{card.txtNome, card.txtNota}));
    EXPECT_TRUE(card.binding().unbound().isEmpty());
}

TEST(CardFormBuild, AMismatchBetweenTheTablesAndTheLayoutFailsAtOnce) {
    using Change = std::function<void(SmallCard*, CardTables&)>;
    const std::pair<const char*, Change> cases[] = {
        {"a row naming no field",
         [](SmallCard*, CardTables& t) {
             t.fields.push_back(
                 CardField::edit(QStringLiteral("Cognome"), QStringLiteral("Cognome:")).in(QStringLiteral("shpDati")));
         }},
        {"a field without a control", [](SmallCard*, CardTables& t) { t.fields.pop_back(); }},
        {"a field shown nowhere that is not in the layout",
         [](SmallCard*, CardTables& t) { t.notShown << QStringLiteral("Cognome"); }},
        {"a control named after no field",
         [](SmallCard* card, CardTables&) { (new QLineEdit(card))->setObjectName(QStringLiteral("txtAltro")); }},
        {"a field in a section the table lacks",
         [](SmallCard*, CardTables& t) { t.fields.front().in(QStringLiteral("shpAltro")); }},
        {"a command without a handler",
         [](SmallCard*, CardTables& t) {
             t.commands.push_back(CardCommand(QStringLiteral("cmdNiente"), QStringLiteral("Niente"), QString()));
         }},
        {"a line grid of another length",
         [](SmallCard* card, CardTables& t) {
             t.lines->columns = {CardField::lineEdit(card->txtShort, QStringLiteral("Riga"), QStringLiteral("Riga"))};
         }},
        {"a line column the layout lacks",
         [](SmallCard*, CardTables& t) {
             static std::array<QLineEdit*, 3> other{};
             t.lines->columns.push_back(CardField::lineEdit(other, QStringLiteral("Altro"), QStringLiteral("Altro")));
         }},
    };
    for (const auto& [what, change] : cases) EXPECT_THROW(SmallCard card(change), std::logic_error) << what;
    // A field declared as shown nowhere is no error.
    EXPECT_NO_THROW(SmallCard card([](SmallCard*, CardTables& t) {
        t.fields.pop_back();
        t.notShown << QStringLiteral("Flag");
    }));
}

}  // namespace
