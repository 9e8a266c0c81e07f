#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <memory>

#include "dialogs/codici.h"
#include "dialogs/esenzioni.h"
#include "support/test_support.h"
#include "support/user_actions.h"

using namespace kv;
using kvtest::answerDialog;
using kvtest::doubleClickLine;
using kvtest::listedLines;

namespace {

using Row = PickTargets<const QString&>::Row;

// What the writers received: token and value, in order.
struct Written {
    QStringList tokens;
    QStringList values;
};

std::vector<Row> recordingRows(const QStringList& tokens, Written& written) {
    std::vector<Row> rows;
    for (const QString& t : tokens)
        rows.push_back({t, [t, &written](const QString& v) {
                            written.tokens << t;
                            written.values << v;
                        }});
    return rows;
}

class CodiciTest : public kvtest::UiTest {
protected:
    void TearDown() override {
        for (CodeList l : codeLists())
            if (l != CodeList::Natura) TfrmCodici::targets(l).overrideRows(nullptr);
        TfrmEsenzioni::targets().overrideRows(nullptr);
        UiTest::TearDown();
    }
    template <class D>
    static void showIt(D* d, const QString& token) {
        d->lblMemory->setText(token);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
    }
    std::unique_ptr<TfrmCodici> shown(CodeList list, const QString& token = QString()) {
        auto d = std::make_unique<TfrmCodici>(nullptr, list);
        showIt(d.get(), token);
        return d;
    }
    std::unique_ptr<TfrmEsenzioni> shownNature(TfrmEsenzioni::Member m, const QString& token = QString()) {
        auto d = std::make_unique<TfrmEsenzioni>(nullptr, m);
        showIt(d.get(), token);
        return d;
    }
    static QString selected(const CodePickList& d) {
        const auto s = d.lstRecords->selectedItems();
        return s.isEmpty() ? QString() : s.first()->text();
    }
    static QString trova(CodePickList& d, const QString& text) {
        d.txtTrova->setText(text);
        QTest::mouseClick(d.btnTrova, Qt::LeftButton);
        return selected(d);
    }
    // Makes the next find of the dialog's kind a new search, whatever earlier
    // tests searched for.
    static void freshKey(CodePickList& d) {
        trova(d, QStringLiteral("#"));
        d.lstRecords->clearSelection();
        d.lstRecords->setCurrentRow(-1);
    }
    Written written;
};

}  // namespace

TEST_F(CodiciTest, EachListShowsItsTableSortedWithNothingSelected) {
    for (CodeList l : codeLists()) {
        if (l == CodeList::Natura) continue;
        const CodeTable& t = codeTable(l);
        auto d = shown(l);
        SCOPED_TRACE(t.form.toStdString());
        EXPECT_EQ(d->objectName(), t.form);
        EXPECT_EQ(d->windowTitle(), t.caption);
        EXPECT_EQ(listedLines(d->lstRecords), t.sortedRowTexts());
        EXPECT_TRUE(d->lstRecords->selectedItems().isEmpty());
        EXPECT_TRUE(d->txtTrova->text().isEmpty());
        EXPECT_FALSE(d->lblMemory->isVisible());
        EXPECT_GE(d->lstRecords->item(0)->sizeHint().width(), t.itemWidth);
    }
    auto stato = shown(CodeList::StatoLiquidazione);
    EXPECT_EQ(listedLines(stato->lstRecords),
              QStringList({QString::fromUtf8("LN - La societ\u00e0 NON \u00e8 in stato di liquidazione"),
                           QString::fromUtf8("LS - La societ\u00e0 \u00e8 in stato di liquidazione")}));
    auto socio = shown(CodeList::SocioUnico);
    EXPECT_EQ(listedLines(socio->lstRecords),
              QStringList({QString::fromUtf8("SM - Pi\u00f9 soci"), QStringLiteral("SU - Socio unico")}));
}

