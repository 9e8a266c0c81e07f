// What the program folder's lock says when the program cannot start from the
// folder, in Italian: a copy that runs, what stands at the lock's place, why no
// lock could be made or a lock left behind removed, and what the user is to do,
// with the commands to type. Texts only: nothing here looks at the folder, opens
// a lock file or asks whether a process runs; the lock (program_lock.cpp) finds
// out what is so and passes it. The user names and the causes are the install
// layer's words (install/words.h), as the installer says them.
#include "common/program_lock_texts.h"

#include "common/program_lock.h"
#include "install/words.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <unistd.h>

namespace kv {

namespace {

// The name of the user the program runs as, as `id -un` gives it.
QString userName() {
    const std::string name = install::userName(::geteuid());
    if (name != std::to_string(::geteuid())) return QString::fromStdString(name);
    const QString user = qEnvironmentVariable("USER");
    return user.trimmed().isEmpty() ? QStringLiteral("<utente>") : user;
}

// The path `path` as a word of a command: its bytes as the system names the
// file, quoted as every command quotes them.
install::Word pathWord(const QString& path, install::Word::Kind kind = install::Word::Kind::Path) {
    return install::Word{kind, QFile::encodeName(path).toStdString()};
}

install::Word plain(const char* text) { return install::Word::plain(text); }

// `words`, then `command` on a line of its own, then `then`, as the install
// layer prints every advice (an administrator's command only where no path of
// it runs through a folder this user can change).
QString advised(const QString& words, const install::Command& command, const QString& then) {
    return QString::fromStdString(
        install::adviceText(install::oneWay(words.toStdString(), {command}, then.toStdString())));
}

// The cause of the system's error `error`, in Italian.
QString causeText(int error) { return QString::fromStdString(install::causeOf(error)); }

// The name of the user `uid`, or its number where the system names none.
QString ownerName(uid_t uid) { return QString::fromStdString(install::userName(uid)); }

// The start of every text of a start refused.
const char* const kNoStart = "Attenzione: Kavelto non si pu\u00f2 avviare da questa cartella.\n\r\n\r";
// The lock file, by its full path, and what it is for.
const char* const kLockFile =
    "il file\n%1\nche impedisce a due copie del programma di lavorare insieme sugli stessi archivi";
// What to do after a question to the system about the lock failed.
const char* const kAskAgain =
    "Avviare di nuovo il programma; se l'errore si ripete, far controllare il disco che contiene la cartella.";

// What to do after a question to the system failed with `error`.
QString askAgain(int error) {
    if (error == EINTR)
        return QString::fromUtf8(
            "Chiudere il programma che manda i segnali (o riavviare il computer), poi avviare di nuovo il "
            "programma.");
    return QString::fromUtf8(kAskAgain);
}

// True when the folder (`st`, as the opened folder shows it; null when unknown)
// is this user's own: the user gives it back its write permission, no
// administrator is needed.
bool ownFolder(const struct ::stat* st) { return st && st->st_uid == ::geteuid(); }

// What the user types to write again in a folder of the user's own whose write
// permission was taken away.
QString ownFolderAdvice(const QString& folder, const char* after) {
    return advised(QString::fromUtf8("Dare all'utente il permesso di scrivere nella cartella"),
                   install::ownCommand({plain("chmod"), plain("u+w"), pathWord(folder)}),
                   QString::fromUtf8("poi avviare di nuovo il programma%1.").arg(QString::fromUtf8(after)));
}

// The command by which an administrator gives `folder` to this user.
install::Command giveFolder(const QString& folder) {
    return install::adminCommand({plain("chown"), install::Word::value(userName().toStdString()), pathWord(folder)});
}

// What an administrator types to give `folder` to this user.
QString giveFolderAdvice(const QString& folder, const struct ::stat* st) {
    if (ownFolder(st)) return ownFolderAdvice(folder, "");
    return advised(QString::fromUtf8("Un amministratore assegna la cartella all'utente \"%1\"").arg(userName()),
                   giveFolder(folder), QString::fromUtf8("poi avviare di nuovo il programma."));
}

QString readOnlyAdvice() {
    return QString::fromUtf8(
        "Il programma deve poter scrivere nella sua cartella: collegare il disco in modo che si possa scrivere, "
        "poi avviare di nuovo il programma.");
}

// Removing a lock file loses nothing: it holds no data of the workshop. In a
// folder of this user's own (`st`), an administrator's command would run
// through it: the user sets the file aside itself, with another name beside
// it (`aside`), its owner's still (`owner`).
QString removeAdvice(const QString& path, bool writerGone, const struct ::stat* st = nullptr,
                     const QString& aside = QString(), uid_t owner = 0) {
    const QString command =
        ownFolder(st) && ::geteuid() != 0 && !aside.isEmpty()
            ? advised(
                  QString::fromUtf8("metterlo da parte, senza bisogno di un amministratore, con un altro nome nella "
                                    "stessa cartella (resta dell'utente \"%1\")")
                      .arg(ownerName(owner)),
                  install::ownCommand({plain("mv"), plain("-n"), plain("-T"), plain("--"),
                                       pathWord(path, install::Word::Kind::Entry),
                                       pathWord(aside, install::Word::Kind::Entry)}),
                  QString::fromUtf8("poi avviare di nuovo il programma. Il file non contiene dati dell'officina."))
            : advised(QString::fromUtf8("un amministratore toglie il file"),
                      install::adminCommand({plain("rm"), pathWord(path, install::Word::Kind::Entry)}),
                      QString::fromUtf8("poi avviare di nuovo il programma. Il file non contiene dati dell'officina."));
    return writerGone ? command.left(1).toUpper() + command.mid(1)
                      : QString::fromUtf8("Se nessuna copia del programma \u00e8 aperta, ") + command;
}

// What the user types, once no copy of the program runs on the folder, to
// remove the lock file at `path` that the program cannot judge or remove on a
// disk that takes no flock().
QString removeByHandAdvice(const QString& path) {
    return advised(QString::fromUtf8(
                       "Chiudere le copie del programma aperte da questa cartella, anche su altri computer che usano "
                       "lo stesso disco; poi togliere il file"),
                   install::ownCommand({plain("rm"), plain("--"), pathWord(path, install::Word::Kind::Entry)}),
                   QString::fromUtf8("e avviare di nuovo il programma. Il file non contiene dati dell'officina."));
}

}  // namespace

QString runningCopyText() {
    return QString::fromUtf8(
        "Attenzione: Kavelto \u00e8 gi\u00e0 in esecuzione da questa cartella.\n\r\n\r"
        "Chiudere l'altra copia del programma prima di avviarne una nuova.");
}

QString leftLockText(const QString& path, uid_t ownerId, bool gone, int error, const struct ::stat* st,
                     const QString& aside) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString owner = ownerName(ownerId);
    const QString whose =
        gone ? QString::fromUtf8(
                   "Lo ha lasciato il programma avviato come utente \"%1\", che non \u00e8 pi\u00f9 in "
                   "esecuzione.")
                   .arg(owner)
             : QString::fromUtf8(
                   "Il file \u00e8 dell'utente \"%1\" e nessuna copia del programma lo tiene aperto "
                   "su questo computer.")
                   .arg(owner);
    QString why;
    QString advice;
    if (error == EACCES) {
        why = QString::fromUtf8("l'utente \"%1\" non ha il permesso di scrivere nella cartella %2")
                  .arg(userName(), folder);
        // Once the folder is this user's, the program removes the file itself.
        if (ownFolder(st))
            advice = ownFolderAdvice(folder, ", che toglie da s\u00e9 il file rimasto");
        else
            advice =
                advised(QString::fromUtf8("Un amministratore assegna la cartella all'utente \"%1\"").arg(userName()),
                        giveFolder(folder),
                        QString::fromUtf8("poi avviare di nuovo il programma, che toglie da s\u00e9 il file rimasto."));
    } else if (error == EROFS) {
        why = QString::fromUtf8("il disco \u00e8 in sola lettura");
        advice = readOnlyAdvice();
    } else {
        if (error == EPERM && st && (st->st_mode & S_ISVTX))
            why = QString::fromUtf8("nella cartella %1 ogni utente pu\u00f2 togliere solo i propri file").arg(folder);
        else
            why = causeText(error);
        advice = removeAdvice(path, gone, st, aside, ownerId);
    }
    return QString::fromUtf8(kNoStart) + QString::fromUtf8("Nella cartella \u00e8 rimasto ") +
           QString::fromUtf8(kLockFile).arg(path) +
           QString::fromUtf8(". %1 Il programma non pu\u00f2 toglierlo: %2.\n\r\n\r%3").arg(whose, why, advice);
}

