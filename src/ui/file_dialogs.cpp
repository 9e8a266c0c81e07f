#include "ui/file_dialogs.h"

#include <QFileDialog>

namespace kv {
namespace {
FileDialogs::Handler& handler() {
    static FileDialogs::Handler h;
    return h;
}
}  // namespace

QString FileDialogs::openFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter) {
    if (handler()) return handler()(Kind::Open, title, dir, filter);
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString FileDialogs::saveFile(QWidget* parent, const QString& title, const QString& path, const QString& filter) {
    if (handler()) return handler()(Kind::Save, title, path, filter);
    return QFileDialog::getSaveFileName(parent, title, path, filter);
}

void FileDialogs::setHandler(Handler h) { handler() = std::move(h); }

}  // namespace kv
