#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QTest>

#include <unistd.h>

#include "app/password.h"
#include "app/startup.h"
#include "common/program_folder.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/forms.h"

using namespace kv;
using kvtest::UiTest;

namespace {

// The start from a folder, with the environment and the current folder that the
// program would see put back afterwards.
class StartupFolderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        savedCurrent = QDir::currentPath();
        savedHome = qgetenv("HOME");
        hadKaveltoHome = qEnvironmentVariableIsSet("KAVELTO_HOME");
        savedKaveltoHome = qgetenv("KAVELTO_HOME");
    }
    void TearDown() override {
        QDir::setCurrent(savedCurrent);
        qputenv("HOME", savedHome);
        if (hadKaveltoHome)
            qputenv("KAVELTO_HOME", savedKaveltoHome);
        else
            qunsetenv("KAVELTO_HOME");
        UiTest::TearDown();
    }
    // `name` under the test's folder, made.
    QString made(const QString& name) const {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
        return path;
    }
    // Everything under `folder`, with each file's size.
    static QStringList contents(const QString& folder) {
        QStringList out;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            out << it.filePath() + QLatin1Char(' ') + QString::number(it.fileInfo().size());
        }
        out.sort();
        return out;
    }
    bool loginShown() const {
        auto* login = Forms::existing<TfrmPassword>();
        return login && login->isVisible();
    }

    QString savedCurrent;
    QByteArray savedHome;
    bool hadKaveltoHome = false;
    QByteArray savedKaveltoHome;
};

}  // namespace

// The program started from the folder it was built in (`./build/kavelto`) does
// not run there: nothing is made in that folder, not even the lock, so no card
// is saved where deleting the build folder would take it. It says where the
// workshop's program folder is, however KAVELTO_HOME names it, and how to start
// the program there.
TEST_F(StartupFolderTest, TheBuildFolderIsNoProgramFolder) {
    const QString top = QDir(dir.path()).canonicalPath();
    const struct {
        const char* what;
        const char* kaveltoHome;  // nullptr: not set
        const char* startedIn;    // the current folder, under the test's folder
        bool workshopMade;
        bool workshopUsed;     // archives or settings in the workshop's folder
        bool earlierArchives;  // archives an earlier version saved in the build folder
        const char* workshop;  // where the workshop's folder is, under the test's folder
    } cases[] = {
        {"no KAVELTO_HOME, folder made", nullptr, "sorgenti", true, true, false, "casa/Kavelto"},
        {"no KAVELTO_HOME, folder not made yet", nullptr, "sorgenti", false, false, true, "casa/Kavelto"},
        {"relative, from the folder started in", "officina", "lavoro", true, true, true, "lavoro/officina"},
        {"relative with ..", "../altrove/officina", "lavoro", false, false, false, "altrove/officina"},
        {"absolute", "@/assoluta/Kavelto", "lavoro", true, true, false, "assoluta/Kavelto"},
        // An administrator's empty folder (`mkdir /srv/officina`) gets the earlier archives.
        {"folder made, still empty", "@/srv/officina", "lavoro", true, false, true, "srv/officina"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A source folder of its own for each case, with its run command and build folder.
        made(QStringLiteral("caso%1/sorgenti/build").arg(++n));
        made(QStringLiteral("caso%1/sorgenti/scripts").arg(n));
        const QString base = QStringLiteral("%1/caso%2/").arg(top).arg(n);
        const QString source = base + QStringLiteral("sorgenti");
        const QString build = source + QStringLiteral("/build");
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(source + QStringLiteral("/scripts/run.sh"), "#!/bin/sh\n"));
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(build + QStringLiteral("/CMakeCache.txt"), "# CMake\n"));
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(build + QStringLiteral("/unins000.dll"), "shipped"));
        if (c.earlierArchives)
            ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(build + QStringLiteral("/Clienti.pro"), "cards"));
        const QString workshop = base + QLatin1String(c.workshop);
        if (c.workshopMade) made(QStringLiteral("caso%1/").arg(n) + QLatin1String(c.workshop));
        if (c.workshopUsed)
            ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(workshop + QStringLiteral("/Kavelto.ini"), "[Kavelto]\n"));
        qputenv("HOME", (base + QStringLiteral("casa")).toUtf8());
        if (c.kaveltoHome)
            qputenv("KAVELTO_HOME", QByteArray(c.kaveltoHome).replace('@', base.chopped(1).toUtf8()));
        else
            qunsetenv("KAVELTO_HOME");
        ASSERT_TRUE(QDir::setCurrent(made(QStringLiteral("caso%1/").arg(n) + QLatin1String(c.startedIn))));
        const QStringList before = contents(base);
        messages.clear();

        std::unique_ptr<QLockFile> lock;
        EXPECT_FALSE(startIn(build, lock));

        EXPECT_FALSE(lock);
        EXPECT_EQ(contents(base), before);
        EXPECT_EQ(QFileInfo(workshop).isDir(), c.workshopMade);
        EXPECT_FALSE(loginShown());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Refusal);
        const QString text = messages.shown[0].text;
        QStringList said = {
            QStringLiteral("nella cartella di compilazione\n") + base + QStringLiteral("sorgenti/build\n"),
            QStringLiteral("non vi salva nessun archivio"),
            QStringLiteral("\n") + workshop + QStringLiteral("\n"),
            QStringLiteral("il comando\n") + base + QStringLiteral("sorgenti/scripts/run.sh"),
            c.workshopUsed   ? QStringLiteral("Gli archivi e le impostazioni dell'officina sono nella cartella")
            : c.workshopMade ? QString::fromUtf8("non contiene ancora archivi n\u00e9 impostazioni")
                             : QStringLiteral("non esiste ancora: la crea il comando"),
        };
        if (c.kaveltoHome) said << QStringLiteral("(indicata dalla variabile KAVELTO_HOME)");
        if (c.earlierArchives)
            said << (c.workshopUsed ? QStringLiteral("il comando di avvio non li copia")
                                    : QStringLiteral("vengono copiati nella cartella del programma"));
        for (const QString& s : said) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("versione precedente")), c.earlierArchives) << text.toStdString();
    }
}