QString damagedLockText(const QString& path, const QByteArray& content) {
    const QString state =
        content.trimmed().isEmpty()
            ? QString::fromUtf8("\u00e8 vuoto")
            : QString::fromUtf8("\u00e8 danneggiato: non dice quale copia del programma lo ha creato");
    return QString::fromUtf8(kNoStart) + QString::fromUtf8("Nella cartella c'\u00e8 ") +
           QString::fromUtf8(kLockFile).arg(path) +
           QString::fromUtf8(
               ", ma %1. Il disco che contiene la cartella (un disco di rete?) non permette di bloccare i file, e "
               "su questo disco il programma non pu\u00f2 sapere se un'altra copia \u00e8 in esecuzione.\n\r\n\r%2")
               .arg(state, removeByHandAdvice(path));
}

QString mayRunText(const QString& path, const QByteArray& content, bool elsewhere) {
    const QList<QByteArray> lines = content.split('\n');
    const QString pid = QString::fromUtf8(lines.value(0).trimmed());
    const QString program = QString::fromUtf8(lines.value(1).trimmed());
    const QString host = QString::fromUtf8(lines.value(2).trimmed());
    const QString who = program.isEmpty() ? QString::fromUtf8("il processo %1").arg(pid)
                                          : QString::fromUtf8("il programma \"%1\", processo %2,").arg(program, pid);
    QString where;
    QString there;
    if (!elsewhere) {
        where = QString::fromUtf8("su questo computer (\"%1\"), dove un processo con quel numero \u00e8 in esecuzione")
                    .arg(host.isEmpty() ? QSysInfo::machineHostName() : host);
        there = QString::fromUtf8("su questo computer");
    } else if (host.isEmpty()) {
        where = QString::fromUtf8("su un altro computer che usa lo stesso disco");
        there = QString::fromUtf8("su quel computer");
    } else {
        where = QString::fromUtf8("sul computer \"%1\", che usa lo stesso disco").arg(host);
        there = QString::fromUtf8("sul computer \"%1\"").arg(host);
    }
    return QString::fromUtf8(
               "Attenzione: Kavelto potrebbe essere gi\u00e0 in esecuzione da questa cartella.\n\r\n\rNella "
               "cartella c'\u00e8 ") +
           QString::fromUtf8(kLockFile).arg(path) +
           advised(QString::fromUtf8(
                       ". Lo ha creato %1 %2. Il disco che contiene la cartella (un disco di rete?) non permette di "
                       "bloccare i file, e su questo disco il programma non pu\u00f2 sapere se quella copia "
                       "\u00e8 ancora in esecuzione.\n\r\n\rSe quella copia \u00e8 aperta, chiuderla prima di "
                       "avviarne una nuova. Se %3 nessuna copia del programma \u00e8 aperta da questa cartella, "
                       "togliere il file")
                       .arg(who, where, there),
                   install::ownCommand({plain("rm"), plain("--"), pathWord(path, install::Word::Kind::Entry)}),
                   QString::fromUtf8("e avviare di nuovo il programma. Il file non contiene dati dell'officina."));
}

