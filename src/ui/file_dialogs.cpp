#include "ui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "common/program_folder.h"
#include "ui/messages.h"

namespace kv {
namespace {
FileDialogs::Handler& handler() {
    static FileDialogs::Handler h;
    return h;
}

// The path chosen, absolute and without "." and ".." steps; nothing for none.
QString cleaned(const QString& path) {
    return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Where a dialog opens: a folder or file named without a folder (or nothing) is
// taken in the program folder, where the program keeps its files, not in the
// folder it was started from, which the dialog would take.
QString inProgramFolder(const QString& path) { return QDir::isAbsolutePath(path) ? path : ProgramFolder::file(path); }
}  // namespace

QString FileDialogs::openFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter) {
    const QString at = inProgramFolder(dir);
    return cleaned(handler() ? handler()(Kind::Open, title, at, filter)
                             : QFileDialog::getOpenFileName(parent, title, at, filter));
}

QString FileDialogs::saveFile(QWidget* parent, const QString& title, const QString& path, const QString& filter,
                              const QString& defaultSuffix) {
    const QString at = inProgramFolder(path);
    QString chosen = cleaned(handler() ? handler()(Kind::Save, title, at, filter)
                                       : QFileDialog::getSaveFileName(parent, title, at, filter));
    if (chosen.isEmpty() || defaultSuffix.isEmpty() || !QFileInfo(chosen).suffix().isEmpty()) return chosen;
    chosen += QLatin1Char('.') + defaultSuffix;
    // The dialog asked about the name typed, not about this one.
    if (QFileInfo::exists(chosen) &&
        !Messages::question(QString::fromUtf8("Il file \"%1\" esiste gi\u00e0.\n\r\n\rSi vuole sostituirlo?")
                                .arg(QDir::toNativeSeparators(chosen)),
                            parent))
        return QString();
    return chosen;
}

void FileDialogs::setHandler(Handler h) { handler() = std::move(h); }

}  // namespace kv