// Any other folder is a program folder: the program takes its lock there and
// shows the login window; a second copy on it is refused.
TEST_F(StartupFolderTest, AProgramFolderStarts) {
    std::unique_ptr<QLockFile> lock;
    ASSERT_TRUE(startIn(dir.path(), lock));
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->isLocked());
    EXPECT_EQ(ProgramFolder::path(), dir.path() + QLatin1Char('/'));
    EXPECT_TRUE(loginShown());
    EXPECT_TRUE(messages.shown.empty());

    Forms::clear();
    std::unique_ptr<QLockFile> second;
    EXPECT_FALSE(startIn(dir.path(), second));
    EXPECT_FALSE(second);
    EXPECT_FALSE(loginShown());
    EXPECT_TRUE(messages.last().contains(QString::fromUtf8("in esecuzione da questa cartella")));
}

// A program folder that the run command refuses is not one it "creates": the
// program started from the build folder says why the command refuses it, as the
// command's check before the build does, in the same words. A relative
// KAVELTO_HOME is taken from the folder the command is started in (here the
// source folder or the build folder), and a path through a link is compared
// once the link is resolved. An empty HOME is none.
TEST_F(StartupFolderTest, AFolderTheRunCommandRefusesIsNamedAsRefused) {
    const QString top = QDir(dir.path()).canonicalPath();
    const struct {
        const char* what;
        const char* kaveltoHome;  // nullptr: not set; "@" stands for the case's folder
        const char* home;         // HOME, under the case's folder; nullptr: not set
        const char* startedIn;    // under the case's folder
        const char* said;         // "@" stands for the case's folder
    } cases[] = {
        {"relative, typed in the source folder", "officina", "casa", "sorgenti",
         "sta nella cartella dei sorgenti del programma"},
        {"'.' typed in the source folder", ".", "casa", "sorgenti", "sta nella cartella dei sorgenti del programma"},
        {"relative, typed in the build folder", "officina", "casa", "sorgenti/build",
         "sta nella cartella di compilazione"},
        {"through a link to the source folder", "@/collegamento/officina", "casa", "lavoro",
         "sta nella cartella dei sorgenti del programma"},
        {"blanks and line breaks alone", " \n\t", "casa", "lavoro", "contiene solo spazi o ritorni a capo"},
        {"no HOME", nullptr, nullptr, "lavoro", "La variabile HOME (la cartella dell'utente) non \u00e8 impostata"},
        {"an empty HOME", nullptr, "", "lavoro", "La variabile HOME (la cartella dell'utente) non \u00e8 impostata"},
        {"an empty HOME and KAVELTO_HOME", "", "", "lavoro",
         "La variabile HOME (la cartella dell'utente) non \u00e8 impostata"},
        {"a link to a disk not plugged in", "@/chiavetta", "casa", "lavoro",
         "Impossibile usare la cartella del programma @/chiavetta: \u00e8 un collegamento a @/tolta, che non "
         "esiste (un disco non collegato?). Collegare il disco, oppure indicare un'altra cartella con KAVELTO_HOME."},
        {"a folder of its path a link to a disk not plugged in", "chiavetta/officina", "casa", "lavoro/..",
         "Impossibile usare la cartella del programma @/chiavetta/officina: la cartella @/chiavetta \u00e8 un "
         "collegamento a @/tolta, che non esiste (un disco non collegato?)."},
        {"a file in the way of a folder of its path", "@/un-file/officina", "casa", "lavoro",
         "Impossibile creare la cartella del programma @/un-file/officina: al posto della cartella @/un-file "
         "c'\u00e8 un file. Spostare altrove quel file oppure indicare un'altra cartella con KAVELTO_HOME."},
        {"a file in the folder's place", "@/un-file", "casa", "lavoro",
         "Impossibile creare la cartella del programma @/un-file: al suo posto c'\u00e8 un file."},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        made(QStringLiteral("rifiuto%1/sorgenti/build").arg(++n));
        made(QStringLiteral("rifiuto%1/sorgenti/scripts").arg(n));
        made(QStringLiteral("rifiuto%1/lavoro").arg(n));
        const QString base = QStringLiteral("%1/rifiuto%2").arg(top).arg(n);
        const QString build = base + QStringLiteral("/sorgenti/build");
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(base + QStringLiteral("/sorgenti/scripts/run.sh"), "#!/bin/sh\n"));
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(build + QStringLiteral("/CMakeCache.txt"), "# CMake\n"));
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(base + QStringLiteral("/un-file"), "not a folder"));
        ASSERT_TRUE(QFile::link(base + QStringLiteral("/sorgenti"), base + QStringLiteral("/collegamento")));
        ASSERT_TRUE(QFile::link(base + QStringLiteral("/tolta"), base + QStringLiteral("/chiavetta")));
        if (c.home)
            qputenv("HOME", *c.home ? (base + QLatin1Char('/') + QLatin1String(c.home)).toUtf8() : QByteArray());
        else
            qunsetenv("HOME");
        if (c.kaveltoHome)
            qputenv("KAVELTO_HOME", QByteArray(c.kaveltoHome).replace('@', base.toUtf8()));
        else
            qunsetenv("KAVELTO_HOME");
        ASSERT_TRUE(QDir::setCurrent(base + QLatin1Char('/') + QLatin1String(c.startedIn)));
        messages.clear();

        std::unique_ptr<QLockFile> lock;
        EXPECT_FALSE(startIn(build, lock));

        ASSERT_EQ(messages.shown.size(), 1u);
        const QString text = messages.shown[0].text;
        for (const QString& s : {QString::fromUtf8(c.said).replace(QLatin1Char('@'), base),
                                 QStringLiteral("il comando\n") + base + QStringLiteral("/sorgenti/scripts/run.sh\nnon")})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const char* unsaid : {"la crea il comando", "non contiene ancora", "Per aggiornare il programma"})
            EXPECT_FALSE(text.contains(QLatin1String(unsaid))) << unsaid << "\n" << text.toStdString();
    }
}

