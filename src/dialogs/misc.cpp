#include "dialogs/misc.h"

#include "ui/shell.h"

namespace kv {

bool TMisc::Open(const QString& sCommand) { return Shell::open(sCommand); }

bool TMisc::Open(const QUrl& url) { return Shell::openUrl(url); }

}  // namespace kv
