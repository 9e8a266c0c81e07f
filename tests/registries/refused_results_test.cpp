// The windows whose result is worth nothing without every record (the goods
// inventory and the equipment's total value, the under-stock list): one record
// whose value or stock cannot be read is named with its archive's file, and no
// window opens, so nothing is shown or printed as if complete.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/archive.h"
#include "registries/attrezzature_record.h"
#include "registries/magazzino_record.h"
#include "registries/riepilogo.h"
#include "registries/sottoscorta.h"
#include "registries/valoretotale.h"
#include "support/print_recorder.h"
#include "support/test_support.h"
#include "ui/messages.h"
#include "ui/modal.h"

using namespace kv;

namespace {

using RefusedCard = std::vector<std::pair<const char*, const char*>>;

struct RefusedResultCase {
    const char* name;
    const char* archive;
    const RecordLayout& (*layout)();
    std::function<QDialog*()> make;
    // Three records; the second holds the value that cannot be read.
    std::vector<RefusedCard> cards;
    // What the warning names: the field, the text it holds, what was not made.
    const char* field;
    const char* value;
    const char* notDone;
};

void PrintTo(const RefusedResultCase& c, std::ostream* os) { *os << c.name; }

template <class D>
std::function<QDialog*()> refusedMake() {
    return [] { return new D(nullptr); };
}

std::vector<RefusedResultCase> refusedResultCases() {
    return {
        {"Inventario",
         "Magazzino.pro",
         magazzinoLayout,
         refusedMake<TfrmRiepilogo>(),
         {{{"Codice", "A1"}, {"Valore", "10,00"}, {"Giacenza", "1"}},
          {{"Codice", "B2"}, {"Valore", "molto"}, {"Giacenza", "2"}},
          {{"Codice", "C3"}, {"Valore", "5"}, {"Giacenza", "1"}}},
         "Valore",
         "molto",
         "L'inventario non \u00e8 stato compilato."},
        {"SottoscortaGiacenza",
         "Magazzino.pro",
         magazzinoLayout,
         refusedMake<TfrmSottoscorta>(),
         {{{"Codice", "A1"}, {"Giacenza", "1"}, {"Sottoscorta", "2"}},
          {{"Codice", "B2"}, {"Giacenza", "tanti"}, {"Sottoscorta", "1"}},
          {{"Codice", "C3"}, {"Giacenza", "0"}, {"Sottoscorta", "0"}}},
         "Giacenza",
         "tanti",
         "L'elenco non \u00e8 stato compilato."},
        {"SottoscortaMinimo",
         "Magazzino.pro",
         magazzinoLayout,
         refusedMake<TfrmSottoscorta>(),
         {{{"Codice", "A1"}, {"Giacenza", "1"}, {"Sottoscorta", "2"}},
          {{"Codice", "B2"}, {"Giacenza", "1"}, {"Sottoscorta", "2.5"}},
          {{"Codice", "C3"}, {"Giacenza", "0"}, {"Sottoscorta", "0"}}},
         "Avviso sottoscorta",
         "2.5",
         "L'elenco non \u00e8 stato compilato."},
        {"ValoreTotale",
         "Attrezzature.pro",
         attrezzatureLayout,
         refusedMake<TfrmValoreTotale>(),
         {{{"Codice", "A1"}, {"Euro", "20,20"}},
          {{"Codice", "B2"}, {"Euro", "1,2,3"}},
          {{"Codice", "C3"}, {"Euro", "10,10"}}},
         "Valore in euro",
         "1,2,3",
         "Il valore totale non \u00e8 stato calcolato."},
    };
}

class RefusedResultTest : public kvtest::UiTest, public ::testing::WithParamInterface<RefusedResultCase> {};

TEST_P(RefusedResultTest, AValueThatCannotBeReadIsNamedWithItsFileAndNoWindowOpens) {
    const RefusedResultCase& c = GetParam();
    Archive a(file(QLatin1String(c.archive)), c.layout());
    for (const RefusedCard& card : c.cards) {
        Record r(c.layout());
        for (const auto& [name, value] : card) r.set(QLatin1String(name), QString::fromUtf8(value));
        ASSERT_GT(a.save(0, r), 0);
    }
    kvtest::PrintRecorder printer;
    bool opened = false;
    modal.scripts.push_back([&](QDialog* d) {
        opened = true;
        // Were it open, its print would show a partial result.
        if (auto* print = d->findChild<QWidget*>(QStringLiteral("btnStampa")))
            QMetaObject::invokeMethod(print, "click");
        return static_cast<int>(QDialog::Rejected);
    });
    std::unique_ptr<QDialog> window(c.make());
    EXPECT_EQ(Modal::run(window.get()), QDialog::Rejected);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(printer.printed.empty());
    ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Refusal);
    const QString text = messages.last();
    for (const QString& part :
         {QStringLiteral("posizione 2 dell'archivio \"%1\" (codice B2)").arg(QLatin1String(c.archive)),
          QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.field)),
          QStringLiteral("(\"%1\")").arg(QString::fromUtf8(c.value)), QString::fromUtf8(c.notDone)})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryTotalAndStockList, RefusedResultTest, ::testing::ValuesIn(refusedResultCases()),
                         [](const ::testing::TestParamInfo<RefusedResultCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

class TruncatedTotalTest : public kvtest::UiTest {};

TEST_F(TruncatedTotalTest, TheTotalValueOverAnArchiveEndingWithAPartialRecordSaysTheTotalWasNotCalculated) {
    {
        Archive a(attrezzatureArchivePath(), attrezzatureLayout());
        Record r(attrezzatureLayout());
        r.set(QStringLiteral("Codice"), QStringLiteral("A1"));
        r.set(QStringLiteral("Euro"), QStringLiteral("20,20"));
        ASSERT_GT(a.save(0, r), 0);
    }
    QFile f(attrezzatureArchivePath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_EQ(f.write("parziale"), 8);
    f.close();

    bool opened = false;
    modal.scripts.push_back([&](QDialog*) {
        opened = true;
        return static_cast<int>(QDialog::Rejected);
    });
    TfrmValoreTotale window(nullptr);
    EXPECT_EQ(Modal::run(&window), QDialog::Rejected);
    EXPECT_FALSE(opened);
    ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QString text = messages.last();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Il valore totale non \u00e8 stato calcolato."))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("elenco"))) << text.toStdString();
}

}  // namespace
