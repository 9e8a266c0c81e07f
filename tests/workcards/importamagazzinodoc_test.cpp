#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "common/archive.h"
#include "lavoro_cards_support.h"
#include "registries/magazzino_record.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "workcards/importamagazzinodoc.h"
#include "workcards/lavoro.h"

using namespace kv;
using kvtest::UiTest;

namespace {

const QString kAboveStock = QString::fromUtf8(
    "Attenzione: la quantit\u00e0 da scaricare non pu\u00f2 essere superiore alla giacenza in magazzino.\n\r\n\r"
    "Indicare una quantit\u00e0 inferiore oppure utilizzare il pulsante per importare l'articolo senza aggiornare "
    "la giacenza.");
const QString kNoSelection =
    QString::fromUtf8("Attenzione: selezionare un articolo dall'elenco prima di premere il pulsante di importazione.");
const QString kBadQuantity =
    QString::fromUtf8("Attenzione: la quantit\u00e0 da scaricare deve essere un numero maggiore o uguale a zero.");

struct StockArticle {
    const char* codice;
    const char* descrizione;
    const char* prezzo;
    const char* giacenza;
    const char* costo;
};

class ImportaMagazzinoTest : public kvtest::LavoroFormTest {
protected:
    void SetUp() override {
        LavoroFormTest::SetUp();
        if (HasFatalFailure()) return;
        QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    }
    void store(std::initializer_list<StockArticle> articles) {
        Archive a(file(QStringLiteral("Magazzino.pro")), magazzinoLayout());
        for (const StockArticle& x : articles) {
            Record r(magazzinoLayout());
            r.set(QStringLiteral("Codice"), QString::fromUtf8(x.codice));
            r.set(QStringLiteral("Descrizione"), QString::fromUtf8(x.descrizione));
            r.set(QStringLiteral("Prezzo"), QString::fromUtf8(x.prezzo));
            r.set(QStringLiteral("Giacenza"), QString::fromUtf8(x.giacenza));
            r.set(QStringLiteral("Costo"), QString::fromUtf8(x.costo));
            r.set(QStringLiteral("Fornitore"), QStringLiteral("Ricambi Nord"));
            ASSERT_GT(a.save(0, r), 0);
        }
    }
    void storeWorkshop() {
        store({{"PAST-01", "Pastiglie freno", "35,00", "5", "20,00"},
               {"PAST-01", "Pastiglie freno", "35,00", "5", "20,00"},
               {"FILT-01", "Filtro olio", "12,50", "7", "10,00"},
               {"CAND-04", "Candela", "8,00", "12", "3,00"}});
    }
    QByteArray warehouse() const { return kvtest::readFile(file(QStringLiteral("Magazzino.pro"))); }
    Record article(qint64 k) const {
        Archive a(file(QStringLiteral("Magazzino.pro")), magazzinoLayout());
        Record r(magazzinoLayout());
        EXPECT_TRUE(a.read(k, r));
        return r;
    }
    // Opens the import of a line through its button; `script` acts on the dialog.
    void importInto(int line, std::function<void(TfrmImportaMagazzinoDoc*)> script) {
        modal.scripts.push_back([script](QDialog* d) {
            auto* dlg = qobject_cast<TfrmImportaMagazzinoDoc*>(d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg) return 0;
            dlg->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg));
            script(dlg);
            const int result = dlg->result();
            dlg->hide();
            return result;
        });
        QTest::mouseClick(card->impMag[line - 1], Qt::LeftButton);
        EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmImportaMagazzinoDoc")});
        EXPECT_EQ(modal.unexpected, 0);
        kvtest::settle();
    }
    static void search(TfrmImportaMagazzinoDoc* d) { QTest::mouseClick(d->btnCerca, Qt::LeftButton); }
};

}  // namespace

