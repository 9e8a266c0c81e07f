// The warehouse-article import of the two 30-line document forms, opened by a
// line's "Magazzino" button as the user opens it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "common/record_scan.h"
#include "documents_form/documento_fixtures.h"
#include "registries/magazzino_record.h"
#include "shortdocs/breve_form.h"
#include "shortdocs/importamagazzino_pb.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

using namespace kv;
using kvtest::Fields;

namespace {

class ImportaMagazzinoBreveTest : public kvtest::UiTest, public ::testing::WithParamInterface<BreveKind> {
protected:
    bool ddt() const { return GetParam() == BreveKind::DDT; }
    QString warehouse() const { return file(QStringLiteral("Magazzino.pro")); }
    TfrmBreve* open() {
        TfrmBreve* f = breveForm(GetParam());
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    Record article(qint64 k) const {
        Record r(magazzinoLayout());
        EXPECT_TRUE(readArchiveRecord(warehouse(), magazzinoLayout(), k, r));
        return r;
    }
    // Presses the import button of `line` and lets `script` act on the dialog.
    void importInto(TfrmBreve* f, int line, const std::function<void(TfrmImportaMagazzino_PB*)>& script) {
        modal.scripts.push_back([script](QDialog* d) {
            auto* dlg = qobject_cast<TfrmImportaMagazzino_PB*>(d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg) return 0;
            dlg->show();
            script(dlg);
            const int result = dlg->result();
            dlg->hide();
            return result;
        });
        f->impMag[static_cast<size_t>(line - 1)]->click();
        EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmImportaMagazzino_PB")});
        EXPECT_EQ(modal.unexpected, 0);
        modal.opened.clear();
        kvtest::settle();
    }
    static void typeQuantity(TfrmImportaMagazzino_PB* d, const QString& q) {
        d->txtQuant->setFocus();
        d->txtQuant->selectAll();
        if (q.isEmpty())
            QTest::keyClick(d->txtQuant, Qt::Key_Backspace);
        else
            QTest::keyClicks(d->txtQuant, q);
    }
};

const Fields kPads{{"Codice", "PAST-01"}, {"Descrizione", "Pastiglie freno"},
                   {"Prezzo", "35,00"},   {"Giacenza", "5"},
                   {"Costo", "20,00"},    {"Valore", "100,00"}};

TEST_P(ImportaMagazzinoBreveTest, TheStockOfTheChosenArticleDropsAndItsLineReceivesIt) {
    kvtest::writeRecords(warehouse(), magazzinoLayout(),
                         {kPads,
                          kPads,
                          {{"Codice", "FILT-01"},
                           {"Descrizione", "Filtro olio"},
                           {"Prezzo", "12,50"},
                           {"Giacenza", "7"},
                           {"Costo", "10,00"}}});
    TfrmBreve* f = open();
    f->txtQuant[6]->setText(QStringLiteral("2"));
    f->txtImporto[6]->setText(QStringLiteral("9,99"));
    f->setControlText(QStringLiteral("txtTotFattura"), QStringLiteral("9,99"));
    qint64 chosen = 0;
    importInto(f, 7, [&](TfrmImportaMagazzino_PB* d) {
        EXPECT_EQ(d->lblMemory->text(), ddt() ? QStringLiteral("ddt_art_07") : QStringLiteral("pre_art_07"));
        EXPECT_EQ(d->txtQuant->text(), QStringLiteral("2"));
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        ASSERT_EQ(d->lstRecords->count(), 3);
        // Sorted by its text: the filter first, then the two alike lines.
        EXPECT_TRUE(d->lstRecords->item(0)->text().startsWith(QStringLiteral("FILT-01")));
        ASSERT_EQ(d->lstRecords->item(1)->text(), d->lstRecords->item(2)->text());
        d->lstRecords->setCurrentRow(2);
        chosen = d->selectedArticle();
        EXPECT_EQ(d->lblPosizione->text(), QString::number(chosen));
        QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join('\n').toStdString();
    ASSERT_TRUE(chosen == 1 || chosen == 2);
    EXPECT_EQ(article(chosen).get(QStringLiteral("Giacenza")), QStringLiteral("3"));
    EXPECT_EQ(article(chosen).get(QStringLiteral("Valore")), QStringLiteral("60,00"));
    EXPECT_EQ(article(3 - chosen).get(QStringLiteral("Giacenza")), QStringLiteral("5"));
    EXPECT_EQ(article(3 - chosen).get(QStringLiteral("Valore")), QStringLiteral("100,00"));
    EXPECT_EQ(article(3).get(QStringLiteral("Giacenza")), QStringLiteral("7"));
    EXPECT_EQ(f->txtCodice[6]->text(), QStringLiteral("PAST-01"));
    EXPECT_EQ(f->txtDesc[6]->text(), QStringLiteral("Pastiglie freno"));
    EXPECT_EQ(f->txtPrezzo[6]->text(), QStringLiteral("35,00"));
    // The quantity stays; the amount and the totals it made are stale and go.
    EXPECT_EQ(f->txtQuant[6]->text(), QStringLiteral("2"));
    EXPECT_EQ(f->txtImporto[6]->text(), QString());
    EXPECT_EQ(f->controlText(QStringLiteral("txtTotFattura")), QString());
    // Only line 7 changed.
    for (int i = 0; i < kBreveLines; ++i)
        if (i != 6) EXPECT_EQ(f->txtCodice[static_cast<size_t>(i)]->text(), QString()) << i;
}

TEST_P(ImportaMagazzinoBreveTest, ARefusedQuantityStockOrCostWritesNothing) {
    struct Case {
        const char* what;
        const char* giacenza;
        const char* costo;
        const char* quantita;
    };
    const Case cases[] = {
        {"quantity above the stock", "1", "20,00", "2"},
        {"stock that is not a number", "molti", "20,00", "1"},
        {"cost that is not a number", "5", "20.00", "1"},
        {"quantity that is not a number", "5", "20,00", "1,2,3"},
        {"no quantity", "5", "20,00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(warehouse());
        kvtest::writeRecords(warehouse(), magazzinoLayout(),
                             {{{"Codice", "PAST-01"},
                               {"Descrizione", "Pastiglie freno"},
                               {"Prezzo", "35,00"},
                               {"Giacenza", c.giacenza},
                               {"Costo", c.costo}}});
        const QByteArray before = kvtest::readFile(warehouse());
        TfrmBreve* f = open();
        messages.clear();
        importInto(f, 1, [&](TfrmImportaMagazzino_PB* d) {
            QTest::mouseClick(d->btnCerca, Qt::LeftButton);
            ASSERT_EQ(d->lstRecords->count(), 1);
            d->lstRecords->setCurrentRow(0);
            typeQuantity(d, QString::fromUtf8(c.quantita));
            QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->result(), 0);
        });
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
        EXPECT_EQ(kvtest::readFile(warehouse()), before);
        EXPECT_EQ(f->txtCodice[0]->text(), QString());
        EXPECT_EQ(f->txtDesc[0]->text(), QString());
        EXPECT_EQ(f->txtPrezzo[0]->text(), QString());
        Forms::clear();
    }
}

TEST_P(ImportaMagazzinoBreveTest, WithoutTheStockUpdateTheArchiveStaysAndTheLineTakesWhatItHolds) {
    const QString code = QStringLiteral("COD-0123456789-ABCDEFGHIJ-XYZ");  // 29 characters
    const QString desc = QString(60, QLatin1Char('d'));
    kvtest::writeRecords(warehouse(), magazzinoLayout(),
                         {{{"Codice", code}, {"Descrizione", desc}, {"Prezzo", "12,5"}, {"Giacenza", "0"}}});
    const QByteArray before = kvtest::readFile(warehouse());
    TfrmBreve* f = open();
    importInto(f, 30, [&](TfrmImportaMagazzino_PB* d) {
        EXPECT_EQ(d->txtQuant->text(), QStringLiteral("0"));  // an empty line quantity leaves "0"
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        ASSERT_EQ(d->lstRecords->count(), 1);
        d->lstRecords->setCurrentRow(0);
        QTest::mouseClick(d->btnNonAggiornare, Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(kvtest::readFile(warehouse()), before);
    // Code and description are cut to the line's fields at once: what is shown is what is stored.
    EXPECT_EQ(f->txtCodice[29]->text(), code.left(20));
    EXPECT_EQ(f->txtDesc[29]->text(), desc.left(55));
    EXPECT_EQ(f->txtPrezzo[29]->text(), QStringLiteral("12,5"));
}

TEST_P(ImportaMagazzinoBreveTest, EachFormAnswersItsOwnThirtyLines) {
    const QStringList tokens = TfrmImportaMagazzino_PB::targets().tokens();
    const QString own = ddt() ? QStringLiteral("ddt_art_") : QStringLiteral("pre_art_");
    for (int line = 1; line <= kBreveLines; ++line)
        EXPECT_TRUE(tokens.contains(own + RecordLayout::lineNo(line))) << line;
    EXPECT_EQ(tokens.size(), 2 * kBreveLines);
    // A line of one form is not written by the other form's token.
    TfrmBreve* f = open();
    const QString other = ddt() ? QStringLiteral("pre_art_05") : QStringLiteral("ddt_art_05");
    TfrmImportaMagazzino_PB::targets().write(other, ImportedArticle{"A", "Altro", "1,00", "4"});
    EXPECT_EQ(f->txtDesc[4]->text(), QString());
    TfrmImportaMagazzino_PB::targets().write(own + QStringLiteral("05"), ImportedArticle{"A", "Altro", "1,00", "4"});
    EXPECT_EQ(f->txtDesc[4]->text(), QStringLiteral("Altro"));
}

TEST_P(ImportaMagazzinoBreveTest, TabWalksTheCriteriaThenTheQuantityTheImportsAndTheList) {
    kvtest::writeRecords(warehouse(), magazzinoLayout(), {kPads});
    TfrmBreve* f = open();
    QStringList criteria, results;
    importInto(f, 1, [&](TfrmImportaMagazzino_PB* d) {
        criteria = kvtest::tabWalk(d->txtCodice, 12);
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        results = kvtest::tabWalk(d->txtTrova, 8);
        QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
    });
    EXPECT_EQ(criteria, QStringList({"txtCodice", "txtTipologia", "txtMarca", "txtModello", "txtDescrizione",
                                     "txtAccessori", "txtFornitore", "txtDocumento", "txtCollocazione", "txtNote",
                                     "btnAnnulla", "btnCerca", "txtCodice"}));
    EXPECT_EQ(results, QStringList({"txtTrova", "txtQuant", "btnAggiorna", "btnNonAggiornare", "btnStampa", "btnChiudi",
                                    "btnTrova", "lstRecords", "txtTrova"}));
}

INSTANTIATE_TEST_SUITE_P(BothForms, ImportaMagazzinoBreveTest, ::testing::Values(BreveKind::Preventivo, BreveKind::DDT),
                         [](const ::testing::TestParamInfo<BreveKind>& info) {
                             return std::string(info.param == BreveKind::DDT ? "DDT" : "Preventivo");
                         });

}  // namespace
