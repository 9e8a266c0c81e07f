// The article card driven as the user drives it: the record it stores and
// loads, its save with the price and value rules, the price commands, the stock
// and tyre dialogs, the under-stock list, the web search and the PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "common/archive.h"
#include "common/cp1252.h"
#include "registries/datipneumatici.h"
#include "registries/expmagazzino.h"
#include "registries/giacenza.h"
#include "registries/magazzino.h"
#include "registries/magazzino_record.h"
#include "registries/sottoscorta.h"
#include "registries/trovamagazzino.h"
#include "registry_fixtures.h"
#include "support/card_messages.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"
#include "ui/record_binding.h"
#include "ui/shell.h"

using namespace kv;
using kvtest::kInserted;
using kvtest::UiTest;

namespace {

// Where a click leaves the caret before a right-aligned number.
QPoint leftEdge(const QWidget* w) { return QPoint(3, w->height() / 2); }

class MagazzinoFormTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        kvtest::writeFile(file(QStringLiteral("Dorvessa.ini")),
                          "[Aliquote IVA]\r\nAliquota 1=22,00\r\nAliquota 2=4,00\r\nAliquota 3=\r\n");
        form = Forms::get<TfrmMagazzino>();
        form->show();
        kvtest::settle();
    }
    QString archive() const { return file(QStringLiteral("Magazzino.pro")); }
    Record stored(qint64 k) const {
        Record r(magazzinoLayout());
        EXPECT_TRUE(Archive(archive(), magazzinoLayout()).read(k, r));
        return r;
    }
    void store(const std::vector<std::vector<std::pair<const char*, const char*>>>& cards) {
        Archive a(archive(), magazzinoLayout());
        for (const auto& c : cards) {
            Record r(magazzinoLayout());
            for (const auto& [name, value] : c) r.set(QLatin1String(name), QString::fromUtf8(value));
            ASSERT_GT(a.save(0, r), 0);
        }
    }
    // Runs the stock dialog from `button`, letting `act` drive it.
    void stockDialog(QPushButton* button, const std::function<void(TfrmGiacenza*)>& act) {
        kvtest::answerDialog<TfrmGiacenza>(modal, act);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
    }
    TfrmMagazzino* form = nullptr;
};

}  // namespace

TEST_F(MagazzinoFormTest, ANewCardStartsWithZerosAndTheRatesOfTheSettings) {
    EXPECT_EQ(form->txtGiacenza->text(), QStringLiteral("0"));
    EXPECT_EQ(form->txtSottoscorta->text(), QStringLiteral("0"));
    for (QLineEdit* e : {form->txtCosto, form->txtValore, form->txtPrezzo, form->txtPrezzo_con_Iva})
        EXPECT_EQ(e->text(), QStringLiteral("0,00")) << e->objectName().toStdString();
    EXPECT_EQ(form->txtPercIva->currentText(), QString());
    QStringList items;
    for (int i = 0; i < form->txtPercIva->count(); ++i) items << form->txtPercIva->itemText(i);
    EXPECT_EQ(items, (QStringList{"22,00", "4,00", "5,00"}));
    EXPECT_EQ(form->memIva02->text(), QStringLiteral("4,00"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" Kavelto 9.0 - Magazzino Autoricambi"));
}

TEST_F(MagazzinoFormTest, CardWrittenThroughTheFormLiesAtEachFieldsOffset) {
    const RecordLayout& l = magazzinoLayout();
    // Texts that the save keeps as they are: the amounts are already in their stored form.
    const QHash<QString, QString> amounts{{"Giacenza", "4"},          {"Sottoscorta", "2"}, {"Costo", "2,50"},
                                          {"Valore", "10,00"},        {"Prezzo", "10,00"},  {"PercIva", "22,00"},
                                          {"Prezzo_con_Iva", "12,20"}};
    QHash<QString, QString> expected;
    for (const RecordLayout::Field& f : l.fields()) {
        QWidget* w = nullptr;
        for (const char* prefix : {"txt", "mem", "lbl"})
            if (!w) w = form->findChild<QWidget*>(QLatin1String(prefix) + f.name);
        ASSERT_NE(w, nullptr) << f.name.toStdString();
        const QString value =
            amounts.contains(f.name)
                ? amounts[f.name]
                : (f.name.left(5) + QString::fromUtf8("\u00e8") + QString(f.capacity, 'x')).left(f.capacity);
        RecordBinding::setText(w, value);
        expected.insert(f.name, value);
    }
    form->cmdSalva->click();
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    const QByteArray b = kvtest::readFile(archive());
    ASSERT_EQ(b.size(), 4805);
    for (const RecordLayout::Field& f : l.fields()) {
        const QByteArray want = toCp1252(expected[f.name]);
        EXPECT_EQ(static_cast<unsigned char>(b[f.offset]), want.size()) << f.name.toStdString();
        EXPECT_EQ(b.mid(f.offset + 1, want.size()), want) << f.name.toStdString();
    }
}