TEST_F(CodiciTest, EveryRowIsShownWholeAndTheListScrollsSideways) {
    // The rows are as wide as the list's kind asks and never cut: a row wider than
    // the list is read by scrolling it.
    std::vector<std::unique_ptr<CodePickList>> lists;
    for (CodeList l : codeLists())
        if (l != CodeList::Natura) lists.push_back(shown(l));
    for (TfrmEsenzioni::Member m :
         {TfrmEsenzioni::Member::Fatture, TfrmEsenzioni::Member::DDT, TfrmEsenzioni::Member::Preventivi})
        lists.push_back(shownNature(m));
    kvtest::settle();
    for (const auto& d : lists) {
        SCOPED_TRACE(d->objectName().toStdString());
        QListWidget* list = d->lstRecords;
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        int widest = 0;
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            const int text = list->fontMetrics().horizontalAdvance(item->text());
            widest = qMax(widest, text);
            EXPECT_GE(item->sizeHint().width(), d->table().itemWidth);
            EXPECT_GE(list->visualItemRect(item).width(), text + 2 * margin) << item->text().toStdString();
        }
        if (widest + 2 * margin > list->viewport()->width()) EXPECT_TRUE(list->horizontalScrollBar()->isVisible());
    }
    // The nature rows the list used to cut, whole.
    auto nature = shownNature(TfrmEsenzioni::Member::Preventivi);
    EXPECT_EQ(nature->table().itemWidth, 700);
    for (const char* code : {"N2.1", "N3.4", "N3.6", "N6.1"}) {
        const auto found = nature->lstRecords->findItems(QLatin1String(code), Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1) << code;
        EXPECT_GE(nature->lstRecords->visualItemRect(found[0]).width(),
                  nature->lstRecords->fontMetrics().horizontalAdvance(found[0]->text()))
            << code;
    }
}

