#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "common/cp1252.h"
#include "common/save_file.h"
#include "dialogs/allegacartella.h"
#include "dialogs/attachments.h"
#include "ui/shell.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "test_targets.h"

using namespace kv;
using kvtest::AttachmentsTargetForm;

namespace {

const QString kOverwrite = QString::fromUtf8(
    "Attenzione: nella cartella dei documenti allegati \u00e8 presente un file con lo stesso nome.\r\n\r\n"
    "Si vuole sovrascrivere il file esistente?");

class AllegaCartellaTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        TfrmAllegaCartella::targets().overrideRows(&rows);
        card = Forms::get<AttachmentsTargetForm>();
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("origine")));
    }
    void TearDown() override {
        TfrmAllegaCartella::targets().overrideRows(nullptr);
        setSaveFileFault(nullptr);
        UiTest::TearDown();
    }
    std::unique_ptr<TfrmAllegaCartella> shown(const QString& token = QStringLiteral("prova")) {
        auto d = std::make_unique<TfrmAllegaCartella>(card);
        d->lblMemory->setText(token);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
    // A file outside the program folder's attachments, as the user would choose it.
    QString source(const QString& name, const QByteArray& content) {
        const QString p = dir.filePath(QStringLiteral("origine/") + name);
        EXPECT_TRUE(saveWholeFile(p, content));
        return p;
    }
    QString attached(const QString& name) const { return file(QStringLiteral("Documenti_Allegati/") + name); }
    QByteArray bytes(const QString& path) const { return kvtest::readFile(path); }
    void fillCard(const QStringList& files, const QStringList& descs) {
        for (int i = 0; i < 3; ++i) {
            card->lblFile[i]->setText(files.value(i));
            card->lblDesc[i]->setText(descs.value(i));
        }
    }
    QStringList cardTexts() const {
        QStringList out;
        for (int i = 0; i < 3; ++i) out << card->lblFile[i]->text() << card->lblDesc[i]->text();
        return out;
    }
    using Row = PickTargets<const TfrmAllegaCartella::Texts&>::Row;
    const std::vector<Row> rows = {
        {QStringLiteral("prova"),
         [](const TfrmAllegaCartella::Texts& t) { Forms::get<AttachmentsTargetForm>()->setAttachments(t); }},
    };
    AttachmentsTargetForm* card = nullptr;
};

}  // namespace

TEST_F(AllegaCartellaTest, OpenFillsTheRowsFromTheCardsLabels) {
    fillCard({QStringLiteral("  preventivo.pdf "), QString(), QStringLiteral("foto.jpg")},
             {QStringLiteral(" Preventivo firmato "), QStringLiteral("senza file"), QString()});
    modal.scripts.push_back([](QDialog* dlg) {
        auto* d = qobject_cast<TfrmAllegaCartella*>(dlg);
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Allega file"));
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("prova"));
        EXPECT_EQ(d->txtFile[0]->text(), QStringLiteral("preventivo.pdf"));
        EXPECT_EQ(d->txtDesc[0]->text(), QStringLiteral("Preventivo firmato"));
        EXPECT_EQ(d->txtDesc[1]->text(), QStringLiteral("senza file"));
        EXPECT_EQ(d->txtFile[2]->text(), QStringLiteral("foto.jpg"));
        // "Apri" is enabled for a name only.
        EXPECT_TRUE(d->btnApri[0]->isEnabled());
        EXPECT_FALSE(d->btnApri[1]->isEnabled());
        EXPECT_TRUE(d->btnApri[2]->isEnabled());
        EXPECT_TRUE(d->txtFile[0]->isReadOnly());
        d->txtDesc[2]->setText(QStringLiteral("  Foto del danno  "));
        d->btnApplicaClick();
        return d->result();
    });
    TfrmAllegaCartella::open(card, QStringLiteral("prova"));
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmAllegaCartella")});
    // Written back trimmed, names and descriptions in their own labels.
    EXPECT_EQ(cardTexts(),
              (QStringList{"preventivo.pdf", "Preventivo firmato", "", "senza file", "foto.jpg", "Foto del danno"}));
    EXPECT_TRUE(card->findChildren<TfrmAllegaCartella*>().isEmpty());
}