TEST_F(MagazzinoFormTest, FixtureRecordWrittenByteByByteLoadsEveryFieldInPlace) {
    struct Field {
        int offset;
        int capacity;
        QByteArray bytes;
        const char* control;
    };
    const Field fields[] = {
        {0, 30, "FLT-001", "txtCodice"},
        {31, 250, "Filtri olio", "txtTipologia"},
        {282, 250, "Bosch", "txtMarca"},
        {533, 250, "P 3274", "txtModello"},
        {784, 250, "Guarnizione", "txtAccessori"},
        {1035, 250, "Filtro olio motore", "txtDescrizione"},
        {1286, 250, "Ricambi Rossi", "txtFornitore"},
        {1537, 50, "02 111", "txtRecapiti"},
        {1588, 50, "marzo 2024", "txtData"},
        {1639, 15, "2,5", "txtCosto"},
        {1655, 15, "17,50", "txtValore"},
        {1671, 250, "DDT 12 & 13", "txtDocumento"},
        {1922, 250, "Telefono", "txtOrdine"},
        {2173, 15, "8,2", "txtPrezzo"},
        {2189, 5, "22", "txtPercIva"},
        {2195, 15, "10,00", "txtPrezzo_con_Iva"},
        {2211, 250, "Scaffale B", "txtCollocazione"},
        {2462, 15, "2,5", "txtGiacenza"},
        {2478, 15, "3", "txtSottoscorta"},
        {2494, 12, "B", "memConsumo"},
        {2507, 12, "C", "memAderenza"},
        {2520, 12, "71", "memRumore"},
        {2533, 12, "2", "memOnde"},
        {2546, 250, "Prezzo \x80 netto, citt\xE0", "txtNote"},
        {2797, 250, "scheda.pdf", "lblFile01"},
        {3048, 250, "foto.jpg", "lblFile02"},
        {3299, 250, "listino.xls", "lblFile03"},
        {3550, 250, "Scheda tecnica", "lblDesc01"},
        {3801, 250, "Foto", "lblDesc02"},
        {4052, 250, "Listino", "lblDesc03"},
        {4303, 250, "riservato", "lblCartella"},
        {4554, 250, "riservato 2", "lblCartellaDesc"},
    };
    QByteArray record(4805, '\0');
    for (const Field& f : fields) kvtest::putField(record, f.offset, f.capacity, f.bytes, '@');
    kvtest::writeArchive(archive(), std::vector<QByteArray>{record});
    form->cmdUltimo->click();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    for (const Field& f : fields) {
        QWidget* w = form->findChild<QWidget*>(QLatin1String(f.control));
        ASSERT_NE(w, nullptr) << f.control;
        EXPECT_EQ(RecordBinding::text(w), fromCp1252(f.bytes)) << f.control;
    }
    // Saved again unchanged but for the stock made whole: the reserved fields go
    // back as they were, the value follows cost and stock.
    form->cmdSalva->click();
    const Record r = stored(1);
    EXPECT_EQ(r.get(QStringLiteral("Cartella")), QStringLiteral("riservato"));
    EXPECT_EQ(r.get(QStringLiteral("Giacenza")), QStringLiteral("3"));
    EXPECT_EQ(r.get(QStringLiteral("Valore")), QStringLiteral("7,50"));
    EXPECT_EQ(r.get(QStringLiteral("PercIva")), QStringLiteral("22"));
}

TEST_F(MagazzinoFormTest, SaveKeepsAGrossPriceTypedWithoutTheNetPrice) {
    form->txtCodice->setText(QStringLiteral("A1"));
    form->txtPercIva->setEditText(QStringLiteral("22,00"));
    form->txtPrezzo_con_Iva->setText(QStringLiteral("122,00"));
    form->cmdSalva->click();
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    const Record r = stored(1);
    EXPECT_EQ(r.get(QStringLiteral("Prezzo")), QStringLiteral("100,00"));
    EXPECT_EQ(r.get(QStringLiteral("Prezzo_con_Iva")), QStringLiteral("122,00"));
    EXPECT_EQ(r.get(QStringLiteral("PercIva")), QStringLiteral("22,00"));
    EXPECT_EQ(form->txtPrezzo->text(), QStringLiteral("100,00"));

    // A net price typed: the gross price follows it.
    form->txtPrezzo->setText(QStringLiteral("10"));
    form->txtCosto->setText(QStringLiteral("2,50"));
    form->txtGiacenza->setText(QStringLiteral("4"));
    form->txtValore->setText(QStringLiteral("99"));
    messages.clear();
    form->cmdSalva->click();
    const Record u = stored(1);
    EXPECT_EQ(u.get(QStringLiteral("Prezzo_con_Iva")), QStringLiteral("12,20"));
    EXPECT_EQ(u.get(QStringLiteral("Valore")), QStringLiteral("10,00"));
}