// A program folder the user cannot write, or whose nearest folder that exists
// the user cannot write, is refused with what an administrator types, in the
// run command's words. Root writes anywhere: the case cannot be tried as root.
TEST_F(StartupFolderTest, AFolderTheUserCannotWriteIsNamedAsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "run as root, who can write in any folder: a closed folder cannot be tried";
    const QString base = QDir(dir.path()).canonicalPath();
    made(QStringLiteral("sorgenti/build"));
    made(QStringLiteral("sorgenti/scripts"));
    const QString build = base + QStringLiteral("/sorgenti/build");
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(base + QStringLiteral("/sorgenti/scripts/run.sh"), "#!/bin/sh\n"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(build + QStringLiteral("/CMakeCache.txt"), "# CMake\n"));
    const QString closed = made(QStringLiteral("chiusa"));
    ASSERT_TRUE(QFile::setPermissions(closed, QFile::ReadOwner | QFile::ExeOwner));
    const struct {
        const char* folder;
        const char* said;  // "@" stands for the test's folder
    } cases[] = {
        {"chiusa", "Impossibile scrivere nella cartella del programma @/chiusa: l'utente "},
        {"chiusa/officina",
         "Impossibile creare la cartella del programma @/chiusa/officina: l'utente "},
        {"chiusa/officina", "non ha il permesso di scrivere nella cartella @/chiusa, oppure il disco \u00e8 in sola "
                            "lettura. Un amministratore crea la cartella del programma e la assegna all'utente con "
                            "i comandi\n  sudo mkdir -p '@/chiusa/officina'\n  sudo chown "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        qputenv("KAVELTO_HOME", (base + QLatin1Char('/') + QLatin1String(c.folder)).toUtf8());
        messages.clear();
        std::unique_ptr<QLockFile> lock;
        EXPECT_FALSE(startIn(build, lock));
        ASSERT_EQ(messages.shown.size(), 1u);
        const QString text = messages.shown[0].text;
        const QString said = QString::fromUtf8(c.said).replace(QLatin1Char('@'), base);
        EXPECT_TRUE(text.contains(said)) << said.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("la crea il comando"))) << text.toStdString();
    }
    QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A folder beside the source folder whose name begins with its name
