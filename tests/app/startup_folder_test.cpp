#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "app/password.h"
#include "app/startup.h"
#include "common/program_folder.h"
#include "install/sys.h"
#include "support/permission_bits.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "support/hang_guard.h"

using namespace kv;
using kvtest::UiTest;

namespace {

// `text` with each run of blanks and line breaks made one blank.
QString blanksAsOne(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

// What the installer's own check before the build (the one the run command
// makes, `kavelto-installa --controlla`) says of the program folder `home`:
// whether it refuses it, and its text. The installer is a copy of the build's,
// put into the build folder `build`, whose cache names the folder that holds
// it as its source folder: it judges from there as the program started from
// `build` does.
struct InstallerVerdict {
    bool ran = false;  // false where the installer cannot be started
    bool refused = false;
    QString said;
};

InstallerVerdict installerVerdict(const QString& build, const QString& home) {
    InstallerVerdict out;
    const QString installer = build + QStringLiteral("/kavelto-installa");
    if (!QFile::exists(installer) && !QFile::copy(QStringLiteral(KAVELTO_INSTALLER), installer)) return out;
    QFile::setPermissions(installer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    kvtest::writeFile(build + QStringLiteral("/CMakeCache.txt"),
                      "# CMake\nCMAKE_HOME_DIRECTORY:INTERNAL=" + QFile::encodeName(QFileInfo(build).path()) + "\n");
    // The source folder's files of a new installation, which the check of an
    // existing folder reads.
    QDir().mkpath(QFileInfo(build).path() + QStringLiteral("/data"));
    QProcess check;
    check.start(installer, {QStringLiteral("--controlla"), home});
    if (!check.waitForStarted(kvtest::kHangMilliseconds)) return out;
    out.ran = true;
    // A check that never ends fails the row, not the whole run.
    if (!check.waitForFinished(kvtest::kHangMilliseconds)) {
        check.kill();
        check.waitForFinished(-1);
        ADD_FAILURE() << "the installer's check did not end";
        return out;
    }
    out.refused = check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0;
    out.said = QString::fromUtf8(check.readAllStandardError()).trimmed();
    return out;
}

// A program folder the run command is asked to use (under the test's folder),
// and the sentence of the installer's check that the program says of it;
// nullptr when the folder is taken. In the sentence "@" stands for the test's
// folder, {io} for the user the test runs as, {estraneo} and {gruppo} for the
// other user and that user's group.
struct RefusalRow {
    const char* folder;
    const char* said;
};

// The user whose folders and links the tests put on a program folder's path
// when they run as root.
constexpr uid_t kStrangerUid = 65534;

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
    // A source folder under the test's folder, with its run command and its
    // build folder; the build folder's path.
    QString sourceFolder() const {
        made(QStringLiteral("sorgenti/build"));
        made(QStringLiteral("sorgenti/scripts"));
        const QString source = QDir(dir.path()).canonicalPath() + QStringLiteral("/sorgenti");
        kvtest::writeFile(source + QStringLiteral("/scripts/run.sh"), "#!/bin/sh\n");
        kvtest::writeFile(source + QStringLiteral("/build/CMakeCache.txt"), "# CMake\n");
        return source + QStringLiteral("/build");
    }
    // What the program started from `build` says with KAVELTO_HOME set to `home`.
    QString saidOf(const QString& build, const QString& home) {
        qputenv("KAVELTO_HOME", QFile::encodeName(home));
        messages.clear();
        std::unique_ptr<ProgramLock> lock;
        EXPECT_FALSE(startIn(build, lock));
        EXPECT_FALSE(lock);
        EXPECT_EQ(messages.shown.size(), 1u);
        return messages.shown.empty() ? QString() : messages.shown[0].text;
    }
    // For each row, the program started from `build` refuses the folder with the
    // installer's sentence, or takes it; and the installer's own check, where
    // cmake can be started, takes or refuses it as well, in the same words.
    // False when cmake could not be started.
    bool expectRows(const QString& build, std::initializer_list<RefusalRow> rows) {
        const QString base = QDir(dir.path()).canonicalPath();
        // (Each name copied at once: the next look-up overwrites the entry.)
        const passwd* stranger = ::getpwuid(kStrangerUid);
        const QString strangerName = stranger ? QString::fromLocal8Bit(stranger->pw_name) : QString();
        const group* theirs = stranger ? ::getgrgid(stranger->pw_gid) : nullptr;
        const QString groupName = theirs ? QString::fromLocal8Bit(theirs->gr_name) : QString();
        const passwd* me = ::getpwuid(::geteuid());
        const QString names[][2] = {
            {QStringLiteral("@"), base},
            {QStringLiteral("{io}"), me ? QString::fromLocal8Bit(me->pw_name) : QString()},
            {QStringLiteral("{estraneo}"), strangerName},
            {QStringLiteral("{gruppo}"), groupName},
        };
        bool cmakeRan = true;
        for (const RefusalRow& row : rows) {
            const QString home = base + QLatin1Char('/') + QLatin1String(row.folder);
            SCOPED_TRACE(row.folder);
            const QString text = saidOf(build, home);
            if (row.said) {
                QString said = QString::fromUtf8(row.said);
                for (const auto& name : names) said.replace(name[0], name[1]);
                EXPECT_TRUE(text.contains(said)) << said.toStdString() << "\n" << text.toStdString();
            } else {
                EXPECT_FALSE(text.contains(QStringLiteral("non la accetta"))) << text.toStdString();
            }
            const InstallerVerdict check = installerVerdict(build, home);
            if (!check.ran) {
                cmakeRan = false;
                continue;
            }
            EXPECT_EQ(check.refused, row.said != nullptr) << check.said.toStdString();
            if (check.refused) {
                const QString told = QStringLiteral("non la accetta, e dice:\n");
                const qsizetype at = text.indexOf(told);
                EXPECT_EQ(blanksAsOne(at < 0 ? text : text.mid(at + told.size())), blanksAsOne(check.said));
            }
        }
        return cmakeRan;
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

        std::unique_ptr<ProgramLock> lock;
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

// A folder that cannot be opened or listed is never taken for one that holds
// no archives: the program folder that cannot be read is not called new, nor
// the build folder one without an earlier version's archives. The failure is
// named, with its cause.
TEST_F(StartupFolderTest, AFolderThatCannotBeReadIsNamedWithItsCause) {
    const QString top = QDir(dir.path()).canonicalPath();
    const QString source = top + QStringLiteral("/sorgenti");
    const QString build = source + QStringLiteral("/build");
    const QString workshop = top + QStringLiteral("/officina");
    made(QStringLiteral("sorgenti/build"));
    made(QStringLiteral("sorgenti/scripts"));
    made(QStringLiteral("officina"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(source + QStringLiteral("/scripts/run.sh"), "#!/bin/sh\n"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(build + QStringLiteral("/CMakeCache.txt"), "# CMake\n"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(workshop + QStringLiteral("/Kavelto.ini"), "[Kavelto]\n"));
    qputenv("HOME", top.toUtf8());
    qputenv("KAVELTO_HOME", workshop.toUtf8());
    const QString run = source + QStringLiteral("/scripts/run.sh");
    const QString homeUnread =
        QString::fromUtf8(
            "La cartella del programma dell'officina (indicata dalla variabile KAVELTO_HOME),\n%1\nnon si pu\u00f2 "
            "leggere: non \u00e8 possibile sapere se contiene gi\u00e0 archivi o impostazioni.\nCausa: %2.\n\r\n\r"
            "Per mettervi il programma e avviarlo, usare il comando\n%3")
            .arg(workshop);
    const QString buildUnread = QString::fromUtf8(
        "\n\r\n\rQuesta cartella non si pu\u00f2 leggere: non \u00e8 possibile sapere se contiene archivi salvati da "
        "una versione precedente, da conservare prima di cancellarla.\nCausa: %1.");
    const char* const denied = "permesso negato: l'utente non pu\u00f2 scrivere o leggere una cartella o un file";
    const char* const disk = "errore di lettura o scrittura del disco";
    const struct {
        const char* what;
        QString folder;    // the folder whose look fails
        const char* call;  // "open": its opening; "readdir": its listing
        int error;
        QString said;
    } cases[] = {
        {"the program folder cannot be opened", workshop, "open", EACCES,
         homeUnread.arg(QString::fromUtf8(denied), run)},
        {"the program folder cannot be listed", workshop, "readdir", EIO, homeUnread.arg(QString::fromUtf8(disk), run)},
        {"the build folder cannot be opened", build, "open", EACCES, buildUnread.arg(QString::fromUtf8(denied))},
        {"the build folder cannot be listed", build, "readdir", EIO, buildUnread.arg(QString::fromUtf8(disk))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        install::sys::Faults plan;
        const QByteArray folder = QFile::encodeName(c.folder);
        bool opened = false;
        // The call fails once the look at this folder begins: its opening, or
        // the first listing after it.
        install::sys::beforeCall = [&](const char* call, const char* name) {
            if (!opened && std::strcmp(call, "open") == 0 && folder == name) {
                opened = true;
                if (std::strcmp(c.call, "open") == 0) plan.failAt = plan.calls + 1;
            } else if (opened && plan.failAt == 0 && std::strcmp(call, c.call) == 0) {
                plan.failAt = plan.calls + 1;
            }
        };
        plan.error = c.error;
        install::sys::faults = &plan;
        const QString text = buildFolderText(build);
        install::sys::faults = nullptr;
        install::sys::beforeCall = nullptr;
        EXPECT_FALSE(plan.failed.empty()) << "the look at the folder was not made";
        EXPECT_TRUE(text.contains(c.said)) << c.said.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8("non contiene ancora archivi"))) << text.toStdString();
    }
}

// Any other folder is a program folder: the program takes its lock there and
// shows the login window; a second copy on it is refused.
TEST_F(StartupFolderTest, AProgramFolderStarts) {
    std::unique_ptr<ProgramLock> lock;
    ASSERT_TRUE(startIn(dir.path(), lock));
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->isLocked());
    EXPECT_EQ(ProgramFolder::path(), dir.path() + QLatin1Char('/'));
    EXPECT_TRUE(loginShown());
    EXPECT_TRUE(messages.shown.empty());

    Forms::clear();
    std::unique_ptr<ProgramLock> second;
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
        {"'.' typed in the source folder", ".", "casa", "sorgenti", "\u00e8 la cartella dei sorgenti del programma"},
        {"relative, typed in the build folder", "officina", "casa", "sorgenti/build",
         "non pu\u00f2 stare nella cartella di compilazione"},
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

        std::unique_ptr<ProgramLock> lock;
        EXPECT_FALSE(startIn(build, lock));

        ASSERT_EQ(messages.shown.size(), 1u);
        const QString text = messages.shown[0].text;
        for (const QString& s :
             {QString::fromUtf8(c.said).replace(QLatin1Char('@'), base),
              QStringLiteral("il comando\n") + base + QStringLiteral("/sorgenti/scripts/run.sh\nnon")})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const char* unsaid : {"la crea il comando", "non contiene ancora", "Per aggiornare il programma"})
            EXPECT_FALSE(text.contains(QLatin1String(unsaid))) << unsaid << "\n" << text.toStdString();
    }
}

// A program folder the user cannot write, or cannot read, or whose nearest
// folder that exists the user cannot write, is refused with the command that
// gives the user back the permissions it needs, in the run command's words:
// the folder the program folder would be made in is the one that holds it,
// whose lock the install takes, so it must be readable too. Root's
// capabilities write and read anywhere: as root, the test runs in a copy of
// the test program without them.
TEST_F(StartupFolderTest, AFolderTheUserCannotWriteIsNamedAsRefused) {
    if (!kvtest::permissionBitsHold()) return kvtest::runWherePermissionBitsHold();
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
        {"chiusa/officina", "Impossibile creare la cartella del programma @/chiusa/officina: l'utente "},
        {"chiusa/officina",
         "non ha il permesso di scrivere nella cartella @/chiusa (\u00e8 sua, permessi 0500). "
         "Ridarsi il permesso con il comando\n  chmod u+rwx '@/chiusa'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        qputenv("KAVELTO_HOME", (base + QLatin1Char('/') + QLatin1String(c.folder)).toUtf8());
        messages.clear();
        std::unique_ptr<ProgramLock> lock;
        EXPECT_FALSE(startIn(build, lock));
        ASSERT_EQ(messages.shown.size(), 1u);
        const QString text = messages.shown[0].text;
        const QString said = QString::fromUtf8(c.said).replace(QLatin1Char('@'), base);
        EXPECT_TRUE(text.contains(said)) << said.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("la crea il comando"))) << text.toStdString();
    }
    // A program folder the user may write and enter but not read (not even list)
    // is one the installer cannot use either.
    const QString mute = made(QStringLiteral("muta"));
    ASSERT_TRUE(QFile::setPermissions(mute, QFile::WriteOwner | QFile::ExeOwner));
    const bool compared = expectRows(
        build, {{"muta",
                 "Impossibile scrivere nella cartella del programma @/muta: l'utente {io} non ha il permesso di "
                 "leggerla, scrivervi o entrarvi (\u00e8 sua, permessi 0300). Ridarsi i permessi con il comando\n"
                 "  chmod u+rwx '@/muta'\noppure indicare un'altra cartella con KAVELTO_HOME."}});
    QFile::setPermissions(mute, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!compared) GTEST_SKIP() << "the installer cannot be started: its own check was not compared";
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
        std::unique_ptr<ProgramLock> lock;
        EXPECT_FALSE(startIn(build, lock));
        ASSERT_EQ(messages.shown.size(), 1u);
        const QString text = messages.shown[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("non esiste ancora: la crea il comando"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("non la accetta"))) << text.toStdString();
    }
}

