// Every print of the program with its longest values: each field the print reads
// filled to the capacity of its record field with the widest letter, once as one
// run without blanks and once as words. Read from the page model of each:
// - every line whole in its box and inside the printable area;
// - nothing under 6 points (the few captions a template draws smaller stay at
//   their own size), and captions beside a long value keep the template's size;
// - no two texts over each other;
// - every object's text printed whole, its lines read one after the other (the
//   texts that stand on every page, or on every page added, whole on each).
// Where the values grow a print on to more pages, every page added carries its
// document's kind, number and date, every page "Pagina N di M", a page that
// continues rows their column captions, and no caption stands on a page without
// what it labels; the same holds whatever line of a print its first page's foot
// falls on.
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
#include "support/page_lookup.h"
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
    return ListPrint::report(title, finish ? finish(lines) : lines).value();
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
                           return ListPrint::report(t.printTitle, t.sortedRowTexts()).value();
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

QString withoutBlanks(QString s) {
    static const QRegularExpression blanks(QStringLiteral("\\s"));  // compiled once: it is used for every text
    return s.remove(blanks);
}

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

// Where the text of an object of a template prints: once, spread over the pages
// it runs on; on every page (a page header's or footer's); on every page after
// the first (a continuation band's); once more on each page that continues the
// rows it heads (a column caption); or nowhere (the page text of a document of
// several pages, in a document of one).
enum class Prints { Once, EveryPage, AddedPages, WithRows, Nowhere };
Prints printsOf(const Report& r, const Report::Object& object, int pages) {
    if (!object.captionOf.isEmpty()) return Prints::WithRows;
    for (const Report::Band& b : r.bands())
        for (const Report::Object& o : b.objects) {
            if (o.name != object.name) continue;
            if (b.kind == Report::Band::Kind::Continuation) return Prints::AddedPages;
            if (b.kind == Report::Band::Kind::PageHeader || b.kind == Report::Band::Kind::PageFooter)
                return b.severalPages && pages == 1 ? Prints::Nowhere : Prints::EveryPage;
        }
    return Prints::Once;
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
        // Measured once: each text is compared with every other on its page.
        QVector<QRectF> inks;
        for (const PageText& t : texts) inks << inked(t);
        for (int i = 0; i < texts.size(); ++i) {
            const PageText& t = texts.at(i);
            SCOPED_TRACE(QStringLiteral("page %1, %2 \"%3\" at %4 pt")
                             .arg(k + 1)
                             .arg(t.name, t.text)
                             .arg(t.font.pointSize)
                             .toStdString());
            ASSERT_TRUE(drawnSize.contains(t.name));
            EXPECT_GE(t.font.pointSize, qMin(kLeastPoints, drawnSize.value(t.name)) - kTolerance);
            EXPECT_LE(inks.at(i).width(), t.rect.width() + kTolerance);  // the text's width
            EXPECT_TRUE(area.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(t.rect));
            if (t.text.trimmed().isEmpty()) continue;
            for (int j = i + 1; j < texts.size(); ++j) {
                const PageText& u = texts.at(j);
                if (u.text.trimmed().isEmpty()) continue;
                const QRectF common = inks.at(i).intersected(inks.at(j));
                EXPECT_FALSE(common.width() > kTolerance && common.height() > kTolerance)
                    << "over " << u.name.toStdString() << " \"" << u.text.toStdString() << "\"";
            }
        }
    }

    const QDateTime stamp = Clock::now();
    const int pages = int(pm.pages.size());
    for (const Report::Object& o : textObjects(r)) {
        SCOPED_TRACE(o.name.toStdString());
        // A continuation band's text may print another object's.
        QString expected = r.text(o.sameAs.isEmpty() ? o.name : o.sameAs);
        if (o.expandDateTime)
            expected.replace(QLatin1String("[DATE]"), dateText(stamp.date()))
                .replace(QLatin1String("[TIME]"), stamp.time().toString(QStringLiteral("hh:mm:ss")));
        // Numbered among the report's own pages.
        const auto numbered = [&](int page) {
            if (!o.pageNumbers) return withoutBlanks(expected);
            return withoutBlanks(QString(expected)
                                     .replace(QLatin1String("[PAGES]"), QString::number(pages))
                                     .replace(QLatin1String("[PAGE]"), QString::number(page)));
        };
        QStringList printed;  // on each page
        QString atDrawnSize;
        bool smaller = false;
        for (const Page& p : pm.pages) {
            printed << QString();
            for (const PageText& t : p.texts) {
                if (t.name != o.name) continue;
                printed.last() += withoutBlanks(t.text);
                if (qAbs(t.font.pointSize - o.font.pointSize) < kTolerance)
                    atDrawnSize += t.text;
                else
                    smaller = true;
            }
        }
        // Whole, read one line after the other: once, or whole on each page it
        // stands on.
        switch (printsOf(r, o, pages)) {
        case Prints::Once:
            EXPECT_EQ(printed.join(QString()), numbered(1));
            break;
        case Prints::EveryPage:
        case Prints::AddedPages:
        case Prints::Nowhere: {
            const Prints where = printsOf(r, o, pages);
            QStringList each;
            for (int k = 1; k <= pages; ++k)
                each << (where == Prints::Nowhere || (where == Prints::AddedPages && k == 1) ? QString() : numbered(k));
            EXPECT_EQ(printed, each);
            break;
        }
        case Prints::WithRows:
            EXPECT_TRUE(printed.contains(numbered(1)));
            for (const QString& onPage : printed)
                if (!onPage.isEmpty()) EXPECT_EQ(onPage, numbered(1));
            break;
        }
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

// ---------------------------------------------------------------- pages that stand on their own

const Print& printNamed(const char* name) {
    for (const Print& p : prints())
        if (qstrcmp(p.name, name) == 0) return p;
    ADD_FAILURE() << "no print " << name;
    return prints().front();
}

// What the pages that a print grows on to carry, so that a loose page is matched
// to its document, and the captions that never stand on a page without what they
// label.
struct Standing {
    const char* print;  // as prints() names it
    // The objects of the document's first page whose texts every later page
    // prints, each whole in one object: its kind, number and date.
    QStringList identity;
    // That first page, where the print is a later part of its document; else the
    // print itself.
    std::function<Report(Blanks)> firstPage = {};
    // The column captions that head every page that holds a row, and the rows.
    QStringList captions = {};
    QString rows = {};
    // Captions and what they label, besides the template's "keepWith".
    QVector<QPair<QString, QString>> labels = {};
};

const QStringList kDocumentIdentity = {QStringLiteral("txtTipoDocumento"), QStringLiteral("titNumero"),
                                       QStringLiteral("txtNumero"), QStringLiteral("titData"),
                                       QStringLiteral("txtData")};
const QStringList kCardIdentity = {QStringLiteral("txtTitolo"), QStringLiteral("titCampo01"),
                                   QStringLiteral("txtCampo01")};
const QStringList kWorkCardIdentity = {QStringLiteral("txtNumScheda"), QStringLiteral("txtData")};
const QStringList kShortIdentity = {QStringLiteral("txtNumFatt"), QStringLiteral("txtData")};

const QStringList kLinesCaptions = {QStringLiteral("titQuant"),      QStringLiteral("titDescBene"),
                                    QStringLiteral("titPrezzoUni"),  QStringLiteral("titPercSconto"),
                                    QStringLiteral("titImponibile"), QStringLiteral("titPercIva"),
                                    QStringLiteral("titPrezzoTot")};
const QString kLinesRows =
    QStringLiteral("txt(Quant|DescBene|PrezzoUni|PercSconto|Imponibile|PercIva|PrezzoTot)\\d\\d");
const QStringList kShortCaptions = {QStringLiteral("titQuant"),      QStringLiteral("titCodice"),
                                    QStringLiteral("titDesc"),       QStringLiteral("titPrezzo"),
                                    QStringLiteral("titPercSconto"), QStringLiteral("titImporto")};
const QString kShortRows = QStringLiteral("txt(Quant|Codice|Desc|Prezzo|PercSconto|Importo)\\d\\d");
const QVector<QPair<QString, QString>> kWorkCardSignatures = {
    {QStringLiteral("titFirmaMeccanico"), QStringLiteral("linFirmaMeccanico")},
    {QStringLiteral("titFirmaCliente"), QStringLiteral("linFirmaCliente")}};
const QVector<QPair<QString, QString>> kFrontSignatures = {
    {QStringLiteral("titFirmaCliente"), QStringLiteral("rigaFirma1")},
    {QStringLiteral("titFirmaPrestatore"), QStringLiteral("rigaFirma2")}};
const QVector<QPair<QString, QString>> kShortSignatures = {
    {QStringLiteral("titFirmaVettore"), QStringLiteral("Line3")},
    {QStringLiteral("titFirmaCliente"), QStringLiteral("Line3")}};

const std::vector<Standing>& standings() {
    static const std::vector<Standing> all = {
        {"CardCliente", kCardIdentity},
        {"CardAutomezzo", kCardIdentity},
        {"CardFornitore", kCardIdentity},
        {"CardArticolo", kCardIdentity},
        {"CardAttrezzatura", kCardIdentity},
        {"CardScadenza", kCardIdentity},
        {"SchedaLavoro", kWorkCardIdentity, nullptr, {}, {}, kWorkCardSignatures},
        {"SchedaLavoroDettaglio",
         kWorkCardIdentity,
         nullptr,
         {QStringLiteral("titQuant"), QStringLiteral("titCodice"), QStringLiteral("titDescrizione"),
          QStringLiteral("titPrezzo"), QStringLiteral("titPercSconto")},
         QStringLiteral("txt(Quant|Codice|Descrizione|Prezzo|PercSconto)\\d\\d"),
         kWorkCardSignatures},
        {"DDTFronte", kDocumentIdentity, nullptr, {}, {}, kFrontSignatures},
        {"PreventivoFronte", kDocumentIdentity, nullptr, {}, {}, kFrontSignatures},
        {"DDTRetro", kDocumentIdentity, printNamed("DDTFronte").report, kLinesCaptions, kLinesRows},
        {"PreventivoRetro", kDocumentIdentity, printNamed("PreventivoFronte").report, kLinesCaptions, kLinesRows},
        {"FatturaPagina1", kDocumentIdentity},
        {"FatturaPagina2", kDocumentIdentity, printNamed("FatturaPagina1").report, kLinesCaptions, kLinesRows},
        {"PreventivoBreveCarta", kShortIdentity, nullptr, kShortCaptions, kShortRows},
        {"PreventivoBreveAnteprima", kShortIdentity, nullptr, kShortCaptions, kShortRows},
        {"PreventivoBrevePdf", kShortIdentity, nullptr, kShortCaptions, kShortRows},
        {"DDTBreveCarta", kShortIdentity, nullptr, kShortCaptions, kShortRows, kShortSignatures},
        {"DDTBreveAnteprima", kShortIdentity, nullptr, kShortCaptions, kShortRows, kShortSignatures},
        {"DDTBrevePdf", kShortIdentity, nullptr, kShortCaptions, kShortRows, kShortSignatures},
    };
    return all;
}

const Standing& standingOf(const char* print) {
    for (const Standing& s : standings())
        if (qstrcmp(s.print, print) == 0) return s;
    ADD_FAILURE() << "no standing for " << print;
    return standings().front();
}

// An object of a template, wherever it stands.
const Report::Object* objectOf(const Report& r, const QString& name) {
    for (const Report::Object& o : r.pageObjects())
        if (o.name == name) return &o;
    for (const Report::Band& b : r.bands())
        for (const Report::Object& o : b.objects)
            if (o.name == name) return &o;
    return nullptr;
}

// The pages (from 0) on which an object prints: a text where it prints a line
// that is not blank, a line where it is drawn.
QVector<int> pagesOf(const PageModel& pm, const QString& name) {
    QVector<int> out;
    for (int k = 0; k < pm.pages.size(); ++k) {
        bool on = false;
        for (const PageText& t : pm.pages.at(k).texts) on = on || (t.name == name && !t.text.trimmed().isEmpty());
        for (const PageLine& l : pm.pages.at(k).lines) on = on || l.name == name;
        if (on) out << k;
    }
    return out;
}

// The laid-out pages of a print checked against what they must carry:
// - every page after the first prints, each whole in one object, the texts
//   `identity` (the kind, number and date of its document);
// - every page of a print of several pages prints "Pagina N di M";
// - every page that holds a row prints the rows' column captions, and no page
//   prints them without a row;
// - a caption and what it labels start on one page, a labelled rule (a
//   signature's line) wholly on the caption's page.
void expectStandsOnItsOwn(const Report& r, const PageModel& pm, const Standing& s, const QStringList& identity) {
    const int pages = int(pm.pages.size());
    QVector<QHash<QString, QString>> printed(pages);  // each object's text on each page, without blanks
    for (int k = 0; k < pages; ++k)
        for (const PageText& t : pm.pages.at(k).texts) printed[k][t.name] += withoutBlanks(t.text);
    const QRegularExpression row(QStringLiteral("^(%1)$").arg(s.rows));
    for (int k = 0; k < pages; ++k) {
        SCOPED_TRACE(QStringLiteral("page %1 of %2").arg(k + 1).arg(pages).toStdString());
        const QList<QString> texts = printed.at(k).values();
        if (k > 0)
            for (const QString& id : identity)
                EXPECT_TRUE(texts.contains(withoutBlanks(id))) << "no \"" << id.toStdString() << "\"";
        if (pages > 1) EXPECT_TRUE(texts.contains(QStringLiteral("Pagina%1di%2").arg(k + 1).arg(pages)));
        if (s.captions.isEmpty()) continue;
        bool rows = false;
        for (auto it = printed.at(k).begin(); it != printed.at(k).end(); ++it)
            rows = rows || (!it.value().isEmpty() && row.match(it.key()).hasMatch());
        for (const QString& caption : s.captions)
            EXPECT_EQ(printed.at(k).value(caption).isEmpty(), !rows) << caption.toStdString();
    }
    QVector<QPair<QString, QString>> labels = s.labels;
    for (const Report::Object& o : textObjects(r))
        for (const QString& kept : o.keepWith) labels.push_back({o.name, kept});
    for (const auto& [caption, labelled] : labels) {
        const QVector<int> captionPages = pagesOf(pm, caption);
        if (captionPages.isEmpty()) continue;
        const Report::Object* o = objectOf(r, labelled);
        ASSERT_NE(o, nullptr) << labelled.toStdString();
        const QVector<int> labelledPages = pagesOf(pm, labelled);
        if (o->kind == Report::Object::Kind::Line)
            EXPECT_EQ(labelledPages, QVector<int>{captionPages.first()})
                << caption.toStdString() << " and " << labelled.toStdString();
        else
            EXPECT_EQ(labelledPages.value(0, -1), captionPages.first())
                << caption.toStdString() << " and " << labelled.toStdString();
    }
}

QStringList identityOf(const Report& firstPage, const QStringList& objects) {
    QStringList out;
    for (const QString& o : objects) out << firstPage.text(o);
    return out;
}

class AddedPagesTest : public kvtest::UiTest, public ::testing::WithParamInterface<std::tuple<size_t, Blanks>> {};

// Every print that its longest values grow on to more pages: each page after
// the first carries its document's kind, number and date and "Pagina N di M",
// and the column captions of the rows it continues; no caption stands apart from
// what it labels.
TEST_P(AddedPagesTest, EveryAddedPageStandsOnItsOwn) {
    const Standing& s = standings().at(std::get<0>(GetParam()));
    const Blanks blanks = std::get<1>(GetParam());
    const Report r = printNamed(s.print).report(blanks);
    ASSERT_TRUE(r.isValid());
    const PageModel pm = r.layout();
    // The longest values do grow every one of these prints on to more pages.
    ASSERT_GE(pm.pages.size(), 2);
    expectStandsOnItsOwn(r, pm, s, identityOf(s.firstPage ? s.firstPage(blanks) : r, s.identity));
}

INSTANTIATE_TEST_SUITE_P(EveryGrowingPrint, AddedPagesTest,
                         ::testing::Combine(::testing::Range(size_t(0), standings().size()),
                                            ::testing::Values(Blanks::None, Blanks::Words)),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, Blanks>>& info) {
                             return std::string(standings().at(std::get<0>(info.param)).print) +
                                    (std::get<1>(info.param) == Blanks::None ? "_OneRun" : "_Words");
                         });