TEST_F(AllegaCartellaTest, EmptyCardOpensWithThreeEmptyRows) {
    auto d = shown();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(d->txtFile[i]->text().isEmpty());
        EXPECT_FALSE(d->btnApri[i]->isEnabled());
    }
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblCampo01"))->text(),
              QString::fromUtf8("Nome 1\u00b0 file allegato:"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblCampo06"))->text(),
              QString::fromUtf8("Descrizione 3\u00b0 file allegato:"));
    // Enter in a description presses no button.
    d->txtDesc[0]->setFocus();
    QTest::keyClick(d->txtDesc[0], Qt::Key_Return);
    EXPECT_TRUE(fileDialogs.asked.empty());
    EXPECT_TRUE(d->isVisible());
}

TEST_F(AllegaCartellaTest, BrowseCopiesIntoTheAttachmentsFolder) {
    const QString src = source(QStringLiteral("fattura fornitore.pdf"), "%PDF-1.4 prova");
    auto d = shown();
    fileDialogs.answers.push_back(src);
    QTest::mouseClick(d->btnSfoglia[1], Qt::LeftButton);
    EXPECT_EQ(d->txtFile[1]->text(), QStringLiteral("fattura fornitore.pdf"));
    EXPECT_TRUE(d->btnApri[1]->isEnabled());
    EXPECT_EQ(bytes(attached(QStringLiteral("fattura fornitore.pdf"))), QByteArray("%PDF-1.4 prova"));
    EXPECT_TRUE(messages.shown.empty());

    // "Apri" hands the file inside the folder to the desktop.
    QTest::mouseClick(d->btnApri[1], Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(attached(QStringLiteral("fattura fornitore.pdf"))));

    // Cancelling the file dialog changes nothing.
    fileDialogs.answers.push_back(QString());
    QTest::mouseClick(d->btnSfoglia[1], Qt::LeftButton);
    EXPECT_EQ(d->txtFile[1]->text(), QStringLiteral("fattura fornitore.pdf"));

    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(card->lblFile[1]->text(), QStringLiteral("fattura fornitore.pdf"));
}

TEST_F(AllegaCartellaTest, ANameWithBlanksAroundIsCopiedAsTheCardKeepsIt) {
    const QString src = source(QStringLiteral(" foto danno.jpg "), "JPEG");
    auto d = shown();
    fileDialogs.answers.push_back(src);
    QTest::mouseClick(d->btnSfoglia[0], Qt::LeftButton);
    EXPECT_EQ(d->txtFile[0]->text(), QStringLiteral("foto danno.jpg"));
    EXPECT_EQ(bytes(attached(QStringLiteral("foto danno.jpg"))), QByteArray("JPEG"));
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_EQ(card->lblFile[0]->text(), QStringLiteral("foto danno.jpg"));
    // The stored name opens the copied file.
    auto again = shown();
    again->txtFile[0]->setText(card->lblFile[0]->text());
    QTest::mouseClick(again->btnApri[0], Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(shell.opened, std::vector<QUrl>{QUrl::fromLocalFile(attached(QStringLiteral("foto danno.jpg")))});
}

TEST_F(AllegaCartellaTest, ANameTheCardCannotKeepIsCopiedAsTheCardKeepsIt) {
    const QString longName = QString(250, QLatin1Char('p')) + QStringLiteral(".pdf");  // 254 of 255 bytes
    const struct {
        QString chosen;
        QString stored;
    } cases[] = {
        {QString::fromUtf8("\u0141\u00f3d\u017a.txt"), QString::fromUtf8("_\u00f3d_.txt")},
        {longName, QString(246, QLatin1Char('p')) + QStringLiteral(".pdf")},
    };
    for (const auto& c : cases) {
        messages.clear();
        shell.opened.clear();
        const QString src = source(c.chosen, "contenuto");
        auto d = shown();
        fileDialogs.answers.push_back(src);
        QTest::mouseClick(d->btnSfoglia[0], Qt::LeftButton);
        EXPECT_EQ(d->txtFile[0]->text(), c.stored);
        EXPECT_EQ(bytes(attached(c.stored)), QByteArray("contenuto"));
        EXPECT_FALSE(QFile::exists(attached(c.chosen)));
        QTest::mouseClick(d->btnApplica, Qt::LeftButton);
        // The card's record holds the name in Windows-1252, cut to its field.
        const QString kept = fromCp1252(toCp1252(card->lblFile[0]->text()).left(Allegati::kNameCapacity));
        EXPECT_EQ(kept, c.stored);
        auto again = shown();
        again->txtFile[0]->setText(kept);
        QTest::mouseClick(again->btnApri[0], Qt::LeftButton);
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shell.opened, std::vector<QUrl>{QUrl::fromLocalFile(attached(c.stored))});
    }
}

