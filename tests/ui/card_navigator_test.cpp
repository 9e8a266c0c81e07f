#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cerrno>
#include <fcntl.h>
#include <functional>

#include "common/archive.h"
#include "common/record_file.h"
#include "common/record_scan.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/card_navigator.h"
#include "ui/record_binding.h"

using namespace kv;

namespace {
const RecordLayout& layout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        r.field(QStringLiteral("Nome"), 10).field(QStringLiteral("Nascosto"), 5).field(QStringLiteral("Flag"), 2);
        return r;
    }();
    return l;
}

class CardNavigatorTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        txtNome = new QLineEdit(&form);
        txtNome->setObjectName(QStringLiteral("txtNome"));
        chkFlag = new QCheckBox(&form);
        chkFlag->setObjectName(QStringLiteral("chkFlag"));
        lblPosizione = new QLabel(&form);
        binding = std::make_unique<RecordBinding>(&form, layout());
        nav = std::make_unique<CardNavigator>(&form, layout(), lblPosizione,
                                              CardNavigator::Hooks{[this] { return file(QStringLiteral("Prova.pro")); },
                                                                   [this](const Record& r) { binding->fromRecord(r); },
                                                                   [this](Record& r) { binding->toRecord(r); }});
    }
    void store(const QStringList& names) {
        Archive a(file(QStringLiteral("Prova.pro")), layout());
        for (const QString& n : names) {
            Record r(layout());
            r.set(QStringLiteral("Nome"), n);
            r.set(QStringLiteral("Nascosto"), QStringLiteral("keep"));
            r.set(QStringLiteral("Flag"), QStringLiteral("No"));
            ASSERT_GT(a.save(0, r), 0);
        }
    }
    QWidget form;
    QLineEdit* txtNome = nullptr;
    QCheckBox* chkFlag = nullptr;
    QLabel* lblPosizione = nullptr;
    std::unique_ptr<RecordBinding> binding;
    std::unique_ptr<CardNavigator> nav;
};
}  // namespace

TEST_F(CardNavigatorTest, EmptyArchiveNotices) {
    nav->first();
    nav->previous();
    nav->next();
    nav->last();
    EXPECT_EQ(messages.texts(), QStringList(4, QStringLiteral("L'archivio non contiene nessuna scheda.")));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Prova.pro"))));
}

