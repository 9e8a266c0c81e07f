#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <unistd.h>

#include "documents/documento_record.h"
#include "support/test_files.h"
#include "einvoice/fattura_imports.h"
#include "einvoice/fattura_record.h"
#include "einvoice/xml/invoice_check.h"
#include "fixture_bytes.h"
#include "registries/magazzino_record.h"
#include "workcards/lavoro_record.h"

using namespace kv;
using kvtest::putNamed;

namespace {

const einvoice::VatRates kRates;  // 22,00 10,00 5,00

QString ln(const char* column, int k) { return QLatin1String(column) + RecordLayout::lineNo(k); }

// The text a fill writes into `field`, or a null QString when it leaves the field alone.
QString filled(const InvoiceFill& fill, const QString& field) {
    for (const auto& [name, text] : fill.fields)
        if (name == field) return text;
    return QString();
}

}  // namespace

TEST(WorkCardImport, CopiesFourColumnsAndEmptiesTheOtherFourOfLines1To20) {
    QByteArray b(kLavoroRecordSize, '\0');
    putNamed(b, lavoroLayout(), QStringLiteral("Quant01"), QStringLiteral(" 2 "));
    putNamed(b, lavoroLayout(), QStringLiteral("Codice01"), QStringLiteral("FLT-1"));
    putNamed(b, lavoroLayout(), QStringLiteral("Descrizione01"), QStringLiteral("Filtro olio"));
    putNamed(b, lavoroLayout(), QStringLiteral("Prezzo01"), QStringLiteral("12,5"));
    putNamed(b, lavoroLayout(), QStringLiteral("PercSconto01"), QStringLiteral("10"));
    putNamed(b, lavoroLayout(), QStringLiteral("Es01"), QStringLiteral("S\u00ec"));
    putNamed(b, lavoroLayout(), QStringLiteral("Descrizione20"), QStringLiteral("Manodopera"));
    const InvoiceFill fill = workCardImport(Record(lavoroLayout(), b));
    ASSERT_TRUE(fill.ok);
    EXPECT_EQ(fill.fields.size(), 8u * 20u);
    EXPECT_EQ(filled(fill, "Quant01"), QStringLiteral("2"));
    EXPECT_EQ(filled(fill, "DescBene01"), QStringLiteral("Filtro olio"));
    EXPECT_EQ(filled(fill, "PrezzoUni01"), QStringLiteral("12,5"));  // as the card stored it
    EXPECT_EQ(filled(fill, "PercSconto01"), QStringLiteral("10"));
    EXPECT_EQ(filled(fill, "DescBene20"), QStringLiteral("Manodopera"));
    for (int k = 1; k <= 20; ++k)
        for (const char* cleared : {"Imponibile", "PercIva", "Esenz", "PrezzoTot"}) {
            const QString v = filled(fill, ln(cleared, k));
            EXPECT_FALSE(v.isNull()) << ln(cleared, k).toStdString();
            EXPECT_TRUE(v.isEmpty());
        }
    // Lines 21 to 50 and the rest of the invoice are left alone.
    EXPECT_TRUE(filled(fill, "Quant21").isNull());
    EXPECT_TRUE(filled(fill, "TotFattura").isNull());
    EXPECT_TRUE(filled(fill, "DescBene21").isNull());
}

namespace {

QByteArray documentBytes() {
    QByteArray b(kDocumentoRecordSize, '\0');
    const RecordLayout& l = documentoLayout();
    putNamed(b, l, QStringLiteral("Numero"), QStringLiteral("DDT/2026/15"));
    putNamed(b, l, QStringLiteral("Data"), QStringLiteral("03/03/2026"));
    const struct {
        int line;
        const char* rate;
        const char* nature;
    } lines[] = {{1, "22,00", ""}, {2, "0", "N2.2"}, {3, "0,00", ""}, {4, "4", ""}, {5, "10", "N3.1"}, {6, "5", ""}};
    for (const auto& x : lines) {
        putNamed(b, l, documentoLineField(QStringLiteral("Quant"), x.line), QStringLiteral("1"));
        putNamed(b, l, documentoLineField(QStringLiteral("DescBene"), x.line), QStringLiteral("Riga %1").arg(x.line));
        putNamed(b, l, documentoLineField(QStringLiteral("PrezzoUni"), x.line), QStringLiteral("10,00"));
        putNamed(b, l, documentoLineField(QStringLiteral("PercSconto"), x.line), QStringLiteral("0"));
        putNamed(b, l, documentoLineField(QStringLiteral("Imponibile"), x.line), QStringLiteral("10,00"));
        putNamed(b, l, documentoLineField(QStringLiteral("PercIva"), x.line), QLatin1String(x.rate));
        putNamed(b, l, documentoLineField(QStringLiteral("Esenz"), x.line), QLatin1String(x.nature));
        putNamed(b, l, documentoLineField(QStringLiteral("PrezzoTot"), x.line), QStringLiteral("12,20"));
    }
    putNamed(b, l, QStringLiteral("AllImponibile"), QStringLiteral("60,00"));
    putNamed(b, l, QStringLiteral("AllImposta"), QStringLiteral("4,60"));
    putNamed(b, l, QStringLiteral("TotFattura"), QStringLiteral("64,60"));
    return b;
}

}  // namespace