TEST_F(MagazzinoFormTest, SaveRefusesAStockThatIsNotANumberNamingTheFieldAndWritesNothing) {
    form->txtCodice->setText(QStringLiteral("A1"));
    form->txtGiacenza->setText(QStringLiteral("1.5"));  // pasted with a point
    form->txtCosto->setText(QStringLiteral("3"));
    form->cmdSalva->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("campo Giacenza non")));
    EXPECT_FALSE(QFile::exists(archive()));
    EXPECT_EQ(form->txtGiacenza->text(), QStringLiteral("1.5"));
    EXPECT_EQ(form->txtCosto->text(), QStringLiteral("3"));  // nothing normalised either
    EXPECT_TRUE(kvtest::focused(form->txtGiacenza));
}

TEST_F(MagazzinoFormTest, PriceCommandsComputeAndAFailureChangesNothing) {
    form->txtPrezzo->setText(QStringLiteral("10"));
    form->txtPercIva->setEditText(QStringLiteral("22,00"));
    QTest::mouseClick(form->btnCalcola, Qt::LeftButton);
    EXPECT_EQ(form->txtPrezzo_con_Iva->text(), QStringLiteral("12,20"));
    form->txtPrezzo_con_Iva->setText(QStringLiteral("10,00"));
    QTest::mouseClick(form->btnScorpora, Qt::LeftButton);
    EXPECT_EQ(form->txtPrezzo->text(), QStringLiteral("8,20"));
    EXPECT_EQ(form->txtPercIva->currentText(), QStringLiteral("22"));
    form->txtCosto->setText(QStringLiteral("2,50"));
    form->txtGiacenza->setText(QStringLiteral("4"));
    QTest::mouseClick(form->btnValore, Qt::LeftButton);
    EXPECT_EQ(form->txtValore->text(), QStringLiteral("10,00"));
    EXPECT_TRUE(messages.shown.empty());

    form->txtPrezzo->setText(QStringLiteral("1,2,3"));
    QTest::mouseClick(form->btnCalcola, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{QString::fromUtf8("Attenzione: valori non validi.\r\n\r\nInserire correttamente il prezzo e "
                                            "l'aliquota IVA prima di premere il pulsante Calcola.")});
    EXPECT_EQ(form->txtPrezzo->text(), QStringLiteral("1,2,3"));
    EXPECT_EQ(form->txtPercIva->currentText(), QStringLiteral("22"));
    EXPECT_EQ(form->txtPrezzo_con_Iva->text(), QStringLiteral("10,00"));
    messages.clear();
    form->txtCosto->setText(QStringLiteral("tre"));
    QTest::mouseClick(form->btnValore, Qt::LeftButton);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("campo Costo non")));
    EXPECT_EQ(form->txtGiacenza->text(), QStringLiteral("4"));
    EXPECT_EQ(form->txtValore->text(), QStringLiteral("10,00"));
}

