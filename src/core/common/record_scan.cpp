#include "common/record_scan.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/archive.h"
#include "common/record_file.h"
#include "install/fd.h"
#include "install/set_aside_name.h"
#include "install/words.h"

namespace kv {

ScanOutcome scanArchive(const QString& path, const RecordLayout& layout,
                        const std::function<bool(qint64, const Record&)>& visit) {
    ScanOutcome out;
    out.path = path;
    RecordFile file(path, layout.size());
    if (!file.open()) {
        out.status = ScanOutcome::Status::OpenFailed;
        out.error = file.errorString();
        return out;
    }
    const qint64 count = file.count();
    if (count < 0) {
        // A size that cannot be read says nothing of what the archive holds.
        out.status = ScanOutcome::Status::OpenFailed;
        out.error = file.errorString();
        return out;
    }
    if (file.damaged()) {
        // The file ends with a partial record: the result could never be whole, so
        // nothing is read, however large the file.
        out.status = ScanOutcome::Status::Incomplete;
        out.failedAt = count + 1;
        out.partialRecord = true;
        out.error = QStringLiteral("partial record at the end of the file");
        return out;
    }
    Record record(layout);
    const bool ok = file.scan([&](qint64 k, const char* data) {
        std::memcpy(record.bytes().data(), data, static_cast<size_t>(layout.size()));
        ++out.read;
        return visit(k, record);
    });
    file.close();
    if (!ok) {
        out.status = ScanOutcome::Status::Incomplete;
        out.failedAt = out.read + 1;
        out.error = file.errorString();
    }
    return out;
}

bool readArchiveRecord(const QString& path, const RecordLayout& layout, qint64 position, Record& out) {
    Archive archive(path, layout);
    return archive.read(position, out);
}

QString ofArchive(const QString& path) {
    QString s = QStringLiteral("dell'archivio");
    if (!path.isEmpty()) s += QStringLiteral(" \"%1\"").arg(QFileInfo(path).fileName());
    return s;
}

namespace {

// "Attenzione: l'archivio "X" è danneggiato: la sua ultima scheda (posizione N)
// è incompleta e non può essere letta."
QString partialRecordText(const QString& path, qint64 position) {
    return QString::fromUtf8(
               "Attenzione: l'archivio \"%1\" \u00e8 danneggiato: la sua ultima scheda (posizione %2) \u00e8 "
               "incompleta e non pu\u00f2 essere letta.")
        .arg(QFileInfo(path).fileName())
        .arg(position);
}

}  // namespace

QString partialRecordAdvice(const QString& newRecord) {
    return QString::fromUtf8(
               "La prossima scheda inserita in archivio prender\u00e0 il posto di quella incompleta: inserire %1 "
               "e riprovare.")
        .arg(newRecord);
}

QString damagedArchiveText(const QString& path, qint64 wholeRecords) {
    QString text = partialRecordText(path, wholeRecords + 1);
    text += QStringLiteral("\n\r\n\r");
    if (wholeRecords == 0)
        text += QString::fromUtf8("L'archivio non contiene nessuna scheda completa.");
    else if (wholeRecords == 1)
        text += QString::fromUtf8("La scheda in posizione 1 \u00e8 completa.");
    else
        text += QString::fromUtf8("Le schede dalla posizione 1 alla %1 sono complete.").arg(wholeRecords);
    text += QString::fromUtf8(" La prossima scheda inserita in archivio prender\u00e0 il posto di quella incompleta.");
    return text;
}

QString scanStoppedText(const ScanOutcome& outcome, const QString& consequence, const QString& newRecord) {
    if (!outcome.partialRecord) return unreadableRecordText(outcome.failedAt, consequence, outcome.path);
    // No record can be corrected: what mends the archive is the next record stored.
    QString text = partialRecordText(outcome.path, outcome.failedAt) + QStringLiteral("\n\r\n\r");
    if (!consequence.isEmpty()) text += consequence + QLatin1Char(' ');
    return text + partialRecordAdvice(newRecord);
}

namespace {

// The commands by which this user, with its own rights, puts a copy of its own
// in the place of the readable journal of another user at `journal`: the file
// goes out of the archive's folder into a new folder of this user's beside
// that folder (in the home folder where it cannot be made there), and a copy
// of it, compared, takes its name, which the program then takes back as its
// own. None where this user cannot move the file out of its folder or make
// that new folder. The journal goes first, so that the way, typed again once
// the program has taken the copy back, finds nothing to move and stops.
std::vector<install::Command> ownJournalCopy(const QString& journal) {
    using install::Word;
    const QFileInfo file(journal);
    const QString folder = file.absolutePath();
    const QByteArray folderBytes = QFile::encodeName(folder);
    if (::access(folderBytes.constData(), W_OK | X_OK) != 0) return {};
    const QFileInfo folderInfo(folder);
    QString base = folderInfo.absolutePath();
    if (folder == QStringLiteral("/") || ::access(QFile::encodeName(base).constData(), W_OK | X_OK) != 0) {
        base = qEnvironmentVariable("HOME");
        if (!base.startsWith(QLatin1Char('/')) || ::access(QFile::encodeName(base).constData(), W_OK | X_OK) != 0)
            return {};
    }
    const std::string name = folderInfo.fileName().isEmpty() ? std::string("Kavelto")
                                                             : QFile::encodeName(folderInfo.fileName()).toStdString();
    const install::Fd holder(::open(QFile::encodeName(base).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string asideName;
    if (!holder || install::freeSetAsideName(holder.get(), name, &asideName) != 0) return {};
    const std::string aside =
        QFile::encodeName(base).toStdString() + (base.endsWith(QLatin1Char('/')) ? "" : "/") + asideName;
    const std::string from = QFile::encodeName(file.absoluteFilePath()).toStdString();
    const std::string kept = aside + "/" + QFile::encodeName(file.fileName()).toStdString();
    return {install::ownCommand({Word::plain("mkdir"), Word::plain("--"), Word::path(aside)}),
            install::ownCommand({Word::plain("mv"), Word::plain("-n"), Word::plain("-T"), Word::plain("--"),
                                 Word::entry(from), Word::entry(kept)}),
            install::ownCommand({Word::plain("cp"), Word::plain("--preserve=mode,timestamps"), Word::plain("-n"),
                                 Word::plain("--"), Word::path(kept), Word::path(from)}),
            install::ownCommand({Word::plain("cmp"), Word::plain("--"), Word::path(kept), Word::path(from)})};
}

}  // namespace

QString blockingJournalText(const QString& path) {
    const QString journal = RecordFile::blockingJournal(path);
    if (journal.isEmpty()) return QString();
    const QString name = QFileInfo(journal).fileName();
    // The program's own file, which could not be used.
    const auto ownFile = [&name](const char* why) {
        return QString::fromUtf8(
                   "L'archivio \u00e8 bloccato dal file \"%1\" che si trova nella stessa cartella: il file serve "
                   "a ripristinare l'archivio dopo un salvataggio non concluso, ma %2")
            .arg(name, QString::fromUtf8(why));
    };
    // Something else standing where that file goes, which the program leaves as it is.
    const auto inItsPlace = [&name](const char* what) {
        return QString::fromUtf8(
                   "L'archivio \u00e8 bloccato da \"%1\", che si trova nella stessa cartella al posto del file "
                   "che serve a ripristinare l'archivio dopo un salvataggio non concluso: %2 Il programma lo lascia "
                   "com'\u00e8; per usare l'archivio occorre spostarlo in un'altra cartella.")
            .arg(name, QString::fromUtf8(what));
    };
    // A file of another user that is, or may be, the program's own journal, made
    // by a run as that user: it may hold the record as it was before a save cut
    // off, which only the program can put back. It is given back to this user, or
    // the program is run as its owner; moved or deleted, it would leave the
    // archive with that record half old and half new.
    const auto anotherUsers = [&](const char* what, const char* ifMoved, bool readable) {
        const QString owner = RecordFile::blockingJournalOwner(path);
        const QString me = accountName(::geteuid());
        // Given back by an administrator, with the command every advice prints
        // (never where this user could change a folder of its path first).
        const install::Command giveBack = install::adminCommand(
            {install::Word::plain("chown"), install::Word::value(me.toStdString()),
             install::Word::path(QFile::encodeName(QFileInfo(journal).absoluteFilePath()).toStdString())});
        const QString lead =
            QString::fromUtf8(
                "L'archivio \u00e8 bloccato dal file \"%1\" che si trova nella stessa cartella: %2\n\r\n\r"
                "Per sbloccare l'archivio, un amministratore restituisce il file all'utente \"%3\", con cui il "
                "programma \u00e8 avviato ora,")
                .arg(name, QString::fromUtf8(what).arg(owner), me);
        const QString then = QString::fromUtf8(
                                 "poi riprovare; oppure avviare il programma una volta come utente \"%1\". Non "
                                 "spostare n\u00e9 cancellare il file: %2")
                                 .arg(owner, QString::fromUtf8(ifMoved));
        install::Advice advice = install::oneWay(lead.toStdString(), {giveBack}, then.toStdString());
        // A file this user can read: a copy of its own can take its place.
        // Root's "sudo" adds nothing: the administrator's command is its own.
        const std::vector<install::Command> copy =
            readable && ::geteuid() != 0 ? ownJournalCopy(journal) : std::vector<install::Command>();
        if (!copy.empty())
            advice = install::orElse(
                advice, install::oneWay(
                            QString::fromUtf8("senza bisogno di un amministratore, chiudere il programma e mettere il "
                                              "file in una cartella nuova, fuori da quella dell'archivio, e al suo "
                                              "posto una sua copia dell'utente \"%1\", che il programma usa allo "
                                              "stesso modo,")
                                .arg(me)
                                .toStdString(),
                            copy,
                            QString::fromUtf8("poi avviare il programma e riprovare. Il file messo da "
                                              "parte resta dell'utente \"%1\".")
                                .arg(owner)
                                .toStdString()));
        return QString::fromStdString(install::adviceText(advice));
    };
    switch (RecordFile::blockingJournalKind(path)) {
    case JournalBlock::OtherUsersJournal:
        return anotherUsers(
            "\u00e8 il file con cui il programma ripristina l'archivio dopo un salvataggio non concluso, scritto dal "
            "programma avviato come utente \"%1\" (ad esempio con sudo), e contiene i dati dell'archivio com'erano "
            "prima di quel salvataggio.",
            "senza di esso l'archivio resterebbe con una scheda in parte vecchia e in parte nuova.", true);
    case JournalBlock::OtherUsersUnreadable:
        return anotherUsers(
            "\u00e8 un file dell'utente \"%1\" che il programma non pu\u00f2 leggere. Pu\u00f2 essere il file con "
            "cui il programma ripristina l'archivio dopo un salvataggio non concluso, scritto dal programma avviato "
            "come utente \"%1\" (ad esempio con sudo): in tal caso contiene i dati dell'archivio com'erano prima di "
            "quel salvataggio.",
            "se \u00e8 quel file, senza di esso l'archivio resterebbe con una scheda in parte vecchia e in parte "
            "nuova.",
            false);
    case JournalBlock::CannotAsk:
        return ownFile("il sistema non riesce a dire se il file c'\u00e8.");
    case JournalBlock::Unreadable:
        // It may hold the old record of a save cut off: it is read, never deleted.
        return ownFile(
            "il file non pu\u00f2 essere letto. Ridare al file il permesso di lettura e riprovare; non "
            "cancellarlo n\u00e9 spostarlo in un'altra cartella, perch\u00e9 contiene i dati per riportare "
            "l'archivio com'era prima di quel salvataggio.");
    case JournalBlock::NotRemovable:
        return ownFile(
            "il file non pu\u00f2 essere rimosso. Accertarsi di possedere i privilegi di scrittura nella "
            "cartella e riprovare. Non spostare n\u00e9 cancellare il file: pu\u00f2 contenere i dati per "
            "riportare l'archivio com'era prima di quel salvataggio.");
    case JournalBlock::Link:
        return inItsPlace("\u00e8 un collegamento, che il programma non segue.");
    case JournalBlock::Folder:
        return inItsPlace("\u00e8 una cartella.");
    case JournalBlock::NotAFile:
        return inItsPlace("non \u00e8 un file ma un elemento speciale del sistema (ad esempio una pipe).");
    case JournalBlock::Appeared:
        return inItsPlace("\u00e8 un file comparso mentre il programma salvava, che il programma non ha creato.");
    case JournalBlock::Foreign:
        return inItsPlace("\u00e8 un file che il programma non ha creato.");
    case JournalBlock::NotThisArchive: {
        // The program's own journal, made for another archive than the one now
        // beside it (a copy put back in its place, say): rolled back, it would
        // spoil this one; it holds what puts back the other. Which of the two is
        // to be kept only the user knows: either way, nothing is lost.
        const QString archive = QFileInfo(path).fileName();
        return QString::fromUtf8(
                   "L'archivio \"%1\" non corrisponde al file \"%2\" che si trova nella stessa cartella. Il file "
                   "\"%2\" \u00e8 quello con cui il programma ripristina l'archivio dopo un salvataggio non "
                   "concluso e contiene i dati per riportarlo com'era prima di quel salvataggio, ma l'archivio "
                   "\"%1\" non \u00e8 quello su cui il salvataggio era iniziato (ad esempio \u00e8 stato sostituito "
                   "con una copia di riserva) e ripristinarlo da quel file lo rovinerebbe. Il programma non ha "
                   "modificato n\u00e9 l'archivio n\u00e9 il file \"%2\".\n\r\n\r"
                   "Se l'archivio \"%1\" \u00e8 quello da usare, spostare il file \"%2\" in un'altra cartella e "
                   "conservarlo, senza cancellarlo: contiene i dati dell'archivio su cui il salvataggio era "
                   "iniziato. Se invece l'archivio \"%1\" ha preso per errore il posto di quello, rimettere al suo "
                   "posto l'archivio su cui il salvataggio era iniziato, lasciando il file \"%2\" dov'\u00e8, e "
                   "riprovare: il programma lo riporter\u00e0 com'era prima del salvataggio.")
            .arg(archive, name);
    }
    case JournalBlock::None:
        break;
    }
    return ownFile("non pu\u00f2 essere letto o rimosso.");
}

QString unreadableRecordText(qint64 position, const QString& consequence, const QString& path) {
    QString text = QString::fromUtf8(
                       "Attenzione: la scheda in posizione %1 %2 non \u00e8 leggibile "
                       "(l'archivio potrebbe essere danneggiato).")
                       .arg(position)
                       .arg(ofArchive(path));
    if (!consequence.isEmpty()) text += QStringLiteral("\n\r\n\r") + consequence;
    return text;
}

}  // namespace kv