TEST(DocumentImport, AllLinesTotalsAndTheTransportDocumentsNumber) {
    const InvoiceFill ddt = documentImport(Record(documentoLayout(), documentBytes()), DocumentoKind::DDT, kRates);
    ASSERT_TRUE(ddt.ok);
    EXPECT_EQ(ddt.fields.size(), 8u * 50u + 3u + 2u);
    EXPECT_EQ(filled(ddt, "DescBene04"), QStringLiteral("Riga 4"));
    EXPECT_EQ(filled(ddt, "PrezzoTot06"), QStringLiteral("12,20"));
    EXPECT_EQ(filled(ddt, "Quant07"), QString(""));
    EXPECT_FALSE(filled(ddt, "Quant50").isNull());
    EXPECT_EQ(filled(ddt, "TotFattura"), QStringLiteral("64,60"));
    EXPECT_EQ(filled(ddt, "NumeroDDT"), QStringLiteral("DDT/2026/15"));
    EXPECT_EQ(filled(ddt, "DataDDT"), QStringLiteral("03/03/2026"));
    // The rate column is written before the nature and total columns and the totals after all lines.
    auto at = [&](const char* name) {
        for (size_t i = 0; i < ddt.fields.size(); ++i)
            if (ddt.fields[i].first == QLatin1String(name)) return i;
        return ddt.fields.size();
    };
    EXPECT_LT(at("PercIva50"), at("Esenz01"));
    EXPECT_LT(at("PrezzoTot50"), at("AllImponibile"));

    const InvoiceFill estimate =
        documentImport(Record(documentoLayout(), documentBytes()), DocumentoKind::Preventivi, kRates);
    EXPECT_TRUE(filled(estimate, "NumeroDDT").isNull());
    EXPECT_TRUE(filled(estimate, "DataDDT").isNull());
}

TEST(DocumentImport, VatDataAreCheckedLineByLine) {
    const InvoiceFill fill =
        documentImport(Record(documentoLayout(), documentBytes()), DocumentoKind::Preventivi, kRates);
    const struct {
        int line;
        const char* rate;
        bool flagged;
    } cases[] = {
        {1, "22,00", false},  // a configured rate
        {2, "", false},       // "0" becomes an empty rate beside its nature
        {3, "", false},       // "0,00" too
        {4, "4", true},       // not a configured rate: written, flagged
        {5, "10", true},      // a rate beside a nature: flagged
        {6, "5", false},      // "5" is the configured 5,00
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filled(fill, ln("PercIva", c.line)), QLatin1String(c.rate)) << c.line;
        const bool flagged =
            std::find(fill.flaggedLines.begin(), fill.flaggedLines.end(), c.line) != fill.flaggedLines.end();
        EXPECT_EQ(flagged, c.flagged) << c.line;
    }
    ASSERT_EQ(fill.warnings.size(), 2);
    EXPECT_EQ(fill.warnings[0],
              QString::fromUtf8("Attenzione: l'aliquota IVA \"4\" della riga 04 non \u00e8 tra quelle "
                                "previste nelle impostazioni. Correggere la riga prima di creare il "
                                "file XML."));
    EXPECT_EQ(fill.warnings[1], QString::fromUtf8("Attenzione: la riga 05 indica sia un'aliquota IVA sia una natura di "
                                                  "esenzione (N3.1). Correggere la riga prima di creare il file XML."));
}