// A folder that other users could change, or that stands in a folder where they
// could put one of theirs in its place, is refused as the installer's check
// refuses it: a program folder all users can write; one in a folder all users
// can write without the sticky bit, made already or to be made, also reached
// through a link (the folder that holds it is named by where the link leads);
// in a sticky folder, as /tmp is, it is taken. What stands at its place, or at
// that of a folder of its path, and is no folder is named as what it is.
TEST_F(StartupFolderTest, AFolderOthersCouldChangeIsNamedAsRefused) {
    const QString build = sourceFolder();
    const QString base = QDir(dir.path()).canonicalPath();
    const auto at = [&](const char* name) { return QFile::encodeName(base + QLatin1Char('/') + QLatin1String(name)); };
    made(QStringLiteral("aperta"));
    made(QStringLiteral("comune/Kavelto"));
    made(QStringLiteral("condivisa/Kavelto"));
    ASSERT_EQ(::chmod(at("aperta"), 0777), 0);
    ASSERT_EQ(::chmod(at("comune"), 0777), 0);
    ASSERT_EQ(::chmod(at("condivisa"), 01777), 0);
    ASSERT_EQ(::symlink("comune", at("via")), 0);
    ASSERT_EQ(::mkfifo(at("canale"), 0600), 0);
    ASSERT_EQ(::symlink("/dev/null", at("nulla")), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = at("presa");
    ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path)) << "the test's folder has too long a path";
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(listening);

    const bool compared = expectRows(
        build,
        {
            {"aperta",
             "Impossibile usare la cartella del programma @/aperta: possono scrivervi anche tutti gli utenti, che "
             "potrebbero cambiare il programma e gli archivi dell'officina. Toglierne il permesso agli altri utenti "
             "con il comando\n  chmod go-w '@/aperta'\noppure indicare un'altra cartella con KAVELTO_HOME."},
            {"comune/Kavelto",
             "Impossibile usare la cartella del programma @/comune/Kavelto: nella cartella che la contiene, "
             "@/comune, possono scrivere anche tutti gli utenti, che potrebbero sostituire la cartella del "
             "programma con una loro. Renderla sicura con il comando\n  chmod +t '@/comune'\n(ciascuno vi "
             "potr\u00e0 allora spostare o eliminare solo le cartelle sue), oppure indicare un'altra cartella con "
             "KAVELTO_HOME."},
            {"via/Kavelto",
             "Impossibile usare la cartella del programma @/via/Kavelto: nella cartella che la contiene, @/comune, "
             "possono scrivere anche tutti gli utenti"},
            {"comune/Nuova/officina",
             "Impossibile creare la cartella del programma @/comune/Nuova/officina: nella cartella @/comune, dove "
             "andrebbe creata, possono scrivere anche tutti gli utenti, che potrebbero sostituire la cartella del "
             "programma, una volta creata, con una loro. Renderla sicura con il comando\n  chmod +t '@/comune'\n"
             "(ciascuno vi potr\u00e0 allora spostare o eliminare solo le cartelle sue), oppure indicare un'altra "
             "cartella con KAVELTO_HOME."},
            {"condivisa/Kavelto", nullptr},
            {"condivisa/Nuova", nullptr},
            {"canale",
             "Impossibile creare la cartella del programma @/canale: al suo posto c'\u00e8 un canale di "
             "comunicazione (FIFO). Spostare altrove @/canale oppure indicare un'altra cartella con KAVELTO_HOME."},
            {"presa/officina",
             "Impossibile creare la cartella del programma @/presa/officina: al posto della cartella @/presa "
             "c'\u00e8 un canale di comunicazione (socket). Spostare altrove @/presa oppure indicare un'altra "
             "cartella con KAVELTO_HOME."},
            {"nulla",
             "Impossibile creare la cartella del programma @/nulla: al suo posto c'\u00e8 un dispositivo. Spostare "
             "altrove @/nulla oppure indicare un'altra cartella con KAVELTO_HOME."},
        });
    if (!compared) GTEST_SKIP() << "the installer cannot be started: its own check was not compared";
}