TEST_F(AllegaCartellaTest, AnAttachmentTheDesktopCannotOpenIsReportedWithItsPath) {
    const QString src = source(QStringLiteral("perizia.odt"), "ODT");
    auto d = shown();
    fileDialogs.answers.push_back(src);
    QTest::mouseClick(d->btnSfoglia[2], Qt::LeftButton);
    Shell::setHandler([](const QUrl&) { return false; });
    QTest::mouseClick(d->btnApri[2], Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
    EXPECT_TRUE(
        messages.last().startsWith(QString::fromUtf8("Attenzione: non \u00e8 stato possibile aprire il file \"") +
                                   attached(QStringLiteral("perizia.odt")) + QStringLiteral("\".")));
    EXPECT_TRUE(d->isVisible());
}

TEST_F(AllegaCartellaTest, SameNameAsksBeforeReplacing) {
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("Documenti_Allegati"))));
    ASSERT_TRUE(saveWholeFile(attached(QStringLiteral("libretto.pdf")), "vecchio"));
    const QString src = source(QStringLiteral("libretto.pdf"), "nuovo");
    auto d = shown();

    messages.answers.push_back(false);  // No: the older file stays, under the name now shown
    fileDialogs.answers.push_back(src);
    QTest::mouseClick(d->btnSfoglia[0], Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kOverwrite});
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Question);
    EXPECT_EQ(d->txtFile[0]->text(), QStringLiteral("libretto.pdf"));
    EXPECT_EQ(bytes(attached(QStringLiteral("libretto.pdf"))), QByteArray("vecchio"));

    messages.answers.push_back(true);  // Sì: replaced
    fileDialogs.answers.push_back(src);
    QTest::mouseClick(d->btnSfoglia[2], Qt::LeftButton);
    EXPECT_EQ(d->txtFile[2]->text(), QStringLiteral("libretto.pdf"));
    EXPECT_EQ(bytes(attached(QStringLiteral("libretto.pdf"))), QByteArray("nuovo"));
}

TEST_F(AllegaCartellaTest, ChoosingAFileOfTheFolderLeavesItIntact) {
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("Documenti_Allegati"))));
    ASSERT_TRUE(saveWholeFile(attached(QStringLiteral("gia.pdf")), "contenuto"));
    auto d = shown();
    for (bool answer : {true, false}) {
        messages.clear();
        messages.answers.push_back(answer);
        fileDialogs.answers.push_back(attached(QStringLiteral("gia.pdf")));
        QTest::mouseClick(d->btnSfoglia[0], Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{kOverwrite});
        EXPECT_EQ(d->txtFile[0]->text(), QStringLiteral("gia.pdf"));
        EXPECT_EQ(bytes(attached(QStringLiteral("gia.pdf"))), QByteArray("contenuto"));
    }
}