QString notSafelyText(const QString& path, bool otherName) {
    const QString why =
        otherName ? QString::fromUtf8(
                        "il disco che contiene la cartella non permette di bloccare i file, e il file ha anche un "
                        "altro nome, in questa cartella o fuori (un collegamento fisso, come quelli di una copia "
                        "della cartella fatta con cp -al)")
                  : QString::fromUtf8(
                        "il disco che contiene la cartella non permette di bloccare i file, n\u00e9 di dare al file "
                        "un secondo nome");
    return QString::fromUtf8(kNoStart) + QString::fromUtf8("Nella cartella \u00e8 rimasto ") +
           QString::fromUtf8(kLockFile).arg(path) +
           QString::fromUtf8(
               ". Lo ha lasciato una copia del programma che non \u00e8 pi\u00f9 in esecuzione, ma %1: il "
               "programma non pu\u00f2 toglierlo senza il rischio di togliere quello di un'altra copia che si "
               "avvia nello stesso momento.\n\r\n\r%2")
               .arg(why, removeByHandAdvice(path));
}

QString heldByOthersText(const QString& path, const std::vector<install::LockHolder>& holders) {
    const bool several = holders.size() > 1;
    QString text = QString::fromUtf8(kNoStart) + QString::fromUtf8(
                                                     "Il file\n%1\nche impedisce a due copie del "
                                                     "programma di lavorare insieme sugli stessi "
                                                     "archivi")
                                                     .arg(path);
    QString users;
    std::vector<pid_t> pids;
    // A stopped process ends only once resumed: the command resumes it after
    // its signal, as the folder's lock does for its holders.
    std::vector<pid_t> stopped;
    for (const install::LockHolder& h : holders) {
        const QString user = QString::fromStdString(install::userName(h.uid));
        if (!users.split(QStringLiteral(", ")).contains(user))
            users += (users.isEmpty() ? QString() : QStringLiteral(", ")) + user;
        pids.push_back(h.pid);
        if (h.stopped) stopped.push_back(h.pid);
    }
    if (several) {
        text += QString::fromUtf8(
            " \u00e8 tenuto aperto dai processi seguenti, che non sono copie del programma di questo utente n\u00e9 "
            "dell'amministratore (root):\n");
        for (const install::LockHolder& h : holders)
            text += QString::fromUtf8("  processo %1 dell'utente \"%2\"%3: %4\n")
                        .arg(QString::number(h.pid), QString::fromStdString(install::userName(h.uid)),
                             h.stopped ? QString::fromUtf8(" (fermo)") : QString(), QString::fromStdString(h.command));
    } else {
        text += QString::fromUtf8(
                    " \u00e8 tenuto aperto dal processo %1 dell'utente \"%2\", che non \u00e8 una copia del "
                    "programma di questo utente n\u00e9 dell'amministratore (root):\n  %3\n")
                    .arg(QString::number(holders[0].pid), users, QString::fromStdString(holders[0].command));
    }
    if (!stopped.empty()) {
        const QString said = QString::fromStdString(install::stoppedText(stopped));
        text += said.left(1).toUpper() + said.mid(1) + QStringLiteral(".\n");
    }
    const QString those = several ? QString::fromUtf8("quei programmi") : QString::fromUtf8("quel programma");
    const QString end = several ? QString::fromUtf8("terminarli") : QString::fromUtf8("terminarlo");
    const QString close = stopped.empty() ? QString::fromUtf8("chiudere") : QString::fromUtf8("riprendere e chiudere");
    const QString then = QString::fromUtf8("poi avviare di nuovo il programma.");
    const bool admin = ::geteuid() != 0;
    const install::Command command = install::endCommand(admin, pids, stopped);
    if (!admin)
        return text +
               advised(
                   QString::fromUtf8("\r\n\r%1 %2, oppure %3").arg(close.left(1).toUpper() + close.mid(1), those, end),
                   command, then);
    return text + advised(QString::fromUtf8("\r\n\rChiedere all'utente \"%1\" di %2 %3, oppure %4 come "
                                            "amministratore")
                              .arg(users, close, those, end),
                          command, then);
}

