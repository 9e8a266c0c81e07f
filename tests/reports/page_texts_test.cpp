// The page texts of the prints made of two templates: the invoice summary (its
// data page and its lines page) and the 50-line documents (front and back, two
// commands). With ordinary values each print has its two pages and the texts
// read as they always have; where long values make pages grow, every page carries
// "Pagina N di M" at the foot, N its place and M the pages of the whole print,
// and the invoice's notice names M. Read from the page model.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/clock.h"
#include "dialogs/logo_image.h"
#include "documents/documento_record.h"
#include "documents/stampadocumento.h"
#include "einvoice/fattura_record.h"
#include "einvoice/stampafat.h"
#include "support/test_support.h"
#include "ui/reports/lines_page.h"
#include "ui/reports/page_model.h"
#include "ui/reports/report.h"

using namespace kv;

namespace {

using Shown = std::function<QString(const QString& field)>;

// Where the page text stands on every page: centred at the foot.
const QRectF kPageTextBox(83.6, 281, 42.8, 4);

QString notice(int pages) {
    return QString::fromUtf8(
               "Il presente documento \u00e8 costituito da %1 pagine, non ha valore fiscale e ha lo "
               "scopo di fornire una sintesi dei dati riportati")
        .arg(pages);
}

// A few ordinary values: two lines and the names.
QString ordinary(const QString& field) {
    static const QHash<QString, QString> values = {
        {QStringLiteral("Numero"), QStringLiteral("27")},
        {QStringLiteral("Data"), QStringLiteral("10/12/2026")},
        {QStringLiteral("DenominazioneDitta"), QStringLiteral("Officina Bruni")},
        {QStringLiteral("DenominazioneCliente"), QStringLiteral("Trasporti Verdi")},
        {QStringLiteral("Cognome"), QStringLiteral("Rossi")},
        {QStringLiteral("Quant01"), QStringLiteral("2")},
        {QStringLiteral("DescBene01"), QStringLiteral("Tagliando completo")},
        {QStringLiteral("PrezzoUni01"), QStringLiteral("85,00")},
        {QStringLiteral("DescBene02"), QStringLiteral("Olio motore")},
        {QStringLiteral("TotFattura"), QStringLiteral("207,40")},
    };
    return values.value(field);
}

// A description as long as the field holds, in words: it wraps on several lines.
QString longDescription() {
    return QStringLiteral("Sostituzione pastiglie e dischi freni anteriori, controllo livelli e pressione pneumatici; ")
        .repeated(3)
        .left(250)
        .trimmed();
}

// The ordinary values, every line with a long description.
QString longLines(const QString& field) {
    return field.startsWith(QLatin1String("DescBene")) ? longDescription() : ordinary(field);
}

// Every field of `layout` as long as it holds, in words of the widest letter.
Shown everythingLong(const RecordLayout& layout) {
    return [&layout](const QString& field) {
        const int i = layout.indexOf(field);
        QString s(i < 0 ? 0 : layout.at(i).capacity, QLatin1Char('W'));
        for (int k = 7; k < s.size() - 1; k += 8) s[k] = QLatin1Char(' ');
        return s;
    };
}

enum class Job { Invoice, DDT, Estimate };

// The whole print: the invoice's one job, or the document's front then back.
PageModel printOf(Job print, const Shown& shown) {
    if (print == Job::Invoice) return sintesiFattura(shown, defaultLogo());
    const DocumentoKind kind = print == Job::DDT ? DocumentoKind::DDT : DocumentoKind::Preventivi;
    const QVector<PageModel> sides = layoutDocument(
        {documentoFronte(documentoTwin(kind), shown, defaultLogo(), Clock::now()), documentoRetro(kind, shown)});
    PageModel pm = sides.value(0);
    pm.pages += sides.value(1).pages;
    return pm;
}

// The page texts of a page ("txtPagina01" on the first template's pages,
// "txtPagina02" on the lines page's), each checked to stand at the foot.
QStringList pageTexts(const Page& p) {
    QStringList out;
    for (const PageText& t : p.texts) {
        if (!t.name.startsWith(QLatin1String("txtPagina"))) continue;
        out << t.text;
        EXPECT_NEAR(t.clip.top(), kPageTextBox.top(), 1e-6) << t.name.toStdString();
        EXPECT_NEAR(t.font.pointSize, 8, 1e-6) << t.name.toStdString();
    }
    return out;
}

class PageTextsTest : public kvtest::UiTest {};

TEST_F(PageTextsTest, OrdinaryPrintsKeepTheirTwoPagesAndTexts) {
    for (Job print : {Job::Invoice, Job::DDT, Job::Estimate}) {
        SCOPED_TRACE(int(print));
        const PageModel pm = printOf(print, ordinary);
        ASSERT_EQ(pm.pages.size(), 2);
        EXPECT_EQ(pm.pages.at(0).text(QStringLiteral("txtPagina01")), QStringLiteral("Pagina 1 di 2"));
        EXPECT_EQ(pm.pages.at(1).text(QStringLiteral("txtPagina02")), QStringLiteral("Pagina 2 di 2"));
        EXPECT_EQ(pageTexts(pm.pages.at(0)), QStringList{QStringLiteral("Pagina 1 di 2")});
        EXPECT_EQ(pageTexts(pm.pages.at(1)), QStringList{QStringLiteral("Pagina 2 di 2")});
        if (print == Job::Invoice) EXPECT_EQ(pm.pages.at(0).text(QStringLiteral("txtAvviso1")), notice(2));
    }
}

// A print that long values grow, one test each, so that they run side by side.
struct GrownPrint {
    const char* what;
    Job print;
    Shown shown;
    int leastPages;  // the pages the print runs to at least
};

const std::vector<GrownPrint>& grownPrints() {
    static const std::vector<GrownPrint> all = {
        {"InvoiceLongDescriptions", Job::Invoice, longLines, 4},
        {"InvoiceEveryFieldLong", Job::Invoice, everythingLong(fatturaLayout()), 5},
        {"DDTLongDescriptions", Job::DDT, longLines, 4},
        {"DDTEveryFieldLong", Job::DDT, everythingLong(documentoLayout()), 5},
        {"EstimateLongDescriptions", Job::Estimate, longLines, 4},
        {"EstimateEveryFieldLong", Job::Estimate, everythingLong(documentoLayout()), 5},
    };
    return all;
}

class GrownPrintTest : public kvtest::UiTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(GrownPrintTest, NumbersEveryPageAmongAllPages) {
    const GrownPrint& c = grownPrints().at(GetParam());
    const PageModel pm = printOf(c.print, c.shown);
    const int m = int(pm.pages.size());
    ASSERT_GE(m, c.leastPages);
    for (int n = 1; n <= m; ++n) {
        SCOPED_TRACE(n);
        const Page& p = pm.pages.at(n - 1);
        EXPECT_EQ(pageTexts(p), QStringList{QStringLiteral("Pagina %1 di %2").arg(n).arg(m)});
        // Everything else above it.
        for (const PageText& t : p.texts)
            if (!t.name.startsWith(QLatin1String("txtPagina")))
                EXPECT_LE(t.rect.bottom(), kPageTextBox.top() + 1e-6) << t.name.toStdString();
    }
    if (c.print == Job::Invoice) {
        QString sentence;
        for (const Page& p : pm.pages) sentence += p.text(QStringLiteral("txtAvviso1"));
        EXPECT_EQ(sentence, notice(m));
    }
}

INSTANTIATE_TEST_SUITE_P(LongValues, GrownPrintTest, ::testing::Range(size_t(0), grownPrints().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(grownPrints().at(info.param).what);
                         });

}  // namespace
