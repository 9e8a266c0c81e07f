// Printed text is never cut. The families the templates name are drawn with
// installed fonts of the same widths where there are any (Arial as Liberation
// Sans, Courier New as Liberation Mono), and a value wider than its box prints in
// a smaller font, or on more lines where the object wraps. Checked on the page
// model of each kind of printed document, filled with the longest values its
// tightest boxes receive, and in a PDF of each with pdftotext. The checks measure
// with the font the layout resolved, whichever is installed.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <algorithm>

#include "common/clock.h"
#include "dialogs/logo_image.h"
#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "documents/stampadocumento.h"
#include "einvoice/fatturexml.h"
#include "einvoice/stampafat.h"
#include "reports/print_footer.h"
#include "shortdocs/breve_form.h"
#include "shortdocs/stampa_pb.h"
#include "support/page_lookup.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "ui/record_binding.h"
#include "ui/reports/card_print.h"
#include "ui/reports/list_print.h"
#include "ui/reports/report.h"
#include "ui/reports/report_fonts.h"
#include "ui/reports/report_output.h"
#include "workcards/lavoro_print.h"

using namespace kv;

namespace {

// Every template keeps 10 mm of paper free on each side.
constexpr double kMargin = 10;

// The longest values of the tightest boxes.
const QString kTaxCode = QStringLiteral("RSSMRA80A01H501U");  // 16 characters
const QString kAmount15 = QStringLiteral("123456789012,34");  // the 15 characters of an amount field
const QString kAmount10 = QStringLiteral("1234567,89");       // the 10 of a work card's or a short document's
const QString kDate = QStringLiteral("13/12/2026");
const QString kTransportTime = QStringLiteral("Ore 01:16 del 13/12/2026");
const QString kPrivacy = QString::fromUtf8(
    "I dati personali del Cliente saranno trattati nel rispetto della normativa sulla privacy esclusivamente "
    "per l'erogazione del servizio e non saranno forniti a terzi o utilizzati per l'invio di pubblicità.");
const QString kPrivacyShort =
    QString(kPrivacy).replace(QStringLiteral("I dati personali del"), QStringLiteral("I dati del"));
// The size below which a value without blanks is no longer made smaller.
constexpr double kReadablePt = 6;
// Values without blanks, as long as their fields hold: a certified-mail address
// of 250 characters and runs of the widest letter.
QString noBlanks(int size, const QString& domain = QStringLiteral("@pec.esempio.it")) {
    return QStringLiteral("amministrazione.officina.meccanica.").repeated(8).left(size - domain.size()) + domain;
}
const QString kPec250 = noBlanks(250);
QString wideRun(int size) { return QString(size, QLatin1Char('W')); }

// A free text as long as the widest note field holds (250 characters).
QString longText(int size = 250) {
    return QStringLiteral("Sostituzione pastiglie e dischi freni anteriori, controllo livelli e pressione pneumatici; ")
        .repeated(4)
        .left(size)
        .trimmed();
}

// Each family the templates name, what draws it where it is missing, and the last fallback.
TEST(ReportFontsTest, TemplateFamiliesAreDrawnWithTheirMetricTwinsOrDejaVu) {
    const struct {
        const char* family;
        const char* twin;
        const char* fallback;
    } cases[] = {
        {"Arial", "Liberation Sans", "DejaVu Sans"},
        {"Courier New", "Liberation Mono", "DejaVu Sans Mono"},
        {"Verdana", nullptr, "DejaVu Sans"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const QString family = QString::fromLatin1(c.family);
        QString expected = QString::fromLatin1(c.fallback);
        if (QFontDatabase::hasFamily(family))
            expected = family;
        else if (c.twin && QFontDatabase::hasFamily(QString::fromLatin1(c.twin)))
            expected = QString::fromLatin1(c.twin);
        EXPECT_EQ(reportFamily(family), expected);
        // The font drawn is the one resolved, not one the system picks in its place.
        EXPECT_EQ(QFontInfo(reportQFont({family, 8, false, false})).family(), expected);
    }
}

// With the metric twin installed (the setup installs it), Arial prints as
// Liberation Sans and the transport time of the short transport document stands
// in its box at the template's own size, as it does in Arial. Only a machine
// without the font skips: one that has it but draws Arial otherwise fails.
TEST(ReportFontsTest, WithLiberationSansTheTransportTimeKeepsItsSize) {
    if (!QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "Liberation Sans is not installed";
    const ReportFont arial{QStringLiteral("Arial"), 6, false, false};
    const QString drawn =
        QFontDatabase::hasFamily(QStringLiteral("Arial")) ? QStringLiteral("Arial") : QStringLiteral("Liberation Sans");
    EXPECT_EQ(reportFamily(arial.family), drawn);
    EXPECT_EQ(QFontInfo(reportQFont(arial)).family(), drawn);
    const double room = 44 - 2 * 0.5;
    EXPECT_LE(reportTextWidth(arial, QStringLiteral("Inizio trasporto:  ") + kTransportTime), room);
}

// What every printed page must show: each line of text whole in its box,
// measured in the font it prints in; the line's box inside the printable area
// and, from top to bottom, inside its object's box.
void expectEveryLineFits(const PageModel& pm) {
    const double right = pm.paperSize().width() - kMargin;
    for (int k = 0; k < pm.pages.size(); ++k)
        for (const PageText& t : pm.pages.at(k).texts) {
            SCOPED_TRACE(QStringLiteral("page %1, %2: \"%3\" at %4 pt")
                             .arg(k + 1)
                             .arg(t.name, t.text)
                             .arg(t.font.pointSize)
                             .toStdString());
            EXPECT_GT(t.font.pointSize, 0);
            EXPECT_LE(reportTextWidth(t.font, t.text), t.rect.width() + 1e-6);
            EXPECT_GE(t.rect.left(), kMargin - 1e-6);
            EXPECT_LE(t.rect.right(), right + 1e-6);
            EXPECT_GE(t.rect.top(), t.clip.top() - 1e-6);
            EXPECT_LE(t.rect.bottom(), t.clip.bottom() + 1e-6);
        }
}

// The pages' texts one after the other, blanks run together: a wrapped object's
// lines read as its text.
QString pagesText(const PageModel& pm) {
    QStringList all;
    for (const Page& p : pm.pages) all << kvtest::allTexts(p);
    return all.join(QLatin1Char(' ')).simplified();
}

// Each of `values`, a value without blanks, prints whole in one object (its
// lines read one after the other), every line at a readable size.
void expectReadable(const PageModel& pm, const QStringList& values) {
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        int found = 0;
        for (const Page& p : pm.pages)
            for (int k = 0; k < p.texts.size();) {
                int end = k + 1;
                QString joined = p.texts.at(k).text;
                while (end < p.texts.size() && p.texts.at(end).name == p.texts.at(k).name)
                    joined += p.texts.at(end++).text;
                if (joined == value) {
                    ++found;
                    for (int i = k; i < end; ++i)
                        EXPECT_GE(p.texts.at(i).font.pointSize, kReadablePt - 1e-6)
                            << p.texts.at(i).name.toStdString() << ": " << p.texts.at(i).text.toStdString();
                }
                k = end;
            }
        EXPECT_GT(found, 0) << "not printed whole as one object's lines";
    }
}

// A value without blanks that would shrink below a readable size breaks between
// characters instead: at the largest size from there up at which its lines stand
// in the box, else at the readable size in a box grown to hold them (what lies
// below it moves down, a band grows with it). Never past the right margin or the
// bottom of the printable area, never cut.
class ValueWithoutBlanksTest : public kvtest::UiTest {
protected:
    PageModel layoutOf(const QHash<QString, QString>& texts) {
        Report r;
        QString error;
        EXPECT_TRUE(r.loadJson(R"({
            "name": "Prova", "page": {"size": "A4", "orientation": "portrait", "margins": 10},
            "defaults": {"font": "Arial", "size": 9},
            "objects": [
              {"type": "text", "name": "txtPec", "x": 55, "y": 20, "w": 134, "h": 4, "valign": "center"},
              {"type": "text", "name": "txtCorto", "x": 0, "y": 30, "w": 20, "h": 4},
              {"type": "text", "name": "txtAlto", "x": 0, "y": 40, "w": 30, "h": 20},
              {"type": "text", "name": "txtMargine", "x": 150, "y": 70, "w": 60, "h": 4, "valign": "bottom"},
              {"type": "text", "name": "txtPiccolo", "x": 0, "y": 80, "w": 10, "h": 2, "size": 4}
            ],
            "bands": [
              {"name": "Dati", "kind": "data", "height": 6, "objects": [
                {"type": "text", "name": "txtRiga", "x": 0, "y": 1, "w": 30, "h": 4}]},
              {"name": "Dopo", "kind": "footer", "height": 6, "objects": [
                {"type": "text", "name": "txtDopo", "x": 0, "y": 0, "w": 100, "h": 6, "text": "Dopo"}]}
            ]})",
                               &error))
            << error.toStdString();
        for (auto it = texts.begin(); it != texts.end(); ++it) EXPECT_TRUE(r.setText(it.key(), it.value()));
        return r.layout();
    }
};

