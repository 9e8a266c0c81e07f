// Templates laid out into pages: positions, literal text, [DATE]/[TIME] only where
// the template asks for it, pictures keeping their proportions, bands over pages.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "ui/reports/report.h"
#include "ui/reports/report_fonts.h"
#include "support/page_lookup.h"
#include "support/test_support.h"

using namespace kv;

namespace {
QString fixture(const char* name) { return QStringLiteral(KAVELTO_FIXTURES "/reports/") + QLatin1String(name); }

void expectRect(const QRectF& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x(), x, 1e-6);
    EXPECT_NEAR(r.y(), y, 1e-6);
    EXPECT_NEAR(r.width(), w, 1e-6);
    EXPECT_NEAR(r.height(), h, 1e-6);
}

class ReportLayoutTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        QString error;
        ASSERT_TRUE(card.load(fixture("prova.json"), &error)) << error.toStdString();
    }
    Report card;
};

TEST_F(ReportLayoutTest, ObjectsSitInsideTheMarginsAtTheirPositions) {
    const PageModel m = card.layout();
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_EQ(m.title, QStringLiteral("Scheda di prova"));
    EXPECT_EQ(m.orientation, QPageLayout::Portrait);
    EXPECT_NEAR(m.paperSize().width(), 210, 0.01);
    EXPECT_NEAR(m.paperSize().height(), 297, 0.01);
    const Page& p = m.pages.first();

    // Left margin 10, top margin 12.
    const PageRect* fill = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtTitolo"), &fill));
    expectRect(fill->rect, 33, 15, 165, 9);
    EXPECT_EQ(fill->fill, QColor(QStringLiteral("darkorange")));
    EXPECT_FALSE(fill->frame.isValid());
    const PageText* title = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtTitolo"), &title));
    EXPECT_EQ(title->text, QStringLiteral("Titolo Scheda"));
    EXPECT_EQ(title->color, QColor(Qt::white));
    EXPECT_EQ(title->align, Qt::AlignHCenter);
    EXPECT_EQ(title->font.family, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(title->font.pointSize, 16);
    EXPECT_NEAR(title->rect.center().y(), 15 + 4.5, 1e-6);  // centred vertically in its box
    expectRect(title->clip, 33, 15, 165, 9);

    const PageLine* rule = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("linSepara01"), &rule));
    EXPECT_EQ(rule->line, QLineF(33, 28, 198, 28));

    const PageRect* box = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("shpRiquadro"), &box));
    expectRect(box->rect, 11, 52, 188, 12);
    EXPECT_EQ(box->fill, QColor(QStringLiteral("lightsteelblue")));
    EXPECT_EQ(box->frame, QColor(Qt::black));

    // Repeated objects: numbered names and texts, moved by dy each.
    for (int n = 1; n <= 3; ++n) {
        const QString name = QStringLiteral("titCampo%1").arg(n, 2, 10, QLatin1Char('0'));
        const PageRect* caption = nullptr;
        ASSERT_TRUE(kvtest::onPage(p, name, &caption));
        expectRect(caption->rect, 13, 72 + 10 * (n - 1), 52, 6);
        EXPECT_EQ(p.text(name), QStringLiteral("Campo %1").arg(n));
    }
    EXPECT_EQ(kvtest::findText(p, QStringLiteral("titCampo04")), nullptr);

    // An empty text object prints nothing, not even an empty line.
    EXPECT_EQ(kvtest::findText(p, QStringLiteral("txtValore")), nullptr);
}

TEST_F(ReportLayoutTest, TextIsPrintedLiterallyAndDateOnlyWhereFlagged) {
    // Nor page numbers: a value is never read as a page text.
    // Names are found ignoring case.
    EXPECT_TRUE(card.setText(QStringLiteral("TXTVALORE"),
                             QStringLiteral("[DATE] [TIME] <b>x</b> &amp; [Campo] [PAGE] di [PAGES]")));
    EXPECT_TRUE(card.setText(QStringLiteral("txttitolo"), QStringLiteral("SCHEDA [DATE]")));
    EXPECT_FALSE(card.setText(QStringLiteral("txtInesistente"), QStringLiteral("x")));
    EXPECT_FALSE(card.setText(QStringLiteral("imgLogo"), QStringLiteral("x")));  // a picture has no text
    EXPECT_FALSE(card.setPicture(QStringLiteral("txtValore"), QImage(2, 2, QImage::Format_RGB32)));
    const Page p = card.layout().pages.first();
    EXPECT_EQ(p.text(QStringLiteral("txtValore")),
              QStringLiteral("[DATE] [TIME] <b>x</b> &amp; [Campo] [PAGE] di [PAGES]"));
    EXPECT_EQ(p.text(QStringLiteral("txtTitolo")), QStringLiteral("SCHEDA [DATE]"));
    EXPECT_EQ(p.text(QStringLiteral("txtCalce")), QStringLiteral("Stampa del 12/12/2026 alle 10:30:00"));
    EXPECT_EQ(card.text(QStringLiteral("txtCalce")), QStringLiteral("Stampa del [DATE] alle [TIME]"));
    const PageRect* frame = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtCalce"), &frame));
    EXPECT_EQ(frame->frame, QColor(Qt::black));
}

TEST_F(ReportLayoutTest, PicturesKeepTheirProportions) {
    const struct {
        const char* object;
        QSize image;
        QRectF target;
    } cases[] = {
        // 17 x 13 box at (13, 15), anchored top-left.
        {"imgLogo", QSize(200, 100), QRectF(13, 15, 17, 8.5)},
        {"imgLogo", QSize(100, 200), QRectF(13, 15, 6.5, 13)},
        {"imgLogo", QSize(17, 13), QRectF(13, 15, 17, 13)},
        // 20 x 20 box at (110, 15), centred.
        {"imgCentro", QSize(400, 100), QRectF(110, 22.5, 20, 5)},
    };
    for (const auto& c : cases) {
        Report r = card;
        QImage img(c.image, QImage::Format_RGB32);
        img.fill(Qt::blue);
        ASSERT_TRUE(r.setPicture(QString::fromLatin1(c.object), img));
        // The page model is kept: findImage() points into it.
        const PageModel laid = r.layout();
        const PageImage* drawn = nullptr;
        ASSERT_TRUE(kvtest::onPage(laid.pages.first(), QString::fromLatin1(c.object), &drawn));
        SCOPED_TRACE(c.object);
        expectRect(drawn->target, c.target.x(), c.target.y(), c.target.width(), c.target.height());
        EXPECT_EQ(drawn->image.size(), c.image);
    }
    // Without a picture nothing is drawn.
    EXPECT_EQ(kvtest::findImage(card.layout().pages.first(), QStringLiteral("imgLogo")), nullptr);
}

