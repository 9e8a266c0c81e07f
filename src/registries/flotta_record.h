#pragma once
#include "common/record_layout.h"

namespace kv {

// The vehicle card of "Flotta_Automezzi.pro": 37 fixed-width fields, 3635 bytes.
const RecordLayout& flottaLayout();
QString flottaArchivePath();
constexpr int kFlottaRecordSize = 3635;

}  // namespace kv