TEST_F(ValueWithoutBlanksTest, BreaksBetweenCharactersAtAReadableSizeAndIsNeverCut) {
    const struct {
        const char* object;
        QString value;
        double smallest;  // the least size it may print in
        bool inBox;       // its lines stand in the box as drawn
    } cases[] = {
        {"txtPec", kPec250, kReadablePt, false},
        {"txtCorto", wideRun(30), kReadablePt, false},
        // A tall box holds the lines at more than the readable size.
        {"txtAlto", wideRun(60), kReadablePt + 0.5, true},
        // A box reaching past the printable area wraps inside the margin.
        {"txtMargine", noBlanks(120), kReadablePt, false},
        // A template's size below the readable one is kept.
        {"txtPiccolo", wideRun(40), 4, false},
        {"txtRiga", kPec250, kReadablePt, false},
        // A value that shrinks but stays readable keeps to one line.
        {"txtCorto", QStringLiteral("RSSMRA80A01"), kReadablePt, true},
    };
    for (const auto& c : cases) {
        const QString name = QLatin1String(c.object);
        SCOPED_TRACE(c.object);
        const PageModel pm = layoutOf({{name, c.value}});
        ASSERT_EQ(pm.pages.size(), 1);
        const Page& page = pm.pages.at(0);
        const QSizeF paper = pm.paperSize();
        const QRectF area(kMargin, kMargin, paper.width() - 2 * kMargin, paper.height() - 2 * kMargin);
        QString joined;
        const PageText* previous = nullptr;
        for (const PageText& t : page.texts) {
            if (t.name != name) continue;
            SCOPED_TRACE(t.text.toStdString());
            joined += t.text;
            EXPECT_GE(t.font.pointSize, c.smallest - 1e-6);
            EXPECT_LE(reportTextWidth(t.font, t.text), t.rect.width() + 1e-6);
            EXPECT_GE(t.rect.left(), area.left() - 1e-6);
            EXPECT_LE(t.rect.right(), area.right() + 1e-6);
            EXPECT_LE(t.rect.bottom(), area.bottom() + 1e-6);
            EXPECT_GE(t.rect.top(), t.clip.top() - 1e-6);
            EXPECT_LE(t.rect.bottom(), t.clip.bottom() + 1e-6);
            if (c.inBox) EXPECT_LE(t.rect.bottom(), t.clip.top() + (name == QLatin1String("txtAlto") ? 20 : 4) + 1e-6);
            if (previous) EXPECT_GE(t.rect.top(), previous->rect.bottom() - 1e-6);
            previous = &t;
        }
        EXPECT_EQ(joined, c.value);
        // What follows a band that went on downwards starts below its last line.
        const PageText* after = nullptr;
        ASSERT_TRUE(kvtest::onPage(page, QStringLiteral("txtDopo"), &after));
        ASSERT_NE(previous, nullptr);
        if (name == QLatin1String("txtRiga")) EXPECT_GE(after->clip.top(), previous->rect.bottom() - 1e-6);
    }
}