TEST_F(ReportLayoutTest, LongTextShrinksToItsBoxOrWrapsNeverCut) {
    const QString sentence = QStringLiteral("Sostituzione pastiglie freni anteriori e dischi, controllo livelli ");
    const QString value = sentence.repeated(2).trimmed();
    const QString stamp = QStringLiteral("13/12/2026 01:16:00 - 123456789012,34");
    card.setText(QStringLiteral("txtValore"), value);
    card.setText(QStringLiteral("txtDestra"), stamp);
    card.setText(QStringLiteral("txtNota"), sentence.repeated(3).trimmed());
    Page p = card.layout().pages.first();

    // One-line boxes: the whole value on its line, at the largest size that fits.
    const struct {
        const char* object;
        QString text;
        double inner;
    } oneLine[] = {{"txtValore", value, 128 - 2 * 0.5}, {"txtDestra", stamp, 40 - 2 * 0.5}};
    for (const auto& c : oneLine) {
        SCOPED_TRACE(c.object);
        const PageText* t = nullptr;
        ASSERT_TRUE(kvtest::onPage(p, QLatin1String(c.object), &t));
        EXPECT_EQ(p.text(QLatin1String(c.object)), c.text);
        EXPECT_EQ(t->font.family, QStringLiteral("Arial"));
        EXPECT_LT(t->font.pointSize, 10);
        EXPECT_NEAR(t->rect.width(), c.inner, 1e-6);
        EXPECT_LE(reportTextWidth(t->font, c.text), t->rect.width() + 1e-6);
        ReportFont larger = t->font;
        larger.pointSize *= 1.01;
        EXPECT_GT(reportTextWidth(larger, c.text), t->rect.width());
    }
    const PageText *right = nullptr, *title = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtDestra"), &right));
    EXPECT_EQ(right->align, Qt::AlignRight);
    // A text that fits keeps the template's size.
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtTitolo"), &title));
    EXPECT_DOUBLE_EQ(title->font.pointSize, 16);

    // Lines of a box, whole and inside it, all in one size; joined, they give the text.
    const auto expectInBox = [](const Page& page, const QString& name, const QRectF& box, const QString& text) {
        SCOPED_TRACE(name.toStdString());
        const PageText* first = nullptr;
        ASSERT_TRUE(kvtest::onPage(page, name, &first));
        EXPECT_EQ(page.text(name).replace(QLatin1Char('\n'), QLatin1Char(' ')), text);
        for (const PageText& t : page.texts) {
            if (t.name != name) continue;
            EXPECT_DOUBLE_EQ(t.font.pointSize, first->font.pointSize);
            EXPECT_LE(reportTextWidth(t.font, t.text), box.width() - 2 * 0.5 + 1e-6) << t.text.toStdString();
            EXPECT_GE(t.rect.top(), box.top() - 1e-6);
            EXPECT_LE(t.rect.bottom(), box.bottom() + 1e-6);
        }
    };

    // Word wrap: at 10 points the lines would run past the box's foot, so they
    // print smaller and wrap again.
    const QRectF nota(70, 132, 40, 30);
    const PageText* first = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtNota"), &first));
    expectInBox(p, QStringLiteral("txtNota"), nota, sentence.repeated(3).trimmed());
    EXPECT_LT(first->font.pointSize, 10);
    const double lh = first->rect.height();
    EXPECT_NEAR(lh, first->font.pointSize * 25.4 / 72 * 1.2, 1e-6);
    // Not smaller than it needs: the lines fill the box but for about a line.
    EXPECT_GT(p.text(QStringLiteral("txtNota")).count(QLatin1Char('\n')) * lh, 30 - 0.25 - 3 * lh);

    // A long free text in a one-line box would print too small on one line: it
    // wraps inside the box, larger than one line allows. A number is made no
    // smaller than 6 points: it breaks between digits instead.
    const QString note = sentence.repeated(4).trimmed();
    const QString digits = QStringLiteral("1234567890").repeated(12);
    card.setText(QStringLiteral("txtValore"), note);
    card.setText(QStringLiteral("txtDestra"), digits);
    p = card.layout().pages.first();
    expectInBox(p, QStringLiteral("txtValore"), QRectF(70, 112, 128, 6), note);
    EXPECT_TRUE(p.text(QStringLiteral("txtValore")).contains(QLatin1Char('\n')));
    ReportFont oneLineFont{QStringLiteral("Arial"), 10, false, false};
    oneLineFont.pointSize *= (128 - 1) / reportTextWidth(oneLineFont, note);
    const PageText* wrapped = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtValore"), &wrapped));
    EXPECT_GT(wrapped->font.pointSize, oneLineFont.pointSize);
    EXPECT_EQ(p.text(QStringLiteral("txtDestra")).remove(QLatin1Char('\n')), digits);
    EXPECT_TRUE(p.text(QStringLiteral("txtDestra")).contains(QLatin1Char('\n')));
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtDestra"), &right));
    EXPECT_NEAR(right->font.pointSize, 6, 1e-6);
}

// A box that reaches past the printable area keeps its lines inside it: a wide
// one-line text shrinks to the margin, a wrapped one wraps at it.
TEST_F(ReportLayoutTest, TextStopsAtTheRightMargin) {
    Report r;
    QString error;
    ASSERT_TRUE(r.loadJson(R"({
        "page": {"size": "A4", "margins": 10},
        "defaults": {"font": "Arial", "size": 6},
        "objects": [
          {"type": "text", "name": "txtRiga", "x": 2, "y": 0, "w": 194, "h": 3},
          {"type": "text", "name": "txtAcapo", "x": 1, "y": 10, "w": 195, "h": 5.6, "wrap": true,
           "lineHeight": 2.6},
          {"type": "text", "name": "txtCorto", "x": 150, "y": 20, "w": 60, "h": 3, "align": "right"}
        ]})",
                           &error))
        << error.toStdString();
    const QString sentence =
        QStringLiteral("I dati del Cliente saranno trattati nel rispetto della normativa ").repeated(3);
    r.setText(QStringLiteral("txtRiga"), sentence.trimmed());
    r.setText(QStringLiteral("txtAcapo"), sentence.trimmed());
    r.setText(QStringLiteral("txtCorto"), QStringLiteral("13/12/2026"));
    const Page p = r.layout().pages.first();
    for (const PageText& t : p.texts) {
        SCOPED_TRACE(t.name.toStdString());
        EXPECT_LE(t.rect.right(), 200 + 1e-6);
        EXPECT_LE(reportTextWidth(t.font, t.text), t.rect.width() + 1e-6);
    }
    EXPECT_EQ(p.text(QStringLiteral("txtRiga")), sentence.trimmed());
    EXPECT_EQ(p.text(QStringLiteral("txtAcapo")).replace(QLatin1Char('\n'), QLatin1Char(' ')), sentence.trimmed());
    const PageText *line = nullptr, *shortText = nullptr;
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtRiga"), &line));
    EXPECT_NEAR(line->rect.right(), 200, 1e-6);
    // A right-aligned text ends at the margin, not at its box's edge beyond it.
    ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtCorto"), &shortText));
    EXPECT_NEAR(shortText->rect.right(), 200, 1e-6);
    EXPECT_DOUBLE_EQ(shortText->font.pointSize, 6);
}

TEST_F(ReportLayoutTest, MemoLinesAndHeights) {
    EXPECT_TRUE(card.clearLines(QStringLiteral("txtNota")));
    EXPECT_EQ(card.lineCount(QStringLiteral("txtNota")), 0);
    EXPECT_TRUE(card.appendLine(QStringLiteral("txtNota"), QStringLiteral("prima")));
    EXPECT_TRUE(card.appendLine(QStringLiteral("txtNota"), QString()));
    EXPECT_TRUE(card.appendLine(QStringLiteral("txtNota"), QStringLiteral("terza")));
    EXPECT_EQ(card.text(QStringLiteral("txtNota")), QStringLiteral("prima\n\nterza"));
    EXPECT_TRUE(card.setHeight(QStringLiteral("txtNota"), 9));
    EXPECT_DOUBLE_EQ(card.height(QStringLiteral("txtNota")), 9);
    EXPECT_FALSE(card.setHeight(QStringLiteral("nessuno"), 9));
    // A box 9 mm high holds two lines of 10 points: the three print smaller, closer
    // together, all inside the box.
    const Page p = card.layout().pages.first();
    EXPECT_EQ(p.text(QStringLiteral("txtNota")), QStringLiteral("prima\n\nterza"));
    for (const PageText& t : p.texts)
        if (t.name == QLatin1String("txtNota")) {
            EXPECT_LT(t.font.pointSize, 10);
            EXPECT_GE(t.rect.top(), 132 - 1e-6);
            EXPECT_LE(t.rect.bottom(), 132 + 9 + 1e-6);
        }
    // Line breaks in a set text start new lines.
    card.setText(QStringLiteral("txtTitolo"), QStringLiteral("uno\r\ndue"));
    card.setHeight(QStringLiteral("txtTitolo"), 20);
    EXPECT_EQ(card.layout().pages.first().text(QStringLiteral("txtTitolo")), QStringLiteral("uno\ndue"));
}