// ("<clone>-dati") lies outside it: the run command takes it, and the program
// says that the command makes it.
TEST_F(StartupFolderTest, AFolderBesideTheSourceFolderIsTaken) {
    const QString base = QDir(dir.path()).canonicalPath();
    made(QStringLiteral("sorgenti/build"));
    made(QStringLiteral("sorgenti/scripts"));
    const QString build = base + QStringLiteral("/sorgenti/build");
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(base + QStringLiteral("/sorgenti/scripts/run.sh"), "#!/bin/sh\n"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(build + QStringLiteral("/CMakeCache.txt"), "# CMake\n"));
    qputenv("HOME", (base + QStringLiteral("/casa")).toUtf8());
    for (const char* given : {"@/sorgenti-dati", "../sorgenti-dati", "@/sorgenti2/officina"}) {
        SCOPED_TRACE(given);
        qputenv("KAVELTO_HOME", QByteArray(given).replace('@', base.toUtf8()));
        ASSERT_TRUE(QDir::setCurrent(base + QStringLiteral("/sorgenti")));
        messages.clear();
        std::unique_ptr<QLockFile> lock;
        EXPECT_FALSE(startIn(build, lock));
        ASSERT_EQ(messages.shown.size(), 1u);
        const QString text = messages.shown[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("non esiste ancora: la crea il comando"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("non la accetta"))) << text.toStdString();
    }
}
