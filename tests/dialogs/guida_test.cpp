#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "common/program_folder.h"
#include "dialogs/guida.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/link_label.h"
#include "ui/picture_button.h"
#include "ui/shell.h"

using namespace kv;
using kvtest::UiTest;

namespace {

const QString kMissing = QString::fromUtf8(
    "Attenzione: la guida in formato PDF (\"Guida.pdf\") non \u00e8 presente nella cartella del programma.\n\r\n\r"
    "Copiare il file \"Guida.pdf\" nella cartella di installazione di Kavelto.");

class GuidaTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A program folder whose path holds blanks.
        folder = dir.path() + QStringLiteral("/Kavelto 9 officina");
        ASSERT_TRUE(QDir().mkpath(folder));
        ProgramFolder::set(folder);
        viewer = new TfrmGuida(&owner);
        viewer->lblTitolo->setText(QStringLiteral("Applicazione Parco Automezzi."));
        viewer->setHelpText(helpText({QStringLiteral("Primo."), QStringLiteral("Secondo."), QStringLiteral("Terzo.")}));
        viewer->show();
    }
    void TearDown() override {
        delete viewer;
        UiTest::TearDown();
    }
    void putManual() { kvtest::writeFile(ProgramFolder::file(QStringLiteral("Guida.pdf")), "%PDF-1.4\n"); }
    QWidget owner;
    QString folder;
    QPointer<TfrmGuida> viewer;
};

}  // namespace

TEST_F(GuidaTest, TextFromTheTopWithOneEmptyLineBetweenParagraphs) {
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral(" Guida all'utilizzo del software"));
    EXPECT_EQ(viewer->text(), QStringLiteral("Primo.\r\n\r\nSecondo.\r\n\r\nTerzo."));
    EXPECT_EQ(viewer->txtGuida->toPlainText(), QStringLiteral("Primo.\n\nSecondo.\n\nTerzo."));
    EXPECT_TRUE(viewer->txtGuida->isReadOnly());
    // Breaks written LF CR by some callers show the same way.
    viewer->setHelpText(QStringLiteral("Uno.\n\r\n\rDue."));
    EXPECT_EQ(viewer->txtGuida->toPlainText(), QStringLiteral("Uno.\n\nDue."));

    QStringList many;
    for (int i = 1; i <= 60; ++i)
        many << QStringLiteral("Paragrafo %1 della guida, abbastanza lungo da andare a capo.").arg(i);
    viewer->setHelpText(helpText(many));
    kvtest::settle();
    EXPECT_EQ(viewer->txtGuida->textCursor().position(), 0);
    EXPECT_EQ(viewer->txtGuida->verticalScrollBar()->value(), 0);
}

TEST_F(GuidaTest, ShowHelpRunsTheViewerModallyAndFreesIt) {
    QPointer<TfrmGuida> shown;
    kvtest::answerDialog<TfrmGuida>(modal, [&](TfrmGuida* d) {
        shown = d;
        EXPECT_EQ(shown->parentWidget(), &owner);
        EXPECT_EQ(shown->lblTitolo->text(), QStringLiteral("Anagrafica Fornitori."));
        EXPECT_EQ(shown->text(), QStringLiteral("A.\r\n\r\nB."));
        QTest::mouseClick(shown->btnChiudi, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    showHelp(&owner, QStringLiteral("Anagrafica Fornitori."), QStringList{QStringLiteral("A."), QStringLiteral("B.")});
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmGuida")});
    kvtest::settle();
    EXPECT_FALSE(shown);
}

TEST_F(GuidaTest, LinkAndPictureOpenTheManualOfTheProgramFolder) {
    putManual();
    const QUrl manual = QUrl::fromLocalFile(folder + QStringLiteral("/Guida.pdf"));
    QTest::mousePress(viewer->lnkWeb, Qt::LeftButton);
    EXPECT_EQ(viewer->lnkWeb->color(), QColor(0xFF, 0xA5, 0x00));
    QTest::mouseRelease(viewer->lnkWeb, Qt::LeftButton);
    EXPECT_EQ(viewer->lnkWeb->color(), QColor(0x00, 0x00, 0x8B));
    QTest::mouseClick(viewer->imgPDF, Qt::LeftButton);
    EXPECT_EQ(shell.opened, (std::vector<QUrl>{manual, manual}));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(viewer->isVisible());
}

TEST_F(GuidaTest, MissingManualIsReportedAndTheViewerStays) {
    QTest::mouseClick(viewer->lnkWeb, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kMissing});
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->lnkWeb->color(), QColor(0x00, 0x00, 0x8B));
}

TEST_F(GuidaTest, ManualThatCannotBeOpenedIsReported) {
    putManual();
    Shell::setHandler([](const QUrl&) { return false; });
    QTest::mouseClick(viewer->lnkWeb, Qt::LeftButton);
    // Reported once, naming the manual's full path.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
    EXPECT_TRUE(
        messages.last().startsWith(QString::fromUtf8("Attenzione: non \u00e8 stato possibile aprire il file \"") +
                                   folder + QStringLiteral("/Guida.pdf\".")));
    EXPECT_TRUE(viewer->isVisible());
}