TEST_F(ReportLayoutTest, OrientationTurnsThePaper) {
    card.setOrientation(QPageLayout::Landscape);
    const PageModel m = card.layout();
    EXPECT_NEAR(m.paperSize().width(), 297, 0.01);
    EXPECT_EQ(m.pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(ReportLayoutTest, BrokenTemplatesAreRefusedWithTheReason) {
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {"{", "non valido"},
        {R"({"objects":[{"type":"text","name":"a","colour":"red"}]})", "colour"},
        {R"({"objects":[{"type":"text","name":"a","color":"rossastro"}]})", "rossastro"},
        {R"({"objects":[{"type":"text","name":"a"},{"type":"line","name":"A"}]})", "ripetuto"},
        {R"({"objects":[{"type":"cerchio","name":"a"}]})", "cerchio"},
        {R"({"objects":[{"type":"text"}]})", "senza nome"},
        {R"({"page":{"orientation":"obliqua"}})", "obliqua"},
        {R"({"bands":[{"name":"b","kind":"laterale"}]})", "laterale"},
        {R"({"objects":[{"type":"picture","name":"p","image":":/nessuna.png"}]})", "nessuna.png"},
        {R"({"objects":[{"type":"text","name":"a","x":"3"}]})", "\"x\""},
        // What keeps objects together and what continues on later pages names
        // objects that are there.
        {R"({"objects":[{"type":"text","name":"titFirma","keepWith":"linFirma"}],
             "bands":[{"name":"Piede","kind":"pageFooter","objects":[{"type":"line","name":"linFirma"}]}]})",
         "linFirma"},
        {R"({"objects":[{"type":"text","name":"titFirma","keepWith":[3]}]})", "keepWith"},
        {R"({"objects":[{"type":"text","name":"titQuant","captionOf":"linRighe"},{"type":"line","name":"linRighe"}]})",
         "rettangolo"},
        {R"({"objects":[{"type":"text","name":"txtNumero"},{"type":"text","name":"txtCopia","sameAs":"txtNumero"}]})",
         "bande di seguito"},
        {R"({"bands":[{"name":"Seguito","kind":"continuation",
                       "objects":[{"type":"text","name":"txtCopia","sameAs":"txtIgnoto"}]}]})",
         "txtIgnoto"},
        {R"({"bands":[{"name":"Righe","kind":"data","severalPages":true}]})", "severalPages"},
    };
    for (const auto& c : cases) {
        Report r;
        QString error;
        EXPECT_FALSE(r.loadJson(QByteArray(c.json), &error)) << c.json;
        EXPECT_FALSE(r.isValid());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.json << " -> " << error.toStdString();
    }
    Report r;
    QString error;
    EXPECT_FALSE(r.load(fixture("mancante.json"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("mancante.json")));
}

// A list whose rows run over pages as the list print's do: each column a text
// of the data band with a line per row, the texts and the band as tall as the
// rows, cut between two rows where a page ends.
class BandLayoutTest : public ReportLayoutTest {
protected:
    void SetUp() override {
        ReportLayoutTest::SetUp();
        QString error;
        ASSERT_TRUE(list.load(fixture("bande.json"), &error)) << error.toStdString();
    }
    // Rows 1 to `count`: the quantity and "Riga n", 10 mm each.
    void setRows(int count) {
        for (const QString& column : {QStringLiteral("txtQuant"), QStringLiteral("txtDescrizione")}) {
            ASSERT_TRUE(list.clearLines(column));
            ASSERT_TRUE(list.setHeight(column, 10.0 * count));
        }
        for (int i = 1; i <= count; ++i) {
            ASSERT_TRUE(list.appendLine(QStringLiteral("TXTQUANT"), QString::number(i)));
            ASSERT_TRUE(list.appendLine(QStringLiteral("txtDescrizione"), QStringLiteral("Riga %1").arg(i)));
        }
        ASSERT_TRUE(list.setHeight(QStringLiteral("righe"), 10.0 * count));
    }
    Report list;
};

TEST_F(BandLayoutTest, DataRowsFlowOverPagesWithHeaderAndFooterOnEach) {
    list.setText(QStringLiteral("txtTitolo"), QStringLiteral("Elenco"));
    setRows(40);
    // Rows go to texts only.
    EXPECT_FALSE(list.appendLine(QStringLiteral("txtIgnoto"), QStringLiteral("x")));
    EXPECT_FALSE(list.appendLine(QStringLiteral("linBordo"), QStringLiteral("x")));

    // A5: 190 mm inside the margins, less header and footer = 170 mm; the title
    // takes 20 on the first page: 15 rows, then 17, then 8 and the closing band.
    const PageModel m = list.layout();
    ASSERT_EQ(m.pages.size(), 3);
    const int perPage[] = {15, 17, 8};
    int row = 1;
    for (int k = 0; k < 3; ++k) {
        const Page& p = m.pages.at(k);
        SCOPED_TRACE(k);
        EXPECT_EQ(p.text(QStringLiteral("txtTestata")), QStringLiteral("Testata"));
        const PageText *header = nullptr, *footer = nullptr;
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtTestata"), &header));
        EXPECT_NEAR(header->clip.top(), 10, 1e-6);
        EXPECT_EQ(p.text(QStringLiteral("txtPiede")), QStringLiteral("Pagina stampata il 12/12/2026"));
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtPiede"), &footer));
        EXPECT_NEAR(footer->clip.top(), 190, 1e-6);
        EXPECT_NE(kvtest::findLine(p, QStringLiteral("linBordo")), nullptr);
        EXPECT_EQ(p.text(QStringLiteral("txtTitolo")).isEmpty(), k != 0);
        EXPECT_EQ(p.text(QStringLiteral("txtChiusura")).isEmpty(), k != 2);
        const QStringList quant = p.text(QStringLiteral("txtQuant")).split(QLatin1Char('\n'));
        const QStringList desc = p.text(QStringLiteral("txtDescrizione")).split(QLatin1Char('\n'));
        ASSERT_EQ(quant.size(), perPage[k]);
        ASSERT_EQ(desc.size(), perPage[k]);
        for (int i = 0; i < perPage[k]; ++i, ++row) {
            EXPECT_EQ(quant.at(i), QString::number(row));
            EXPECT_EQ(desc.at(i), QStringLiteral("Riga %1").arg(row));
        }
        // Each row in its own 10 mm below the title or the header, its two
        // columns side by side.
        const double top = k == 0 ? 40 : 20;
        for (const QString& column : {QStringLiteral("txtQuant"), QStringLiteral("txtDescrizione")}) {
            int line = 0;
            for (const PageText& t : p.texts)
                if (t.name == column) {
                    EXPECT_NEAR(t.rect.top(), top + 10 * line, 1e-6) << t.text.toStdString();
                    EXPECT_NEAR(t.rect.height(), 10, 1e-6);
                    ++line;
                }
            EXPECT_EQ(line, perPage[k]);
        }
    }
    const PageText* closing = nullptr;
    ASSERT_TRUE(kvtest::onPage(m.pages.at(2), QStringLiteral("txtChiusura"), &closing));
    EXPECT_NEAR(closing->clip.top(), 20 + 80, 1e-6);

    // Without rows the list is one page: the closing band right below the title.
    setRows(0);
    const PageModel once = list.layout();
    ASSERT_EQ(once.pages.size(), 1);
    EXPECT_EQ(once.pages.first().text(QStringLiteral("txtQuant")), QString());
    ASSERT_TRUE(kvtest::onPage(once.pages.first(), QStringLiteral("txtChiusura"), &closing));
    EXPECT_NEAR(closing->clip.top(), 40, 1e-6);
}