QString unreadableLockText(const QString& path, uid_t owner, const struct ::stat* st, const QString& aside) {
    return QString::fromUtf8(kNoStart) + QString::fromUtf8("Nella cartella c'\u00e8 ") +
           QString::fromUtf8(kLockFile).arg(path) +
           QString::fromUtf8(
               ". Il file \u00e8 dell'utente \"%1\" e l'utente \"%2\" non ha il permesso di leggerlo: il "
               "programma non pu\u00f2 sapere se quella copia \u00e8 ancora in esecuzione.\n\r\n\r%3")
               .arg(ownerName(owner), userName(), removeAdvice(path, false, st, aside, owner));
}

QString notALockText(const QString& path, mode_t mode) {
    const char* const what = S_ISDIR(mode)   ? "una cartella"
                             : S_ISLNK(mode) ? "un collegamento"
                                             : "un file speciale (non un file comune)";
    const char* const that = S_ISDIR(mode) ? "quella cartella" : S_ISLNK(mode) ? "quel collegamento" : "quel file";
    return QString::fromUtf8(kNoStart) +
           QString::fromUtf8(
               "Al posto del file\n%1\nche impedisce a due copie del programma di lavorare insieme sugli "
               "stessi archivi, c'\u00e8 %2, che il programma non ha creato e lascia com'\u00e8. Spostare "
               "altrove %3, poi avviare di nuovo il programma.")
               .arg(path, QString::fromUtf8(what), QString::fromUtf8(that));
}

