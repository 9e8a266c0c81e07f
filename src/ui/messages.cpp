#include "ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QFileInfo>
#include <QPushButton>
#include <cerrno>

#include "common/record_file.h"
#include "common/record_scan.h"
#include "common/save_file.h"
#include "common/undone_save.h"

namespace kv {
namespace {
Messages::Handler& handler() {
    static Messages::Handler h;
    return h;
}

bool showBox(Messages::Kind kind, const QString& text, QWidget* parent) {
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Kavelto 9.0"));
    // Texts hold what the user and the archives wrote (names of files, fields):
    // shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(Messages::displayText(text));
    switch (kind) {
    case Messages::Kind::Warning:
    case Messages::Kind::Refusal:
    case Messages::Kind::Notice:
        box.setIcon(QMessageBox::Warning);
        break;
    case Messages::Kind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Messages::Kind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Messages::Kind::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Messages::Kind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if (kind == Messages::Kind::Question) {
        QPushButton* yes = box.addButton(QStringLiteral("S\u00ec"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() != no;
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (kind == Messages::Kind::Warning || kind == Messages::Kind::Error || kind == Messages::Kind::Information)
        box.addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.exec();
    return true;
}
// A whole-file save that the system did not confirm is told by whichever command
// made it: the program links this file wherever it shows a message, so every
// such save is told from the program's start on.
const bool kUnconfirmedSavesTold = [] {
    setUnconfirmedSaveListener(
        [](const QString& path) { Messages::notice(unconfirmedSaveText(path), QApplication::activeWindow()); });
    return true;
}();
// So is a save that did not end and was taken back when its archive was next
// opened: the user learns which record is without the change typed.
const bool kUndoneSavesTold = [] {
    setUndoneSaveListener(
        [](const UndoneSave& save) { Messages::notice(undoneSaveText(save), QApplication::activeWindow()); });
    return true;
}();
}  // namespace

void Messages::setHandler(Handler h) { handler() = std::move(h); }

QString Messages::displayText(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

bool Messages::show(Kind kind, const QString& text, QWidget* parent) {
    if (handler()) return handler()(kind, text, parent);
    return showBox(kind, text, parent);
}

QString notAvailableText() {
    return QString::fromUtf8("La sezione richiesta non \u00e8 ancora disponibile in questa versione di Kavelto.");
}

QString archiveErrorText(const QString& path) {
    QString text = QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio");
    if (!path.isEmpty()) text += QStringLiteral(" \"%1\"").arg(QFileInfo(path).fileName());
    text += QLatin1Char('.');
    // A journal that blocks the archive is the reason, and the usual advice
    // about the folder's privileges does not apply: the journal is named instead.
    const QString journal = path.isEmpty() ? QString() : blockingJournalText(path);
    if (!journal.isEmpty()) return text + QStringLiteral("\n\r\n\r") + journal;
    // Nor does it when a write was refused for the limit on file sizes: the
    // limit is named, with how to lift it.
    if (!path.isEmpty() && lastSaveError(path) == EFBIG)
        return text + QStringLiteral("\n\r\n\r") + fileSizeLimitSentence();
    return text +
           QString::fromUtf8(
               "\n\r\n\r"
               "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
}

QString recordNotSavedText(const QString& what, const QString& path) {
    const QString journal = blockingJournalText(path);
    // Blocked by its journal, no record was written: what blocks it comes first,
    // without the causes of a failed write, which do not apply.
    if (!journal.isEmpty()) {
        // The archive's file as it is: untouched, or, when it did not exist yet,
        // not made (or made and left empty, when it could not be removed again).
        const char* state = ", che \u00e8 rimasto com'era.";
        switch (RecordFile::blockedArchiveState(path)) {
        case BlockedArchive::AsItWas:
            break;
        case BlockedArchive::NotCreated:
            state =
                ": il file non esisteva ancora e non \u00e8 stato creato. Nessun altro file \u00e8 stato modificato.";
            break;
        case BlockedArchive::LeftEmpty:
            state =
                ": il file non esisteva ancora ed \u00e8 stato creato, ma \u00e8 rimasto vuoto. Nessun altro file "
                "\u00e8 stato modificato.";
            break;
        }
        return QString::fromUtf8("Attenzione: non \u00e8 stato possibile salvare %1 nel file \"%2\"%3")
                   .arg(what, QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), QString::fromUtf8(state)) +
               QStringLiteral("\n\r\n\r") + journal;
    }
    // A write refused for the limit on file sizes is no question of rights:
    // the limit alone is named (saveFailedText).
    if (lastSaveError(path) == EFBIG) return notSavedText(what, path);
    return archiveErrorText() + QStringLiteral("\n\r\n\r") +
           saveFailedText(QString::fromUtf8("Non \u00e8 stato possibile salvare %1 nel file \"%2\".")
                              .arg(what, QFileInfo(path).fileName()),
                          path);
}

}  // namespace kv
