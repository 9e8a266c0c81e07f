#include "common/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace kv {
namespace {
QString& folder() {
    static QString f;
    return f;
}
}  // namespace

QString ProgramFolder::path() {
    if (folder().isEmpty()) {
        QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        set(dir);
    }
    return folder();
}

void ProgramFolder::set(const QString& dir) {
    QString f = QDir::fromNativeSeparators(dir);
    if (!f.endsWith(QLatin1Char('/'))) f.append(QLatin1Char('/'));
    folder() = f;
}

}  // namespace kv
