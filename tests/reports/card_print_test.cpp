// The registry card print: one A4 page, title, 24 rows, footer with date and time.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "ui/reports/card_print.h"
#include "ui/reports/report_fonts.h"
#include "support/page_lookup.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"

using namespace kv;

namespace {
class CardPrintTest : public kvtest::UiTest {
protected:
    static QVector<CardRow> rows() {
        QVector<CardRow> r;
        for (int n = 1; n <= CardPrint::kRows; ++n)
            r.push_back({QStringLiteral("Didascalia %1:").arg(n), QStringLiteral("Valore %1").arg(n)});
        return r;
    }
};

TEST_F(CardPrintTest, TwentyFourRowsAtTheirPlaces) {
    QVector<CardRow> r = rows();
    r[23].value = QStringLiteral("[urgente] <i>richiamare</i> [DATE]");
    const PageModel m = CardPrint::report(QStringLiteral("SCHEDA ANAGRAFICA FORNITORE"), r).layout();
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_EQ(m.orientation, QPageLayout::Portrait);
    EXPECT_EQ(m.title, QStringLiteral("Scheda informativa"));
    const Page& p = m.pages.first();

    EXPECT_EQ(p.text(QStringLiteral("txtTitolo")), QStringLiteral("SCHEDA ANAGRAFICA FORNITORE"));
    const PageRect* title = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtTitolo"), &title));
    EXPECT_EQ(title->fill, QColor(QStringLiteral("darkorange")));
    for (int n = 1; n <= 24; ++n) {
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(n);
        const PageRect* caption = nullptr;
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("titCampo") + nn, &caption));
        EXPECT_EQ(caption->rect, QRectF(13, 34 + 10 * (n - 1), 52, 6));
        EXPECT_EQ(caption->fill, QColor(QStringLiteral("teal")));
        EXPECT_EQ(p.text(QStringLiteral("titCampo") + nn), r.at(n - 1).caption);
        const PageText* value = nullptr;
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtCampo") + nn, &value));
        EXPECT_EQ(value->clip, QRectF(70, 34 + 10 * (n - 1), 128, 6));
        EXPECT_EQ(value->text, r.at(n - 1).value);
        EXPECT_DOUBLE_EQ(value->font.pointSize, 10);
    }
    EXPECT_EQ(p.text(QStringLiteral("txtCalce")),
              QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:00"));
    const PageLine *top = nullptr, *bottom = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("linSepara01"), &top));
    EXPECT_EQ(top->line, QLineF(33, 26, 198, 26));
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("linSepara02"), &bottom));
    EXPECT_EQ(bottom->line, QLineF(13, 275, 198, 275));
    // The template's own picture, kept in its proportions inside 17 x 13 mm.
    const PageImage* logo = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("imgLogo"), &logo));
    EXPECT_FALSE(logo->image.isNull());
    EXPECT_EQ(logo->target, QRectF(13, 13, 17, 13));
}

