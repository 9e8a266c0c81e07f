#pragma once
#include "common/record_layout.h"

namespace kv {

// The article card of "Magazzino.pro": 32 fixed-width fields, 4805 bytes.
const RecordLayout& magazzinoLayout();
QString magazzinoArchivePath();
constexpr int kMagazzinoRecordSize = 4805;

}  // namespace kv
