#include "dialogs/misc.h"

#include "ui/shell.h"

namespace kv {

bool TMisc::Open(const QString& sCommand, QWidget* parent) { return Shell::open(sCommand, parent); }

bool TMisc::Open(const QUrl& url, QWidget* parent) { return Shell::openUrl(url, parent); }

}  // namespace kv