TEST(DocumentImport, ADdtNumberTooLongIsRefusedNotCut) {
    QByteArray b = documentBytes();
    putNamed(b, documentoLayout(), QStringLiteral("Numero"), QString(21, QLatin1Char('9')));
    const InvoiceFill fill = documentImport(Record(documentoLayout(), b), DocumentoKind::DDT, kRates);
    EXPECT_FALSE(fill.ok);
    EXPECT_TRUE(fill.fields.empty());
    EXPECT_TRUE(fill.message.contains(QString(21, QLatin1Char('9'))));
    // Twenty characters fit; an estimate's number is never copied.
    putNamed(b, documentoLayout(), QStringLiteral("Numero"), QString(20, QLatin1Char('9')));
    EXPECT_TRUE(documentImport(Record(documentoLayout(), b), DocumentoKind::DDT, kRates).ok);
    putNamed(b, documentoLayout(), QStringLiteral("Numero"), QString(30, QLatin1Char('9')));
    EXPECT_TRUE(documentImport(Record(documentoLayout(), b), DocumentoKind::Preventivi, kRates).ok);
}

namespace {

QByteArray articleBytes(const QString& giacenza, const QString& costo, const QString& rate = QStringLiteral("22,00")) {
    QByteArray b(kMagazzinoRecordSize, '\0');
    const RecordLayout& l = magazzinoLayout();
    putNamed(b, l, QStringLiteral("Codice"), QStringLiteral("PST-01"));
    putNamed(b, l, QStringLiteral("Descrizione"), QStringLiteral("Pastiglie freno"));
    putNamed(b, l, QStringLiteral("Prezzo"), QStringLiteral("45,00"));
    putNamed(b, l, QStringLiteral("PercIva"), rate);
    putNamed(b, l, QStringLiteral("Costo"), costo);
    putNamed(b, l, QStringLiteral("Valore"), QStringLiteral("999,99"));
    putNamed(b, l, QStringLiteral("Giacenza"), giacenza);
    putNamed(b, l, QStringLiteral("Note"), QStringLiteral("scaffale 3"));
    return b;
}

// The import of `article` into `line`, from its three texts as the import
// dialog hands them.
InvoiceFill importArticleInto(const Record& article, int line, const QString& lineNature) {
    return articleImport(article.get(QStringLiteral("Descrizione")), article.get(QStringLiteral("Prezzo")),
                         article.get(QStringLiteral("PercIva")), line, lineNature, kRates);
}

}  // namespace

TEST(ArticleImport, DescriptionPriceAndRateIntoTheNamedLine) {
    const Record a(magazzinoLayout(), articleBytes(QStringLiteral("7"), QStringLiteral("10,50")));
    const InvoiceFill fill = importArticleInto(a, 7, QString());
    ASSERT_EQ(fill.fields.size(), 3u);
    EXPECT_EQ(filled(fill, "DescBene07"), QStringLiteral("Pastiglie freno"));
    EXPECT_EQ(filled(fill, "PrezzoUni07"), QStringLiteral("45,00"));
    EXPECT_EQ(filled(fill, "PercIva07"), QStringLiteral("22,00"));
    EXPECT_TRUE(fill.flaggedLines.empty());
    EXPECT_TRUE(importArticleInto(a, 0, QString()).fields.empty());
    // The line's own nature stays; a rate beside it is flagged.
    EXPECT_EQ(importArticleInto(a, 7, QStringLiteral("N4")).flaggedLines, std::vector<int>{7});
    // A "0" rate becomes an empty rate, which the line's nature stands beside; a
    // line without a nature is flagged, as the data check refuses a line with
    // neither. An unknown rate is flagged.
    const Record zero(magazzinoLayout(), articleBytes(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("0")));
    const InvoiceFill exempt = importArticleInto(zero, 3, QStringLiteral("N4"));
    EXPECT_EQ(filled(exempt, "PercIva03"), QString(""));
    EXPECT_TRUE(exempt.flaggedLines.empty());
    EXPECT_TRUE(filled(exempt, "Esenz03").isNull());  // the nature is left alone
    const InvoiceFill noNature = importArticleInto(zero, 3, QString());
    EXPECT_EQ(filled(noNature, "PercIva03"), QString(""));
    EXPECT_EQ(noNature.flaggedLines, std::vector<int>{3});
    EXPECT_EQ(noNature.warnings,
              QStringList{QString::fromUtf8(
                  "Attenzione: l'aliquota IVA \"0\" della riga 03 vale zero: la riga \u00e8 stata importata senza "
                  "aliquota, perch\u00e9 una riga senza IVA si indica con la sua natura di esenzione. Indicare la "
                  "natura di esenzione della riga prima di creare il file XML.")});
    const Record odd(magazzinoLayout(), articleBytes(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("21")));
    EXPECT_EQ(importArticleInto(odd, 3, QString()).flaggedLines, std::vector<int>{3});
    EXPECT_EQ(articleImportListLine(a),
              QStringLiteral("PST-01") + QString(24, ' ') + QStringLiteral("  Pastiglie freno") + QString(30, ' ') +
                  QStringLiteral("  Prezzo: 45,00") + QString(10, ' ') + QStringLiteral("  Giacenza: 7"));
}