// The prints with signatures and column captions, with ordinary values and one
// field above them growing a line at a time, so that the foot of the first page
// falls in turn on every object below it: whatever the break, a signature's
// caption stays with its line, and the pages added stand on their own.
struct Growing {
    const char* print;  // whose standing holds
    std::function<Report(const QString& grown)> report;
};

const QString kOrdinary = QStringLiteral("Rossi");

SchedaStampa workCard(const char* grown, const QString& text) {
    SchedaStampa s;
    for (const RecordLayout::Field& f : lavoroLayout().fields())
        s.campi.insert(f.name, f.name == QLatin1String(grown) ? text : kOrdinary);
    return s;
}

const Growing kGrowing[] = {
    {"SchedaLavoro",
     [](const QString& grown) {
         return reportLavoro(ModelloLavoro::Scheda, workCard("Anomalie", grown), defaultLogo(), clockNow());
     }},
    {"SchedaLavoroDettaglio",
     [](const QString& grown) {
         return reportLavoro(ModelloLavoro::Dettaglio, workCard("Olio", grown), defaultLogo(), clockNow());
     }},
    {"DDTFronte",
     [](const QString& grown) {
         return documentoFronte(
             documentoTwin(DocumentoKind::DDT),
             [&grown](const QString& field) { return field == QLatin1String("Note") ? grown : kOrdinary; },
             defaultLogo(), clockNow());
     }},
    {"PreventivoFronte",
     [](const QString& grown) {
         return documentoFronte(
             documentoTwin(DocumentoKind::Preventivi),
             [&grown](const QString& field) { return field == QLatin1String("Note") ? grown : kOrdinary; },
             defaultLogo(), clockNow());
     }},
    {"DDTBreveCarta",
     [](const QString& grown) {
         return breveReport(
             BreveKind::DDT, BreveOutput::Print,
             [&grown](const QString& control) { return control == QLatin1String("txtNote") ? grown : kOrdinary; },
             defaultLogo());
     }},
};

