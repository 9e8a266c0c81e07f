#pragma once
#include "common/record_layout.h"

namespace kv {

// The customer card of "Clienti.pro": 38 fixed-width fields, 3011 bytes.
const RecordLayout& clientiLayout();
QString clientiArchivePath();
constexpr int kClientiRecordSize = 3011;

}  // namespace kv