TEST_F(AllegaCartellaTest, ClearPictureEmptiesOnlyTheName) {
    fillCard({QStringLiteral("a.pdf"), QStringLiteral("b.pdf"), QString()},
             {QStringLiteral("Descrizione A"), QStringLiteral("Descrizione B"), QString()});
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("Documenti_Allegati"))));
    ASSERT_TRUE(saveWholeFile(attached(QStringLiteral("a.pdf")), "a"));
    auto d = shown();
    const auto texts = TfrmAllegaCartella::labelsOf(card);
    for (int i = 0; i < 3; ++i) {
        d->txtFile[i]->setText(texts.file[i]);
        d->txtDesc[i]->setText(texts.desc[i]);
    }
    QTest::mouseClick(d->imgCancella[0], Qt::LeftButton);
    EXPECT_TRUE(d->txtFile[0]->text().isEmpty());
    EXPECT_FALSE(d->btnApri[0]->isEnabled());
    EXPECT_EQ(d->txtDesc[0]->text(), QStringLiteral("Descrizione A"));
    EXPECT_TRUE(QFile::exists(attached(QStringLiteral("a.pdf"))));  // the copied file stays
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_EQ(cardTexts(), (QStringList{"", "Descrizione A", "b.pdf", "Descrizione B", "", ""}));
}

TEST_F(AllegaCartellaTest, AnnullaLeavesTheCardEvenAfterACopy) {
    fillCard({QStringLiteral("a.pdf")}, {QStringLiteral("A")});
    const QStringList before = cardTexts();
    auto d = shown();
    fileDialogs.answers.push_back(source(QStringLiteral("nuovo.txt"), "x"));
    QTest::mouseClick(d->btnSfoglia[0], Qt::LeftButton);
    d->txtDesc[0]->setText(QStringLiteral("cambiata"));
    QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(cardTexts(), before);
    EXPECT_TRUE(QFile::exists(attached(QStringLiteral("nuovo.txt"))));
}

TEST_F(AllegaCartellaTest, UnknownTokenWritesNothingAndStaysOpen) {
    for (const char* token : {"Prova", "altro", ""}) {
        auto d = shown(QString::fromLatin1(token));
        d->txtDesc[0]->setText(QStringLiteral("x"));
        QTest::mouseClick(d->btnApplica, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible()) << token;
        EXPECT_TRUE(card->lblDesc[0]->text().isEmpty()) << token;
    }
    auto d = shown(QStringLiteral("  prova  "));  // trimmed before the comparison
    d->txtDesc[0]->setText(QStringLiteral("x"));
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(card->lblDesc[0]->text(), QStringLiteral("x"));
}

TEST_F(AllegaCartellaTest, UnsafeStoredNamesAreNeverOpened) {
    ASSERT_TRUE(saveWholeFile(file(QStringLiteral("segreto.txt")), "riservato"));
    auto d = shown();
    for (const char* name : {"../segreto.txt", "..", "sub/segreto.txt", "..\\segreto.txt", "/etc/passwd"}) {
        messages.clear();
        d->txtFile[0]->setText(QString::fromLatin1(name));
        EXPECT_TRUE(d->btnApri[0]->isEnabled());
        QTest::mouseClick(d->btnApri[0], Qt::LeftButton);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("Attenzione: il nome del file allegato \"") + QString::fromLatin1(name) +
                              QString::fromUtf8("\" non \u00e8 valido: il file non pu\u00f2 essere aperto.")})
            << name;
    }
    EXPECT_TRUE(shell.opened.empty());

    // A bare name whose file is not in the folder.
    messages.clear();
    d->txtFile[0]->setText(QStringLiteral("mancante.pdf"));
    QTest::mouseClick(d->btnApri[0], Qt::LeftButton);
    EXPECT_EQ(messages.last(), QString::fromUtf8("Attenzione: il file \"mancante.pdf\" non \u00e8 presente nella "
                                                 "cartella dei documenti allegati."));
    EXPECT_TRUE(shell.opened.empty());
}

