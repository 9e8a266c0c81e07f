// The monthly statistics: the year panel, the twelve values of a year, a year
// whose invoices cannot all be read, the chart as drawn (bars and pie), its
// print with the copies asked, the help and the way back to the main menu.
#include <gtest/gtest.h>

#include <QImage>
#include <QInputDialog>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <set>
#include <vector>

#include "app/avvio.h"
#include "app/menufatturexml.h"
#include "einvoice/fattura_record.h"
#include "einvoice/statistiche.h"
#include "income_fixtures.h"
#include "support/page_lookup.h"
#include "support/print_recorder.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/chart_painter.h"
#include "ui/forms.h"
#include "ui/link_label.h"
#include "ui/picture_button.h"

using namespace kv;

namespace {

const char* const kMonthNames[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                   "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

class StatisticheTest : public kvtest::UiTest {
protected:
    // The form, opened from the invoice section's menu.
    TfrmStatistiche* open() { return kvtest::openFromInvoiceMenu<TfrmStatistiche>("lnkStatistiche"); }
    void openYear(TfrmStatistiche* f, const QString& year) {
        f->txtAnno->setText(year);
        QTest::mouseClick(f->btnApri, Qt::LeftButton);
    }
    static std::vector<double> values(const TfrmStatistiche* f) {
        std::vector<double> out;
        for (const ChartPoint& p : f->ChartStats->points()) out.push_back(p.value);
        return out;
    }
    // Answers the copies box with `answer` (or cancels it).
    void answerCopies(const QString& answer, bool ok = true) {
        modal.scripts.push_back([this, answer, ok](QDialog* d) {
            auto* box = qobject_cast<QInputDialog*>(d);
            EXPECT_NE(box, nullptr);
            if (!box) return int(QDialog::Rejected);
            askedCaption = box->windowTitle();
            askedPrompt = box->labelText();
            proposed = box->textValue();
            box->setTextValue(answer);
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    QString askedCaption, askedPrompt, proposed;
};

const std::vector<kvtest::IncomeInvoice> kYear = {
    {"1", "15/03/2026", "", "", "", "1234,56"}, {"2", "20/03/2026", "", "", "", "100,00"},
    {"3", "10/03/2025", "", "", "", "999"},  // another year
    {"4", "05/01/2026", "", "", "", "0,49"},    {"5", "05/02/2026", "", "", "", "0,50"},
    {"6", "05/04/2026", "", "", "", "-10,7"},  // a credit note
    {"7", "1/05/2026", "", "", "", "50"},      // a one-digit day is a date like any other
    {"8", "31/12/2026", "", "", "", "2500"},    {"9", "30/12/2026", "", "", "", ""},  // no total: adds nothing
    {"10", "15/06/2025", "", "", "", "abc"},  // another year's total is never read
    {"11", "12/07/2026", "", "", "", "300"},    {"12", "13/07/2026", "", "", "", "200,4"},
};

}  // namespace

TEST_F(StatisticheTest, TheTwelveValuesOfAYear) {
    kvtest::writeInvoices(fatturaArchivePath(), kYear);
    TfrmStatistiche* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Kavelto 9.0 - Grafici statistici fatturato"));
    EXPECT_TRUE(f->panAvvio->isVisible());
    EXPECT_FALSE(f->panContainer->isVisible());
    EXPECT_EQ(f->txtAnno->text(), QStringLiteral("2026"));
    EXPECT_TRUE(kvtest::focused(f->txtAnno));

    QTest::keyClick(f->txtAnno, Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(f->btnApri));
    QTest::mouseClick(f->btnApri, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    EXPECT_FALSE(f->panAvvio->isVisible());
    EXPECT_TRUE(f->panContainer->isVisible());
    EXPECT_EQ(f->lblTitolo->text(), QStringLiteral("Rappresentazione grafica delle fatture emesse nell'anno 2026."));
    EXPECT_EQ(f->lblFile->text(), fatturaArchivePath());
    // March 1234,56 + 100 = 1334,56 -> 1335; 0,49 -> 0; 0,50 -> 1; -10,7 -> -11;
    // May 50; July 300 + 200,4 -> 500.
    const std::vector<double> expected = {0, 1, 1335, -11, 50, 0, 500, 0, 0, 0, 0, 2500};
    EXPECT_EQ(values(f), expected);
    const QStringList memos = {"0", "1", "1335", "-11", "50", "0", "500", "0", "0", "0", "0", "2500"};
    for (int m = 0; m < 12; ++m) {
        SCOPED_TRACE(kMonthNames[m]);
        EXPECT_EQ(f->memMesi[size_t(m)]->text(), memos[m]);
        EXPECT_EQ(f->memMesi[size_t(m)]->objectName(), QStringLiteral("mem") + QLatin1String(kMonthNames[m]));
        EXPECT_EQ(f->ChartStats->points()[size_t(m)].label, QLatin1String(kMonthNames[m]));
    }
    EXPECT_EQ(f->ChartStats->points()[0].color, QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(f->ChartStats->points()[9].color, QColor(0x87, 0xCE, 0xEB));
    EXPECT_EQ(f->ChartStats->kind(), ChartKind::Bars);

    // Another year is opened afresh on the next showing; a year without invoices
    // shows twelve zeros.
    QTest::mouseClick(f->btnEsci, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Forms::get<TfrmAvvio>()->isVisible());
    f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->panAvvio->isVisible());
    EXPECT_TRUE(f->ChartStats->points().empty());
    openYear(f, QStringLiteral("2024"));
    EXPECT_EQ(values(f), std::vector<double>(12, 0.0));
}

TEST_F(StatisticheTest, AYearThatCannotBeReadWholeIsReportedAndNotDrawn) {
    struct Case {
        const char* name;
        std::vector<kvtest::IncomeInvoice> invoices;
        QByteArray tail;
        QString message;
    };
    const QString notDrawn =
        QString::fromUtf8("\n\r\n\rIl grafico non è stato disegnato. Correggere le fatture indicate e riprovare.");
    // Each refusal names the invoice by its position and number, the archive's
    // file, the field and the text it holds, as the export does.
    const Case cases[] = {
        {"a total that cannot be read",
         {{"1", "02/05/2026", "", "", "", "10"}, {"2", "03/05/2026", "", "", "", "1,2,3"}},
         {},
         QString::fromUtf8("Attenzione: la scheda in posizione 2 dell'archivio \"Archivio_Fatture.sdi\" (fattura n. 2) "
                           "riporta nel campo \"Totale fattura\" un valore non leggibile (\"1,2,3\").") +
             notDrawn},
        // A date that does not exist is no date of February: the year is refused
        // as the income summary refuses it.
        {"an issue date that does not exist",
         {{"1", "02/05/2026", "", "", "", "10"}, {"00002", "31/02/2026", "", "", "", "244,00"}},
         {},
         QString::fromUtf8("Attenzione: la scheda in posizione 2 dell'archivio \"Archivio_Fatture.sdi\" (fattura n. "
                           "00002) riporta nel campo \"Data emissione\" un valore non leggibile (\"31/02/2026\").") +
             notDrawn},
        // No invoice is named: what mends the archive is the next invoice stored.
        {"a damaged record",
         {{"1", "02/05/2026", "", "", "", "10"}},
         QByteArray(50, 'z'),
         QString::fromUtf8("Attenzione: l'archivio \"Archivio_Fatture.sdi\" è danneggiato: la sua ultima scheda "
                           "(posizione 2) è incompleta e non può essere letta.\n\r\n\rIl grafico non è stato "
                           "disegnato. La prossima scheda inserita in archivio prenderà il posto di quella "
                           "incompleta: inserire una nuova fattura e riprovare.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::writeInvoices(fatturaArchivePath(), c.invoices);
        if (!c.tail.isEmpty()) kvtest::appendToFile(fatturaArchivePath(), c.tail);
        messages.clear();
        TfrmStatistiche* f = open();
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->btnApri, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(messages.shown.back().kind, Messages::Kind::Refusal);  // OK alone: nothing to choose
        EXPECT_TRUE(f->panAvvio->isVisible());
        EXPECT_FALSE(f->panContainer->isVisible());
        EXPECT_TRUE(f->ChartStats->points().empty());
        for (const QLabel* memo : f->memMesi) EXPECT_EQ(memo->text(), QStringLiteral("0"));
        f->close();
    }
    // A year other than the damaged invoice's is drawn.
    kvtest::writeInvoices(fatturaArchivePath(),
                          {{"1", "02/05/2025", "", "", "", "x"}, {"2", "02/05/2026", "", "", "", "7"}});
    messages.clear();
    TfrmStatistiche* f = open();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->btnApri, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(values(f)[4], 7);
}

TEST_F(StatisticheTest, TheYearMustHaveFourCharacters) {
    TfrmStatistiche* f = open();
    ASSERT_NE(f, nullptr);
    f->txtAnno->clear();
    kvtest::typeText(f->txtAnno, QStringLiteral("20a2-67"));
    EXPECT_EQ(f->txtAnno->text(), QStringLiteral("2026"));  // digits only, four at most
    f->txtAnno->setText(QStringLiteral("202"));
    QTest::mouseClick(f->btnApri, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro "
                                                           "cifre.")});
    EXPECT_EQ(messages.shown.back().kind, Messages::Kind::Warning);
    EXPECT_TRUE(kvtest::focused(f->txtAnno));
    EXPECT_TRUE(f->panAvvio->isVisible());
    EXPECT_FALSE(QFile::exists(fatturaArchivePath()));  // nothing was read
}

TEST_F(StatisticheTest, TheChartIsDrawnWithBarsByValueAndAsAPie) {
    kvtest::writeInvoices(fatturaArchivePath(), kYear);
    TfrmStatistiche* f = open();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->btnApri, Qt::LeftButton);
    ASSERT_TRUE(f->panContainer->isVisible());
    f->ChartStats->resize(1000, 640);
    const QImage bars = f->ChartStats->grab().toImage();
    ASSERT_EQ(bars.size(), QSize(1000, 640));

    // Not blank: the background and many other colours.
    std::set<QRgb> colours;
    for (int y = 0; y < bars.height(); y += 4)
        for (int x = 0; x < bars.width(); x += 4) colours.insert(bars.pixel(x, y) | 0xFF000000);
    EXPECT_GT(colours.size(), 20u);
    EXPECT_EQ(QColor(bars.pixel(2, 2)), QColor(0xF3, 0xF7, 0xFB));

    // Each bar stands where its value puts it, in its month's colour: taller for a
    // greater value, below the zero line for a negative one, flat for zero.
    const std::vector<ChartPoint>& points = f->ChartStats->points();
    const std::vector<QRectF> fronts = chartBarFronts(QRectF(0, 0, 1000, 640), points);
    ASSERT_EQ(fronts.size(), 12u);
    const double zero = fronts[5].top();  // June: no invoice
    EXPECT_EQ(fronts[5].height(), 0);
    EXPECT_GT(fronts[11].height(), fronts[2].height());  // 2500 > 1335
    EXPECT_GT(fronts[2].height(), fronts[6].height());   // 1335 > 500
    EXPECT_NEAR(fronts[2].height() / fronts[11].height(), 1335.0 / 2500.0, 0.01);
    EXPECT_DOUBLE_EQ(fronts[3].top(), zero);  // April is negative: it hangs from the zero line
    EXPECT_GT(fronts[3].height(), 0);
    for (int m : {2, 6, 11}) {
        SCOPED_TRACE(kMonthNames[m]);
        const QPoint centre = fronts[size_t(m)].center().toPoint();
        EXPECT_EQ(QColor(bars.pixel(centre)), points[size_t(m)].color);
    }
    // Every bar stands in its own place, left to right.
    for (size_t i = 1; i < fronts.size(); ++i) EXPECT_GT(fronts[i].left(), fronts[i - 1].right());

    // The pie keeps the points and looks different; the bars come back as they were.
    const std::vector<ChartPoint> before = points;
    QTest::mouseClick(f->btnTorta, Qt::LeftButton);
    EXPECT_EQ(f->ChartStats->kind(), ChartKind::Pie);
    const QImage pie = f->ChartStats->grab().toImage();
    EXPECT_NE(pie, bars);
    ASSERT_EQ(f->ChartStats->points().size(), before.size());
    QTest::mouseClick(f->btnBarre, Qt::LeftButton);
    QTest::mouseClick(f->btnBarre, Qt::LeftButton);  // bars again: nothing changes
    EXPECT_EQ(f->ChartStats->kind(), ChartKind::Bars);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(f->ChartStats->points()[i].value, before[i].value);
        EXPECT_EQ(f->ChartStats->points()[i].color, before[i].color);
    }
    EXPECT_EQ(f->ChartStats->grab().toImage(), bars);

    // The kind chosen stays for the next year opened.
    QTest::mouseClick(f->btnTorta, Qt::LeftButton);
    f->close();
    f = open();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->btnApri, Qt::LeftButton);
    EXPECT_EQ(f->ChartStats->kind(), ChartKind::Pie);
}

TEST_F(StatisticheTest, ThePrintMakesTheCopiesAskedOnce) {
    kvtest::writeInvoices(fatturaArchivePath(), kYear);
    TfrmStatistiche* f = open();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->btnApri, Qt::LeftButton);
    kvtest::PrintRecorder printer;
    struct Case {
        const char* answer;
        int copies;
    };
    const Case cases[] = {{"2", 2}, {"", 1}, {" 2", 1}, {"2a", 1}, {"12", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        printer.printed.clear();
        messages.clear();
        answerCopies(QLatin1String(c.answer));
        QTest::mouseClick(f->btnStampa, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Si vuole stampare il presente grafico statistico?")});
        ASSERT_EQ(printer.printed.size(), 1u);  // printed once, the printer makes the copies
        const PageModel& pages = printer.printed[0].pages;
        EXPECT_EQ(pages.copies, c.copies);
        EXPECT_EQ(pages.orientation, QPageLayout::Landscape);
        ASSERT_EQ(pages.pages.size(), 1);
        const PageImage* chart = kvtest::findImage(pages.pages[0], QStringLiteral("ChartStats"));
        ASSERT_NE(chart, nullptr);
        EXPECT_FALSE(chart->image.isNull());
    }
    EXPECT_EQ(askedCaption, QStringLiteral("Numero copie da stampare"));
    EXPECT_EQ(askedPrompt, QStringLiteral("Copie:"));
    EXPECT_EQ(proposed, QStringLiteral("1"));

    // The printed chart is the chart on screen, drawn by the same painter.
    printer.printed.clear();
    answerCopies(QStringLiteral("1"));
    QTest::mouseClick(f->btnStampa, Qt::LeftButton);
    ASSERT_EQ(printer.printed.size(), 1u);
    const QImage printed = kvtest::findImage(printer.printed[0].pages.pages[0], QStringLiteral("ChartStats"))->image;
    QImage same(printed.size(), QImage::Format_RGB32);
    {
        QPainter p(&same);
        paintChart(p, QRectF(QPointF(0, 0), QSizeF(same.size())), f->ChartStats->look(), f->ChartStats->kind(),
                   f->ChartStats->points());
    }
    EXPECT_EQ(printed.convertToFormat(QImage::Format_RGB32), same);

    // No, or cancelling the copies, prints nothing.
    printer.printed.clear();
    messages.answers = {false};
    QTest::mouseClick(f->btnStampa, Qt::LeftButton);
    answerCopies(QStringLiteral("3"), false);
    QTest::mouseClick(f->btnStampa, Qt::LeftButton);
    EXPECT_TRUE(printer.printed.empty());
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_TRUE(modal.scripts.empty());
}

namespace {

// A year with a different amount in every month, the greatest in January.
const std::vector<kvtest::IncomeInvoice> kEveryMonth = {
    {"1", "15/01/2026", "", "", "", "1200"}, {"2", "15/02/2026", "", "", "", "300"},
    {"3", "15/03/2026", "", "", "", "900"},  {"4", "15/04/2026", "", "", "", "600"},
    {"5", "15/05/2026", "", "", "", "1100"}, {"6", "15/06/2026", "", "", "", "450"},
    {"7", "15/07/2026", "", "", "", "800"},  {"8", "15/08/2026", "", "", "", "250"},
    {"9", "15/09/2026", "", "", "", "1000"}, {"10", "15/10/2026", "", "", "", "700"},
    {"11", "15/11/2026", "", "", "", "350"}, {"12", "15/12/2026", "", "", "", "950"},
};
const double kEveryMonthAmounts[] = {1200, 300, 900, 600, 1100, 450, 800, 250, 1000, 700, 350, 950};

// The box of the largest patch of pixels of exactly the colour `rgb` (pixels
// that touch by a side), or an empty box.
QRect largestPatch(const QImage& image, QRgb rgb) {
    const int w = image.width(), h = image.height();
    const auto same = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFFu) == (rgb & 0xFFFFFFu); };
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    QRect best;
    int bestCount = 0;
    std::vector<QPoint> stack;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[size_t(y0) * size_t(w) + size_t(x0)] || !same(x0, y0)) continue;
            QRect box(x0, y0, 1, 1);
            int count = 0;
            stack.assign(1, QPoint(x0, y0));
            seen[size_t(y0) * size_t(w) + size_t(x0)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++count;
                box |= QRect(p, QSize(1, 1));
                for (const QPoint& n : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
                    if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h) continue;
                    char& s = seen[size_t(n.y()) * size_t(w) + size_t(n.x())];
                    if (s || !same(n.x(), n.y())) continue;
                    s = 1;
                    stack.push_back(n);
                }
            }
            if (count > bestCount) {
                bestCount = count;
                best = box;
            }
        }
    return best;
}

