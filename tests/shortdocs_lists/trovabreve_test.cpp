// The searches of the two 30-line forms, opened from the form as the user opens
// them, over archives written byte by byte.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "breve_list_fixtures.h"
#include "shortdocs/breve_lists.h"
#include "shortdocs/trovabreve.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/user_actions.h"

using namespace kv;
using kvtest::Fields;

namespace {

class TrovaBreveTest : public kvtest::BreveListTest {
protected:
    // Opens the search from the form, types the criteria, searches and
    // double-clicks line `row` (or closes when -1); returns the lines listed.
    // `token` replaces the caller token the form gave, when not null.
    QStringList searchAndPick(TfrmBreve* form, const std::vector<std::pair<QString, QString>>& criteria, int row,
                              QString* count = nullptr, const char* token = nullptr) {
        QStringList lines;
        kvtest::answerDialog<TfrmTrovaBreve>(modal, [&](TfrmTrovaBreve* d) {
            EXPECT_EQ(QString::fromLatin1(d->metaObject()->className()),
                      pre() ? QStringLiteral("kv::TfrmTrovaPreventivi_PB") : QStringLiteral("kv::TfrmTrovaDDT_PB"));
            EXPECT_EQ(d->lblMemory->text(), pre() ? QStringLiteral("preventivi_pb") : QStringLiteral("ddt"));
            EXPECT_EQ(d->windowTitle(), pre() ? QStringLiteral(" Trova preventivi in archivio")
                                              : QStringLiteral(" Trova Documenti di Trasporto in archivio"));
            if (token) d->lblMemory->setText(QLatin1String(token));
            const kvtest::SearchRun run = kvtest::runSearch(d, criteria, row);
            lines = run.lines;
            if (count) *count = run.count;
        });
        QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
        return lines;
    }
    QString prefix() const { return pre() ? QStringLiteral("Prev. n. ") : QStringLiteral("DDT n. "); }
};

TEST_P(TrovaBreveTest, TrimmedCriteriaMustAllOccurAndTheListIsSortedByItsText) {
    QList<Fields> docs;
    for (int n = 1; n <= 10; ++n)
        docs.append({{"NumFatt", QString::number(n)},
                     {"Data", n <= 4 ? QStringLiteral("10/03/2022") : QStringLiteral("02/04/2022")},
                     {"Cliente", n % 2 ? QStringLiteral("ROSSI MARIO") : QStringLiteral("Verdi")},
                     {"Note", n == 4 ? QStringLiteral("due  blanks") : QStringLiteral("una nota")},
                     {"TotFattura", QStringLiteral("%1,00").arg(n)}});
    docs[2]["Cliente"] = QString::fromUtf8("\u00c8RRE");
    writeArchive(docs);
    TfrmBreve* form = open();

    QString count;
    QStringList lines = searchAndPick(form, {}, -1, &count);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(count, QStringLiteral("Il presente elenco contiene 10 schede."));
    // Text order: document 10 before document 2.
    EXPECT_TRUE(lines[0].startsWith(prefix() + QStringLiteral("1 del ")));
    EXPECT_TRUE(lines[1].startsWith(prefix() + QStringLiteral("10 del ")));
    EXPECT_TRUE(lines[2].startsWith(prefix() + QStringLiteral("2 del ")));

    struct Case {
        std::vector<std::pair<QString, QString>> criteria;
        int listed;
    };
    const Case cases[] = {
        {{{"txtNumFatt", "1"}}, 2},                             // 1 and 10: a substring
        {{{"txtData", "/03/2022"}}, 4},                         // a month
        {{{"txtCliente", "rossi"}}, 4},                         // A-Z folded (document 3 is another)
        {{{"txtCliente", QString::fromUtf8("\u00e8rre")}}, 0},  // accented letters are not folded
        {{{"txtCliente", "rossi "}}, 4},                        // a blank inside the typed text counts
        {{{"txtCliente", " rossi"}}, 0},
        {{{"txtCliente", "verdi"}, {"txtData", "/04/"}}, 3},  // both must occur
        {{{"txtCliente", "verdi"}, {"txtNote", "  "}}, 5},    // blanks alone take no part
        {{{"txtCliente", "bianchi"}, {"txtNote", "  "}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criteria.front().second.toStdString());
        EXPECT_EQ(searchAndPick(form, c.criteria, -1, &count).size(), c.listed);
        EXPECT_EQ(count, QStringLiteral("Il presente elenco contiene %1 schede.").arg(c.listed));
    }
    EXPECT_EQ(form->lblPosizione->text(), QString());
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("|").toStdString();
}

TEST_P(TrovaBreveTest, ThePickedLineLoadsItsOwnDocumentWholeEvenWhenTwoLinesReadAlike) {
    const Fields first{{"NumFatt", "5"},
                       {"Data", "01/02/2026"},
                       {"Cliente", QString(35, QLatin1Char('B')) + QStringLiteral(" primo")},
                       {blockField(), "primo"},
                       {"ProvCliente", "ZZ"},
                       {"Quant03", "2"},
                       {"Desc03", "olio motore"},
                       {"Importo03", "24,40"},
                       {"Es03", QString::fromUtf8("S\u00ec")},
                       {"Desc30", "ultima"},
                       {"TotImponibile", "20,00"},
                       {"TotFattura", "99,99"},
                       {"Note", "nota"},
                       {"Saldata", QString::fromUtf8("S\u00ec")}};
    // The same line: the customers differ only after the 35th character.
    const Fields later{{"NumFatt", "5"},
                       {"Data", "01/02/2026"},
                       {"Cliente", QString(35, QLatin1Char('B')) + QStringLiteral(" secondo")},
                       {blockField(), "secondo"},
                       {"TotFattura", "99,99"},
                       {"Es03", "?"},
                       {"Saldata", "X"}};
    writeArchive({first, {{"NumFatt", "6"}, {"Cliente", "Neri"}}, later});
    TfrmBreve* form = open();

    const QStringList lines = searchAndPick(form, {{"txtCliente", "bbb"}}, 0);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(shown(form, "Cliente"), first.at("Cliente"));
    EXPECT_EQ(shown(form, blockField()), QStringLiteral("primo"));
    EXPECT_EQ(shown(form, "ProvCliente"), QStringLiteral("ZZ"));  // not one of the combo's items
    EXPECT_EQ(form->txtQuant[2]->text(), QStringLiteral("2"));
    EXPECT_EQ(form->txtDesc[2]->text(), QStringLiteral("olio motore"));
    EXPECT_EQ(form->txtImporto[2]->text(), QStringLiteral("24,40"));  // as stored, not recomputed
    EXPECT_TRUE(form->chkEs[2]->isChecked());
    EXPECT_EQ(form->txtDesc[29]->text(), QStringLiteral("ultima"));
    EXPECT_EQ(shown(form, "TotImponibile"), QStringLiteral("20,00"));
    EXPECT_EQ(shown(form, "TotFattura"), QStringLiteral("99,99"));
    EXPECT_EQ(shown(form, "Note"), QStringLiteral("nota"));
    EXPECT_TRUE(form->chkSaldata->isChecked());

    // The other line loads the later document whole: a flag that is neither
    // "Sì" nor "No" clears the tick of the document shown before.
    searchAndPick(form, {{"txtCliente", "bbb"}}, 1);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    EXPECT_EQ(shown(form, blockField()), QStringLiteral("secondo"));
    EXPECT_EQ(form->txtDesc[2]->text(), QString());
    EXPECT_EQ(shown(form, "ProvCliente"), QString());
    EXPECT_FALSE(form->chkEs[2]->isChecked());
    EXPECT_FALSE(form->chkSaldata->isChecked());
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("|").toStdString();
}

TEST_P(TrovaBreveTest, OnlyTheTokenOfTheFormLoads) {
    EXPECT_EQ(TfrmTrovaBreve::targets(GetParam()).tokens(), QStringList{breveSearchToken(GetParam())});
    writeArchive({{{"NumFatt", "1"}, {"Cliente", "Gialli"}}});
    TfrmBreve* form = open();
    // The customer-pick token of the form, and the other form's search token.
    for (const char* token : {pre() ? "ddt" : "preventivi_pb", pre() ? "preventivi" : "ddt_pb"}) {
        SCOPED_TRACE(token);
        searchAndPick(form, {}, 0, nullptr, token);
        EXPECT_EQ(form->lblPosizione->text(), QString());
        EXPECT_EQ(shown(form, "Cliente"), QString());
    }
    // Blanks around the token do not matter.
    searchAndPick(form, {}, 0, nullptr, pre() ? " preventivi_pb " : " ddt ");
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(shown(form, "Cliente"), QStringLiteral("Gialli"));
}

TEST_P(TrovaBreveTest, AMissingArchiveIsCreatedEmptyAndTheListPrintHasItsTitle) {
    TfrmBreve* form = open();
    QString count;
    EXPECT_TRUE(searchAndPick(form, {}, -1, &count).isEmpty());
    EXPECT_EQ(count, QStringLiteral("Il presente elenco contiene 0 schede."));
    EXPECT_TRUE(QFile::exists(archive()));
    EXPECT_EQ(QFile(archive()).size(), 0);

    writeArchive({{{"NumFatt", "1"}, {"Cliente", "Rossi"}}, {{"NumFatt", "2"}, {"Cliente", "Verdi"}}});
    kvtest::PrintRecorder printer;
    kvtest::answerDialog<TfrmTrovaBreve>(modal, [&](TfrmTrovaBreve* d) {
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
    });
    QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
    ASSERT_EQ(printer.printed.size(), 1u);
    const Page& page = printer.printed[0].pages.pages.value(0);
    EXPECT_EQ(page.text(QStringLiteral("txtTitolo")), pre()
                                                          ? QStringLiteral("Riepilogo preventivi emessi")
                                                          : QStringLiteral("Riepilogo Documenti di Trasporto emessi"));
    EXPECT_TRUE(page.text(QStringLiteral("txtRiepilogo")).startsWith(prefix() + QStringLiteral("1 del ")));
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("|").toStdString();
}

TEST_P(TrovaBreveTest, ADamagedArchiveIsReportedAndNothingIsListed) {
    writeArchive({{{"NumFatt", "1"}, {"Cliente", "Rossi"}}});
    kvtest::appendToFile(archive(), QByteArray(100, 'x'));
    TfrmBreve* form = open();
    EXPECT_TRUE(searchAndPick(form, {}, -1).isEmpty());
    ASSERT_EQ(messages.shown.size(), 1u);
    // The file ends with a partial record: its last record is incomplete.
    EXPECT_TRUE(messages.last().contains(
        QString::fromUtf8("la sua ultima scheda (posizione 2) \u00e8 incompleta e non pu\u00f2 essere letta")))
        << messages.last().toStdString();
}

TEST_P(TrovaBreveTest, TabWalksTheCriteriaThenTheFindBoxItsButtonTheListStampaAndChiudi) {
    writeArchive({{{"NumFatt", "1"}, {"Cliente", "Rossi"}}});
    TfrmBreve* form = open();
    QStringList criteria, results;
    kvtest::answerDialog<TfrmTrovaBreve>(modal, [&](TfrmTrovaBreve* d) {
        criteria = kvtest::tabWalk(d->criteria.front(), 12);
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        results = kvtest::tabWalk(d->txtTrova, 5);
        QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
    });
    QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
    EXPECT_EQ(criteria, QStringList({"txtNumFatt", "txtData", "txtCliente", "txtViaCliente", "txtCittaCliente",
                                     "txtPagamento", "txtIvaCliente", "txtCodFiscCliente", "txtRiferimenti", "txtNote",
                                     "btnAnnulla", "btnCerca", "txtNumFatt"}));
    EXPECT_EQ(results, QStringList({"txtTrova", "btnTrova", "lstRecords", "btnStampa", "btnChiudi", "txtTrova"}));
}

INSTANTIATE_TEST_SUITE_P(BothForms, TrovaBreveTest, ::testing::Values(BreveKind::Preventivo, BreveKind::DDT),
                         kvtest::kindName);

}  // namespace