TEST_F(MagazzinoFormTest, StockDialogAddsSubtractsAndNeverSetsAStockItDidNotCompute) {
    form->txtGiacenza->setText(QStringLiteral("5"));
    stockDialog(form->btnAggiungi, [](TfrmGiacenza* d) {
        EXPECT_EQ(d->lblAggiunta->text(), QString::fromUtf8("Quantit\u00e0 da aggiungere:"));
        EXPECT_EQ(d->txtGiacenza->text(), QStringLiteral("5"));
        EXPECT_EQ(d->txtAggiunta->text(), QStringLiteral("0"));
        d->txtAggiunta->setText(QStringLiteral("3"));
        QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
    });
    EXPECT_EQ(form->txtGiacenza->text(), QStringLiteral("8"));
    EXPECT_FALSE(QFile::exists(archive()));  // nothing stored until Salva

    form->txtGiacenza->setText(QStringLiteral("2"));
    stockDialog(form->btnSottrai, [](TfrmGiacenza* d) {
        d->txtAggiunta->setText(QStringLiteral("5"));
        QTest::mouseClick(d->btnTotale, Qt::LeftButton);
        EXPECT_EQ(d->txtTotale->text(), QStringLiteral("-3"));
        QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
    });
    EXPECT_EQ(form->txtGiacenza->text(), QStringLiteral("-3"));

    // Annulla after a total, and a total that fails: the card keeps its stock.
    stockDialog(form->btnAggiungi, [](TfrmGiacenza* d) {
        d->txtAggiunta->setText(QStringLiteral("4"));
        QTest::mouseClick(d->btnTotale, Qt::LeftButton);
        QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
    });
    EXPECT_EQ(form->txtGiacenza->text(), QStringLiteral("-3"));
    stockDialog(form->btnAggiungi, [this](TfrmGiacenza* d) {
        d->txtAggiunta->setText(QStringLiteral("1.5"));
        QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->txtGiacenza->text(), QStringLiteral("-3"));
        EXPECT_EQ(d->txtAggiunta->text(), QStringLiteral("1.5"));
        EXPECT_TRUE(messages.last().contains(QString::fromUtf8("campo Quantit\u00e0 da aggiungere non")));
        // Typing stops at 15 characters: the 16th is refused, nothing emptied.
        d->txtAggiunta->setText(QString(15, '9'));
        d->txtAggiunta->setFocus();
        d->txtAggiunta->end(false);
        QTest::keyClicks(d->txtAggiunta, QStringLiteral("9"));
        EXPECT_EQ(d->txtAggiunta->text(), QString(15, '9'));
        QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
    });
    EXPECT_EQ(form->txtGiacenza->text(), QStringLiteral("-3"));

    // An empty stock becomes "0" when the dialog opens; a stock of 2,5 from an import minus 1 gives 1,5.
    form->txtGiacenza->clear();
    stockDialog(form->btnSottrai, [](TfrmGiacenza* d) { QTest::mouseClick(d->btnChiudi, Qt::LeftButton); });
    EXPECT_EQ(form->txtGiacenza->text(), QStringLiteral("0"));
    form->txtGiacenza->setText(QStringLiteral("2,5"));
    stockDialog(form->btnSottrai, [](TfrmGiacenza* d) {
        d->txtAggiunta->setText(QStringLiteral("1"));
        QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
    });
    EXPECT_EQ(form->txtGiacenza->text(), QStringLiteral("1,5"));
}

// The stock dialog's quantity as the user types it after a click: a number is
// rounded to a whole one as the card's stock is, so 1,5 changes a stock of 5 by
// 2 (never by 15); a text that is no number, or holds a sign, is kept, named,
// and changes nothing. The card's own stock is entered the same way.
TEST_F(MagazzinoFormTest, TheStockChangesOnlyByTheQuantityTyped) {
    struct Case {
        QPushButton* TfrmMagazzino::*button;
        const char* typed;
        const char* stock;  // the card's stock afterwards
        bool refused;
    };
    const Case cases[] = {
        {&TfrmMagazzino::btnAggiungi, "1,5", "7", false}, {&TfrmMagazzino::btnSottrai, "1,5", "3", false},
        {&TfrmMagazzino::btnAggiungi, "3", "8", false},   {&TfrmMagazzino::btnAggiungi, "1,,5", "5", true},
        {&TfrmMagazzino::btnAggiungi, "1.5", "5", true},  {&TfrmMagazzino::btnAggiungi, "-3", "5", true},
        {&TfrmMagazzino::btnSottrai, "-3", "5", true},    {&TfrmMagazzino::btnSottrai, "-", "5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form->txtGiacenza->setText(QStringLiteral("5"));
        messages.clear();
        stockDialog(form->*c.button, [&](TfrmGiacenza* d) {
            kvtest::activate(d);
            d->txtGiacenza->setFocus();
            QTest::mouseClick(d->txtAggiunta, Qt::LeftButton, {}, leftEdge(d->txtAggiunta));
            QTest::keyClicks(d->txtAggiunta, QLatin1String(c.typed));
            EXPECT_EQ(d->txtAggiunta->text(), QLatin1String(c.typed));
            QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
            if (!c.refused) return;
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->txtAggiunta->text(), QLatin1String(c.typed));
            EXPECT_EQ(messages.texts(),
                      QStringList{QString::fromUtf8("Attenzione: il valore indicato nel campo %1 non \u00e8 un numero "
                                                    "valido.\n\r\n\rIndicare un numero intero, ad esempio 12.")
                                      .arg(d->lblAggiunta->text().chopped(1))});
            EXPECT_TRUE(kvtest::focused(d->txtAggiunta));
            QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
        });
        EXPECT_EQ(form->txtGiacenza->text(), QLatin1String(c.stock));
        if (!c.refused) EXPECT_TRUE(messages.shown.empty());
    }

    // The card's stock: 1,5 typed is rounded to 2; -3 typed is kept and named,
    // and the dialog does not start from it.
    kvtest::activate(form);
    for (const auto& [typed, left] : {std::pair<const char*, const char*>{"1,5", "2"}, {"-3", "-3"}}) {
        SCOPED_TRACE(typed);
        messages.clear();
        form->txtCodice->setFocus();
        QTest::mouseClick(form->txtGiacenza, Qt::LeftButton, {}, leftEdge(form->txtGiacenza));
        QTest::keyClicks(form->txtGiacenza, QLatin1String(typed));
        QTest::keyClick(form->txtGiacenza, Qt::Key_Tab);
        kvtest::settle();
        EXPECT_EQ(form->txtGiacenza->text(), QLatin1String(left));
    }
    EXPECT_TRUE(messages.last().contains(QStringLiteral("campo Giacenza non")));
    messages.clear();
    modal.opened.clear();
    QTest::mouseClick(form->btnAggiungi, Qt::LeftButton);
    EXPECT_TRUE(modal.opened.isEmpty());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("campo Giacenza non")));
    EXPECT_EQ(form->txtGiacenza->text(), QStringLiteral("-3"));
}

