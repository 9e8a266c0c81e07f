// The list print of the search and list dialogs.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QResource>
#include <functional>

#include "registries/trovaclienti.h"
#include "ui/reports/list_print.h"
#include "ui/reports/report_fonts.h"
#include "ui/reports/report_output.h"
#include "support/page_lookup.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"

// The report layer's own templates taken away and given back, as a build that
// lost them would be (outside any namespace, as Qt's resource macros ask).
static void withdrawReportTemplates() {
    kv::reportTemplate(QStringLiteral("riepilogo.json"));  // registered, as on any first use
    Q_CLEANUP_RESOURCE(reports);
}
static void restoreReportTemplates() { Q_INIT_RESOURCE(reports); }

using namespace kv;

namespace {
class ListPrintTest : public kvtest::UiTest {};

QStringList listLines(int n) {
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("ROSSI MARIO %1                   Tel. 333 1234567     FIAT PANDA [DATE] <b>")
                     .arg(i, 3, 10, QLatin1Char('0'));
    return lines;
}

TEST_F(ListPrintTest, LongListFlowsOverLandscapePagesWithTitleFirstAndFooterAfterTheLast) {
    const QStringList lines = listLines(130);
    const PageModel m = ListPrint::pages(QStringLiteral("Riepilogo clienti"), lines).value();
    EXPECT_EQ(m.orientation, QPageLayout::Landscape);
    EXPECT_NEAR(m.paperSize().width(), 297, 0.01);
    EXPECT_EQ(m.title, QStringLiteral("Riepilogo dati"));

    // 190 mm inside the margins, lines of 12.822 units (3.39 mm): 53 lines under
    // the 8 mm title on the first page, 56 on the others.
    ASSERT_EQ(m.pages.size(), 3);
    const int counts[] = {53, 56, 21};
    QStringList printed;
    for (int k = 0; k < m.pages.size(); ++k) {
        const Page& p = m.pages.at(k);
        SCOPED_TRACE(k);
        EXPECT_EQ(p.text(QStringLiteral("txtTitolo")), k == 0 ? QStringLiteral("Riepilogo clienti") : QString());
        const QStringList onPage = p.text(QStringLiteral("txtRiepilogo")).split(QLatin1Char('\n'));
        EXPECT_EQ(onPage.size(), counts[k]);
        printed << onPage;
        double previous = 0;
        for (const PageText& t : p.texts) {
            if (t.name != QLatin1String("txtRiepilogo")) continue;
            EXPECT_EQ(t.font.family, QStringLiteral("Courier New"));
            EXPECT_DOUBLE_EQ(t.font.pointSize, 8);
            EXPECT_GE(t.rect.top(), 10 - 1e-6);
            EXPECT_LE(t.rect.bottom(), 200 + 1e-6);
            EXPECT_GT(t.rect.top(), previous);
            previous = t.rect.top();
        }
    }
    // Every line once, in order, exactly as given ([DATE] and tags included).
    EXPECT_EQ(printed, lines);

    // The footer follows the last line, on the last page only.
    EXPECT_EQ(m.pages.at(0).text(QStringLiteral("txtPagina")), QString());
    EXPECT_EQ(m.pages.at(1).text(QStringLiteral("txtPagina")), QString());
    const Page& last = m.pages.at(2);
    EXPECT_EQ(last.text(QStringLiteral("txtPagina")), QStringLiteral("Stampa eseguita in data 12/12/2026"));
    ASSERT_GE(last.texts.size(), 2);
    const double lastLine = last.texts.at(last.texts.size() - 2).rect.bottom();
    const PageRect* footer = nullptr;
    ASSERT_TRUE(kvtest::onPage(last, QStringLiteral("txtPagina"), &footer));
    EXPECT_NEAR(footer->rect.top(), lastLine + ListPrint::kBandExtra + 2, 1e-6);
}

TEST_F(ListPrintTest, HeightsFollowTheNumberOfLines) {
    const Report r = ListPrint::report(QStringLiteral("Riepilogo"), listLines(40)).value();
    // 40 x 12.822 + 10 = 522.88 units of 1/96 inch.
    EXPECT_NEAR(r.height(QStringLiteral("MasterData")) * 96 / 25.4, 522.88, 1e-9);
    EXPECT_NEAR(r.height(QStringLiteral("txtRiepilogo")) * 96 / 25.4, 512.88, 1e-9);
    EXPECT_EQ(r.lineCount(QStringLiteral("txtRiepilogo")), 40);
}

TEST_F(ListPrintTest, EmptyListPrintsTitleAndFooterOnly) {
    const PageModel m = ListPrint::pages(QStringLiteral("Riepilogo clienti da ricontattare"), {}).value();
    ASSERT_EQ(m.pages.size(), 1);
    const Page& p = m.pages.first();
    EXPECT_EQ(kvtest::allTexts(p), QStringList({QStringLiteral("Riepilogo clienti da ricontattare"),
                                                QStringLiteral("Stampa eseguita in data 12/12/2026")}));
    // Title band 8 mm, an empty data band of 10 units, then the footer.
    const PageRect* footer = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtPagina"), &footer));
    EXPECT_NEAR(footer->rect.top(), 10 + 8 + ListPrint::kBandExtra + 2, 1e-6);
}

TEST_F(ListPrintTest, ALineWiderThanThePagePrintsWhole) {
    const auto sizes = [](const Page& p) {
        QVector<double> out;
        for (const PageText& t : p.texts)
            if (t.name == QLatin1String("txtRiepilogo")) {
                out << t.font.pointSize;
                EXPECT_LE(reportTextWidth(t.font, t.text), t.rect.width() + 1e-6) << t.text.toStdString();
            }
        return out;
    };
    // A little wider than the page: the list prints in one smaller size, so that
    // its columns stay in line.
    const QString wider = QStringLiteral("ROSSI MARIO  ") + QStringLiteral("X").repeated(200);
    Page p =
        ListPrint::pages(QStringLiteral("Riepilogo"), {QStringLiteral("ROSSI MARIO"), wider}).value().pages.first();
    EXPECT_EQ(p.text(QStringLiteral("txtRiepilogo")), QStringLiteral("ROSSI MARIO\n") + wider);
    QVector<double> s = sizes(p);
    ASSERT_EQ(s.size(), 2);
    EXPECT_LT(s[0], 8);
    EXPECT_GE(s[0], 5);
    EXPECT_DOUBLE_EQ(s[0], s[1]);
    // Far wider: the list prints at 6 points, the least, and the line goes on,
    // whole, on the next lines.
    const QString words = QStringLiteral("ROSSI MARIO ").repeated(60).trimmed();
    p = ListPrint::pages(QStringLiteral("Riepilogo"), {QStringLiteral("BIANCHI LUIGI"), words}).value().pages.first();
    EXPECT_EQ(p.text(QStringLiteral("txtRiepilogo"))
                  .section(QLatin1Char('\n'), 1)
                  .replace(QLatin1Char('\n'), QLatin1Char(' ')),
              words);
    s = sizes(p);
    EXPECT_GT(s.size(), 2);
    for (double size : s) EXPECT_NEAR(size, 6, 1e-6);
    // Without a blank to break at, the line is made no smaller than 6 points: it
    // breaks between characters and goes on, whole, on the next lines.
    const QString code = QStringLiteral("X").repeated(400);
    p = ListPrint::pages(QStringLiteral("Riepilogo"), {code}).value().pages.first();
    EXPECT_EQ(p.text(QStringLiteral("txtRiepilogo")).remove(QLatin1Char('\n')), code);
    s = sizes(p);
    EXPECT_GT(s.size(), 1);
    for (double size : s) EXPECT_NEAR(size, 6, 1e-6);
}

TEST_F(ListPrintTest, StampaGoesThroughThePrintDialog) {
    // The print seam gets the pages instead of a printer.
    {
        kvtest::PrintRecorder printer;
        EXPECT_TRUE(ListPrint::print(QStringLiteral("Riepilogo clienti"), listLines(3), nullptr));
        ASSERT_EQ(printer.printed.size(), 1u);
        EXPECT_EQ(printer.printed.front().pages.pages.first().text(QStringLiteral("txtTitolo")),
                  QStringLiteral("Riepilogo clienti"));
        printer.answer = false;
        EXPECT_FALSE(ListPrint::print(QStringLiteral("Riepilogo clienti"), listLines(3), nullptr));
        EXPECT_EQ(modal.opened, QStringList());
    }

    // Without the seam: the print dialog, answered by printing to a file.
    const QString out = file(QStringLiteral("stampa.pdf"));
    modal.scripts.push_back([&](QDialog* d) {
        auto* dialog = qobject_cast<QPrintDialog*>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return int(QDialog::Rejected);
        EXPECT_EQ(dialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(out);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(ListPrint::print(QStringLiteral("Riepilogo automezzi in vendita"), listLines(60), nullptr));
    EXPECT_EQ(modal.opened, QStringList({QStringLiteral("QPrintDialog")}));
    EXPECT_TRUE(messages.shown.empty());
    const QString printed = kvtest::pdfText(out);
    EXPECT_TRUE(printed.contains(QStringLiteral("Riepilogo automezzi in vendita")));
    EXPECT_TRUE(printed.contains(QStringLiteral("ROSSI MARIO 060")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Stampa eseguita in data 12/12/2026")));

    // Cancelling the print dialog prints nothing.
    modal.scripts.push_back([](QDialog*) { return int(QDialog::Rejected); });
    QFile::remove(out);
    EXPECT_FALSE(ListPrint::print(QStringLiteral("Riepilogo"), listLines(3), nullptr));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(messages.shown.empty());
}

// The list's template missing from the build, or there but cut short: the pages
// of the list are refused, and so is every print of it (the report layer's and a
// list dialog's "Stampa"), which says that it could not print and opens no print
// dialog, as a print that failed does.
class UnreadableListTemplateTest : public kvtest::UiTest,
                                   public ::testing::WithParamInterface<std::pair<const char*, bool>> {
protected:
    void SetUp() override {
        kvtest::UiTest::SetUp();
        withdrawReportTemplates();
        const bool damaged = GetParam().second;
        if (damaged) ASSERT_TRUE(QResource::registerResource(QStringLiteral(KAVELTO_DAMAGED_TEMPLATES)));
        // The template stands as the case says: cut short, or not at all.
        ASSERT_EQ(QFile::exists(QStringLiteral(":/reports/riepilogo.json")), damaged);
        ASSERT_FALSE(reportTemplate(QStringLiteral("riepilogo.json")).isValid());
    }
    void TearDown() override {
        if (GetParam().second) QResource::unregisterResource(QStringLiteral(KAVELTO_DAMAGED_TEMPLATES));
        restoreReportTemplates();
        kvtest::UiTest::TearDown();
    }
    // A print that is refused: the print failure's warning, no print dialog and
    // nothing printed.
    void expectRefused(const std::function<void()>& print) {
        messages.clear();
        kvtest::PrintRecorder printer;
        print();
        EXPECT_EQ(messages.texts(), QStringList{ReportOutput::printErrorText()});
        EXPECT_TRUE(printer.printed.empty());
        EXPECT_TRUE(modal.opened.isEmpty());
    }
};

TEST_P(UnreadableListTemplateTest, ThePagesAndEveryPrintOfTheListAreRefused) {
    EXPECT_FALSE(ListPrint::report(QStringLiteral("Riepilogo clienti"), listLines(3)).has_value());
    EXPECT_FALSE(ListPrint::pages(QStringLiteral("Riepilogo clienti"), listLines(3)).has_value());
    expectRefused([] { EXPECT_FALSE(ListPrint::print(QStringLiteral("Riepilogo clienti"), listLines(3), nullptr)); });
    expectRefused([] {
        TfrmTrovaClienti search(nullptr);
        search.btnStampaClick();
    });
}

INSTANTIATE_TEST_SUITE_P(MissingOrDamaged, UnreadableListTemplateTest,
                         ::testing::Values(std::make_pair("Missing", false), std::make_pair("Damaged", true)),
                         [](const ::testing::TestParamInfo<std::pair<const char*, bool>>& info) {
                             return std::string(info.param.first);
                         });
}  // namespace