TEST_F(ImportaMagazzinoTest, StockGoesDownOnTheChosenArticleEvenWhenTwoLinesReadAlike) {
    storeWorkshop();
    card->txtQuant[2]->setText(QStringLiteral("2,50"));
    importInto(3, [&](TfrmImportaMagazzinoDoc* d) {
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("lav_art_03"));
        EXPECT_EQ(d->txtQuant->text(), QStringLiteral("2,50"));
        EXPECT_TRUE(kvtest::focused(d->txtCodice));
        search(d);
        ASSERT_EQ(d->lstRecords->count(), 4);
        EXPECT_EQ(d->lblTrovate->text(), QStringLiteral("Il presente elenco contiene 4 schede."));
        EXPECT_TRUE(d->lstRecords->item(0)->text().startsWith(QStringLiteral("CAND-04")));
        ASSERT_EQ(d->lstRecords->item(2)->text(), d->lstRecords->item(3)->text());
        // The second of the two alike lines is the second record.
        d->lstRecords->setCurrentRow(3);
        EXPECT_EQ(d->lblPosizione->text(), QStringLiteral("2"));
        EXPECT_EQ(d->lblGiacenza->text(), QStringLiteral("5"));
        d->txtQuant->setFocus();
        d->txtQuant->selectAll();
        QTest::keyClicks(d->txtQuant, QStringLiteral("2"));
        QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(article(2).get(QStringLiteral("Giacenza")), QStringLiteral("3"));
    EXPECT_EQ(article(2).get(QStringLiteral("Valore")), QStringLiteral("60,00"));
    EXPECT_EQ(article(1).get(QStringLiteral("Giacenza")), QStringLiteral("5"));
    EXPECT_EQ(card->txtCodice[2]->text(), QStringLiteral("PAST-01"));
    EXPECT_EQ(card->txtDescrizione[2]->text(), QStringLiteral("Pastiglie freno"));
    EXPECT_EQ(card->txtPrezzo[2]->text(), QStringLiteral("35,00"));
    EXPECT_EQ(card->txtQuant[2]->text(), QStringLiteral("2,50"));  // the line keeps its own quantity
    EXPECT_EQ(card->txtCodice[1]->text(), QString());
}

TEST_F(ImportaMagazzinoTest, PriceAndStockAreSeenWithoutScrolling) {
    store({{"FRENO-ANTERIORE-0000000000001", "Pastiglie freno anteriori per autovetture e veicoli commerciali",
            "12345,67", "1234", "20,00"}});
    importInto(1, [&](TfrmImportaMagazzinoDoc* d) {
        search(d);
        ASSERT_EQ(d->lstRecords->count(), 1);
        const QString line = d->lstRecords->item(0)->text();
        EXPECT_TRUE(line.endsWith(QStringLiteral("Giacenza: 1234")));
        kvtest::settle();
        EXPECT_LE(d->lstRecords->fontMetrics().horizontalAdvance(line), d->lstRecords->viewport()->width());
        EXPECT_EQ(d->lstRecords->horizontalScrollBar()->maximum(), 0);
        d->reject();
    });
}

TEST_F(ImportaMagazzinoTest, RefusedQuantitiesWriteNothingAndKeepTheDialogOpen) {
    storeWorkshop();
    const QByteArray before = warehouse();
    importInto(1, [&](TfrmImportaMagazzinoDoc* d) {
        EXPECT_EQ(d->txtQuant->text(), QStringLiteral("0"));
        search(d);
        d->lstRecords->setCurrentRow(1);  // Filtro olio, 7 in stock
        struct Case {
            const char* quantity;
            QString warning;
        };
        const Case cases[] = {{"-1", kBadQuantity}, {"", kBadQuantity}, {"8", kAboveStock}, {"7,5", kAboveStock}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.quantity);
            messages.clear();
            d->txtQuant->setText(QString::fromLatin1(c.quantity));  // pasted
            QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
            EXPECT_EQ(messages.texts(), QStringList{c.warning});
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->result(), 0);
        }
        QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Rejected);
    });
    EXPECT_EQ(warehouse(), before);
    EXPECT_EQ(card->txtCodice[0]->text(), QString());
}