TEST_F(CardNavigatorTest, NavigationFollowsThePosition) {
    store({QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")});
    struct Step {
        std::function<void()> cmd;
        const char* name;
        const char* pos;
    };
    const Step steps[] = {
        {[&] { nav->previous(); }, "uno", "1"},  // from a new card: the first
        {[&] { nav->previous(); }, "uno", "1"},  // on the first: nothing
        {[&] { nav->next(); }, "due", "2"},     {[&] { nav->last(); }, "tre", "3"},
        {[&] { nav->next(); }, "tre", "3"},  // on the last: nothing
        {[&] { nav->previous(); }, "due", "2"}, {[&] { nav->previous(); }, "uno", "1"},
        {[&] { nav->first(); }, "uno", "1"},
    };
    for (const auto& s : steps) {
        s.cmd();
        EXPECT_EQ(txtNome->text(), QString::fromLatin1(s.name));
        EXPECT_EQ(lblPosizione->text(), QString::fromLatin1(s.pos));
    }
    lblPosizione->clear();
    nav->next();
    EXPECT_EQ(lblPosizione->text(), QStringLiteral("1"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CardNavigatorTest, SaveAppendsThenUpdatesInPlaceKeepingUnshownFields) {
    store({QStringLiteral("uno")});
    txtNome->setText(QStringLiteral("  nuovo  "));
    chkFlag->setChecked(true);
    ASSERT_TRUE(nav->save());
    EXPECT_EQ(lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(messages.last(), QString::fromUtf8("La scheda corrente \u00e8 stata inserita in archivio."));
    txtNome->setText(QStringLiteral("cambiato"));
    ASSERT_TRUE(nav->save());
    EXPECT_EQ(messages.last(),
              QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
    Archive a(file(QStringLiteral("Prova.pro")), layout());
    EXPECT_EQ(a.count(), 2);
    Record r(layout());
    ASSERT_TRUE(a.read(2, r));
    EXPECT_EQ(r.get(QStringLiteral("Nome")), QStringLiteral("cambiato"));
    EXPECT_EQ(r.get(QStringLiteral("Flag")), QString::fromUtf8("S\u00ec"));
    ASSERT_TRUE(a.read(1, r));
    EXPECT_EQ(r.get(QStringLiteral("Nascosto")), QStringLiteral("keep"));
}

TEST_F(CardNavigatorTest, FailedLoadLeavesTheFormAsItWas) {
    store({QStringLiteral("uno")});
    txtNome->setText(QStringLiteral("a video"));
    lblPosizione->setText(QStringLiteral("1"));
    // The archive replaced by a folder: it cannot be opened.
    QFile::remove(file(QStringLiteral("Prova.pro")));
    QDir(dir.path()).mkdir(QStringLiteral("Prova.pro"));
    nav->next();
    nav->save();
    EXPECT_EQ(
        messages.texts(),
        (QStringList{archiveErrorText(file(QStringLiteral("Prova.pro"))),
                     recordNotSavedText(QStringLiteral("la scheda corrente"), file(QStringLiteral("Prova.pro")))}));
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("\"Prova.pro\"")))
        << messages.texts().first().toStdString();
    EXPECT_EQ(txtNome->text(), QStringLiteral("a video"));
    EXPECT_EQ(lblPosizione->text(), QStringLiteral("1"));
}

// A journal that keeps the archive from being used (a folder in its place, a link,
// a file the program did not create, a journal of the program's that cannot be
// read) is named, with the archive, by the browse commands and by a save, which
// lead with it and leave out the causes that do not apply (the folder's
// privileges, a file open elsewhere, a full disk); nothing is written, and what
// stands there stays.
TEST_F(CardNavigatorTest, AJournalThatBlocksTheArchiveIsNamed) {
    store({QStringLiteral("uno")});
    const QString archive = file(QStringLiteral("Prova.pro"));
    const QByteArray before = kvtest::readFile(archive);
    const QString journal = RecordFile::journalPathOf(archive);
    const QByteArray journalName = QFile::encodeName(journal);
    const QByteArray theirs("Clienti di prova");
    const struct {
        const char* what;
        std::function<bool()> make;
        const char* says;
        bool unreadable;  // the system refuses to open it for reading
    } cases[] = {
        {"a folder", [&] { return QDir().mkdir(journal); }, "\u00e8 una cartella.", false},
        {"a link to a file that cannot be read", [&] { return QFile::link(QStringLiteral("/proc/self/mem"), journal); },
         "\u00e8 un collegamento", false},
        {"a file the program did not create",
         [&] {
             kvtest::writeFile(journal, theirs);
             return kvtest::readFile(journal) == theirs;
         },
         "\u00e8 un file che il programma non ha creato.", false},
        {"a journal of the program that cannot be read",
         [&] {
             kvtest::writeFile(journal, QByteArray());
             return QFileInfo(journal).isFile();
         },
         "Ridare al file il permesso di lettura", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        const QByteArray held = kvtest::readFile(journal);
        kvtest::ArchiveCalls calls;
        if (c.unreadable)
            calls.calls().open = [journalName](const char* name, int flags, mode_t mode) {
                if (journalName != name) return ::open(name, flags, mode);
                errno = EACCES;
                return -1;
            };
        messages.clear();
        lblPosizione->setText(QStringLiteral("1"));
        nav->next();
        EXPECT_FALSE(nav->save());
        ASSERT_EQ(messages.shown.size(), 2u);
        for (const QString& text : messages.texts()) {
            EXPECT_TRUE(text.contains(QStringLiteral("Prova.pro\""))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("\"Prova.pro.jrn\""))) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
            EXPECT_FALSE(
                text.contains(QStringLiteral("Accertarsi di possedere i privilegi di scrittura nella cartella di "
                                             "installazione")))
                << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Possibili cause"))) << text.toStdString();
        }
        // The save says what was not saved, in which file, and then what blocks it.
        const QString saved = messages.last();
        EXPECT_TRUE(
            saved.startsWith(QString::fromUtf8("Attenzione: non \u00e8 stato possibile salvare %1 nel file \"%2\"")
                                 .arg(nav->cardName, QDir::toNativeSeparators(archive))))
            << saved.toStdString();
        EXPECT_TRUE(saved.endsWith(QStringLiteral("\n\r\n\r") + blockingJournalText(archive))) << saved.toStdString();
        EXPECT_EQ(kvtest::readFile(archive), before);
        EXPECT_EQ(kvtest::readFile(journal), held);
        ASSERT_TRUE(QFileInfo(journal).isDir() && !QFileInfo(journal).isSymLink() ? QDir().rmdir(journal)
                                                                                  : QFile::remove(journal));
    }
    // Gone, the journal is named no more.
    messages.clear();
    nav->first();
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(archiveErrorText(archive).contains(QStringLiteral("jrn")));
}

// The first card saved where the archive does not exist yet and its journal's
// place is taken (a folder there): the archive is not made, and the message says
// so, not that the archive's file stayed as it was; where the file just made
// cannot be removed again, that it was made empty. Nothing else changes.
TEST_F(CardNavigatorTest, AFirstCardNotSavedForItsJournalsPlaceSaysTheArchiveWasNotMade) {
    const QString archive = file(QStringLiteral("Prova.pro"));
    const QString journal = RecordFile::journalPathOf(archive);
    const QByteArray archiveName = QFile::encodeName(archive);
    ASSERT_FALSE(QFileInfo::exists(archive));
    ASSERT_TRUE(QDir().mkdir(journal));
    const struct {
        const char* what;
        bool removalFails;
        const char* says;
        bool made;
    } cases[] = {
        {"the file made is removed", false, "il file non esisteva ancora e non \u00e8 stato creato.", false},
        {"the file made cannot be removed", true,
         "il file non esisteva ancora ed \u00e8 stato creato, ma \u00e8 rimasto vuoto.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::ArchiveCalls calls;
        if (c.removalFails)
            calls.calls().unlink = [archiveName](const char* name) {
                if (archiveName != name) return ::unlink(name);
                errno = EIO;
                return -1;
            };
        messages.clear();
        lblPosizione->clear();
        txtNome->setText(QStringLiteral("primo"));
        EXPECT_FALSE(nav->save());
        const QString saved = messages.last();
        EXPECT_TRUE(
            saved.startsWith(QString::fromUtf8("Attenzione: non \u00e8 stato possibile salvare %1 nel file \"%2\": %3")
                                 .arg(nav->cardName, QDir::toNativeSeparators(archive), QString::fromUtf8(c.says))))
            << saved.toStdString();
        EXPECT_TRUE(saved.contains(QString::fromUtf8("Nessun altro file \u00e8 stato modificato.")))
            << saved.toStdString();
        EXPECT_FALSE(saved.contains(QStringLiteral("com'era"))) << saved.toStdString();
        EXPECT_TRUE(saved.endsWith(QStringLiteral("\n\r\n\r") + blockingJournalText(archive))) << saved.toStdString();
        EXPECT_EQ(QFileInfo::exists(archive), c.made);
        if (c.made) EXPECT_EQ(QFileInfo(archive).size(), 0);
        EXPECT_TRUE(QFileInfo(journal).isDir());
        EXPECT_TRUE(lblPosizione->text().isEmpty());
    }
}

// An archive that ends with a partial record is named as damaged, with its file
// and the position of the incomplete record: in place of the empty archive's
// notice when it holds no whole record, and otherwise once, after the card is
// shown, until the archive changes.
TEST_F(CardNavigatorTest, ADamagedArchiveIsNamedWhenBrowsed) {
    const QString archive = file(QStringLiteral("Prova.pro"));
    const std::function<void()> commands[] = {[&] { nav->first(); }, [&] { nav->previous(); }, [&] { nav->next(); },
                                              [&] { nav->last(); }};
    // Smaller than one record (999 bytes of another file would be the same).
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(archive, QByteArray(7, '\x9c')));
    for (const auto& command : commands) {
        messages.clear();
        command();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Notice);
        EXPECT_EQ(messages.last(), damagedArchiveText(archive, 0));
        EXPECT_TRUE(lblPosizione->text().isEmpty());
    }
    EXPECT_TRUE(messages.last().contains(QStringLiteral("\"Prova.pro\""))) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(QStringLiteral("incompleta"))) << messages.last().toStdString();
    EXPECT_EQ(kvtest::readFile(archive), QByteArray(7, '\x9c'));

    // Two whole records and a partial one: the cards are shown, and the damage is
    // told by the first command that meets it.
    QFile::remove(archive);
    store({QStringLiteral("uno"), QStringLiteral("due")});
    ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(archive, "rotto"));
    messages.clear();
    nav->last();
    EXPECT_EQ(txtNome->text(), QStringLiteral("due"));
    EXPECT_EQ(messages.texts(), QStringList{damagedArchiveText(archive, 2)});
    nav->first();
    nav->next();
    EXPECT_EQ(lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(messages.shown.size(), 1u);
    // A card saved takes the incomplete record's place: the archive is whole again.
    lblPosizione->clear();
    txtNome->setText(QStringLiteral("tre"));
    ASSERT_TRUE(nav->save());
    messages.clear();
    nav->first();
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}