TEST(ArticleImport, StockUpdateOnTheReReadArticle) {
    const struct {
        const char* giacenza;
        const char* costo;
        const char* quant;
        bool ok;
        const char* newStock;
        const char* value;
    } cases[] = {
        {"7", "10,50", "2", true, "5", "52,50"},
        {"7", "10,50", "7", true, "0", "0,00"},     // down to zero
        {"7", "10,50", "7,5", false, "", ""},       // beyond the stock
        {"7", "10,50", "", true, "7", "73,50"},     // blank is 0: rewritten, revalued
        {"5", "1,07", "2,5", true, "2,5", "2,67"},  // 2,675 rounds down through its text
        {"-1", "3", "0", false, "", ""},            // a negative stock is never updated
        {"abc", "3", "1", false, "", ""},           // an unreadable stock is refused
        {"7", "x", "1", false, "", ""},             // an unreadable cost is refused
        {"7", "", "1", true, "6", "0,00"},          // a blank cost is 0
        {"", "2", "0", true, "0", "0,00"},          // a blank stock is 0
        {"7", "2", "-1", false, "", ""},
        {"7", "2", "1.5", false, "", ""},
    };
    for (const auto& c : cases) {
        const QByteArray before = articleBytes(QLatin1String(c.giacenza), QLatin1String(c.costo));
        const StockUpdate u = stockUpdate(Record(magazzinoLayout(), before), QLatin1String(c.quant));
        EXPECT_EQ(u.ok, c.ok) << c.giacenza << " " << c.quant;
        if (!c.ok) {
            EXPECT_FALSE(u.message.isEmpty());
            EXPECT_EQ(u.article.bytes(), before);
            continue;
        }
        EXPECT_EQ(u.giacenza, QLatin1String(c.newStock)) << c.giacenza << " " << c.quant;
        EXPECT_EQ(u.valore, QLatin1String(c.value)) << c.giacenza << " " << c.quant;
        EXPECT_EQ(u.article.get(QStringLiteral("Giacenza")), QLatin1String(c.newStock));
        EXPECT_EQ(u.article.get(QStringLiteral("Valore")), QLatin1String(c.value));
        // Every other field keeps the bytes read.
        Record expected(magazzinoLayout(), before);
        expected.set(QStringLiteral("Giacenza"), u.giacenza);
        expected.set(QStringLiteral("Valore"), u.valore);
        EXPECT_EQ(u.article.bytes(), expected.bytes());
    }
    const StockUpdate beyond = stockUpdate(Record(magazzinoLayout(), articleBytes("7", "1")), QStringLiteral("8"));
    EXPECT_TRUE(beyond.message.startsWith(
        QStringLiteral("Attenzione: la quantit\u00e0 da scaricare non pu\u00f2 essere superiore alla giacenza")));
}

TEST(DocumentImport, TheDataCheckRefusesWhatTheImportFlagged) {
    const InvoiceFill fill =
        documentImport(Record(documentoLayout(), documentBytes()), DocumentoKind::Preventivi, kRates);
    // Line 3's "0,00" became an empty rate without a nature: the check asks for one.
    const std::vector<std::pair<int, bool>> refused = {{1, false}, {2, false}, {3, true},
                                                       {4, true},  {5, true},  {6, false}};
    for (const auto& [k, expected] : refused) {
        einvoice::InvoiceLine line(k);
        line.percIva.text = filled(fill, ln("PercIva", k));
        line.esenz.text = filled(fill, ln("Esenz", k));
        EXPECT_EQ(!einvoice::lineVatProblem(line, kRates).message.isEmpty(), expected) << k;
    }
}