// A stored article with negative amounts (a stock taken below zero by the
// stock dialog, a credit) loads and saves unchanged: its signs are the
// program's. A sign the user types is refused by the save and by the price
// commands, which then compute nothing.
TEST_F(MagazzinoFormTest, AStoredNegativeAmountSavesUnchangedAndATypedSignIsRefused) {
    store({{{"Codice", "N1"},
            {"Giacenza", "-3"},
            {"Sottoscorta", "0"},
            {"Costo", "-2,00"},
            {"Valore", "6,00"},
            {"Prezzo", "-10,00"},
            {"PercIva", "22,00"},
            {"Prezzo_con_Iva", "-12,20"}}});
    const QByteArray before = kvtest::readFile(archive());
    QTest::mouseClick(form->cmdPrimo, Qt::LeftButton);
    ASSERT_EQ(form->txtPrezzo->text(), QStringLiteral("-10,00"));
    messages.clear();
    QTest::mouseClick(form->cmdSalva, Qt::LeftButton);
    for (const auto& m : messages.shown) EXPECT_NE(m.kind, Messages::Kind::Warning) << m.text.toStdString();
    EXPECT_EQ(kvtest::readFile(archive()), before);

    kvtest::activate(form);
    struct Case {
        QLineEdit* TfrmMagazzino::*field;
        QPushButton* TfrmMagazzino::*command;
        const char* named;
    };
    const Case cases[] = {
        {&TfrmMagazzino::txtPrezzo, &TfrmMagazzino::btnCalcola, "campo Prezzo non"},
        {&TfrmMagazzino::txtPrezzo_con_Iva, &TfrmMagazzino::btnScorpora, "campo Prezzo con IVA non"},
        {&TfrmMagazzino::txtCosto, &TfrmMagazzino::btnValore, "campo Costo non"},
        {&TfrmMagazzino::txtPrezzo, &TfrmMagazzino::cmdSalva, "campo Prezzo non"},
        {&TfrmMagazzino::txtSottoscorta, &TfrmMagazzino::cmdSalva, "campo Avviso sottoscorta non"},
    };
    for (const Case& c : cases) {
        QLineEdit* e = form->*c.field;
        SCOPED_TRACE(e->objectName().toStdString());
        QTest::mouseClick(form->cmdPrimo, Qt::LeftButton);
        const ArticleAmounts loaded = form->amounts();
        form->txtCodice->setFocus();
        QTest::mouseClick(e, Qt::LeftButton, {}, leftEdge(e));
        QTest::keyClicks(e, QStringLiteral("-5"));
        messages.clear();
        QTest::mouseClick(form->*c.command, Qt::LeftButton);
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.last().contains(QLatin1String(c.named))) << messages.last().toStdString();
        EXPECT_EQ(e->text(), QStringLiteral("-5"));
        EXPECT_TRUE(kvtest::focused(e));
        // Nothing computed from it, nothing stored.
        ArticleAmounts now = form->amounts();
        ArticleAmounts expected = loaded;
        if (e == form->txtPrezzo) expected.prezzo = now.prezzo;
        if (e == form->txtPrezzo_con_Iva) expected.prezzoConIva = now.prezzoConIva;
        if (e == form->txtCosto) expected.costo = now.costo;
        if (e == form->txtSottoscorta) expected.sottoscorta = now.sottoscorta;
        const auto texts = [](const ArticleAmounts& a) {
            return QStringList{a.giacenza, a.sottoscorta, a.costo, a.valore, a.prezzo, a.percIva, a.prezzoConIva};
        };
        EXPECT_EQ(texts(now), texts(expected));
        EXPECT_EQ(kvtest::readFile(archive()), before);
    }
}