QString holdersUnknownText(const QString& path, int error) {
    return QString::fromUtf8(kNoStart) + QString::fromUtf8("Un altro processo tiene bloccato ") +
           QString::fromUtf8(kLockFile).arg(path) +
           QString::fromUtf8(
               ", ma il programma non riesce a sapere quale: %1.\n\r\n\rSe un'altra copia del programma "
               "\u00e8 aperta da questa cartella, chiuderla prima di avviarne una nuova; altrimenti avviare "
               "di nuovo il programma.")
               .arg(causeText(error));
}

QString flockUnansweredText(const QString& path, int error) {
    return QString::fromUtf8(kNoStart) +
           QString::fromUtf8("Il programma non riesce a sapere se un'altra copia del programma tiene ") +
           QString::fromUtf8(kLockFile).arg(path) +
           QString::fromUtf8(": la richiesta di bloccarlo (flock) non riesce: %1.\n\r\n\r%2")
               .arg(causeText(error), askAgain(error));
}

QString lockUnreadText(const QString& path, int error) {
    return QString::fromUtf8(kNoStart) + QString::fromUtf8("Il programma non riesce a leggere ") +
           QString::fromUtf8(kLockFile).arg(path) +
           QString::fromUtf8(": %1.\n\r\n\r%2").arg(causeText(error), askAgain(error));
}

