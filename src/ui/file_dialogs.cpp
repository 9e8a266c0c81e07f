#include "ui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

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
}  // namespace

QString FileDialogs::openFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter) {
    return cleaned(handler() ? handler()(Kind::Open, title, dir, filter)
                             : QFileDialog::getOpenFileName(parent, title, dir, filter));
}

QString FileDialogs::saveFile(QWidget* parent, const QString& title, const QString& path, const QString& filter,
                              const QString& defaultSuffix) {
    QString chosen = cleaned(handler() ? handler()(Kind::Save, title, path, filter)
                                       : QFileDialog::getSaveFileName(parent, title, path, filter));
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