// As the user types a number into a field that offers one: a click into it from
// another field, then the number. The number typed replaces the offered "0,00"
// or "0"; it never runs on before it (122 never becomes 1220,00, 8 never 80).
TEST_F(MagazzinoFormTest, ANumberTypedAfterAClickReplacesTheOneTheFieldOffers) {
    kvtest::activate(form);
    form->txtCodice->setText(QStringLiteral("A1"));
    form->txtPercIva->setEditText(QStringLiteral("22,00"));
    form->txtCodice->setFocus();
    ASSERT_EQ(form->txtPrezzo_con_Iva->text(), QStringLiteral("0,00"));
    QTest::mouseClick(form->txtPrezzo_con_Iva, Qt::LeftButton, {}, leftEdge(form->txtPrezzo_con_Iva));
    QTest::keyClicks(form->txtPrezzo_con_Iva, QStringLiteral("122"));
    QTest::mouseClick(form->cmdSalva, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    const Record r = stored(1);
    EXPECT_EQ(r.get(QStringLiteral("Prezzo_con_Iva")), QStringLiteral("122,00"));
    EXPECT_EQ(r.get(QStringLiteral("Prezzo")), QStringLiteral("100,00"));

    // The stock dialog: a stock of 5, and 8 taken away, gives -3.
    form->txtGiacenza->setText(QStringLiteral("5"));
    stockDialog(form->btnSottrai, [](TfrmGiacenza* d) {
        kvtest::activate(d);
        d->txtGiacenza->setFocus();
        ASSERT_EQ(d->txtAggiunta->text(), QStringLiteral("0"));
        QTest::mouseClick(d->txtAggiunta, Qt::LeftButton, {}, leftEdge(d->txtAggiunta));
        QTest::keyClicks(d->txtAggiunta, QStringLiteral("8"));
        QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
    });
    EXPECT_EQ(form->txtGiacenza->text(), QStringLiteral("-3"));

    // The card's own stock, the same way.
    kvtest::activate(form);
    form->txtCodice->setFocus();
    QTest::mouseClick(form->txtSottoscorta, Qt::LeftButton, {}, leftEdge(form->txtSottoscorta));
    QTest::keyClicks(form->txtSottoscorta, QStringLiteral("4"));
    QTest::keyClick(form->txtSottoscorta, Qt::Key_Tab);
    EXPECT_EQ(form->txtSottoscorta->text(), QStringLiteral("4"));
}

TEST_F(MagazzinoFormTest, TheDescriptionRefusesTheSignsOfTheSetTheEuroIncluded) {
    form->txtCodice->setText(QStringLiteral("F1"));
    form->txtDescrizione->setFocus();
    kvtest::typeText(form->txtDescrizione, QString::fromUtf8("Filtro aria \u00e0\u00e8&/<>\u20ac\u00a3\u00b0"));
    EXPECT_EQ(form->txtDescrizione->text(), QStringLiteral("Filtro aria "));
    kvtest::typeText(form->txtDescrizione, QString::fromUtf8("\u20ac"));
    EXPECT_EQ(form->panInfo->text(), QString::fromUtf8("Carattere non ammesso: \u20ac"));
    form->cmdSalva->click();
    EXPECT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(stored(1).get(QStringLiteral("Descrizione")), QStringLiteral("Filtro aria"));
}

TEST_F(MagazzinoFormTest, TyreDialogFillsTheHiddenLabelsThatTheSaveStores) {
    form->txtCodice->setText(QStringLiteral("P1"));
    form->txtMarca->setText(QStringLiteral("Pirelli"));
    kvtest::answerDialog<TfrmDatiPneumatici>(modal, [](TfrmDatiPneumatici* d) {
        EXPECT_EQ(d->txtMarca->text(), QStringLiteral("Pirelli"));
        EXPECT_EQ(d->txtConsumo->currentText(), QString());
        d->txtModello->setText(QStringLiteral("Cinturato"));
        d->txtConsumo->setEditText(QStringLiteral("B"));
        d->txtAderenza->setEditText(QStringLiteral("AA"));  // any text is taken
        d->txtRumore->setText(QStringLiteral("71"));
        d->txtOnde->setCurrentIndex(1);
        QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    });
    QTest::mouseClick(form->btnPneumatici, Qt::LeftButton);
    EXPECT_EQ(form->txtModello->text(), QStringLiteral("Cinturato"));
    EXPECT_EQ(form->memConsumo->text(), QStringLiteral("B"));
    EXPECT_EQ(form->memAderenza->text(), QStringLiteral("AA"));
    EXPECT_EQ(form->memRumore->text(), QStringLiteral("71"));
    EXPECT_EQ(form->memOnde->text(), QStringLiteral("2"));
    // Annulla writes nothing; the dialog opened again shows the labels.
    kvtest::answerDialog<TfrmDatiPneumatici>(modal, [](TfrmDatiPneumatici* d) {
        EXPECT_EQ(d->txtAderenza->currentText(), QStringLiteral("AA"));
        d->txtRumore->setText(QStringLiteral("99"));
        QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
    });
    QTest::mouseClick(form->btnPneumatici, Qt::LeftButton);
    EXPECT_EQ(form->memRumore->text(), QStringLiteral("71"));
    form->cmdSalva->click();
    const Record r = stored(1);
    EXPECT_EQ(r.get(QStringLiteral("Consumo")), QStringLiteral("B"));
    EXPECT_EQ(r.get(QStringLiteral("Onde")), QStringLiteral("2"));
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(MagazzinoFormTest, UnderStockListNamesADamagedArticleAndOpensOnceItIsCorrected) {
    store({{{"Codice", "B2"}, {"Giacenza", "5"}, {"Sottoscorta", "5"}, {"Note", "ordinare"}},
           {{"Codice", "X9"}, {"Giacenza", "tanti"}, {"Sottoscorta", "1"}},
           {{"Codice", "A1"}, {"Giacenza", "1"}, {"Sottoscorta", "2"}, {"Marca", "Bosch"}},
           {{"Codice", "C3"}, {"Giacenza", "9"}, {"Sottoscorta", "2"}}});
    QStringList listed;
    kvtest::answerDialog<TfrmSottoscorta>(modal, [&](TfrmSottoscorta* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Materiali in esaurimento"));
        listed = kvtest::listedLines(d->lstRecords);
        kvtest::doubleClickLine(d->lstRecords, 0);
    });
    // The article whose stock cannot be read might be the one to reorder: no list.
    QTest::mouseClick(form->cmdSottoscorta, Qt::LeftButton);
    EXPECT_EQ(modal.scripts.size(), 1u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Refusal);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("posizione 2 dell'archivio \"Magazzino.pro\" (codice X9)")));
    EXPECT_TRUE(messages.last().contains(QStringLiteral("\"Giacenza\"")));
    EXPECT_TRUE(form->lblPosizione->text().isEmpty());
    messages.clear();
    Record x9 = stored(2);
    x9.set(QStringLiteral("Giacenza"), QStringLiteral("3"));
    ASSERT_EQ(Archive(archive(), magazzinoLayout()).save(2, x9), 2);
    QTest::mouseClick(form->cmdSottoscorta, Qt::LeftButton);
    EXPECT_TRUE(modal.scripts.empty());
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("A1")));
    EXPECT_TRUE(listed[1].startsWith(QStringLiteral("B2")));
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    EXPECT_EQ(form->txtMarca->text(), QStringLiteral("Bosch"));
}