QString lockNotMadeText(const QString& path, int error, const struct ::stat* st) {
    const QString folder = QFileInfo(path).absolutePath();
    QString why;
    QString advice;
    switch (error) {
    case EACCES:
    case EPERM:
        if (::geteuid() == 0 && st && st->st_uid != 0) {
            // Root makes its lock as the folder's owner, who may not write there.
            why = QString::fromUtf8(
                      "l'utente \"%1\", a cui appartiene la cartella %2, non ha il permesso di scriverci (il "
                      "programma avviato come amministratore crea il suo file come quell'utente)")
                      .arg(ownerName(st->st_uid), folder);
            advice = advised(QString::fromUtf8("Dare all'utente \"%1\" il permesso di scrivere nella cartella")
                                 .arg(ownerName(st->st_uid)),
                             install::ownCommand({plain("chmod"), plain("u+w"), pathWord(folder)}),
                             QString::fromUtf8("poi avviare di nuovo il programma."));
            break;
        }
        why = QString::fromUtf8("l'utente \"%1\" non ha il permesso di scrivere nella cartella %2")
                  .arg(userName(), folder);
        advice = giveFolderAdvice(folder, st);
        break;
    case EROFS:
        why = QString::fromUtf8("il disco \u00e8 in sola lettura");
        advice = readOnlyAdvice();
        break;
    case ENOSPC:
        why = QString::fromUtf8("il disco \u00e8 pieno");
        advice = QString::fromUtf8("Liberare spazio sul disco, poi avviare di nuovo il programma.");
        break;
    case EDQUOT:
        why = QString::fromUtf8("l'utente \"%1\" ha esaurito lo spazio che gli \u00e8 concesso sul disco")
                  .arg(userName());
        advice = QString::fromUtf8(
            "Liberare spazio sul disco, o chiedere a un amministratore di concederne di pi\u00f9, poi avviare di "
            "nuovo il programma.");
        break;
    case EFBIG:
        why = QString::fromUtf8(
                  "il file supererebbe la dimensione massima che l'utente \"%1\" pu\u00f2 scrivere, il limite "
                  "impostato con ulimit -f")
                  .arg(userName());
        advice = QString::fromUtf8(
            "Aprire un nuovo terminale e avviare di nuovo il programma da l\u00ec: il limite impostato con ulimit -f "
            "vale solo per il terminale in cui \u00e8 stato dato, dove un utente spesso non lo pu\u00f2 pi\u00f9 "
            "togliere. Se il limite c'\u00e8 anche nel nuovo terminale, lo fissa l'amministratore (in "
            "/etc/security/limits.conf): chiedergli di toglierlo.");
        break;
    default:
        why = error == 0 ? QString::fromUtf8("il sistema non lo ha permesso") : causeText(error);
        advice = askAgain(error);
        break;
    }
    return QString::fromUtf8(kNoStart) + QString::fromUtf8("Il programma non riesce a creare ") +
           QString::fromUtf8(kLockFile).arg(path) + QString::fromUtf8(": %1.\n\r\n\r%2").arg(why, advice);
}

QString flockFailedText(const QString& path, int error) {
    return QString::fromUtf8(kNoStart) + QString::fromUtf8("Il programma non riesce a bloccare ") +
           QString::fromUtf8(kLockFile).arg(path) +
           QString::fromUtf8(" (flock): %1.\n\r\n\r%2").arg(causeText(error), askAgain(error));
}

QString folderUnreadText(const QString& folder, int error) {
    return QString::fromUtf8(kNoStart) +
           QString::fromUtf8(
               "Il programma non riesce a leggere i dati della cartella\n%1\n(il suo proprietario): %2.\n\r\n\r%3")
               .arg(folder, causeText(error), askAgain(error));
}

QString temporariesText(const QString& path, const QByteArray& name, int error) {
    const QString folder = QFileInfo(path).absolutePath();
    if (name.isEmpty())
        return QString::fromUtf8(kNoStart) +
               QString::fromUtf8(
                   "Il programma non riesce a leggere la cartella\n%1\nper togliere i file che le copie del "
                   "programma creano mentre bloccano la cartella: %2.\n\r\n\r%3")
                   .arg(folder, causeText(error), askAgain(error));
    return QString::fromUtf8(kNoStart) +
           QString::fromUtf8(
               "Il programma non riesce a esaminare il file\n%1\nche una copia del programma crea mentre blocca la "
               "cartella, per toglierlo se \u00e8 rimasto: %2.\n\r\n\r%3")
               .arg(folder + QLatin1Char('/') + QFile::decodeName(name), causeText(error), askAgain(error));
}

}  // namespace kv