TEST_F(CodiciTest, TrovaCyclesThroughMatchesAndKeepsTheKeyAcrossOpenings) {
    const QString tp01 = QStringLiteral("TP01 - Pagamento a rate");
    const QString tp02 = QStringLiteral("TP02 - Pagamento completo");
    {
        auto d = shown(CodeList::CondizioniPagamento);
        freshKey(*d);
        EXPECT_EQ(trova(*d, QStringLiteral("pagamento")), tp01);
        EXPECT_EQ(trova(*d, QStringLiteral("pagamento")), tp02);
        EXPECT_EQ(trova(*d, QStringLiteral("pagamento")), tp01);
        EXPECT_EQ(trova(*d, QStringLiteral("PAGAMENTO")), tp02);  // the same key
        d->close();
    }
    // A new opening: the same key goes on after the first row.
    auto d = shown(CodeList::CondizioniPagamento);
    EXPECT_EQ(trova(*d, QStringLiteral("pagamento")), tp02);
    EXPECT_EQ(trova(*d, QStringLiteral("pagamento")), tp01);
    // Another kind keeps a key of its own.
    auto m = shown(CodeList::ModalitaPagamento);
    EXPECT_EQ(trova(*m, QStringLiteral("pagamento")), QStringLiteral("MP08 - Carta di pagamento"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CodiciTest, TrovaWithoutMatchOrWithEmptyBoxSelectsTheFirstRowOnly) {
    auto d = shown(CodeList::StatoLiquidazione);
    freshKey(*d);
    EXPECT_EQ(trova(*d, QString()), d->lstRecords->item(0)->text());
    d->lstRecords->setCurrentRow(1);
    EXPECT_EQ(trova(*d, QStringLiteral("nessuna")), d->lstRecords->item(1)->text());
    // Only a-z fold: an accented capital does not find its small letter.
    d->lstRecords->setCurrentRow(1);
    EXPECT_EQ(trova(*d, QString::fromUtf8("SOCIET\u00c0 NON")), d->lstRecords->item(1)->text());
    EXPECT_EQ(trova(*d, QString::fromUtf8("SOCIET\u00e0 NON")), d->lstRecords->item(0)->text());
    EXPECT_TRUE(messages.texts().isEmpty());
    d->lstRecords->clear();
    trova(*d, QStringLiteral("x"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
}

TEST_F(CodiciTest, EnterInTheFindBoxMovesToTrovaWithoutSearching) {
    auto d = shown(CodeList::CondizioniPagamento);
    d->txtTrova->setFocus();
    d->txtTrova->setText(QStringLiteral("completo"));
    QTest::keyClick(d->txtTrova, Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(d->btnTrova));
    EXPECT_TRUE(d->lstRecords->selectedItems().isEmpty());
    QTest::keyClick(d->btnTrova, Qt::Key_Return);
    EXPECT_EQ(selected(*d), QStringLiteral("TP02 - Pagamento completo"));
}

TEST_F(CodiciTest, APickHandsEachTokenWhatItsFieldReceives) {
    const auto rows = recordingRows({QStringLiteral("provditta"), QStringLiteral("ufficioditta"),
                                     QStringLiteral("provcliente"), QStringLiteral("altro")},
                                    written);
    TfrmCodici::targets(CodeList::Provincia).overrideRows(&rows);
    struct Case {
        QString token;
        QString value;  // empty: nothing written
    };
    const Case cases[] = {
        {QStringLiteral("provcliente"), QStringLiteral("AG")},
        {QStringLiteral("provditta"), QStringLiteral("AG - Agrigento")},
        {QStringLiteral("  ufficioditta "), QStringLiteral("AG - Agrigento")},
        {QStringLiteral("PROVDITTA"), QString()},
        {QString(), QString()},
        {QStringLiteral("lblMemory"), QString()},
        {QStringLiteral("altro"), QString()},  // a writer, but not a token of the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token.toStdString());
        written = {};
        auto d = shown(CodeList::Provincia, c.token);
        doubleClickLine(d->lstRecords, 0);
        EXPECT_FALSE(d->isVisible());  // closes in every case
        EXPECT_EQ(d->lstRecords->count(), 0);
        EXPECT_EQ(written.values, c.value.isEmpty() ? QStringList() : QStringList{c.value});
    }
}

TEST_F(CodiciTest, NoWriterOrNoSelectionWritesNothingAndCloses) {
    auto d = shown(CodeList::TipoDocumento, QStringLiteral("tipodocumento"));
    doubleClickLine(d->lstRecords, 0);  // no writer registered: nothing to write to
    EXPECT_FALSE(d->isVisible());

    const auto rows = recordingRows({QStringLiteral("tipodocumento")}, written);
    TfrmCodici::targets(CodeList::TipoDocumento).overrideRows(&rows);
    auto e = shown(CodeList::TipoDocumento, QStringLiteral("tipodocumento"));
    e->lstRecordsDblClick();  // nothing selected
    EXPECT_FALSE(e->isVisible());
    EXPECT_TRUE(written.values.isEmpty());

    auto f = shown(CodeList::TipoDocumento, QStringLiteral("tipodocumento"));
    QTest::mouseClick(f->btnChiudi, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(written.values.isEmpty());
}

TEST_F(CodiciTest, OpenRunsTheListOfItsKindWithTheToken) {
    const auto rows = recordingRows({QStringLiteral("paesecliente")}, written);
    TfrmCodici::targets(CodeList::Paese).overrideRows(&rows);
    answerDialog<TfrmCodici>(modal, [](TfrmCodici* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("TfrmImpPaese"));
        const int it = listedLines(d->lstRecords).indexOf(QStringLiteral("IT - Italia"));
        ASSERT_GE(it, 0);
        doubleClickLine(d->lstRecords, it);
    });
    TfrmCodici::open(nullptr, CodeList::Paese, QStringLiteral("paesecliente"));
    EXPECT_EQ(modal.scripts.size(), 0u);
    EXPECT_EQ(written.values, QStringList{QStringLiteral("IT - Italia")});
}

TEST_F(CodiciTest, NatureMembersAnswerOnlyTheirOwnTokens) {
    QStringList all;
    for (auto m : {TfrmEsenzioni::Member::Fatture, TfrmEsenzioni::Member::DDT, TfrmEsenzioni::Member::Preventivi})
        all << TfrmEsenzioni::tokens(m);
    ASSERT_EQ(all.size(), 150);
    EXPECT_EQ(all.first(), QStringLiteral("esenz01"));
    EXPECT_EQ(all.last(), QStringLiteral("esenz_preventivi_50"));
    const auto rows = recordingRows(all, written);
    TfrmEsenzioni::targets().overrideRows(&rows);
    using M = TfrmEsenzioni::Member;
    struct Case {
        M member;
        QString token;
        int row;          // 0-based, as listed
        QString written;  // "token=value", empty: nothing
    };
    const Case cases[] = {
        {M::Fatture, QStringLiteral("esenz07"), 6, QStringLiteral("esenz07=N3.4")},
        {M::Fatture, QStringLiteral("esenz01"), 0, QStringLiteral("esenz01=N1")},
        {M::Fatture, QStringLiteral("esenz50"), 1, QStringLiteral("esenz50=N2.1")},
        {M::DDT, QStringLiteral(" esenz_ddt_12 "), 20, QStringLiteral("esenz_ddt_12=N7")},
        {M::Preventivi, QStringLiteral("esenz_preventivi_07"), 0, QStringLiteral("esenz_preventivi_07=N1  ")},
        {M::Preventivi, QStringLiteral("esenz_preventivi_07"), 3, QStringLiteral("esenz_preventivi_07=N3.1")},
        {M::Fatture, QStringLiteral("ESENZ07"), 0, QString()},
        {M::Fatture, QStringLiteral("esenz51"), 0, QString()},
        {M::Fatture, QStringLiteral("esenz7"), 0, QString()},
        {M::DDT, QStringLiteral("esenz07"), 0, QString()},
        {M::Fatture, QStringLiteral("esenz_ddt_12"), 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token.toStdString());
        written = {};
        auto d = shownNature(c.member, c.token);
        EXPECT_EQ(listedLines(d->lstRecords), codeTable(CodeList::Natura).sortedRowTexts());
        doubleClickLine(d->lstRecords, c.row);
        EXPECT_FALSE(d->isVisible());
        const QStringList got = written.tokens.isEmpty()
                                    ? QStringList()
                                    : QStringList{written.tokens.first() + QLatin1Char('=') + written.values.first()};
        EXPECT_EQ(got, c.written.isEmpty() ? QStringList() : QStringList{c.written});
    }
}

TEST_F(CodiciTest, NatureMembersKeepTheirOwnFindKeyAndNames) {
    auto f = shownNature(TfrmEsenzioni::Member::Fatture);
    EXPECT_EQ(f->objectName(), QStringLiteral("TfrmImpEsenzioneIva"));
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8(" Tabella natura non imponibilit\u00e0 IVA"));
    freshKey(*f);
    const QStringList lines = listedLines(f->lstRecords);
    EXPECT_EQ(trova(*f, QStringLiteral("esport")), lines[3]);
    EXPECT_EQ(trova(*f, QStringLiteral("esport")), lines[6]);
    EXPECT_EQ(trova(*f, QStringLiteral("esport")), lines[3]);
    // The estimate's member has a key of its own: "esport" is a new search there.
    auto p = shownNature(TfrmEsenzioni::Member::Preventivi);
    EXPECT_EQ(p->objectName(), QStringLiteral("TfrmImpEsenzioneIvaPre"));
    freshKey(*p);
    EXPECT_EQ(trova(*p, QStringLiteral("IVA")), lines[1]);
    EXPECT_EQ(trova(*p, QStringLiteral("iva")), lines[10]);
    EXPECT_EQ(trova(*p, QStringLiteral("iva")), lines[20]);
    EXPECT_EQ(trova(*p, QStringLiteral("iva")), lines[1]);
    auto d = shownNature(TfrmEsenzioni::Member::DDT);
    EXPECT_EQ(d->objectName(), QStringLiteral("TfrmImpEsenzioneIvaDDT"));
    EXPECT_EQ(trova(*d, QStringLiteral("esport")), lines[3]);
}

TEST_F(CodiciTest, NatureOpenPicksTheMemberOfTheToken) {
    const auto rows = recordingRows({QStringLiteral("esenz_ddt_03")}, written);
    TfrmEsenzioni::targets().overrideRows(&rows);
    answerDialog<TfrmEsenzioni>(modal, [](TfrmEsenzioni* d) {
        EXPECT_EQ(d->member(), TfrmEsenzioni::Member::DDT);
        EXPECT_EQ(d->objectName(), QStringLiteral("TfrmImpEsenzioneIvaDDT"));
        doubleClickLine(d->lstRecords, 9);
    });
    TfrmEsenzioni::open(nullptr, QStringLiteral("esenz_ddt_03"));
    EXPECT_EQ(written.values, QStringList{QStringLiteral("N4")});
}