TEST_F(MagazzinoFormTest, SearchLoadsTheChosenArticle) {
    store(
        {{{"Codice", "FLT-001"}, {"Marca", "Bosch"}, {"Prezzo", "8,2"}}, {{"Codice", "GOM-1"}, {"Marca", "Pirelli"}}});
    QString count;
    kvtest::answerDialog<TfrmTrovaMagazzino>(modal, [&](TfrmTrovaMagazzino* d) {
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("magazzino"));
        kvtest::typeText(d->criterion(QStringLiteral("txtMarca")), QStringLiteral("pirelli"));
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        count = d->lblTrovate->text();
        kvtest::doubleClickLine(d->lstRecords, 0);
    });
    QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
    EXPECT_EQ(count, QStringLiteral("Il presente elenco contiene 1 schede."));
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(form->txtCodice->text(), QStringLiteral("GOM-1"));
}

TEST_F(MagazzinoFormTest, WebSearchNeedsTheBrandAndOpensAnEncodedAddress) {
    form->txtModello->setText(QStringLiteral("P 3274"));
    QTest::mouseClick(form->cmdWeb, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{QString::fromUtf8("Attenzione: per poter effettuare una ricerca sul Web \u00e8 necessario "
                                            "compilare il campo relativo alla marca dell'articolo.")});
    EXPECT_TRUE(kvtest::focused(form->txtMarca));
    EXPECT_TRUE(shell.opened.empty());
    form->txtMarca->setText(QStringLiteral("Bosch & Co"));
    QTest::mouseClick(form->cmdWeb, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0].toString(QUrl::FullyEncoded),
              QStringLiteral("https://www.example.com/search?q=Bosch%20%26%20Co%20P%203274"));
}

