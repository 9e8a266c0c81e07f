// Every print of the program with its longest values: each field the print reads
// filled to the capacity of its record field with the widest letter, once as one
// run without blanks and once as words. Read from the page model of each:
// - every line whole in its box and inside the printable area;
// - nothing under 6 points (the few captions a template draws smaller stay at
//   their own size), and captions beside a long value keep the template's size;
// - no two texts over each other;
// - every object's text printed whole, its lines read one after the other.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "common/clock.h"
#include "common/text.h"
#include "dialogs/logo_image.h"
#include "documents/documento_lists.h"
#include "documents/documento_record.h"
#include "documents/stampadocumento.h"
#include "einvoice/codes/code_tables.h"
#include "einvoice/fattura_imports.h"
#include "einvoice/fattura_lists.h"
#include "einvoice/fattura_record.h"
#include "einvoice/stampafat.h"
#include "registries/attrezzature_record.h"
#include "registries/clienti_record.h"
#include "registries/clienti_views.h"
#include "registries/flotta_record.h"
#include "registries/fornitori_record.h"
#include "registries/magazzino_record.h"
#include "registries/magazzino_views.h"
#include "schedule/scadenza_lists.h"
#include "schedule/scadenza_record.h"
#include "schedule/scadenza_rules.h"
#include "shortdocs/breve_lists.h"
#include "shortdocs/breve_record.h"
#include "shortdocs/stampa_pb.h"
#include "support/test_support.h"
#include "ui/reports/card_print.h"
#include "ui/reports/list_print.h"
#include "ui/reports/report.h"
#include "ui/reports/report_fonts.h"
#include "workcards/importa_articolo.h"
#include "workcards/lavoro_lists.h"
#include "workcards/lavoro_print.h"
#include "workcards/lavoro_record.h"

using namespace kv;