TEST(DocumentImport, ListLineOfBothArchives) {
    QByteArray b = documentBytes();
    const RecordLayout& l = documentoLayout();
    putNamed(b, l, QStringLiteral("Causale"), QStringLiteral("Vendita ricambi per riparazione urgente"));
    putNamed(b, l, QStringLiteral("Aspetto"), QStringLiteral("Scatole"));
    putNamed(b, l, QStringLiteral("Cognome"), QStringLiteral("Rossi"));
    putNamed(b, l, QStringLiteral("Nome"), QStringLiteral("Mario"));
    putNamed(b, l, QStringLiteral("CodFisc"), QStringLiteral("RSSMRA80A01H501U"));
    putNamed(b, l, QStringLiteral("Recapito"), QStringLiteral("333 1234567"));
    const Record d(l, b);
    const QString ddt = documentImportListLine(d, DocumentoKind::DDT);
    EXPECT_EQ(ddt, QStringLiteral("N. DDT/2026/1  Data: 03/03/2026  Vendita ricambi per riparazione ur  Cliente: "
                                  "Rossi Mario") +
                       QString(19, ' ') + QStringLiteral("  CF: RSSMRA80A01H501U  Tel. 333 1234567"));
    EXPECT_EQ(ddt.indexOf(QStringLiteral("333 1234567")), 137);  // the fixed part is 137 characters
    EXPECT_TRUE(documentImportListLine(d, DocumentoKind::Preventivi).contains(QStringLiteral("  Scatole   ")));
}

TEST(ArticleImport, TheStockUpdateWritesTheReReadArticleAtItsPosition) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Magazzino.pro"));
    QByteArray first = articleBytes(QStringLiteral("7"), QStringLiteral("10,50"));
    QByteArray second = articleBytes(QStringLiteral("3"), QStringLiteral("2"));
    kvtest::putNamed(second, magazzinoLayout(), QStringLiteral("Codice"), QStringLiteral("PST-02"));
    kvtest::writeArchive(path, std::vector<QByteArray>{first, second});
    const QString line2 = articleImportListLine(Record(magazzinoLayout(), second));

    // The line chosen no longer matches the record at that position: nothing is written.
    const QByteArray before = kvtest::readFile(path);
    StockWrite w = writeStockUpdate(path, 1, line2, QStringLiteral("1"));
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.message.isEmpty());
    EXPECT_EQ(kvtest::readFile(path), before);
    // A quantity beyond the stock: refused, nothing written.
    w = writeStockUpdate(path, 2, line2, QStringLiteral("4"));
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(kvtest::readFile(path), before);

    // The archive's write refused: for the limit on file sizes, that limit is
    // named with how to lift it; otherwise the folder's rights. Nothing is written.
    for (const int error : {EFBIG, EACCES}) {
        SCOPED_TRACE(error);
        // The record's write fails; the old bytes then go back.
        kvtest::ArchiveCalls calls;
        auto failed = std::make_shared<bool>(false);
        calls.calls().write = [error, failed](int fd, const void* data, size_t size) -> ssize_t {
            if (*failed || kvtest::ArchiveCalls::onJournal(fd)) return ::write(fd, data, size);
            *failed = true;
            errno = error;
            return -1;
        };
        w = writeStockUpdate(path, 2, line2, QStringLiteral("1"));
        EXPECT_FALSE(w.ok);
        EXPECT_TRUE(w.message.startsWith(
            QStringLiteral("Attenzione: il sistema non permette di aggiornare la giacenza in archivio.\n\r\n\r")))
            << w.message.toStdString();
        EXPECT_EQ(w.message.contains(QStringLiteral("Un file ha superato la dimensione massima")), error == EFBIG)
            << w.message.toStdString();
        EXPECT_EQ(w.message.contains(QStringLiteral("privilegi di scrittura")), error != EFBIG)
            << w.message.toStdString();
        EXPECT_EQ(kvtest::readFile(path), before);
    }

    w = writeStockUpdate(path, 2, line2, QStringLiteral("1"));
    ASSERT_TRUE(w.ok) << w.message.toStdString();
    const QByteArray after = kvtest::readFile(path);
    EXPECT_EQ(after.left(kMagazzinoRecordSize), first);
    Record stored(magazzinoLayout(), after.mid(kMagazzinoRecordSize));
    EXPECT_EQ(stored.get(QStringLiteral("Giacenza")), QStringLiteral("2"));
    EXPECT_EQ(stored.get(QStringLiteral("Valore")), QStringLiteral("4,00"));
    EXPECT_EQ(stored.get(QStringLiteral("Note")), QStringLiteral("scaffale 3"));
    EXPECT_EQ(stored.bytes(), w.update.article.bytes());
}