// Near the foot of a page without bands the box grows past the printable area:
// the page goes on on a second page, never cutting a line, and nothing prints
// below the printable area.
TEST_F(ValueWithoutBlanksTest, GoesOnOnTheNextPageAtTheFootOfThePage) {
    Report r;
    QString error;
    ASSERT_TRUE(r.loadJson(R"({
        "page": {"size": "A4", "orientation": "portrait", "margins": 10},
        "defaults": {"font": "Arial", "size": 9},
        "objects": [
          {"type": "text", "name": "txtFondo", "x": 0, "y": 260, "w": 40, "h": 4},
          {"type": "text", "name": "txtPiede", "x": 0, "y": 270, "w": 100, "h": 4, "text": "Pagina 1 di 1"}
        ]})",
                           &error))
        << error.toStdString();
    r.setText(QStringLiteral("txtFondo"), kPec250);
    const PageModel pm = r.layout();
    ASSERT_EQ(pm.pages.size(), 2);
    QString joined;
    double bottom = 0;
    for (const Page& p : pm.pages)
        for (const PageText& t : p.texts) {
            EXPECT_LE(t.rect.bottom(), pm.paperSize().height() - kMargin + 1e-6) << t.text.toStdString();
            EXPECT_GE(t.rect.top(), kMargin - 1e-6) << t.text.toStdString();
            if (t.name != QLatin1String("txtFondo")) continue;
            joined += t.text;
            EXPECT_NEAR(t.font.pointSize, kReadablePt, 1e-6);
            bottom = t.rect.bottom();
        }
    EXPECT_EQ(joined, kPec250);
    // What stood below the value moved down with it, onto the second page.
    EXPECT_TRUE(pm.pages.at(0).text(QStringLiteral("txtPiede")).isEmpty());
    const PageText* foot = nullptr;
    ASSERT_TRUE(kvtest::onPage(pm.pages.at(1), QStringLiteral("txtPiede"), &foot));
    EXPECT_GE(foot->rect.top(), bottom - 1e-6);
}