TEST_F(BandLayoutTest, ATallTextFlowsOntoNewPagesBetweenTwoLines) {
    // A data band whose text grows past a page splits between two lines.
    Report r;
    QString error;
    ASSERT_TRUE(r.loadJson(R"({
        "page": {"size": "A5", "margins": 10},
        "bands": [
          {"name": "Piede", "kind": "pageFooter", "height": 10,
           "objects": [{"type": "text", "name": "txtPiede", "x": 0, "y": 0, "w": 128, "h": 10, "text": "piede"}]},
          {"name": "Dati", "kind": "data", "height": 5, "canSplit": true,
           "objects": [{"type": "text", "name": "txtMemo", "x": 0, "y": 1, "w": 128, "h": 4, "fill": "gold",
                        "size": 8, "lineHeight": 4, "gapY": 0, "canGrow": true}]}
        ]})",
                           &error))
        << error.toStdString();
    for (int i = 0; i < 100; ++i) r.appendLine(QStringLiteral("txtMemo"), QStringLiteral("riga %1").arg(i));
    // 180 mm per page: 1 mm above the text, then 44 lines on the first page, 45 on the next.
    const PageModel m = r.layout();
    ASSERT_EQ(m.pages.size(), 3);
    QStringList all;
    const int counts[] = {44, 45, 11};
    for (int k = 0; k < 3; ++k) {
        const Page& p = m.pages.at(k);
        const QStringList lines = p.text(QStringLiteral("txtMemo")).split(QLatin1Char('\n'));
        EXPECT_EQ(lines.size(), counts[k]) << k;
        all << lines;
        EXPECT_EQ(p.text(QStringLiteral("txtPiede")), QStringLiteral("piede"));
        for (const PageText& t : p.texts)
            if (t.name == QLatin1String("txtMemo")) {
                EXPECT_GE(t.rect.top(), 10 - 1e-6);
                EXPECT_LE(t.rect.bottom(), 190 + 1e-6);
            }
        // The text's background is cut with it.
        const PageRect* fill = nullptr;
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtMemo"), &fill));
        EXPECT_LE(fill->rect.bottom(), 190 + 1e-6);
    }
    ASSERT_EQ(all.size(), 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(all.at(i), QStringLiteral("riga %1").arg(i));
}
// Two templates printed as one document: a page whose text grows past its foot,
// with the page text in its page footer, then a list whose rows run over pages
// with the page text among the objects of every page, at the foot beside the
// rows. Each page carries its own number and the count of all pages, at the
// place the template gives it; the flowing objects stop above the footer.
TEST_F(BandLayoutTest, PageNumbersCountThePagesOfTheWholeDocument) {
    Report page, list;
    QString error;
    ASSERT_TRUE(page.loadJson(R"({
        "page": {"size": "A5", "margins": 10},
        "objects": [
          {"type": "text", "name": "txtMemo", "x": 0, "y": 0, "w": 128, "h": 4, "size": 8, "lineHeight": 4,
           "gapY": 0, "canGrow": true},
          {"type": "text", "name": "txtConto", "x": 0, "y": 10, "w": 128, "h": 4, "pageNumbers": true,
           "text": "Di [PAGES] pagine"}
        ],
        "bands": [
          {"name": "Piede", "kind": "pageFooter", "height": 10,
           "objects": [{"type": "text", "name": "txtPagina", "x": 40, "y": 2, "w": 48, "h": 4, "pageNumbers": true,
                        "text": "Pagina [PAGE] di [PAGES]"}]}
        ]})",
                              &error))
        << error.toStdString();
    ASSERT_TRUE(list.loadJson(R"({
        "page": {"size": "A5", "margins": 10},
        "objects": [{"type": "text", "name": "txtFoglio", "x": 64, "y": 182, "w": 64, "h": 8, "pageNumbers": true,
                     "text": "Foglio [PAGE]/[PAGES]"}],
        "bands": [{"name": "Righe", "kind": "data", "height": 10, "canSplit": true,
                   "objects": [{"type": "text", "name": "txtRiga", "x": 0, "y": 0, "w": 64, "h": 10,
                                "lineHeight": 10, "gapY": 0, "canGrow": true}]}]
        })",
                              &error))
        << error.toStdString();
    for (int i = 0; i < 80; ++i) page.appendLine(QStringLiteral("txtMemo"), QStringLiteral("riga %1").arg(i));
    for (int i = 0; i < 25; ++i) list.appendLine(QStringLiteral("txtRiga"), QString::number(i));

    // Alone, each is numbered among its own pages.
    EXPECT_EQ(page.layout().pages.value(1).text(QStringLiteral("txtPagina")), QStringLiteral("Pagina 2 di 2"));
    EXPECT_EQ(list.layout().pages.value(1).text(QStringLiteral("txtFoglio")), QStringLiteral("Foglio 2/2"));

    const QVector<PageModel> parts = layoutDocument({page, list});
    ASSERT_EQ(parts.size(), 2);
    // 180 mm above the footer: 45 lines of 4 mm on the first page, the rest and
    // the count on the second; 19 rows of 10 mm on the list's first page, the
    // other 6 on its second.
    ASSERT_EQ(parts[0].pages.size(), 2);
    ASSERT_EQ(parts[1].pages.size(), 2);
    for (int k = 0; k < 2; ++k) {
        const Page& p = parts[0].pages.at(k);
        EXPECT_EQ(p.text(QStringLiteral("txtPagina")), QStringLiteral("Pagina %1 di 4").arg(k + 1));
        const PageText* folio = nullptr;
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtPagina"), &folio));
        expectRect(folio->clip, 50, 192, 48, 4);
        for (const PageText& t : p.texts)
            if (t.name != QLatin1String("txtPagina")) EXPECT_LE(t.rect.bottom(), 190 + 1e-6) << t.text.toStdString();
        EXPECT_EQ(parts[1].pages.at(k).text(QStringLiteral("txtFoglio")), QStringLiteral("Foglio %1/4").arg(k + 3));
    }
    EXPECT_EQ(parts[0].pages.at(0).text(QStringLiteral("txtMemo")).count(QLatin1Char('\n')) + 1, 45);
    EXPECT_EQ(parts[0].pages.at(1).text(QStringLiteral("txtConto")), QStringLiteral("Di 4 pagine"));
    EXPECT_EQ(parts[1].pages.at(0).text(QStringLiteral("txtRiga")).count(QLatin1Char('\n')) + 1, 19);
    EXPECT_EQ(parts[1].pages.at(1).text(QStringLiteral("txtRiga")).section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("19"));
}
}  // namespace

