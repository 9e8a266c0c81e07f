#pragma once
// The rows of the three long tables, kept in files of their own.
#include <QList>

#include "einvoice/codes/code_tables.h"

namespace kv::codes {
QList<CodeRow> diviseRows();
QList<CodeRow> paesiRows();
QList<CodeRow> provinceRows();
}  // namespace kv::codes
