// The lists of the 30-line documents still pending, opened from the form as the
// user opens them, over archives written byte by byte.
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "breve_list_fixtures.h"
#include "shortdocs/sospesibreve.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/user_actions.h"

using namespace kv;
using kvtest::Fields;

namespace {

class SospesiBreveTest : public kvtest::BreveListTest {
protected:
    // Opens the pending list from the form, reads its lines and double-clicks
    // line `row` (or closes when -1).
    QStringList openList(TfrmBreve* form, int row, const std::function<void(TfrmSospesiBreve*)>& act = {}) {
        QStringList lines;
        kvtest::answerDialog<TfrmSospesiBreve>(modal, [&](TfrmSospesiBreve* d) {
            EXPECT_EQ(QString::fromLatin1(d->metaObject()->className()),
                      pre() ? QStringLiteral("kv::TfrmSospesi_PB") : QStringLiteral("kv::TfrmSospesiDDT_PB"));
            EXPECT_EQ(d->windowTitle(), pre() ? QStringLiteral(" Riepilogo preventivi in sospeso")
                                              : QStringLiteral(" Riepilogo carichi non consegnati"));
            lines = kvtest::listedLines(d->lstRecords);
            if (act) act(d);
            if (row >= 0)
                kvtest::doubleClickLine(d->lstRecords, row);
            else
                QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
        });
        QTest::mouseClick(form->cmdSospese, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
        return lines;
    }
    // The flag of a document still pending, and of one that is not.
    QString pendingFlag() const { return pre() ? QString::fromUtf8("S\u00ec") : QStringLiteral("No"); }
    QString doneFlag() const { return pre() ? QStringLiteral("No") : QString::fromUtf8("S\u00ec"); }
};

TEST_P(SospesiBreveTest, PendingDocumentsInArchiveOrderAndTheLineLoadsItsOwnDocument) {
    const Fields pending9{{"NumFatt", "9"}, {"Cliente", "Rossi"}, {"Saldata", pendingFlag()}, {blockField(), "nove"}};
    const Fields done{{"NumFatt", "3"}, {"Cliente", "Verdi"}, {"Saldata", doneFlag()}};
    const Fields pending10{{"NumFatt", "10"}, {"Cliente", "Bianchi"}, {"Saldata", pendingFlag()}};
    // Reads alike with the first pending document, but is not pending itself.
    const Fields doneAlike{{"NumFatt", "9"}, {"Cliente", "Rossi"}, {"Saldata", doneFlag()}, {blockField(), "altro"}};
    writeArchive({pending9, done, pending10, doneAlike});
    TfrmBreve* form = open();

    const QStringList lines = openList(form, 0);
    ASSERT_EQ(lines.size(), 2);
    const QString prefix = pre() ? QStringLiteral("Prev. n. ") : QStringLiteral("DDT n. ");
    EXPECT_TRUE(lines[0].startsWith(prefix + QStringLiteral("9 del ")));  // archive order, not text order
    EXPECT_TRUE(lines[1].startsWith(prefix + QStringLiteral("10 del ")));
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(shown(form, blockField()), QStringLiteral("nove"));
    EXPECT_EQ(form->chkSaldata->isChecked(), pre());

    openList(form, 1);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    EXPECT_EQ(shown(form, "Cliente"), QStringLiteral("Bianchi"));
    EXPECT_EQ(shown(form, blockField()), QString());
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("|").toStdString();
}

TEST_P(SospesiBreveTest, AnEmptyListPrintsItsTitleAndFindSaysThereIsNothing) {
    writeArchive({{{"NumFatt", "1"}, {"Saldata", doneFlag()}}});
    TfrmBreve* form = open();
    kvtest::PrintRecorder printer;
    const QStringList lines = openList(form, -1, [](TfrmSospesiBreve* d) {
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
    });
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].pages.pages.value(0).text(QStringLiteral("txtTitolo")),
              pre() ? QStringLiteral("Riepilogo preventivi in sospeso")
                    : QStringLiteral("Riepilogo DDT relativi a carichi non consegnati"));
    EXPECT_EQ(form->lblPosizione->text(), QString());
}

TEST_P(SospesiBreveTest, AMissingArchiveIsCreatedEmptyAndADamagedOneIsReportedAndNotListed) {
    TfrmBreve* form = open();
    EXPECT_TRUE(openList(form, -1).isEmpty());
    EXPECT_TRUE(QFile::exists(archive()));
    EXPECT_EQ(QFile(archive()).size(), 0);
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("|").toStdString();

    writeArchive({{{"NumFatt", "1"}, {"Saldata", pendingFlag()}}});
    kvtest::appendToFile(archive(), QByteArray(10, 'x'));
    modal.opened.clear();
    EXPECT_TRUE(openList(form, -1).isEmpty());
    EXPECT_TRUE(modal.opened.isEmpty());  // the list does not open
    modal.scripts.clear();
    ASSERT_EQ(messages.shown.size(), 1u);
    // The file ends with a partial record: its last record is incomplete.
    EXPECT_TRUE(messages.last().contains(
        QString::fromUtf8("la sua ultima scheda (posizione 2) \u00e8 incompleta e non pu\u00f2 essere letta")))
        << messages.last().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothForms, SospesiBreveTest, ::testing::Values(BreveKind::Preventivo, BreveKind::DDT),
                         kvtest::kindName);

}  // namespace