class PrintedDocumentsTest : public kvtest::UiTest {
protected:
    // The page model fits (see expectEveryLineFits) and shows each of `whole`,
    // on one line or wrapped. The PDF of it, read back with pdftotext as laid out
    // (runs of blanks read as one), holds every line of the model whole, and so
    // each of `whole` that prints on one line; each word of it ends inside the
    // box of its line.
    void expectWhole(const PageModel& pm, const QStringList& whole, const QString& pdfName) {
        ASSERT_FALSE(pm.pages.isEmpty());
        expectEveryLineFits(pm);
        const QString model = pagesText(pm);
        QStringList lines;
        for (const Page& p : pm.pages)
            for (const QString& line : kvtest::allTexts(p))
                if (!line.trimmed().isEmpty()) lines << line.simplified();
        for (const QString& value : whole)
            EXPECT_TRUE(model.contains(value.simplified())) << value.toStdString() << "\n" << model.toStdString();

        const QString path = file(pdfName);
        QString error;
        ASSERT_TRUE(ReportOutput::writePdf(pm, path, {pm.title, pm.title}, &error)) << error.toStdString();
        const QString pdf = kvtest::pdfText(path, {QStringLiteral("-layout")}).simplified();
        QStringList missing;
        for (const QString& line : lines)
            if (!pdf.contains(line)) missing << line;
        for (const QString& value : whole)
            if (std::any_of(lines.begin(), lines.end(),
                            [&](const QString& l) { return l.contains(value.simplified()); }) &&
                !pdf.contains(value.simplified()))
                missing << value.simplified();
        // The whole text read back goes with the failure: what stands in place of
        // a missing line tells a cut from a line split or merged by the reader.
        EXPECT_TRUE(missing.isEmpty()) << "missing from " << pdfName.toStdString() << ":\n  "
                                       << missing.join(QStringLiteral("\n  ")).toStdString() << "\nread back:\n"
                                       << pdf.toStdString();
        // Where the file places each word: inside the line that prints it, as
        // wide as the layout measured it.
        EXPECT_TRUE(kvtest::wordsInTheirLines(pm, path));
    }
    // The tests' clock: 12/12/2026 10:30:00.
    QDateTime now() const { return Clock::now(); }
};