TEST_F(ImportaMagazzinoTest, AQuantityThatIsNotANumberIsKeptAndTheImportRefusesIt) {
    storeWorkshop();
    const QByteArray before = warehouse();
    const QString notANumber = QString::fromUtf8(
        "Attenzione: il valore indicato nel campo Quantit\u00e0 da scaricare non \u00e8 un numero valido.\n\r\n\r"
        "Indicare un numero con la virgola per i decimali, ad esempio 250,50.");
    importInto(2, [&](TfrmImportaMagazzinoDoc* d) {
        search(d);
        d->lstRecords->setCurrentRow(1);  // Filtro olio, 7 in stock
        d->txtQuant->setFocus();
        d->txtQuant->setText(QStringLiteral("2,5,0"));  // pasted
        QTest::keyClick(d->txtQuant, Qt::Key_Return);
        ASSERT_TRUE(kvtest::focused(d->btnAggiorna));
        EXPECT_EQ(d->txtQuant->text(), QStringLiteral("2,5,0"));  // never taken as 0
        QTest::keyClick(d->btnAggiorna, Qt::Key_Return);
        EXPECT_EQ(messages.texts(), QStringList{notANumber});
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->result(), 0);
        EXPECT_TRUE(kvtest::focused(d->txtQuant));
        EXPECT_EQ(d->txtQuant->selectedText(), QStringLiteral("2,5,0"));
        // Corrected, the import runs.
        QTest::keyClicks(d->txtQuant, QStringLiteral("2"));
        QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(article(3).get(QStringLiteral("Giacenza")), QStringLiteral("5"));
    EXPECT_NE(warehouse(), before);
}

TEST_F(ImportaMagazzinoTest, TheArticleDetailsShowItsStoredTextsAsPlainText) {
    store({{"<b>X</b>", "<img src=\"a.png\">Filtro", "1,00", "3", "1,00"}});
    importInto(1, [&](TfrmImportaMagazzinoDoc* d) {
        search(d);
        d->lstRecords->setCurrentRow(0);
        EXPECT_EQ(d->lblCodice->text(), QStringLiteral("<b>X</b>"));
        for (QLabel* l : {d->lblCodice, d->lblDescrizione, d->lblGiacenza})
            EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();
        d->reject();
    });
}

TEST_F(ImportaMagazzinoTest, QuantityEqualToTheStockEmptiesIt) {
    storeWorkshop();
    importInto(2, [&](TfrmImportaMagazzinoDoc* d) {
        search(d);
        d->lstRecords->setCurrentRow(1);
        d->txtQuant->setText(QStringLiteral("7"));
        QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
    });
    EXPECT_EQ(article(3).get(QStringLiteral("Giacenza")), QStringLiteral("0"));
    EXPECT_EQ(article(3).get(QStringLiteral("Valore")), QStringLiteral("0,00"));
    EXPECT_EQ(card->txtCodice[1]->text(), QStringLiteral("FILT-01"));
}

// The quantity offers "0": a click into it selects it, so that the quantity
// typed replaces it (2, never 20). No character of the number is dropped: 1,5
// unloads 1,5 (never 15); a text that is no number, or holds a sign, is kept,
// named, and unloads nothing (-3 never unloads 3).
TEST_F(ImportaMagazzinoTest, AQuantityTypedAfterAClickIsTheQuantityUnloaded) {
    struct Case {
        const char* typed;
        const char* stock;  // of Filtro olio afterwards (7 before)
        bool refused;
    };
    const Case cases[] = {{"2", "5", false}, {"1,5", "5,5", false}, {"-3", "7", true}, {"1,,5", "7", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QFile::remove(file(QStringLiteral("Magazzino.pro")));
        storeWorkshop();
        modal.opened.clear();
        messages.clear();
        importInto(2, [&](TfrmImportaMagazzinoDoc* d) {
            kvtest::activate(d);
            search(d);
            d->lstRecords->setCurrentRow(1);
            d->lstRecords->setFocus();
            ASSERT_EQ(d->txtQuant->text(), QStringLiteral("0"));
            QTest::mouseClick(d->txtQuant, Qt::LeftButton, {}, QPoint(3, d->txtQuant->height() / 2));
            QTest::keyClicks(d->txtQuant, QLatin1String(c.typed));
            QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
            if (!c.refused) return;
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->txtQuant->text(), QLatin1String(c.typed));
            EXPECT_TRUE(messages.last().contains(QString::fromUtf8("campo Quantit\u00e0 da scaricare non")));
            d->reject();
        });
        EXPECT_EQ(messages.shown.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(article(3).get(QStringLiteral("Giacenza")), QLatin1String(c.stock));
        card->txtCodice[1]->clear();
    }
}

TEST_F(ImportaMagazzinoTest, EnterLeadsFromTheQuantityToTheImportAndRunsIt) {
    storeWorkshop();
    importInto(2, [&](TfrmImportaMagazzinoDoc* d) {
        search(d);
        d->lstRecords->setCurrentRow(1);
        d->txtQuant->setFocus();
        d->txtQuant->selectAll();
        QTest::keyClicks(d->txtQuant, QStringLiteral("2,50"));
        QTest::keyClick(d->txtQuant, Qt::Key_Return);
        ASSERT_TRUE(kvtest::focused(d->btnAggiorna));
        EXPECT_EQ(d->txtQuant->text(), QStringLiteral("2,5"));
        QTest::keyClick(d->btnAggiorna, Qt::Key_Return);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(article(3).get(QStringLiteral("Giacenza")), QStringLiteral("4,5"));
    EXPECT_EQ(article(3).get(QStringLiteral("Valore")), QStringLiteral("45,00"));
    EXPECT_EQ(card->txtCodice[1]->text(), QStringLiteral("FILT-01"));
}

TEST_F(ImportaMagazzinoTest, ImportWithoutUpdateCopiesTheLineAndLeavesTheWarehouse) {
    storeWorkshop();
    const QByteArray before = warehouse();
    importInto(20, [&](TfrmImportaMagazzinoDoc* d) {
        search(d);
        messages.clear();
        QTest::mouseClick(d->btnNonAggiornare, Qt::LeftButton);
        QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList(2, kNoSelection));
        EXPECT_TRUE(d->isVisible());
        messages.clear();
        d->txtTrova->setText(QStringLiteral("candela"));
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        EXPECT_EQ(d->lstRecords->currentRow(), 0);
        d->txtQuant->setText(QStringLiteral("99"));
        QTest::mouseClick(d->btnNonAggiornare, Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(warehouse(), before);
    EXPECT_EQ(card->txtCodice[19]->text(), QStringLiteral("CAND-04"));
    EXPECT_EQ(card->txtDescrizione[19]->text(), QStringLiteral("Candela"));
    EXPECT_EQ(card->txtPrezzo[19]->text(), QStringLiteral("8,00"));
}

TEST_F(ImportaMagazzinoTest, CriteriaAndFindInList) {
    storeWorkshop();
    importInto(1, [&](TfrmImportaMagazzinoDoc* d) {
        d->txtDescrizione->setText(QStringLiteral("FIL"));
        d->txtTipologia->setText(QStringLiteral("   "));
        search(d);
        EXPECT_EQ(d->lblConta->text(), QStringLiteral("1"));
        ASSERT_EQ(d->lstRecords->count(), 1);
        EXPECT_TRUE(d->panContainer->isVisible());
        EXPECT_FALSE(d->panAvvio->isVisible());
        EXPECT_TRUE(kvtest::focused(d->txtTrova));
        d->reject();
    });
    modal.opened.clear();
    importInto(1, [&](TfrmImportaMagazzinoDoc* d) {
        search(d);
        struct Step {
            const char* text;
            int row;
        };
        const Step steps[] = {{"past", 2}, {"past", 3}, {"past", 2}, {"CAND", 0}, {"nessuno", 0}, {"prezzo: 12", 1}};
        for (const Step& s : steps) {
            d->txtTrova->setText(QString::fromLatin1(s.text));
            QTest::mouseClick(d->btnTrova, Qt::LeftButton);
            EXPECT_EQ(d->lstRecords->currentRow(), s.row) << s.text;
        }
        EXPECT_TRUE(messages.shown.empty());
        d->reject();
    });
}

TEST_F(ImportaMagazzinoTest, MissingWarehouseIsCreatedEmpty) {
    importInto(1, [&](TfrmImportaMagazzinoDoc* d) {
        search(d);
        EXPECT_EQ(d->lblTrovate->text(), QStringLiteral("Il presente elenco contiene 0 schede."));
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Plain);
        d->reject();
    });
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Magazzino.pro"))));
    EXPECT_EQ(QFile(file(QStringLiteral("Magazzino.pro"))).size(), 0);
}

TEST_F(ImportaMagazzinoTest, DamagedWarehouseIsReportedAndNothingIsListed) {
    storeWorkshop();
    ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(file(QStringLiteral("Magazzino.pro")), QByteArray(300, 'x')));
    importInto(1, [&](TfrmImportaMagazzinoDoc* d) {
        search(d);
        EXPECT_EQ(d->lstRecords->count(), 0);
        EXPECT_FALSE(d->panContainer->isVisible());  // the criteria stay
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Plain);
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("posizione 5")));
        d->reject();
    });
}

TEST_F(ImportaMagazzinoTest, ListPrintHasTheArticlesInListOrder) {
    storeWorkshop();
    kvtest::PrintRecorder printer;
    importInto(1, [&](TfrmImportaMagazzinoDoc* d) {
        search(d);
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        d->reject();
    });
    ASSERT_EQ(printer.printed.size(), 1u);
    const Page& page = printer.printed[0].pages.pages[0];
    EXPECT_EQ(page.text(QStringLiteral("txtTitolo")), QStringLiteral("Riepilogo articoli in magazzino"));
    const QStringList lines = page.text(QStringLiteral("txtRiepilogo")).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("CAND-04")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("PAST-01")));
}