namespace {

// A page without bands whose value box grows: what lies below the box's old
// bottom moves down, the frames that reach past it stretch, and what lies above
// or beside it stays, with all that a frame beside it holds.
class GrowingBoxTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        QString error;
        ASSERT_TRUE(page.loadJson(R"({
            "page": {"size": "A4", "orientation": "portrait", "margins": 10},
            "defaults": {"font": "Arial", "size": 9},
            "objects": [
              {"type": "rect", "name": "shpCornice", "x": 0, "y": 9, "w": 100, "h": 7},
              {"type": "text", "name": "txtValore", "x": 1, "y": 10, "w": 60, "h": 4},
              {"type": "line", "name": "linColonna", "x": 61.5, "y": 9, "w": 0, "h": 7},
              {"type": "text", "name": "txtAccanto", "x": 62, "y": 10, "w": 37, "h": 4},
              {"type": "line", "name": "linSotto", "x": 0, "y": 16, "w": 100, "h": 0},
              {"type": "text", "name": "titSotto", "x": 1, "y": 17, "w": 60, "h": 4, "text": "SOTTO:"},
              {"type": "text", "name": "txtLontano", "x": 120, "y": 30, "w": 60, "h": 4, "text": "Lontano"},
              {"type": "text", "name": "txtSopra", "x": 120, "y": 5, "w": 60, "h": 4, "text": "Sopra"},
              {"type": "rect", "name": "shpImporti", "x": 110, "y": 9, "w": 80, "h": 16},
              {"type": "text", "name": "titTotale", "x": 111, "y": 10, "w": 30, "h": 4, "text": "TOTALE:"},
              {"type": "text", "name": "titSaldo", "x": 111, "y": 18, "w": 30, "h": 4, "text": "SALDO:"}
            ]})",
                                  &error))
            << error.toStdString();
    }
    // How much the box of `name` grew on the page.
    static double growth(const Page& p, const char* name, double drawn) {
        const PageText* t = kvtest::findText(p, QLatin1String(name));
        return t ? t->clip.height() - drawn : 0;
    }
    Report page;
};

TEST_F(GrowingBoxTest, WhatLiesBelowMovesDownByTheLargestGrowthAboveIt) {
    const QString pec =
        QStringLiteral("amministrazione.officina.meccanica.").repeated(7).left(235) + QStringLiteral("@pec.esempio.it");
    const struct {
        const char* what;
        QString valore, accanto;
    } cases[] = {
        {"one box grows", pec, QString()},
        {"two boxes side by side grow", pec, pec},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Report r = page;
        r.setText(QStringLiteral("txtValore"), c.valore);
        r.setText(QStringLiteral("txtAccanto"), c.accanto);
        const PageModel pm = r.layout();
        ASSERT_EQ(pm.pages.size(), 1);
        const Page& p = pm.pages.first();
        const double g = qMax(growth(p, "txtValore", 4), growth(p, "txtAccanto", 4));
        EXPECT_GT(growth(p, "txtValore", 4), 4);
        // At the least size, whole, inside its grown box.
        EXPECT_EQ(p.text(QStringLiteral("txtValore")).remove(QLatin1Char('\n')), c.valore);
        for (const PageText& t : p.texts) {
            if (t.name != QLatin1String("txtValore")) continue;
            EXPECT_NEAR(t.font.pointSize, 6, 1e-6);
            EXPECT_GE(t.rect.top(), t.clip.top() - 1e-6);
            EXPECT_LE(t.rect.bottom(), t.clip.bottom() + 1e-6);
        }
        // Below the old bottom (14): moved by the larger growth, not by the sum;
        // above or beside: in place, and so is all that the frame beside it
        // holds, however low in the frame.
        struct At {
            const char* name;
            double top;
        };
        QVector<At> texts = {{"titSotto", 10 + 17 + g}, {"txtLontano", 10 + 30 + g}, {"txtSopra", 10 + 5},
                             {"txtValore", 10 + 10},    {"titTotale", 10 + 10},      {"titSaldo", 10 + 18}};
        if (!c.accanto.isEmpty()) texts.push_back({"txtAccanto", 10 + 10});
        for (const At& at : texts) {
            const PageText* t = nullptr;
            ASSERT_TRUE(kvtest::onPage(p, QLatin1String(at.name), &t));
            EXPECT_NEAR(t->clip.top(), at.top, 1e-6) << at.name;
        }
        const PageLine *below = nullptr, *rule = nullptr;
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("linSotto"), &below));
        EXPECT_NEAR(below->line.y1(), 10 + 16 + g, 1e-6);
        // Reaching past it: stretched, the frame beside it as a frame of its row.
        const PageRect *frame = nullptr, *besideFrame = nullptr;
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("shpCornice"), &frame));
        expectRect(frame->rect, 10, 10 + 9, 100, 7 + g);
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("shpImporti"), &besideFrame));
        expectRect(besideFrame->rect, 10 + 110, 10 + 9, 80, 16 + g);
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("linColonna"), &rule));
        EXPECT_NEAR(rule->line.length(), 7 + g, 1e-6);
    }
}

// A value too long for its box prints smaller down to 6 points on its line; then
// it wraps inside the box at the largest size from 6 points up at which its lines
// stand in it; only then does the box grow, at 6 points.
TEST_F(GrowingBoxTest, SmallerThenWrappedThenGrown) {
    Report r;
    QString error;
    ASSERT_TRUE(r.loadJson(R"({
        "page": {"size": "A4", "margins": 10},
        "defaults": {"font": "Arial", "size": 10},
        "objects": [{"type": "text", "name": "txtValore", "x": 0, "y": 0, "w": 100, "h": 9}]})",
                           &error))
        << error.toStdString();
    const QString word = QStringLiteral("Sostituzione ");
    const struct {
        QString text;
        int lines;   // that it prints on (0: more than one)
        bool least;  // at 6 points
        bool inBox;  // inside the box as drawn
    } cases[] = {
        {word.repeated(5).trimmed(), 1, false, true},
        {word.repeated(10).trimmed(), 0, false, true},
        {word.repeated(60).trimmed(), 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        r.setText(QStringLiteral("txtValore"), c.text);
        const Page p = r.layout().pages.first();
        const QString printed = p.text(QStringLiteral("txtValore"));
        EXPECT_EQ(QString(printed).replace(QLatin1Char('\n'), QLatin1Char(' ')), c.text);
        if (c.lines == 1)
            EXPECT_FALSE(printed.contains(QLatin1Char('\n')));
        else
            EXPECT_TRUE(printed.contains(QLatin1Char('\n')));
        const PageText* t = nullptr;
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("txtValore"), &t));
        EXPECT_LT(t->font.pointSize, 10);
        if (c.least)
            EXPECT_NEAR(t->font.pointSize, 6, 1e-6);
        else
            EXPECT_GT(t->font.pointSize, 6 + 1e-3);
        EXPECT_EQ(t->clip.height() <= 9 + 1e-6, c.inBox);
    }
}

// A caption set with its value keeps the template's size however long the
// value: only the value prints smaller, wraps and grows; the caption stands on
// the value's first line, on its baseline.
TEST_F(GrowingBoxTest, ACaptionKeepsItsSizeBesideALongValue) {
    Report r;
    QString error;
    ASSERT_TRUE(r.loadJson(R"({
        "page": {"size": "A4", "margins": 10},
        "defaults": {"font": "Arial", "size": 8, "valign": "center"},
        "objects": [{"type": "text", "name": "txtAlimentazione", "x": 2, "y": 82.4, "w": 89, "h": 4}]})",
                           &error))
        << error.toStdString();
    const QString value = QStringLiteral("WWWWWWW ").repeated(6).trimmed();
    for (const QString& v : {value, value.repeated(5)}) {
        SCOPED_TRACE(v.size());
        ASSERT_TRUE(r.setText(QStringLiteral("txtAlimentazione"),
                              PrintedText::captioned(QStringLiteral("Alimentazione:  "), v)));
        EXPECT_EQ(r.text(QStringLiteral("txtAlimentazione")), QStringLiteral("Alimentazione:  ") + v);
        const Page p = r.layout().pages.first();
        QVector<const PageText*> parts;
        for (const PageText& t : p.texts)
            if (t.name == QLatin1String("txtAlimentazione")) parts << &t;
        ASSERT_GE(parts.size(), 2);
        EXPECT_EQ(parts[0]->text, QStringLiteral("Alimentazione:  "));
        EXPECT_DOUBLE_EQ(parts[0]->font.pointSize, 8);
        EXPECT_TRUE(parts[1]->continues);
        EXPECT_NEAR(parts[1]->rect.left(), parts[0]->rect.right(), 1e-6);
        for (int i = 1; i < parts.size(); ++i) {
            EXPECT_LT(parts[i]->font.pointSize, 8);
            EXPECT_GE(parts[i]->font.pointSize, 6 - 1e-6);
            EXPECT_LE(reportTextWidth(parts[i]->font, parts[i]->text), parts[i]->rect.width() + 1e-6);
        }
        // One baseline: the smaller part's box stands lower in the line, inside it.
        EXPECT_GT(parts[1]->rect.top(), parts[0]->rect.top());
        EXPECT_LE(parts[1]->rect.bottom(), parts[0]->rect.bottom() + 1e-6);
        EXPECT_EQ(p.text(QStringLiteral("txtAlimentazione")).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
                  QString(QStringLiteral("Alimentazione:") + v).remove(QLatin1Char(' ')));
    }
}