namespace {

// Every template keeps 10 mm of paper free on each side.
constexpr double kPaperBorder = 10;
constexpr double kLeastPoints = 6;
constexpr double kTolerance = 1e-6;

enum class Blanks { None, Words };

// `capacity` characters of the widest letter: one run, or words of seven letters.
QString longest(int capacity, Blanks blanks) {
    QString s(capacity, QLatin1Char('W'));
    if (blanks == Blanks::Words)
        for (int i = 7; i < capacity - 1; i += 8) s[i] = QLatin1Char(' ');
    return s;
}

// The longest text of each record field of `layout`, asked by field name or by
// the name of the control that shows it ("txtNote", "memTarga", "lblAnno").
using Texts = std::function<QString(const QString& name)>;
Texts longestOf(const RecordLayout& layout, Blanks blanks) {
    return [&layout, blanks](const QString& name) {
        int i = layout.indexOf(name);
        if (i < 0) i = layout.indexOf(name.mid(3));
        if (i < 0) {
            ADD_FAILURE() << "no field for " << name.toStdString();
            return QString();
        }
        return longest(layout.at(i).capacity, blanks);
    };
}

Record longestRecord(const RecordLayout& layout, Blanks blanks) {
    Record r(layout);
    for (int i = 0; i < layout.fieldCount(); ++i) r.set(i, longest(layout.at(i).capacity, blanks));
    return r;
}

QVector<CardRow> rowsOf(const CardPrintRows& rows) {
    QVector<CardRow> out;
    for (const auto& [caption, value] : rows) out.push_back({caption, value});
    return out;
}

// A list print of three lines of longest records.
Report listOf(const QString& title, const std::function<QString(const Record&)>& line, const RecordLayout& layout,
              Blanks blanks, const std::function<QStringList(const QStringList&)>& finish = nullptr) {
    QStringList lines(3, line(longestRecord(layout, blanks)));
    return ListPrint::report(title, finish ? finish(lines) : lines);
}

struct Print {
    const char* name;
    std::function<Report(Blanks)> report;
};

QDateTime clockNow() { return Clock::now(); }

// The lists of the code tables print the tables' own rows, whatever the blanks.
const char* const kCodeTables[] = {
    "TabellaTipoDocumento",     "TabellaDivisa", "TabellaProvincia",           "TabellaRegimeFiscale",
    "TabellaStatoLiquidazione", "TabellaPaese",  "TabellaCondizioniPagamento", "TabellaModalitaPagamento",
    "TabellaSocioUnico",        "TabellaNatura"};

std::vector<Print> withCodeTables(std::vector<Print> all) {
    for (int i = 0; i < int(std::size(kCodeTables)); ++i)
        all.push_back({kCodeTables[i], [i](Blanks) {
                           const CodeTable& t = codeTable(static_cast<CodeList>(i));
                           return ListPrint::report(t.printTitle, t.sortedRowTexts());
                       }});
    return all;
}

const std::vector<Print>& prints() {
    static const std::vector<Print> all = withCodeTables({
        // Registry cards and the schedule's card.
        {"CardCliente",
         [](Blanks b) {
             return CardPrint::report(clientiCardTitle(), rowsOf(clientiCardRows(longestOf(clientiLayout(), b))));
         }},
        {"CardAutomezzo",
         [](Blanks b) {
             return CardPrint::report(QStringLiteral("SCHEDA AUTOMEZZO"),
                                      rowsOf(flottaPrintRows(longestOf(flottaLayout(), b))));
         }},
        {"CardFornitore",
         [](Blanks b) {
             return CardPrint::report(fornitoriCardTitle(), rowsOf(fornitoriCardRows(longestOf(fornitoriLayout(), b))));
         }},
        {"CardArticolo",
         [](Blanks b) {
             return CardPrint::report(magazzinoCardTitle(), rowsOf(magazzinoCardRows(longestOf(magazzinoLayout(), b))));
         }},
        {"CardAttrezzatura",
         [](Blanks b) {
             return CardPrint::report(attrezzatureCardTitle(),
                                      rowsOf(attrezzatureCardRows(longestOf(attrezzatureLayout(), b))));
         }},
        {"CardScadenza",
         [](Blanks b) {
             const auto rows = scadenzaPrintRows(longestOf(scadenzaLayout(), b));
             return CardPrint::report(scadenzaPrintTitle(), rowsOf(CardPrintRows(rows.begin(), rows.end())));
         }},
        // The work card and its print with the lines.
        {"SchedaLavoro",
         [](Blanks b) {
             SchedaStampa s;
             for (const RecordLayout::Field& f : lavoroLayout().fields())
                 s.campi.insert(f.name, longest(f.capacity, b));
             return reportLavoro(ModelloLavoro::Scheda, s, defaultLogo(), clockNow());
         }},
        {"SchedaLavoroDettaglio",
         [](Blanks b) {
             SchedaStampa s;
             for (const RecordLayout::Field& f : lavoroLayout().fields())
                 s.campi.insert(f.name, longest(f.capacity, b));
             return reportLavoro(ModelloLavoro::Dettaglio, s, defaultLogo(), clockNow());
         }},
        // The 50-line documents, front and back, and the invoice's two pages.
        {"DDTFronte",
         [](Blanks b) {
             return documentoFronte(documentoTwin(DocumentoKind::DDT), longestOf(documentoLayout(), b), defaultLogo(),
                                    clockNow());
         }},
        {"PreventivoFronte",
         [](Blanks b) {
             return documentoFronte(documentoTwin(DocumentoKind::Preventivi), longestOf(documentoLayout(), b),
                                    defaultLogo(), clockNow());
         }},
        {"DDTRetro", [](Blanks b) { return documentoRetro(DocumentoKind::DDT, longestOf(documentoLayout(), b)); }},
        {"PreventivoRetro",
         [](Blanks b) { return documentoRetro(DocumentoKind::Preventivi, longestOf(documentoLayout(), b)); }},
        {"FatturaPagina1",
         [](Blanks b) { return sintesiFatturaPagina1(longestOf(fatturaLayout(), b), defaultLogo()); }},
        {"FatturaPagina2", [](Blanks b) { return sintesiFatturaPagina2(longestOf(fatturaLayout(), b)); }},
        // The 30-line documents: paper, preview and PDF copies.
        {"PreventivoBreveCarta",
         [](Blanks b) {
             return breveReport(BreveKind::Preventivo, BreveOutput::Print,
                                longestOf(breveLayout(BreveKind::Preventivo), b), defaultLogo());
         }},
        {"PreventivoBreveAnteprima",
         [](Blanks b) {
             return breveReport(BreveKind::Preventivo, BreveOutput::Preview,
                                longestOf(breveLayout(BreveKind::Preventivo), b), defaultLogo());
         }},
        {"PreventivoBrevePdf",
         [](Blanks b) {
             return breveReport(BreveKind::Preventivo, BreveOutput::Pdf,
                                longestOf(breveLayout(BreveKind::Preventivo), b), defaultLogo());
         }},
        {"DDTBreveCarta",
         [](Blanks b) {
             return breveReport(BreveKind::DDT, BreveOutput::Print, longestOf(breveLayout(BreveKind::DDT), b),
                                defaultLogo());
         }},
        {"DDTBreveAnteprima",
         [](Blanks b) {
             return breveReport(BreveKind::DDT, BreveOutput::Preview, longestOf(breveLayout(BreveKind::DDT), b),
                                defaultLogo());
         }},
        {"DDTBrevePdf",
         [](Blanks b) {
             return breveReport(BreveKind::DDT, BreveOutput::Pdf, longestOf(breveLayout(BreveKind::DDT), b),
                                defaultLogo());
         }},
        // The lists of the search, list and summary windows.
        {"ElencoClienti",
         [](Blanks b) { return listOf(QStringLiteral("Elenco clienti"), clientiSearchLine, clientiLayout(), b); }},
        {"ElencoClientiDaRicontattare",
         [](Blanks b) {
             return listOf(QStringLiteral("Clienti da ricontattare"), clientiRicontattaLine, clientiLayout(), b);
         }},
        {"ElencoAutomezzi",
         [](Blanks b) { return listOf(QStringLiteral("Elenco automezzi"), flottaLine, flottaLayout(), b); }},
        {"ElencoFornitori",
         [](Blanks b) {
             return listOf(QStringLiteral("Elenco fornitori"), fornitoriSearchLine, fornitoriLayout(), b);
         }},
        {"ElencoFornitoriDaRicontattare",
         [](Blanks b) {
             return listOf(QStringLiteral("Fornitori da ricontattare"), fornitoriRicontattaLine, fornitoriLayout(), b);
         }},
        {"ElencoArticoli",
         [](Blanks b) { return listOf(QStringLiteral("Elenco articoli"), magazzinoLine, magazzinoLayout(), b); }},
        {"Inventario",
         [](Blanks b) {
             return listOf(inventarioPrintTitle(longest(50, b)), inventarioLine, magazzinoLayout(), b,
                           [b](const QStringList& lines) { return inventarioPrintLines(lines, longest(15, b)); });
         }},
        {"ElencoAttrezzature",
         [](Blanks b) {
             return listOf(QStringLiteral("Elenco attrezzature"), attrezzatureLine, attrezzatureLayout(), b);
         }},
        {"ValoreAttrezzature",
         [](Blanks b) {
             return listOf(attrezzatureValorePrintTitle(longest(15, b)), attrezzatureValoreLine, attrezzatureLayout(),
                           b);
         }},
        {"ElencoScadenze",
         [](Blanks b) { return listOf(QStringLiteral("Scadenze"), scadenzaListLine, scadenzaLayout(), b); }},
        {"ElencoSchede",
         [](Blanks b) {
             // The summary of the work cards closes with the interval and the total.
             return listOf(QStringLiteral("Riepilogo schede di lavoro"), lavoroListLine, lavoroLayout(), b,
                           [b](const QStringList& lines) {
                               return lines +
                                      QStringList{QStringLiteral("- - - - - - - - - - - - - - - -"),
                                                  QStringLiteral("INTERVALLO SELEZIONATO:    Dal   ") + longest(10, b) +
                                                      QStringLiteral("   al   ") + longest(10, b),
                                                  QString::fromUtf8("TOTALE: \u20ac ") + longest(15, b)};
                           });
         }},
        {"ElencoArticoliDaImportare",
         [](Blanks b) {
             return listOf(QStringLiteral("Riepilogo articoli in magazzino"), articleListLine, magazzinoLayout(), b);
         }},
        {"ElencoArticoliFattura",
         [](Blanks b) { return listOf(QStringLiteral("Articoli"), articleImportListLine, magazzinoLayout(), b); }},
        {"ElencoDocumentiFattura",
         [](Blanks b) {
             return listOf(
                 QStringLiteral("Documenti"),
                 [](const Record& r) { return documentImportListLine(r, DocumentoKind::DDT); }, documentoLayout(), b);
         }},
        {"ElencoFatture",
         [](Blanks b) { return listOf(QStringLiteral("Fatture"), fatturaListLine, fatturaLayout(), b); }},
        {"ElencoDocumenti",
         [](Blanks b) { return listOf(QStringLiteral("Documenti"), documentoListLine, documentoLayout(), b); }},
        {"ElencoPreventiviBrevi",
         [](Blanks b) {
             return listOf(
                 QStringLiteral("Preventivi"), [](const Record& r) { return breveListLine(BreveKind::Preventivo, r); },
                 breveLayout(BreveKind::Preventivo), b);
         }},
        {"ElencoDDTBrevi",
         [](Blanks b) {
             return listOf(
                 QStringLiteral("DDT"), [](const Record& r) { return breveListLine(BreveKind::DDT, r); },
                 breveLayout(BreveKind::DDT), b);
         }},
    });
    return all;
}

QString withoutBlanks(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Where a line's text stands in its box, as the painter aligns it.
QRectF inked(const PageText& t) {
    const double w = reportTextWidth(t.font, t.text);
    double x = t.rect.left();
    if (t.align & Qt::AlignRight)
        x = t.rect.right() - w;
    else if (t.align & Qt::AlignHCenter)
        x = t.rect.center().x() - w / 2;
    return QRectF(x, t.rect.top(), w, t.rect.height());
}

// Every text object of a template, as the template draws it.
QVector<Report::Object> textObjects(const Report& r) {
    QVector<Report::Object> out;
    for (const Report::Object& o : r.pageObjects())
        if (o.kind == Report::Object::Kind::Text) out << o;
    for (const Report::Band& b : r.bands())
        for (const Report::Object& o : b.objects)
            if (o.kind == Report::Object::Kind::Text) out << o;
    return out;
}

// Whether an object stands in a page header or footer.
bool onEveryPage(const Report& r, const QString& name) {
    for (const Report::Band& b : r.bands())
        if (b.kind == Report::Band::Kind::PageHeader || b.kind == Report::Band::Kind::PageFooter)
            for (const Report::Object& o : b.objects)
                if (o.name == name) return true;
    return false;
}

class LongestValuesTest : public kvtest::UiTest, public ::testing::WithParamInterface<std::tuple<size_t, Blanks>> {};

TEST_P(LongestValuesTest, PrintWholeReadableAndApart) {
    const Print& print = prints().at(std::get<0>(GetParam()));
    const Report r = print.report(std::get<1>(GetParam()));
    ASSERT_TRUE(r.isValid());
    const PageModel pm = r.layout();
    ASSERT_FALSE(pm.pages.isEmpty());
    const QSizeF paper = pm.paperSize();
    const QRectF area(kPaperBorder, kPaperBorder, paper.width() - 2 * kPaperBorder, paper.height() - 2 * kPaperBorder);

    QHash<QString, double> drawnSize;
    for (const Report::Object& o : textObjects(r)) drawnSize.insert(o.name, o.font.pointSize);

    for (int k = 0; k < pm.pages.size(); ++k) {
        const QVector<PageText>& texts = pm.pages.at(k).texts;
        for (int i = 0; i < texts.size(); ++i) {
            const PageText& t = texts.at(i);
            SCOPED_TRACE(QStringLiteral("page %1, %2 \"%3\" at %4 pt")
                             .arg(k + 1)
                             .arg(t.name, t.text)
                             .arg(t.font.pointSize)
                             .toStdString());
            ASSERT_TRUE(drawnSize.contains(t.name));
            EXPECT_GE(t.font.pointSize, qMin(kLeastPoints, drawnSize.value(t.name)) - kTolerance);
            EXPECT_LE(reportTextWidth(t.font, t.text), t.rect.width() + kTolerance);
            EXPECT_TRUE(area.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(t.rect));
            if (t.text.trimmed().isEmpty()) continue;
            const QRectF ink = inked(t);
            for (int j = i + 1; j < texts.size(); ++j) {
                const PageText& u = texts.at(j);
                if (u.text.trimmed().isEmpty()) continue;
                const QRectF common = ink.intersected(inked(u));
                EXPECT_FALSE(common.width() > kTolerance && common.height() > kTolerance)
                    << "over " << u.name.toStdString() << " \"" << u.text.toStdString() << "\"";
            }
        }
    }

    const QDateTime stamp = Clock::now();
    for (const Report::Object& o : textObjects(r)) {
        SCOPED_TRACE(o.name.toStdString());
        QString expected = r.text(o.name);
        if (o.expandDateTime)
            expected.replace(QLatin1String("[DATE]"), dateText(stamp.date()))
                .replace(QLatin1String("[TIME]"), stamp.time().toString(QStringLiteral("hh:mm:ss")));
        if (o.pageNumbers) {
            // Numbered among the report's own pages: a page header's or footer's
            // text on each page with its number, any other once.
            const auto numbered = [&](int page) {
                return QString(expected)
                    .replace(QLatin1String("[PAGES]"), QString::number(pm.pages.size()))
                    .replace(QLatin1String("[PAGE]"), QString::number(page));
            };
            QString all;
            for (int k = 1; k <= (onEveryPage(r, o.name) ? pm.pages.size() : 1); ++k) all += numbered(k);
            expected = all;
        }
        QString printed, atDrawnSize;
        bool smaller = false;
        for (const Page& p : pm.pages)
            for (const PageText& t : p.texts) {
                if (t.name != o.name) continue;
                printed += t.text;
                if (qAbs(t.font.pointSize - o.font.pointSize) < kTolerance)
                    atDrawnSize += t.text;
                else
                    smaller = true;
            }
        // Whole, read one line after the other.
        EXPECT_EQ(withoutBlanks(printed), withoutBlanks(expected));
        // The captions keep the template's size where the values print smaller.
        if (!o.captions.isEmpty() && smaller) {
            QString captions;
            const QString text = o.lines.join(QLatin1Char('\n'));
            for (const auto& c : o.captions) captions += text.mid(c.first, c.second);
            EXPECT_EQ(withoutBlanks(atDrawnSize), withoutBlanks(captions));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPrint, LongestValuesTest,
                         ::testing::Combine(::testing::Range(size_t(0), prints().size()),
                                            ::testing::Values(Blanks::None, Blanks::Words)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, Blanks>>& info) {
                             return std::string(prints().at(std::get<0>(info.param)).name) +
                                    (std::get<1>(info.param) == Blanks::None ? "_OneRun" : "_Words");
                         });

}  // namespace