TEST_F(PrintedDocumentsTest, RegistryCard) {
    const QVector<CardRow> rows = {
        {QStringLiteral("Cognome e nome:"), QStringLiteral("Bartolomeo Giovanni Maria Dell'Acqua Santacroce")},
        {QStringLiteral("Codice fiscale:"), kTaxCode},
        {QStringLiteral("Data di nascita:"), kDate},
        {QStringLiteral("Valore magazzino:"), kAmount15},
        {QStringLiteral("Note:"), longText()},
        {QStringLiteral("Indirizzo PEC:"), wideRun(60)},
    };
    const QString footer = printFooter(now());
    EXPECT_EQ(footer, QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:00"));
    QStringList whole = {footer};
    for (const CardRow& r : rows) whole << r.caption << r.value;
    const PageModel pm = CardPrint::report(QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"), rows).layout();
    expectWhole(pm, whole, QStringLiteral("Cliente.pdf"));
    expectReadable(pm, {wideRun(60)});
}

TEST_F(PrintedDocumentsTest, WorkCardAndItsDetailedPrint) {
    SchedaStampa s;
    s.campi = {{QStringLiteral("NumScheda"), QStringLiteral("2026/000123")},
               {QStringLiteral("Data"), kDate},
               {QStringLiteral("Cliente"), QStringLiteral("Bartolomeo Giovanni Maria Dell'Acqua Santacroce")},
               {QStringLiteral("CodFisc"), kTaxCode},
               {QStringLiteral("Fattura"), QStringLiteral("Fattura n. 2026/000123 del 13/12/2026")},
               {QStringLiteral("TotFattura"), kAmount10},
               {QStringLiteral("DataAccetta"), kDate},
               {QStringLiteral("OraAccetta"), QStringLiteral("01:16")},
               {QStringLiteral("DataRiconsegna"), kDate},
               {QStringLiteral("OraRiconsegna"), QStringLiteral("23:59")},
               {QStringLiteral("Lavori"), longText()},
               {QStringLiteral("Annotazioni"), longText()}};
    for (int n = 1; n <= 20; ++n) {
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        s.campi.insert(QStringLiteral("Quant") + nn, QStringLiteral("999999"));
        s.campi.insert(QStringLiteral("Codice") + nn, QStringLiteral("ABCDEFGHIJ-1234567890"));
        s.campi.insert(QStringLiteral("Descrizione") + nn, longText(100));
        s.campi.insert(QStringLiteral("Prezzo") + nn, kAmount10);
        s.campi.insert(QStringLiteral("PercSconto") + nn, QStringLiteral("100,00"));
    }
    const QString footer = printFooter(now());
    for (ModelloLavoro modello : {ModelloLavoro::Scheda, ModelloLavoro::Dettaglio}) {
        SCOPED_TRACE(modello == ModelloLavoro::Scheda ? "card" : "detailed");
        QStringList whole = {QStringLiteral("Codice Fiscale:  ") + kTaxCode,
                             QStringLiteral("Data accettazione:  ") + kDate,
                             QString::fromUtf8("Importo totale: \u20ac ") + kAmount10,
                             footer,
                             longText(),
                             kPrivacy};
        if (modello == ModelloLavoro::Dettaglio) whole << longText(100) << kAmount10;
        expectWhole(reportLavoro(modello, s, defaultLogo(), now()).layout(), whole,
                    QStringLiteral("Scheda_di_Lavoro.pdf"));
    }
}

class DocumentPrintTest : public PrintedDocumentsTest, public ::testing::WithParamInterface<DocumentoKind> {};

TEST_P(DocumentPrintTest, FrontAndBack) {
    const bool ddt = GetParam() == DocumentoKind::DDT;
    TfrmDocumento* f = ddt ? static_cast<TfrmDocumento*>(Forms::get<TfrmDDT>()) : Forms::get<TfrmPreventivi>();
    const auto set = [f](const QString& field, const QString& value) {
        RecordBinding::setText(namedControl(f, f->twin().controlName(field)), value);
    };
    set(QStringLiteral("Numero"), QStringLiteral("2026/000000000000000000000123"));
    set(QStringLiteral("Data"), kDate);
    set(QStringLiteral("Cognome"), QStringLiteral("Dell'Acqua Santacroce"));
    set(QStringLiteral("Nome"), QStringLiteral("Bartolomeo Giovanni Maria"));
    set(QStringLiteral("CodFisc"), kTaxCode);
    set(QStringLiteral("TelVen"), noBlanks(120));
    set(QStringLiteral("Recapito"), wideRun(50));
    set(QStringLiteral("InizioTrasporto"), kTransportTime + QStringLiteral(", ") + longText(200));
    set(QStringLiteral("Note"), longText());
    for (const char* amount : {"Prezzo", "Acconto", "Saldo"}) set(QLatin1String(amount), kAmount15);
    for (const QString& column :
         {QStringLiteral("PrezzoUni"), QStringLiteral("Imponibile"), QStringLiteral("PrezzoTot")})
        set(column + QStringLiteral("01"), kAmount15);
    set(QStringLiteral("DescBene01"), longText());
    set(QStringLiteral("Quant01"), QStringLiteral("99999999"));
    for (const char* total : {"AllImponibile", "AllImposta", "TotFattura"}) set(QLatin1String(total), kAmount15);

    const PageModel front = documentoFronte(f, defaultLogo(), now()).layout();
    expectWhole(front,
                {QStringLiteral("Stampato e sottoscritto in data 12/12/2026 alle ore 10:30:00"), kTaxCode, kDate,
                 kTransportTime + QStringLiteral(", ") + longText(200), longText(), kAmount15},
                QStringLiteral("Fronte.pdf"));
    expectReadable(front, {noBlanks(120), wideRun(50)});
    expectWhole(documentoRetro(f).layout(), {longText(), kAmount15, QStringLiteral("99999999")},
                QStringLiteral("Retro.pdf"));
}

INSTANTIATE_TEST_SUITE_P(BothForms, DocumentPrintTest, ::testing::Values(DocumentoKind::Preventivi, DocumentoKind::DDT),
                         [](const ::testing::TestParamInfo<DocumentoKind>& info) {
                             return std::string(info.param == DocumentoKind::DDT ? "DDT" : "Preventivo");
                         });

class ShortDocumentPrintTest : public PrintedDocumentsTest, public ::testing::WithParamInterface<BreveKind> {};

// The paper, the preview and the PDF copies of each short document.
TEST_P(ShortDocumentPrintTest, EveryCopy) {
    const bool ddt = GetParam() == BreveKind::DDT;
    TfrmBreve* f = breveForm(GetParam());
    f->setControlText(QStringLiteral("txtNumFatt"), QStringLiteral("2026/0000000000000000000000123"));
    f->setControlText(QStringLiteral("txtData"), kDate);
    f->setControlText(QStringLiteral("txtCliente"), QStringLiteral("Bartolomeo Giovanni Maria Dell'Acqua Santacro"));
    f->setControlText(QStringLiteral("txtCodFiscCliente"), kTaxCode);
    f->setControlText(QStringLiteral("txtIvaCliente"), QStringLiteral("IT1234567890123456789012345678"));
    f->setControlText(QStringLiteral("txtLibero01"), noBlanks(50, QStringLiteral("@esempio.it")));
    f->setControlText(QStringLiteral("txtNote"), longText());
    f->setControlText(QStringLiteral("txtCodice01"), QStringLiteral("ABCDEFGHIJ1234567890"));
    f->setControlText(QStringLiteral("txtDesc01"), longText(55));
    f->setControlText(QStringLiteral("txtQuant01"), QStringLiteral("999999"));
    for (const char* amount : {"txtPrezzo01", "txtImporto01", "txtTotImponibile", "txtTotImposta", "txtTotIva",
                               "txtTotEsente", "txtTotFattura"})
        f->setControlText(QLatin1String(amount), kAmount10);
    if (ddt) {
        f->setControlText(QStringLiteral("memOraPartenza"), kTransportTime);
        f->setControlText(QStringLiteral("memOraConsegna"), kTransportTime);
    } else {
        f->setControlText(QStringLiteral("memImmatricolazione"), kDate);
    }
    const struct {
        BreveOutput output;
        const char* pdf;
        QString privacy;
    } copies[] = {
        {BreveOutput::Print, "Carta.pdf", kPrivacy},
        {BreveOutput::Preview, "Anteprima.pdf", ddt ? kPrivacyShort : kPrivacy},
        {BreveOutput::Pdf, ddt ? "DDT.pdf" : "Preventivo.pdf", kPrivacyShort},
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.pdf);
        QStringList whole = {QStringLiteral("Data emissione:  ") + kDate,
                             QStringLiteral("C.F. ") + kTaxCode,
                             QStringLiteral("Note: ") + longText(),
                             longText(55),
                             kAmount10,
                             c.privacy};
        if (ddt)
            whole << QStringLiteral("Inizio trasporto:  ") + kTransportTime
                  << QStringLiteral("Consegna:  ") + kTransportTime;
        else
            whole << QStringLiteral("Data immatricolazione:  ") + kDate;
        const PageModel pm = breveReport(f, c.output, defaultLogo()).layout();
        expectWhole(pm, whole, QLatin1String(c.pdf));
        expectReadable(pm, {noBlanks(50, QStringLiteral("@esempio.it"))});
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, ShortDocumentPrintTest, ::testing::Values(BreveKind::Preventivo, BreveKind::DDT),
                         [](const ::testing::TestParamInfo<BreveKind>& info) {
                             return std::string(info.param == BreveKind::DDT ? "DDT" : "Preventivo");
                         });

TEST_F(PrintedDocumentsTest, InvoiceSummary) {
    auto* form = Forms::get<TfrmFattureXML>();
    const auto set = [form](const char* control, const QString& text) {
        auto* e = qobject_cast<QLineEdit*>(namedControl(form, QLatin1String(control)));
        ASSERT_NE(e, nullptr) << control;
        e->setText(text);
    };
    set("txtNumero", QStringLiteral("2026/00123"));
    set("txtData", kDate);
    set("txtCodFiscDitta", kTaxCode);
    set("txtCodFiscCliente", kTaxCode);
    set("txtDenominazioneCliente", longText(80));
    set("txtIBAN", QStringLiteral("IT60X0542811101000000123456"));
    set("txtPecDest", kPec250);
    set("txtEmailDitta", noBlanks(120));
    set("txtImportoPagamento", kAmount15);
    set("txtNumeroDDT", QStringLiteral("2026/000000000000000000000123"));
    set("txtDataDDT", kDate);
    set("txtAnnotazioni", longText());
    set("txtDescBene01", longText());
    for (const char* amount : {"txtPrezzoUni01", "txtImponibile01", "txtPrezzoTot01"}) set(amount, kAmount15);
    const PageModel pm = sintesiFattura(form, defaultLogo());
    expectReadable(pm, {kPec250, noBlanks(120)});
    expectWhole(pm,
                {kTaxCode, QStringLiteral("IT60X0542811101000000123456  -   IMPORTO: ") + kAmount15,
                 QStringLiteral("Data: ") + kDate, longText(80), longText(), kAmount15},
                QStringLiteral("Sintesi.pdf"));
    // The summary is only printed: on printers of other resolutions too, each
    // word stands inside its line.
    for (const int dpi : {300, 600, 1200}) {
        SCOPED_TRACE(dpi);
        const QString path = file(QStringLiteral("Sintesi_%1.pdf").arg(dpi));
        ASSERT_TRUE(kvtest::printAsPdf(pm, path, dpi));
        EXPECT_TRUE(kvtest::wordsInTheirLines(pm, path));
    }
}

// The town and postcode rows of the invoice summary, the issuer's and the
// customer's: wherever a long town makes the row end, "CAP:" prints on the
// line of the postcode, never at the end of a line with the postcode on the
// next.
TEST_F(PrintedDocumentsTest, InvoiceSummaryKeepsThePostcodeWithItsCaption) {
    QString town;
    const auto shown = [&town](const QString& field) {
        if (field.startsWith(QLatin1String("Comune"))) return town;
        if (field.startsWith(QLatin1String("Cap"))) return QStringLiteral("40100");
        if (field == QLatin1String("ProvCliente")) return QStringLiteral("BO");
        return QStringLiteral("Rossi");
    };
    bool wrapped = false;
    for (const bool words : {false, true})
        for (int length = 40; length <= 60; ++length) {
            town = QString(length, QLatin1Char('W'));
            if (words)
                for (int i = 7; i < length - 1; i += 8) town[i] = QLatin1Char(' ');
            SCOPED_TRACE(town.toStdString());
            const Page p = sintesiFatturaPagina1(shown, defaultLogo()).layout().pages.first();
            for (const char* row : {"txtComuneDitta", "txtComuneCliente"}) {
                SCOPED_TRACE(row);
                const QStringList lines = p.text(QLatin1String(row)).split(QLatin1Char('\n'));
                wrapped = wrapped || lines.size() > 1;
                for (const QString& line : lines)
                    EXPECT_EQ(line.contains(QStringLiteral("CAP:")), line.contains(QStringLiteral("40100")))
                        << lines.join(QStringLiteral(" | ")).toStdString();
            }
        }
    EXPECT_TRUE(wrapped);
}

TEST_F(PrintedDocumentsTest, ListPrint) {
    // A line longer than the page is wide, among lines that fit.
    const QString wide = QStringLiteral("%1  %2  %3").arg(kTaxCode, longText(200), kAmount15);
    const QStringList lines = {QStringLiteral("Rossi Mario"), wide, QStringLiteral("Bianchi Luigi")};
    expectWhole(ListPrint::pages(QStringLiteral("Elenco clienti"), lines, ListPrint::footerWithTime()).value(),
                {wide, QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:00")},
                QStringLiteral("Elenco.pdf"));
}

}  // namespace