// A caption wraps with the value it names, wherever the end of the line falls
// on the text before it: the line breaks before the caption where the caption
// and the first word of its value stand on a line together, else before the
// caption's last word; a value too long for a line starts on the caption's line.
TEST_F(GrowingBoxTest, ACaptionWrapsWithItsValue) {
    Report r;
    QString error;
    ASSERT_TRUE(r.loadJson(R"({
        "page": {"size": "A4", "margins": 10},
        "defaults": {"font": "Arial", "size": 8},
        "objects": [{"type": "text", "name": "txtRiga", "x": 0, "y": 0, "w": 60, "h": 4}]})",
                           &error))
        << error.toStdString();
    const struct {
        const char* what;
        QString caption, value;
        QString together;  // what stands on one line with the value's start
    } cases[] = {
        {"a postcode", QStringLiteral("   CAP: "), QStringLiteral("40100"), QStringLiteral("CAP: 40100")},
        {"a caption after a separator", QStringLiteral("  -  Telaio: "), QStringLiteral("ZFA31200000123456"),
         QStringLiteral("-  Telaio: ZFA31200000123456")},
        {"a caption longer than a line with its value", QStringLiteral("   Stampato e sottoscritto in data e ora: "),
         QStringLiteral("12/12/2026 10:30:00"), QStringLiteral("ora: 12/12/2026")},
        {"a value longer than a line", QStringLiteral("   Telaio: "), QString(60, QLatin1Char('W')),
         QStringLiteral("Telaio: W")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString lastWord = c.caption.trimmed().section(QLatin1Char(' '), -1);
        bool wrapped = false;
        for (int n = 1; n <= 60; ++n) {
            SCOPED_TRACE(n);
            const QString before = QStringLiteral("Wwwwwww ").repeated(8).left(n).trimmed();
            ASSERT_TRUE(r.setText(QStringLiteral("txtRiga"), PrintedText(before).caption(c.caption).value(c.value)));
            const QStringList lines = r.layout().pages.first().text(QStringLiteral("txtRiga")).split(QLatin1Char('\n'));
            wrapped = wrapped || lines.size() > 1;
            EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')),
                      QString(before + c.caption + c.value).remove(QLatin1Char(' ')));
            for (int i = 0; i + 1 < lines.size(); ++i)
                EXPECT_FALSE(lines.at(i).trimmed().endsWith(lastWord))
                    << lines.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&c](const QString& l) {
                return l.simplified().contains(c.together.simplified());
            })) << lines.join(QStringLiteral(" | ")).toStdString();
        }
        EXPECT_TRUE(wrapped);
    }
}

// Where a wrapped line ends, at box widths just short of, at and just past each
// width at which one more word or character stands on the line. A line is the
// longest start of what is left that stands in the room: it ends between words
// where the next word fits on a line, inside a word that does not; with the
// next word (with its blanks) or the next character it would not stand. A
// value whose first word is longer than a line starts on its caption's line
// exactly when its first character stands there after the caption.
class LineBreakTest : public kvtest::UiTest {
protected:
    static constexpr double kGapX = 0.5;     // the template's blank at each side of a line
    static constexpr double kNudge = 0.001;  // mm: far below a character's width, far above the layout's slack

    static const ReportFont& font() {
        static const ReportFont f{QStringLiteral("Arial"), 8, false, false};
        return f;
    }
    static double widthOf(const QString& text) { return reportTextWidth(font(), text); }

    // The printed lines of `text` in a wrapped box whose lines have `room` mm;
    // the box grows, so that every line prints at the template's size.
    static QStringList linesOf(const PrintedText& text, double room) {
        Report r;
        QString error;
        const QString json = QStringLiteral(R"({
            "page": {"size": "A4", "margins": 10},
            "defaults": {"font": "Arial", "size": 8},
            "objects": [{"type": "text", "name": "txtRiga", "x": 0, "y": 0, "w": %1, "h": 4, "wrap": true,
                         "canGrow": true}]})")
                                 .arg(room + 2 * kGapX, 0, 'g', 17);
        EXPECT_TRUE(r.loadJson(json.toUtf8(), &error)) << error.toStdString();
        EXPECT_TRUE(r.setText(QStringLiteral("txtRiga"), text));
        const Page p = r.layout().pages.first();
        for (const PageText& t : p.texts)
            if (t.name == QLatin1String("txtRiga")) EXPECT_DOUBLE_EQ(t.font.pointSize, font().pointSize);
        return p.text(QStringLiteral("txtRiga")).split(QLatin1Char('\n'));
    }

    // `lines` are `text` broken into lines that stand in `room`, each the
    // longest that does.
    static void expectLongest(const QStringList& lines, const QString& text, double room) {
        const auto blank = [&text](int i) { return i < text.size() && text.at(i) == QLatin1Char(' '); };
        int pos = 0;
        for (int i = 0; i < lines.size(); ++i) {
            while (blank(pos)) ++pos;
            const QString& line = lines.at(i);
            SCOPED_TRACE("line " + std::to_string(i + 1) + ": \"" + line.toStdString() + "\"");
            ASSERT_FALSE(line.isEmpty());
            ASSERT_EQ(text.mid(pos, line.size()), line);
            EXPECT_LE(widthOf(line), room + 1e-6);
            const int end = pos + int(line.size());
            if (i + 1 < lines.size()) {
                // What the line would hold with one more step: the next word
                // where it ends between words, else the next character.
                int next = end + 1;
                if (blank(end)) {
                    next = end;
                    while (blank(next)) ++next;
                    while (next < text.size() && !blank(next)) ++next;
                }
                EXPECT_GT(widthOf(text.mid(pos, next - pos)), room + 1e-6)
                    << "\"" << text.mid(pos, next - pos).toStdString() << "\" stands on the line too";
            }
            pos = end;
        }
        while (blank(pos)) ++pos;
        EXPECT_EQ(pos, text.size()) << "the lines leave out \"" << text.mid(pos).toStdString() << "\"";
    }
};

