#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/archive.h"
#include "registries/magazzino_record.h"
#include "workcards/importa_articolo.h"

using namespace kv;

namespace {

struct Article {
    const char* codice;
    const char* descrizione;
    const char* prezzo;
    const char* giacenza;
    const char* costo;
};

Record article(const Article& a) {
    Record r(magazzinoLayout());
    // Old bytes behind every field's text, as a record rewritten by the card may hold.
    r.bytes().fill('\x7f');
    for (int i = 0; i < magazzinoLayout().fieldCount(); ++i) r.bytes()[magazzinoLayout().at(i).offset] = 0;
    r.set(QStringLiteral("Codice"), QString::fromUtf8(a.codice));
    r.set(QStringLiteral("Descrizione"), QString::fromUtf8(a.descrizione));
    r.set(QStringLiteral("Prezzo"), QString::fromUtf8(a.prezzo));
    r.set(QStringLiteral("Giacenza"), QString::fromUtf8(a.giacenza));
    r.set(QStringLiteral("Costo"), QString::fromUtf8(a.costo));
    r.set(QStringLiteral("Valore"), QStringLiteral("1,00"));
    r.set(QStringLiteral("Tipologia"), QStringLiteral("Ricambi"));
    r.set(QStringLiteral("Note"), QString::fromUtf8("scaffale \u00c0"));
    r.bytes()[magazzinoLayout().at(magazzinoLayout().require(QStringLiteral("Cartella"))).offset] = 3;
    return r;
}

class StockUnloadTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("Magazzino.pro")); }
    void store(std::initializer_list<Article> articles) {
        Archive a(path(), magazzinoLayout());
        for (const Article& x : articles) ASSERT_GT(a.save(0, article(x)), 0);
    }
    QByteArray bytes() const {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    Record read(qint64 k) const {
        Archive a(path(), magazzinoLayout());
        Record r(magazzinoLayout());
        EXPECT_TRUE(a.read(k, r));
        return r;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST(ArticleListLine, FixedWidthPieces) {
    const Record r = article({" FILT-01 ", "Filtro olio", "12,50", "7", "10,00"});
    const QString line = articleListLine(r);
    EXPECT_EQ(line, QStringLiteral("FILT-01") + QString(23, QLatin1Char(' ')) + QStringLiteral("  ") +
                        QStringLiteral("Filtro olio") + QString(34, QLatin1Char(' ')) + QStringLiteral("  Prezzo: ") +
                        QStringLiteral("12,50") + QString(10, QLatin1Char(' ')) + QStringLiteral("  Giacenza: 7"));
    // Longer texts are cut to their piece.
    const Record longer = article({"C234567890123456789012345678901234", "D", "1", "2", ""});
    EXPECT_TRUE(articleListLine(longer).startsWith(QStringLiteral("C23456789012345678901234567890  D ")));
}

TEST(ArticleCriteria, EveryCriterionThatTakesPartMustOccur) {
    const Record r = article({"FILT-01", "Filtro olio", "12,50", "7", "10,00"});
    auto match = [&](int field, const char* text) {
        QStringList c(10);
        c[field] = QString::fromUtf8(text);
        return articleMatches(r, c);
    };
    EXPECT_TRUE(articleMatches(r, QStringList(10)));  // no criteria: every article
    EXPECT_TRUE(match(4, "fil"));                     // case of A-Z ignored
    EXPECT_TRUE(match(4, "OLIO"));
    EXPECT_FALSE(match(4, " fil"));  // a leading blank must occur with it
    EXPECT_TRUE(match(4, " olio"));
    EXPECT_TRUE(match(4, "   "));      // blanks only take no part
    EXPECT_FALSE(match(9, "\u00e0"));  // à does not find À
    EXPECT_TRUE(match(9, "\u00c0"));
    QStringList both(10);
    both[0] = QStringLiteral("filt");
    both[1] = QStringLiteral("carrozzeria");
    EXPECT_FALSE(articleMatches(r, both));
}

TEST_F(StockUnloadTest, TakesTheQuantityOutAndRecomputesTheValue) {
    store({{"FILT-01", "Filtro olio", "12,50", "7", "10,00"}});
    const QByteArray before = bytes();
    const StockUnload r = unloadStock(path(), 1, QStringLiteral("2,5"));
    ASSERT_EQ(r.status, StockUnload::Done);
    EXPECT_EQ(r.giacenza, QStringLiteral("4,5"));
    EXPECT_EQ(r.valore, QStringLiteral("45,00"));
    const QByteArray after = bytes();
    ASSERT_EQ(after.size(), before.size());
    const RecordLayout& l = magazzinoLayout();
    const auto& giacenza = l.at(l.require(QStringLiteral("Giacenza")));
    const auto& valore = l.at(l.require(QStringLiteral("Valore")));
    EXPECT_EQ(after.mid(giacenza.offset, 4), QByteArray("\x03"
                                                        "4,5",
                                                        4));
    EXPECT_EQ(after.mid(valore.offset, 6), QByteArray("\x05"
                                                      "45,00",
                                                      6));
    // Every other byte, the old bytes behind the texts included, is as it was read.
    for (int i = 0; i < after.size(); ++i) {
        const bool inStock = i >= giacenza.offset && i <= giacenza.offset + giacenza.capacity;
        const bool inValue = i >= valore.offset && i <= valore.offset + valore.capacity;
        if (!inStock && !inValue) ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
}

TEST_F(StockUnloadTest, EdgeQuantities) {
    struct Case {
        const char* giacenza;
        const char* costo;
        const char* quantita;
        const char* stock;
        const char* value;
    };
    const Case cases[] = {
        {"7", "10,00", "7", "0", "0,00"},                                 // equal to the stock: accepted
        {"07", "10,00", "0", "7", "70,00"},                               // zero: stock rewritten in its shortest form
        {"10", "3,333", "3", "7", "23,33"}, {"5", "", "1", "4", "0,00"},  // no cost: no value
        {"2,5", "2,5", "1,5", "1", "2,50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantita);
        QFile::remove(path());
        store({{"A", "B", "1,00", c.giacenza, c.costo}});
        const StockUnload r = unloadStock(path(), 1, QString::fromUtf8(c.quantita));
        ASSERT_EQ(r.status, StockUnload::Done);
        EXPECT_EQ(read(1).get(QStringLiteral("Giacenza")), QString::fromUtf8(c.stock));
        EXPECT_EQ(read(1).get(QStringLiteral("Valore")), QString::fromUtf8(c.value));
    }
}

TEST_F(StockUnloadTest, RefusalsWriteNothing) {
    struct Case {
        const char* giacenza;
        const char* quantita;
        StockUnload::Status status;
        const char* costo = "10,00";
    };
    const Case cases[] = {
        {"7", "8", StockUnload::AboveStock},
        {"-2", "1", StockUnload::AboveStock},  // any positive quantity on a negative stock
        {"7", "", StockUnload::BadQuantity},
        {"7", "abc", StockUnload::BadQuantity},
        {"7", "-1", StockUnload::BadQuantity},
        {"", "1", StockUnload::BadStock},
        {"tanti", "1", StockUnload::BadStock},
        {"5", "1", StockUnload::BadCost, "12.50"},  // a cost that is not a number never stores a value of 0,00
        {"5", "1", StockUnload::BadCost, "dieci"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantita);
        QFile::remove(path());
        store({{"A", "B", "1,00", c.giacenza, c.costo}});
        const QByteArray before = bytes();
        const StockUnload r = unloadStock(path(), 1, QString::fromUtf8(c.quantita));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(bytes(), before);
    }
}

TEST_F(StockUnloadTest, ValueThatCannotBeStoredIsRefused) {
    store({{"A", "B", "1,00", "99999999999", "99999999999"}});
    const QByteArray before = bytes();
    EXPECT_EQ(unloadStock(path(), 1, QStringLiteral("1")).status, StockUnload::TooLarge);
    EXPECT_EQ(bytes(), before);
}

TEST_F(StockUnloadTest, ActsOnTheRecordAtItsPositionEvenWhenLinesReadAlike) {
    store({{"A", "Pastiglie", "9,00", "5", "4,00"}, {"A", "Pastiglie", "9,00", "5", "4,00"}});
    ASSERT_EQ(articleListLine(read(1)), articleListLine(read(2)));
    ASSERT_EQ(unloadStock(path(), 1, QStringLiteral("2")).status, StockUnload::Done);
    EXPECT_EQ(read(1).get(QStringLiteral("Giacenza")), QStringLiteral("3"));
    EXPECT_EQ(read(2).get(QStringLiteral("Giacenza")), QStringLiteral("5"));
}

TEST_F(StockUnloadTest, MissingRecordOrArchiveIsAnAccessFailure) {
    store({{"A", "B", "1,00", "5", "1,00"}});
    EXPECT_EQ(unloadStock(path(), 2, QStringLiteral("1")).status, StockUnload::ArchiveError);
    EXPECT_EQ(unloadStock(path(), 0, QStringLiteral("1")).status, StockUnload::ArchiveError);
    EXPECT_EQ(unloadStock(dir.filePath(QStringLiteral("cartella/none.pro")), 1, QStringLiteral("1")).status,
              StockUnload::ArchiveError);
}