// The front edge of the bars' floor as the image shows it: the lowest row with
// a run of the floor's grey, from its first pixel of that grey to its last.
struct FloorEdge {
    int y = -1;
    int left = 0, right = 0;  // right: one past the last pixel
};
FloorEdge floorEdge(const QImage& image) {
    const QRgb grey = qRgb(0xE8, 0xE8, 0xE8) & 0xFFFFFFu;
    FloorEdge f;
    for (int y = image.height() - 1; y >= 0 && f.y < 0; --y) {
        int first = -1, last = -1, count = 0;
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) == grey) {
                if (first < 0) first = x;
                last = x;
                ++count;
            }
        if (count >= 20) f = {y, first, last + 1};
    }
    return f;
}

}  // namespace

// The chart read from its pixels, as painted on screen and on paper: the floor
// the bars stand on is found in the image, and cut in twelve equal places, one a
// month; each month's bar, found by its colour, stands on the floor in its
// month's place, January first, and the bars' heights keep the ratios of the
// amounts. Nothing of the painter's own geometry is used.
TEST_F(StatisticheTest, EachMonthsBarStandsInItsPlaceWithAHeightThatFollowsItsAmount) {
    kvtest::writeInvoices(fatturaArchivePath(), kEveryMonth);
    TfrmStatistiche* f = open();
    ASSERT_NE(f, nullptr);
    openYear(f, QStringLiteral("2026"));
    ASSERT_TRUE(f->panContainer->isVisible());
    const std::vector<ChartPoint> points = f->ChartStats->points();
    ASSERT_EQ(points.size(), 12u);
    for (size_t m = 0; m < 12; ++m) ASSERT_EQ(points[m].value, kEveryMonthAmounts[m]) << kMonthNames[m];

    struct Case {
        const char* where;
        std::function<QImage()> paint;
    };
    const Case cases[] = {
        {"on screen",
         [f] {
             f->ChartStats->resize(1000, 640);
             return f->ChartStats->grab().toImage();
         }},
        {"on paper",
         [&] {
             kvtest::PrintRecorder printer;
             answerCopies(QStringLiteral("1"));
             QTest::mouseClick(f->btnStampa, Qt::LeftButton);
             EXPECT_EQ(printer.printed.size(), 1u);
             const PageImage* chart =
                 printer.printed.empty()
                     ? nullptr
                     : kvtest::findImage(printer.printed[0].pages.pages.value(0), QStringLiteral("ChartStats"));
             return chart ? chart->image : QImage();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const QImage image = c.paint().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        const FloorEdge floor = floorEdge(image);
        ASSERT_GE(floor.y, 0) << "no floor in the image";
        const double place = (floor.right - floor.left) / 12.0;
        ASSERT_GT(place, 20);
        std::vector<QRect> bars;
        for (size_t m = 0; m < 12; ++m) bars.push_back(largestPatch(image, points[m].color.rgb()));
        for (size_t m = 0; m < 12; ++m) {
            SCOPED_TRACE(kMonthNames[m]);
            const QRect& bar = bars[m];
            ASSERT_FALSE(bar.isEmpty());
            // In its month's place along the floor, standing on it.
            EXPECT_NEAR((bar.left() + bar.right() + 1) / 2.0, floor.left + (double(m) + 0.5) * place, 0.15 * place);
            EXPECT_NEAR(bar.bottom(), floor.y, 3);
            // As tall, beside January's, as its amount is beside January's.
            EXPECT_NEAR(double(bar.height()) / bars[0].height(), kEveryMonthAmounts[m] / kEveryMonthAmounts[0], 0.02);
        }
    }
}

TEST_F(StatisticheTest, HintsHelpAndExit) {
    EXPECT_EQ(Forms::get<TfrmStatistiche>()->panInfo->text(),
              QStringLiteral("Grafico statistico delle vendite annuali."));
    TfrmStatistiche* f = open();
    ASSERT_NE(f, nullptr);
    QString title, text;
    modal.scripts.push_back(kvtest::readHelp(title, text));
    QTest::mouseClick(f->imgGuida, Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Applicazione Grafici statistici fatturato."));
    EXPECT_EQ(text.split(QStringLiteral("\r\n\r\n")).size(), 4);

    QTest::mouseClick(f->btnApri, Qt::LeftButton);
    const std::vector<std::pair<QWidget*, const char*>> hints = {
        {f->btnBarre, "Visualizza le statistiche degli incassi sotto forma di grafico a barre tridimensionali."},
        {f->ChartStats, ""},
        {f->btnTorta, "Visualizza le statistiche degli incassi sotto forma di grafico a torta tridimensionale."},
        {f->btnStampa, "Stampa il grafico corrente."},
        {f->btnEsci, "Esci da questo ambiente di lavoro."},
        {f->cmdGuida, "Visualizza la pagina della guida sensibile al contesto."},
    };
    for (const auto& [control, hint] : hints) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(control, &enter);
        EXPECT_EQ(f->panInfo->text(), QLatin1String(hint)) << control->objectName().toStdString();
    }
    QTest::mouseClick(f->imgEsci, Qt::LeftButton);  // hidden on the chart panel: the exit picture of the year panel
    f->show();
    QTest::mouseClick(f->imgEsci, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Forms::get<TfrmAvvio>()->isVisible());
}