TEST_F(LineBreakTest, EachLineIsTheLongestThatStands) {
    const QString words = QStringLiteral("Sostituzione pastiglie e dischi freni anteriori, controllo livelli");
    const QString pec = QStringLiteral("amministrazione.officina.meccanica.rossi@pec.esempio.it");
    const QString caption = QStringLiteral("Telaio:  ");
    const QString frame = QStringLiteral("ZFA31200000123456WMWIWMWIWMWIWMWIWMWIW");
    const struct {
        const char* what;
        PrintedText text;
        QString before;          // what stands before the part whose length the widths count
        bool betweenWords;       // the lines end between words, else between characters
        QStringList firstLines;  // first lines whose widths are the boundaries tried
    } cases[] = {
        {"words",
         words,
         QString(),
         true,
         {QStringLiteral("Sostituzione pastiglie"), QStringLiteral("Sostituzione pastiglie e"),
          QStringLiteral("Sostituzione pastiglie e dischi"), QStringLiteral("Sostituzione pastiglie e dischi freni")}},
        {"a word longer than a line",
         pec,
         QString(),
         false,
         {pec.left(12), pec.left(13), pec.left(25), pec.left(26), pec.left(40)}},
        {"a caption and a value longer than a line",
         PrintedText::captioned(caption, frame),
         caption,
         false,
         {frame.left(2), frame.left(3), frame.left(17), frame.left(18), frame.left(19)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = c.text.text();
        for (int k = 0; k < c.firstLines.size(); ++k) {
            const QString first = c.before + c.firstLines.at(k);
            const double boundary = widthOf(first);
            // Just short of the boundary the line holds a word or a character less.
            const QString shorter = c.betweenWords ? first.left(first.lastIndexOf(QLatin1Char(' '))) : first.chopped(1);
            const struct {
                double room;
                QString firstLine;
            } widths[] = {{boundary - kNudge, shorter}, {boundary, first}, {boundary + kNudge, first}};
            for (const auto& w : widths) {
                SCOPED_TRACE("room " + std::to_string(w.room) + " mm, boundary \"" + first.toStdString() + "\"");
                const QStringList lines = linesOf(c.text, w.room);
                ASSERT_GT(lines.size(), 1);
                EXPECT_EQ(lines.first(), w.firstLine.trimmed());
                expectLongest(lines, text, w.room);
            }
        }
    }
}

TEST_F(LineBreakTest, AValueLongerThanALineStartsOnItsCaptionsLineWhenItsFirstCharacterStandsThere) {
    const QString value = QString(80, QLatin1Char('W'));
    const double first = widthOf(value.left(1));
    const struct {
        const char* what;
        QString before, caption;
        QString apart;  // the first line where the value's first character does not stand after the caption
    } cases[] = {
        // The caption alone on its line, its value below it.
        {"a caption that starts the line", QString(), QStringLiteral("Telaio: "), QStringLiteral("Telaio:")},
        // The line breaks before the caption, which starts the next line with its value.
        {"a caption after other text", QStringLiteral("Fiat Panda 1.2"), QStringLiteral("  Telaio: "),
         QStringLiteral("Fiat Panda 1.2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PrintedText text = PrintedText(c.before).caption(c.caption).value(value);
        const QString head = c.before + c.caption;
        // The room left on the caption's line for its value, around one character.
        const struct {
            double left;
            bool together;  // the first line holds the caption and the start of its value
        } widths[] = {{first - kNudge, false},
                      {first, true},
                      {first + kNudge, true},
                      {2 * first - kNudge, true},
                      {2 * first, true}};
        for (const auto& w : widths) {
            SCOPED_TRACE("room for the value " + std::to_string(w.left) + " mm");
            const double room = widthOf(head) + w.left;
            const QStringList lines = linesOf(text, room);
            ASSERT_GE(lines.size(), 2);
            const std::string shown = lines.join(QStringLiteral(" | ")).toStdString();
            if (w.together) {
                EXPECT_TRUE(lines.first().startsWith(head) && lines.first().size() > head.size()) << shown;
                expectLongest(lines, text.text(), room);
                continue;
            }
            EXPECT_EQ(lines.first(), c.apart) << shown;
            // What follows the caption's line: the value, whole, each line the longest.
            if (c.before.isEmpty()) {
                expectLongest(lines, text.text(), room);
            } else {
                EXPECT_TRUE(lines.at(1).startsWith(c.caption.trimmed() + QStringLiteral(" W"))) << shown;
                expectLongest(lines.mid(1), text.text().mid(c.before.size()), room);
            }
        }
    }
}

}  // namespace

namespace {

// Pages that growth adds stand on their own: the continuation band opens each
// of them, the column captions head the rows they continue, a caption never
// ends a page whose next page holds what it labels, and a page text meant for
// documents of several pages appears only in those. A5: 190 mm inside the
// margins.
class ContinuedPagesTest : public kvtest::UiTest {
protected:
    static Report loaded(const char* json) {
        Report r;
        QString error;
        EXPECT_TRUE(r.loadJson(QByteArray(json), &error)) << error.toStdString();
        return r;
    }
    // `n` lines of text, "riga 1" to "riga n".
    static QString lines(int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i) out << QStringLiteral("riga %1").arg(i);
        return out.join(QLatin1Char('\n'));
    }
    // The pages (from 0) on which an object prints a text or draws a line.
    static QVector<int> pagesOf(const PageModel& m, const char* name) {
        QVector<int> out;
        for (int k = 0; k < m.pages.size(); ++k)
            if (kvtest::findText(m.pages.at(k), QLatin1String(name)) ||
                kvtest::findLine(m.pages.at(k), QLatin1String(name)))
                out << k;
        return out;
    }
};

TEST_F(ContinuedPagesTest, ACaptionStaysOnThePageOfTheLineItLabels) {
    Report r = loaded(R"({
        "page": {"size": "A5", "margins": 10},
        "objects": [
          {"type": "text", "name": "txtMemo", "x": 0, "y": 0, "w": 128, "h": 4, "size": 8, "lineHeight": 4,
           "gapY": 0, "canGrow": true},
          {"type": "text", "name": "titFirma", "x": 0, "y": 10, "w": 60, "h": 4, "text": "FIRMA DEL CLIENTE",
           "keepWith": "linFirma"},
          {"type": "line", "name": "linFirma", "x": 0, "y": 24, "w": 60, "h": 0}
        ]})");
    // Each line of the memo moves both down by 4 mm: the foot of the page falls
    // in turn above the caption, between the caption and its line, and below.
    bool parted = false;
    for (int n = 38; n <= 48; ++n) {
        SCOPED_TRACE(n);
        r.setText(QStringLiteral("txtMemo"), lines(n));
        const PageModel m = r.layout();
        const QVector<int> caption = pagesOf(m, "titFirma"), line = pagesOf(m, "linFirma");
        ASSERT_EQ(caption.size(), 1);
        EXPECT_EQ(line, caption);
        parted = parted || caption.first() == 1;
        // The memo whole, each line once, above the foot.
        QString memo;
        for (const Page& p : m.pages) memo += p.text(QStringLiteral("txtMemo")) + QLatin1Char('\n');
        EXPECT_EQ(memo.trimmed(), lines(n));
    }
    EXPECT_TRUE(parted);
}

TEST_F(ContinuedPagesTest, ColumnCaptionsHeadEveryPageThatContinuesTheirRows) {
    Report r = loaded(R"({
        "page": {"size": "A5", "margins": 10},
        "objects": [
          {"type": "rect", "name": "boxRighe", "x": 0, "y": 10, "w": 128, "h": 20},
          {"type": "rect", "name": "barTitoli", "x": 0, "y": 10, "w": 128, "h": 6, "fill": "lavender",
           "captionOf": "boxRighe"},
          {"type": "text", "name": "titArticolo", "x": 1, "y": 11, "w": 40, "h": 4, "text": "Articolo",
           "captionOf": "boxRighe", "keepWith": "txtRighe"},
          {"type": "line", "name": "linColonna", "x": 42, "y": 10, "w": 0, "h": 20, "captionOf": "boxRighe"},
          {"type": "text", "name": "txtRighe", "x": 1, "y": 17, "w": 40, "h": 4, "size": 8, "lineHeight": 4,
           "gapY": 0, "canGrow": true},
          {"type": "text", "name": "txtDopo", "x": 0, "y": 32, "w": 128, "h": 4, "text": "Dopo le righe"}
        ]})");
    // 100 rows of 4 mm: 43 under the captions on the first page (17 to 190),
    // then 46 under the captions repeated (6 mm) and the rest.
    r.setText(QStringLiteral("txtRighe"), lines(100));
    const PageModel m = r.layout();
    ASSERT_EQ(m.pages.size(), 3);
    const int rows[] = {43, 46, 11};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const Page& p = m.pages.at(k);
        EXPECT_EQ(p.text(QStringLiteral("txtRighe")).split(QLatin1Char('\n')).size(), rows[k]);
        EXPECT_EQ(p.text(QStringLiteral("titArticolo")), QStringLiteral("Articolo"));
        // The strip of the captions at the top of the page: its bar, its frame
        // and the rule between the columns cut to it; the rows below it.
        const double top = k == 0 ? 20 : 10;
        const PageRect* bar = nullptr;
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("barTitoli"), &bar));
        expectRect(bar->rect, 10, top, 128, 6);
        const PageText* caption = nullptr;
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("titArticolo"), &caption));
        EXPECT_NEAR(caption->clip.top(), top + 1, 1e-6);
        const PageLine* rule = nullptr;
        ASSERT_TRUE(kvtest::onPage(p, QStringLiteral("linColonna"), &rule));
        EXPECT_NEAR(qMin(rule->line.y1(), rule->line.y2()), top, 1e-6);
        double first = 1e6;
        for (const PageText& t : p.texts)
            if (t.name == QLatin1String("txtRighe")) first = qMin(first, t.rect.top());
        EXPECT_GE(first, top + 6 - 1e-6);
    }
    EXPECT_EQ(m.pages.at(2).text(QStringLiteral("txtDopo")), QStringLiteral("Dopo le righe"));

    // A page that holds only what follows the rows has no captions.
    r.setText(QStringLiteral("txtRighe"), lines(43));
    const PageModel after = r.layout();
    ASSERT_EQ(after.pages.size(), 2);
    EXPECT_EQ(after.pages.at(1).text(QStringLiteral("txtDopo")), QStringLiteral("Dopo le righe"));
    EXPECT_EQ(kvtest::findText(after.pages.at(1), QStringLiteral("titArticolo")), nullptr);
    EXPECT_EQ(kvtest::findRect(after.pages.at(1), QStringLiteral("barTitoli")), nullptr);
}