TEST_F(CardPrintTest, EmptyCardPrintsNoDesignText) {
    QVector<CardRow> r(24);
    r[22] = {QStringLiteral("Da ricontattare:"), QStringLiteral("No")};
    const Page p = CardPrint::report(QStringLiteral("SCHEDA AUTOMEZZO"), r).layout().pages.first();
    EXPECT_EQ(kvtest::allTexts(p),
              QStringList({QStringLiteral("SCHEDA AUTOMEZZO"), QStringLiteral("Da ricontattare:"), QStringLiteral("No"),
                           QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:00")}));
    // Fewer rows than 24: the rest print empty.
    const Page few =
        CardPrint::report(QStringLiteral("T"), {{QStringLiteral("Uno:"), QStringLiteral("1")}}).layout().pages.first();
    EXPECT_EQ(kvtest::allTexts(few).size(), 4);
}

TEST_F(CardPrintTest, ALongValuePrintsWholeInItsRowInASmallerSize) {
    QVector<CardRow> r = rows();
    // A little too long: one line, smaller. Far too long: wrapped inside the row.
    r[22].value = QStringLiteral(
        "Via Giuseppe Garibaldi 1234, interno 56, scala B, piano 7 - 10100 Torino (TO) - Italia - tel. 011 1234567");
    r[23].value = QStringLiteral("nota ").repeated(50).trimmed();
    const Page p = CardPrint::report(QStringLiteral("T"), r).layout().pages.first();
    EXPECT_EQ(p.text(QStringLiteral("txtCampo23")), r[22].value);
    EXPECT_EQ(p.text(QStringLiteral("txtCampo24")).replace(QLatin1Char('\n'), QLatin1Char(' ')), r[23].value);
    EXPECT_TRUE(p.text(QStringLiteral("txtCampo24")).contains(QLatin1Char('\n')));
    for (const PageText& t : p.texts) {
        if (t.name != QLatin1String("txtCampo23") && t.name != QLatin1String("txtCampo24")) continue;
        SCOPED_TRACE(t.text.toStdString());
        EXPECT_LT(t.font.pointSize, 10);
        EXPECT_LE(reportTextWidth(t.font, t.text), t.rect.width() + 1e-6);
        // The rows stay where they are, as high as they are.
        EXPECT_NEAR(t.clip.height(), 6, 1e-6);
        EXPECT_GE(t.rect.top(), t.clip.top() - 1e-6);
        EXPECT_LE(t.rect.bottom(), t.clip.bottom() + 1e-6);
    }
    const PageText *last = nullptr, *other = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtCampo24"), &last));
    EXPECT_NEAR(last->clip.top(), 10 + 24 + 23 * 10, 1e-6);
    // The other rows keep their size.
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtCampo22"), &other));
    EXPECT_DOUBLE_EQ(other->font.pointSize, 10);
}

// A value shrunk to fill its row prints no wider than the layout measured it:
// in the exported PDF, and on a device of any other resolution (a printer, the
// preview), each value ends inside its box, and the widest one inside the
// title bar's right edge above it.
TEST_F(CardPrintTest, AShrunkValueEndsInsideItsBoxOnEveryDevice) {
    QVector<CardRow> r = rows();
    r[0] = {QStringLiteral("Indirizzo PEC:"), QString(50, QLatin1Char('W'))};
    r[1] = {QStringLiteral("Indirizzo:"), QStringLiteral("Via Giuseppe Garibaldi 1234, interno 56, scala B, piano 7 - "
                                                         "10100 Torino (TO) - Italia - tel. 011 1234567")};
    r[2] = {QStringLiteral("Codice:"), QString(60, QLatin1Char('M'))};
    const PageModel pm = CardPrint::report(QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"), r).layout();
    ASSERT_EQ(pm.pages.size(), 1);
    const Page& page = pm.pages.first();
    const PageText* wide = nullptr;
    ASSERT_TRUE(kvtest::onPage(page, QStringLiteral("txtCampo01"), &wide));
    ASSERT_EQ(wide->text, r[0].value);
    // Shrunk to the box's width, on one line.
    EXPECT_LT(wide->font.pointSize, 8);
    EXPECT_GT(reportTextWidth(wide->font, wide->text), wide->rect.width() - 0.5);
    const PageRect* title = nullptr;
    ASSERT_TRUE(kvtest::onPage(page, QStringLiteral("txtTitolo"), &title));

    // The export, and the same pages printed at other resolutions.
    const struct {
        const char* what;
        int dpi;  // 0: the PDF export itself
    } devices[] = {{"export", 0}, {"300 dpi", 300}, {"600 dpi", 600}, {"1200 dpi", 1200}};
    for (const auto& d : devices) {
        SCOPED_TRACE(d.what);
        const QString path = file(QStringLiteral("Scheda_%1.pdf").arg(d.dpi));
        if (d.dpi == 0) {
            QString error;
            ASSERT_TRUE(ReportOutput::writePdf(pm, path, {pm.title, pm.title}, &error)) << error.toStdString();
        } else {
            ASSERT_TRUE(kvtest::printAsPdf(pm, path, d.dpi));
        }
        EXPECT_TRUE(kvtest::wordsInTheirLines(pm, path));
        const std::vector<kvtest::PdfWord> words = kvtest::pdfWords(path);
        const auto w = std::find_if(words.begin(), words.end(),
                                    [&](const kvtest::PdfWord& word) { return word.text == wide->text; });
        ASSERT_NE(w, words.end());
        EXPECT_NEAR(w->box.left(), wide->rect.left(), 0.01);
        EXPECT_LE(w->box.right(), wide->rect.right() + 0.01);
        EXPECT_LE(w->box.right(), title->rect.right());
    }
}

TEST_F(CardPrintTest, PrintPreviewAndPdf) {
    {
        kvtest::PrintRecorder recorder;
        CardPrint::print(QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"), rows(), QStringLiteral("Cliente 1 Rossi"),
                         nullptr);
        CardPrint::preview(QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"), rows(), QStringLiteral("Cliente 1 Rossi"),
                           nullptr);
        ASSERT_EQ(recorder.printed.size(), 1u);
        ASSERT_EQ(recorder.previewed.size(), 1u);
        EXPECT_EQ(recorder.printed.front().pages.pages.first().text(QStringLiteral("txtCampo07")),
                  QStringLiteral("Valore 7"));
        EXPECT_EQ(recorder.previewed.front().pages.pages.first().text(QStringLiteral("txtTitolo")),
                  QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"));
    }
    messages.answers = {false};
    EXPECT_EQ(CardPrint::exportPdf(QStringLiteral("SCHEDA ANAGRAFICA FORNITORE"), rows(),
                                   QStringLiteral("Fornitore.pdf"), nullptr),
              ReportOutput::PdfExport::Kept);
    const QString path = file(QStringLiteral("Fornitore.pdf"));
    const QString meta = kvtest::pdfInfo(path);
    EXPECT_TRUE(meta.contains(QRegularExpression(QStringLiteral("Title:\\s+Scheda informativa\\n"))))
        << meta.toStdString();
    EXPECT_TRUE(meta.contains(QRegularExpression(QStringLiteral("Subject:\\s+Scheda informativa\\n"))));
    const QString printed = kvtest::pdfText(path, {QStringLiteral("-layout")});
    EXPECT_TRUE(printed.contains(QStringLiteral("SCHEDA ANAGRAFICA FORNITORE")));
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Didascalia 24:\\s+Valore 24"))));
    EXPECT_TRUE(printed.contains(QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:00")));
}
}  // namespace