TEST_F(AllegaCartellaTest, UnsafeChosenNamesAreRefused) {
    // Names that are legal on this system but would be a path where the card is read.
    auto d = shown();
    for (const char* name : {"a\\b.pdf", "nota..txt"}) {
        messages.clear();
        fileDialogs.answers.push_back(source(QString::fromLatin1(name), "x"));
        QTest::mouseClick(d->btnSfoglia[0], Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1u) << name;
        EXPECT_TRUE(messages.last().startsWith(
            QString::fromUtf8("Attenzione: il nome del file scelto non pu\u00f2 essere usato per un file allegato.")));
        EXPECT_TRUE(d->txtFile[0]->text().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Documenti_Allegati"))));
}

TEST_F(AllegaCartellaTest, FailedCopyIsReportedAndTheRowKeepsItsName) {
    // What was not copied, where it was to go and why it may have failed.
    const auto failed = [this](const char* name) {
        return saveFailedText(QString::fromUtf8("Attenzione: non \u00e8 stato possibile copiare il file \"%1\" nella "
                                                "cartella dei documenti allegati.")
                                  .arg(QLatin1String(name)),
                              attached(QLatin1String(name)));
    };
    fillCard({QStringLiteral("vecchio.pdf")}, {});
    auto d = shown();
    d->txtFile[0]->setText(QStringLiteral("vecchio.pdf"));

    // The disk refuses the write.
    fileDialogs.answers.push_back(source(QStringLiteral("nuovo.pdf"), "x"));
    setSaveFileFault([](const QString&) { return false; });
    QTest::mouseClick(d->btnSfoglia[0], Qt::LeftButton);
    EXPECT_EQ(messages.last(), failed("nuovo.pdf"));
    EXPECT_EQ(d->txtFile[0]->text(), QStringLiteral("vecchio.pdf"));
    EXPECT_FALSE(QFile::exists(attached(QStringLiteral("nuovo.pdf"))));
    setSaveFileFault(nullptr);

    // The chosen file vanished before the copy.
    messages.clear();
    fileDialogs.answers.push_back(dir.filePath(QStringLiteral("origine/sparito.pdf")));
    QTest::mouseClick(d->btnSfoglia[0], Qt::LeftButton);
    EXPECT_EQ(messages.last(), failed("sparito.pdf"));
    EXPECT_EQ(d->txtFile[0]->text(), QStringLiteral("vecchio.pdf"));

    // The folder cannot be created (a file stands in its place).
    QDir(file(QStringLiteral("Documenti_Allegati"))).removeRecursively();
    ASSERT_TRUE(saveWholeFile(file(QStringLiteral("Documenti_Allegati")), "file"));
    messages.clear();
    fileDialogs.answers.push_back(source(QStringLiteral("nuovo.pdf"), "x"));
    QTest::mouseClick(d->btnSfoglia[0], Qt::LeftButton);
    EXPECT_EQ(messages.last(), failed("nuovo.pdf"));
    EXPECT_EQ(d->txtFile[0]->text(), QStringLiteral("vecchio.pdf"));
}

TEST(AllegaCartellaTableTest, TheProgramsRowsAreTheKnownTokensOnce) {
    const QSet<QString> known = {"clienti", "flotta", "magazzino", "fornitori", "lavoro", "attrezzature", "fattureXML"};
    QSet<QString> seen;
    for (const auto& r : TfrmAllegaCartella::targets().rows()) {
        EXPECT_TRUE(known.contains(r.token)) << r.token.toStdString();
        EXPECT_FALSE(seen.contains(r.token)) << r.token.toStdString();
        seen.insert(r.token);
    }
}