TEST_F(ContinuedPagesTest, TheContinuationBandOpensEveryLaterPageWithTheTextsItRepeats) {
    Report r = loaded(R"({
        "page": {"size": "A5", "margins": 10},
        "objects": [
          {"type": "text", "name": "txtNumero", "x": 0, "y": 0, "w": 128, "h": 5},
          {"type": "text", "name": "txtMemo", "x": 0, "y": 6, "w": 128, "h": 4, "size": 8, "lineHeight": 4,
           "gapY": 0, "canGrow": true}
        ],
        "bands": [
          {"name": "Seguito", "kind": "continuation", "height": 8,
           "objects": [
             {"type": "text", "name": "txtSeguitoNumero", "x": 0, "y": 1, "w": 100, "h": 5, "sameAs": "txtNumero"},
             {"type": "text", "name": "txtSeguitoPagina", "x": 100, "y": 1, "w": 28, "h": 5,
              "text": "[PAGE]/[PAGES]", "pageNumbers": true}
           ]}
        ]})");
    r.setText(QStringLiteral("txtNumero"), PrintedText::captioned(QStringLiteral("Scheda n. "), QStringLiteral("27")));
    r.setText(QStringLiteral("txtMemo"), lines(60));
    const PageModel m = r.layout();
    ASSERT_EQ(m.pages.size(), 2);
    const Page &first = m.pages.at(0), &second = m.pages.at(1);
    EXPECT_EQ(kvtest::findText(first, QStringLiteral("txtSeguitoNumero")), nullptr);
    EXPECT_EQ(kvtest::findText(first, QStringLiteral("txtSeguitoPagina")), nullptr);
    // The number with its caption, as the first page prints it, and the page's own number.
    EXPECT_EQ(second.text(QStringLiteral("txtSeguitoNumero")), QStringLiteral("Scheda n. 27"));
    EXPECT_EQ(second.text(QStringLiteral("txtSeguitoPagina")), QStringLiteral("2/2"));
    const PageText* number = nullptr;
    ASSERT_TRUE(kvtest::onPage(second, QStringLiteral("txtSeguitoNumero"), &number));
    EXPECT_NEAR(number->clip.top(), 10 + 1, 1e-6);
    // 46 lines on the first page (16 to 200), the other 14 below the band.
    EXPECT_EQ(first.text(QStringLiteral("txtMemo")).split(QLatin1Char('\n')).size(), 46);
    EXPECT_EQ(second.text(QStringLiteral("txtMemo")).split(QLatin1Char('\n')).size(), 14);
    for (const PageText& t : second.texts)
        if (t.name == QLatin1String("txtMemo")) EXPECT_GE(t.rect.top(), 10 + 8 - 1e-6);

    // One page: nothing of the band.
    r.setText(QStringLiteral("txtMemo"), lines(3));
    const PageModel one = r.layout();
    ASSERT_EQ(one.pages.size(), 1);
    EXPECT_EQ(kvtest::findText(one.pages.at(0), QStringLiteral("txtSeguitoNumero")), nullptr);
}

TEST_F(ContinuedPagesTest, APageTextForSeveralPagesStandsOnlyInADocumentOfSeveralPages) {
    Report r = loaded(R"({
        "page": {"size": "A5", "margins": 10},
        "objects": [
          {"type": "text", "name": "txtMemo", "x": 0, "y": 0, "w": 128, "h": 4, "size": 8, "lineHeight": 4,
           "gapY": 0, "canGrow": true}
        ],
        "bands": [
          {"name": "Piede", "kind": "pageFooter", "height": 10, "severalPages": true,
           "objects": [{"type": "text", "name": "txtPagina", "x": 40, "y": 2, "w": 48, "h": 4,
                        "text": "Pagina [PAGE] di [PAGES]", "pageNumbers": true}]}
        ]})");
    // 47 lines fill the 190 mm of one page to its foot, as if the footer were not there.
    r.setText(QStringLiteral("txtMemo"), lines(47));
    const PageModel one = r.layout();
    ASSERT_EQ(one.pages.size(), 1);
    EXPECT_EQ(kvtest::findText(one.pages.at(0), QStringLiteral("txtPagina")), nullptr);
    EXPECT_EQ(one.pages.at(0).text(QStringLiteral("txtMemo")), lines(47));

    // One more: every page numbered, the first included, the memo above the footer.
    r.setText(QStringLiteral("txtMemo"), lines(48));
    const PageModel two = r.layout();
    ASSERT_EQ(two.pages.size(), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(two.pages.at(k).text(QStringLiteral("txtPagina")), QStringLiteral("Pagina %1 di 2").arg(k + 1));
        for (const PageText& t : two.pages.at(k).texts)
            if (t.name == QLatin1String("txtMemo")) EXPECT_LE(t.rect.bottom(), 190 + 1e-6);
    }
    EXPECT_EQ(two.pages.at(0).text(QStringLiteral("txtMemo")), lines(45));

    // Laid out as the second part of a document, it is numbered with the first.
    Report cover = loaded(R"({"page": {"size": "A5", "margins": 10},
                              "objects": [{"type": "text", "name": "txtCopertina", "x": 0, "y": 0, "w": 128, "h": 5,
                                           "text": "Copertina"}]})");
    r.setText(QStringLiteral("txtMemo"), lines(3));
    const QVector<PageModel> parts = layoutDocument({cover, r});
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts.at(1).pages.value(0).text(QStringLiteral("txtPagina")), QStringLiteral("Pagina 2 di 2"));
}

}  // namespace