class GrowingPrintTest : public kvtest::UiTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(GrowingPrintTest, NoBreakPartsACaptionFromWhatItLabels) {
    const Growing& g = kGrowing[GetParam()];
    const Standing& s = standingOf(g.print);
    QStringList lines;
    bool grew = false;
    // A line at 6 points is 2.54 mm: 40 lines move the foot of the first page
    // over the last 100 mm of the page.
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(QStringLiteral("%1 lines").arg(n).toStdString());
        lines << QStringLiteral("riga %1").arg(n);
        const Report r = g.report(lines.join(QLatin1Char('\n')));
        const PageModel pm = r.layout();
        grew = grew || pm.pages.size() > 1;
        expectStandsOnItsOwn(r, pm, s, identityOf(r, s.identity));
    }
    EXPECT_TRUE(grew);
}

INSTANTIATE_TEST_SUITE_P(Signatures, GrowingPrintTest, ::testing::Range(size_t(0), std::size(kGrowing)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(kGrowing[info.param].print);
                         });

}  // namespace

namespace {

// The conditions of a 50-line document's front, each as long as its field holds
// and then all of them, grow their boxes, some of them beside the box of the
// agreed amounts: the box, moved or not, carries its captions and values with
// it, each where the template puts it in the box, and no two texts print over
// each other.
class AgreedAmountsTest : public kvtest::UiTest, public ::testing::WithParamInterface<DocumentoKind> {};

TEST_P(AgreedAmountsTest, TheBoxKeepsItsCaptionsAndValuesTogether) {
    const DocumentoTwin& twin = documentoTwin(GetParam());
    const QStringList conditions = {QStringLiteral("Causale"),         QStringLiteral("Riferimenti"),
                                    QStringLiteral("Porto"),           QStringLiteral("Cura"),
                                    QStringLiteral("InizioTrasporto"), QStringLiteral("Consegna")};
    const QStringList amounts = {QStringLiteral("titPrezzo"),  QStringLiteral("txtPrezzo"),
                                 QStringLiteral("titAcconto"), QStringLiteral("txtAcconto"),
                                 QStringLiteral("titSaldo"),   QStringLiteral("txtSaldo")};
    const Texts longestText = longestOf(documentoLayout(), Blanks::Words);
    const auto front = [&twin, &longestText](const QStringList& grown) {
        return documentoFronte(
            twin, [&](const QString& field) { return grown.contains(field) ? longestText(field) : kOrdinary; },
            defaultLogo(), clockNow());
    };
    const Report drawn = front({});
    const Report::Object* box = objectOf(drawn, QStringLiteral("boxImporti"));
    ASSERT_NE(box, nullptr);

    QVector<QStringList> cases;
    for (const QString& c : conditions) cases << QStringList{c};
    cases << conditions;
    for (const QStringList& grown : cases) {
        SCOPED_TRACE(grown.join(QLatin1Char(' ')).toStdString());
        const Report r = front(grown);
        const PageModel pm = r.layout();
        // The grown boxes did grow.
        for (const QString& field : grown) {
            const QString name = QLatin1String("txt") + field;
            const Report::Object* o = objectOf(drawn, name);
            ASSERT_NE(o, nullptr) << name.toStdString();
            double height = 0;
            for (const Page& p : pm.pages)
                for (const PageText& t : p.texts)
                    if (t.name == name) height += t.rect.height();
            EXPECT_GT(height, o->box.height()) << name.toStdString();
        }
        QVector<const Page*> withBox;
        for (const Page& p : pm.pages)
            if (kvtest::findRect(p, QStringLiteral("boxImporti"))) withBox << &p;
        ASSERT_EQ(withBox.size(), 1) << "the pages that print the box";
        const Page& page = *withBox.first();
        const PageRect* printed = nullptr;
        ASSERT_TRUE(kvtest::onPage(page, QStringLiteral("boxImporti"), &printed));
        const QRectF printedBox = printed->rect;
        for (const QString& name : amounts) {
            SCOPED_TRACE(name.toStdString());
            const Report::Object* o = objectOf(drawn, name);
            ASSERT_NE(o, nullptr);
            const PageText* t = nullptr;
            ASSERT_TRUE(kvtest::onPage(page, name, &t)) << "on the page of the box";
            EXPECT_NEAR(t->clip.top() - printedBox.top(), o->box.top() - box->box.top(), kTolerance);
            EXPECT_NEAR(t->clip.left() - printedBox.left(), o->box.left() - box->box.left(), kTolerance);
            EXPECT_TRUE(printedBox.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(t->rect));
        }
        for (int k = 0; k < pm.pages.size(); ++k) {
            const QVector<PageText>& texts = pm.pages.at(k).texts;
            for (int i = 0; i < texts.size(); ++i) {
                if (texts.at(i).text.trimmed().isEmpty()) continue;
                for (int j = i + 1; j < texts.size(); ++j) {
                    if (texts.at(j).text.trimmed().isEmpty()) continue;
                    const QRectF common = inked(texts.at(i)).intersected(inked(texts.at(j)));
                    EXPECT_FALSE(common.width() > kTolerance && common.height() > kTolerance)
                        << "page " << k + 1 << ": " << texts.at(i).name.toStdString() << " over "
                        << texts.at(j).name.toStdString();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, AgreedAmountsTest, ::testing::Values(DocumentoKind::Preventivi, DocumentoKind::DDT),
                         [](const ::testing::TestParamInfo<DocumentoKind>& info) {
                             return std::string(info.param == DocumentoKind::DDT ? "DDT" : "Preventivo");
                         });

}  // namespace
