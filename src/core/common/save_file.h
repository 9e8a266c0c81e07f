#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

namespace kv {

// Replaces a whole file atomically (QSaveFile): every byte is written and checked
// before the new file takes the old one's place, so a failure (a full disk too)
// leaves the previous file intact and `error` says why.
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Tests make chosen writes fail: the hook sees each path and returns false to
// make that write fail as a full disk would. nullptr removes it.
void setSaveFileFault(std::function<bool(const QString& path)> allow);

}  // namespace kv