// As root, the folders and links of another user (nobody) on the program
// folder's path are refused as the installer's check refuses them, naming
// their owner: a link at the folder's place, at a folder of its path, and one
// reached through root's links, a ".." of a link's target taken from where the
// link before it leads (as the system takes it: the folder a reading of the
// path as written would reach is taken); a folder of theirs, as the program
// folder, as the folder it is made in (before it is said that all users can
// write it) and as the folder that holds it; a folder whose group holds that
// user and can write it. Root's own links are taken.
TEST_F(StartupFolderTest, AFolderOrLinkOfAnotherUserIsNamedAsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "not run as root: the folders and links of another user cannot be made";
    const passwd* stranger = ::getpwuid(kStrangerUid);
    if (!stranger) GTEST_SKIP() << "no user numbered 65534 (nobody) on this system";
    const gid_t theirGroup = stranger->pw_gid;
    const QString build = sourceFolder();
    const QString base = QDir(dir.path()).canonicalPath();
    const auto at = [&](const char* name) { return QFile::encodeName(base + QLatin1Char('/') + QLatin1String(name)); };
    const QByteArray theirs = at("theirs");
    for (const char* folder : {"theirs", "estranei", "lontano/dentro", "estraneo", "loro/mia", "gruppo"})
        made(QLatin1String(folder));
    ASSERT_EQ(::chown(theirs, kStrangerUid, theirGroup), 0);
    for (const char* link : {"estranei/Kavelto", "estranei/sopra", "lontano/estraneo"}) {
        ASSERT_EQ(::symlink(theirs, at(link)), 0) << link;
        ASSERT_EQ(::lchown(at(link), kStrangerUid, theirGroup), 0) << link;
    }
    ASSERT_EQ(::symlink("estranei", at("mio")), 0);
    ASSERT_EQ(::symlink("lontano/dentro", at("vicino")), 0);
    ASSERT_EQ(::symlink("vicino/../estraneo", at("passa")), 0);
    ASSERT_EQ(::symlink("lontano/dentro", at("radice")), 0);
    ASSERT_EQ(::chown(at("loro"), kStrangerUid, theirGroup), 0);
    ASSERT_EQ(::chmod(at("loro"), 0777), 0);
    ASSERT_EQ(::chown(at("gruppo"), 0, theirGroup), 0);
    ASSERT_EQ(::chmod(at("gruppo"), 0775), 0);

    const bool compared = expectRows(
        build,
        {
            {"estranei/Kavelto",
             "Impossibile usare la cartella del programma @/estranei/Kavelto: \u00e8 un collegamento che appartiene "
             "all'utente {estraneo} e porta a @/theirs. Sono accettati solo i collegamenti dell'amministratore "
             "(root): chi possiede un collegamento sceglie dove vanno il programma e gli archivi dell'officina. "
             "Indicare un'altra cartella con KAVELTO_HOME, oppure chiedere a un amministratore di controllare il "
             "collegamento ed eliminarlo, se non serve, con il comando\n  sudo rm '@/estranei/Kavelto'"},
            {"estranei/sopra/Kavelto",
             "Impossibile usare la cartella del programma @/estranei/sopra/Kavelto: la cartella @/estranei/sopra "
             "del suo percorso \u00e8 un collegamento che appartiene all'utente {estraneo} e porta a @/theirs. Sono "
             "accettati solo i collegamenti dell'amministratore (root)"},
            {"mio/Kavelto",
             "Impossibile usare la cartella del programma @/mio/Kavelto: la cartella @/estranei/Kavelto del suo "
             "percorso \u00e8 un collegamento che appartiene all'utente {estraneo} e porta a @/theirs."},
            {"passa",
             "Impossibile usare la cartella del programma @/passa: la cartella @/lontano/estraneo del suo percorso "
             "\u00e8 un collegamento che appartiene all'utente {estraneo} e porta a @/theirs."},
            {"loro",
             "Impossibile usare la cartella del programma @/loro: appartiene all'utente {estraneo}. "
             "L'amministratore (root) installa il programma solo nelle cartelle sue, perch\u00e9 gli archivi "
             "restino dell'utente che li usa: se \u00e8 la cartella dell'officina dell'utente {estraneo}, dare il "
             "comando come quell'utente, da un terminale aperto nella sua sessione grafica (il programma si apre "
             "sul suo schermo); altrimenti indicare un'altra cartella con KAVELTO_HOME."},
            {"loro/Kavelto",
             "Impossibile creare la cartella del programma @/loro/Kavelto: la cartella @/loro, dove andrebbe "
             "creata, appartiene all'utente {estraneo}, che potrebbe sostituire la cartella del programma, una "
             "volta creata, con una sua. Se \u00e8 la cartella dell'officina dell'utente {estraneo}, dare il comando "
             "come quell'utente, da un terminale aperto nella sua sessione grafica (il programma si apre sul suo "
             "schermo); altrimenti indicare un'altra cartella con KAVELTO_HOME."},
            {"loro/mia",
             "Impossibile usare la cartella del programma @/loro/mia: la cartella che la contiene, @/loro, "
             "appartiene all'utente {estraneo}, che potrebbe sostituire la cartella del programma con una sua."},
            {"gruppo",
             "Impossibile usare la cartella del programma @/gruppo: possono scrivervi anche gli utenti del gruppo "
             "{gruppo}, che potrebbero cambiare il programma e gli archivi dell'officina. Toglierne il permesso agli "
             "altri utenti con il comando\n  chmod go-w '@/gruppo'\noppure indicare un'altra cartella con "
             "KAVELTO_HOME."},
            {"gruppo/Kavelto",
             "Impossibile creare la cartella del programma @/gruppo/Kavelto: nella cartella @/gruppo, dove "
             "andrebbe creata, possono scrivere anche gli utenti del gruppo {gruppo}, che potrebbero sostituire la "
             "cartella del programma, una volta creata, con una loro. Renderla sicura con il comando\n  chmod +t "
             "'@/gruppo'\n"},
            {"radice", nullptr},
            {"estraneo", nullptr},
        });
    if (!compared) GTEST_SKIP() << "the installer cannot be started: its own check was not compared";
}