TEST_F(MagazzinoFormTest, AWebSearchTheDesktopCannotOpenIsReportedAsTheSearchEngineUnreachable) {
    Shell::setHandler([](const QUrl&) { return false; });
    form->txtMarca->setText(QStringLiteral("Bosch"));
    QTest::mouseClick(form->cmdWeb, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
    EXPECT_EQ(
        messages.shown[0].text,
        QStringLiteral("Attenzione: il sistema non permette di collegarsi al motore di ricerca di Example "
                       "Search.\n\r\n\rAccertarsi che la propria connessione a Internet funzioni correttamente."));
}

TEST_F(MagazzinoFormTest, TheMinimumStockAndTheRateShowTheirUnitsBehindThem) {
    const std::pair<QWidget*, QString> units[] = {{form->txtSottoscorta, QStringLiteral("pezzi rimasti.")},
                                                  {form->txtPercIva, QStringLiteral("%")}};
    for (const auto& [field, unit] : units) {
        SCOPED_TRACE(unit.toStdString());
        QLabel* label = nullptr;
        for (QLabel* l : form->findChildren<QLabel*>())
            if (l->text() == unit) label = l;
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        // Right after its field, on the same line.
        const QRect f(field->mapTo(form, QPoint(0, 0)), field->size());
        const QRect u(label->mapTo(form, QPoint(0, 0)), label->size());
        EXPECT_GE(u.left(), f.right());
        EXPECT_LE(u.left() - f.right(), 20);
        EXPECT_TRUE(u.top() < f.bottom() && u.bottom() > f.top());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(unit));
    }
}

TEST_F(MagazzinoFormTest, PrintAndPdfShowTheCardOnScreen) {
    kvtest::PrintRecorder printer;
    form->txtCodice->setText(QStringLiteral("FLT-001"));
    form->txtSottoscorta->setText(QStringLiteral("5"));
    form->memConsumo->setText(QStringLiteral("B"));
    form->txtNote->setText(QStringLiteral("[nota] & altro"));
    QTest::mouseClick(form->cmdStampa, Qt::LeftButton);
    ASSERT_EQ(printer.printed.size(), 1u);
    const Page& p = printer.printed[0].pages.pages.front();
    EXPECT_EQ(p.text(QStringLiteral("txtTitolo")), QStringLiteral("SCHEDA ARTICOLO"));
    EXPECT_EQ(p.text(QStringLiteral("txtCampo13")), QStringLiteral("0,00"));
    EXPECT_EQ(p.text(QStringLiteral("txtCampo12")), QStringLiteral("0"));
    EXPECT_EQ(p.text(QStringLiteral("txtCampo15")), QStringLiteral("5 giorni"));
    EXPECT_EQ(p.text(QStringLiteral("txtCampo20")), QStringLiteral("B"));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("cmdAnteprima")), nullptr);

    const QString path = file(QStringLiteral("Articolo.pdf"));
    messages.answers = {false};
    QTest::mouseClick(form->cmdPDF, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(path));
    const QString text = kvtest::pdfText(path, {QStringLiteral("-layout")});
    for (const char* s : {"SCHEDA ARTICOLO", "FLT-001", "5 giorni", "[nota] & altro", "Consumo pneumatici:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_TRUE(shell.opened.empty());
}

TEST_F(MagazzinoFormTest, ExportWritesTheSpecifiedHeaders) {
    store({{{"Codice", "A<1>"},
            {"Documento", "DDT & fattura"},
            {"Sottoscorta", "9"},
            {"Onde", "2"},
            {"Note", "Olio & filtri"}}});
    kvtest::answerDialog<TfrmExpMagazzino>(modal, [&](TfrmExpMagazzino* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Esporta magazzino autoricambi in Microsoft Excel"));
        messages.answers = {true, false};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
    });
    QTest::mouseClick(form->cmdEsporta, Qt::LeftButton);
    const kvtest::ExportedTable t = kvtest::readExportedTable(file(QStringLiteral("Magazzino.xls")));
    EXPECT_TRUE(t.raw.contains(QStringLiteral("<x:Name>Magazzino Autoricambi</x:Name>")));
    ASSERT_EQ(t.rows.size(), 2u);
    const QStringList headers{"Codice articolo",
                              "Tipologia",
                              "Marca",
                              "Modello",
                              "Descrizione in fattura",
                              "Accessori",
                              "Fornitore",
                              "Recapito preferenziale",
                              "Data acquisto",
                              "Estremi documento acquisto",
                              QString::fromUtf8("Modalit\u00e0 ordine merce"),
                              "Giacenza",
                              "Costo",
                              "Valore",
                              "Prezzo senza IVA",
                              "Perc. IVA",
                              "Prezzo con IVA",
                              "Collocazione in magazzino",
                              "Consumo pneumatici",
                              "Aderenza pneumatici",
                              QString::fromUtf8("Rumorosit\u00e0 pneumatici"),
                              "Onde nere pneumatici",
                              "Note"};
    EXPECT_EQ(t.rows[0], headers);
    EXPECT_EQ(t.rows[1][0], QStringLiteral("A<1>"));
    EXPECT_EQ(t.rows[1][9], QStringLiteral("DDT & fattura"));
    EXPECT_EQ(t.rows[1][21], QStringLiteral("2"));
    EXPECT_EQ(t.rows[1][22], QStringLiteral("Olio & filtri"));
    EXPECT_FALSE(t.rows[1].contains(QStringLiteral("9")));  // the minimum stock is not exported
}
