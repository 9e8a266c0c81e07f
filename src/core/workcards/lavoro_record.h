#pragma once
#include "common/record_layout.h"

namespace kv {

// The work card of a yearly archive "<yyyy>.lav": 34 header fields, the twenty
// lines stored column by column, then the three attachments; 6230 bytes.
const RecordLayout& lavoroLayout();
constexpr int kLavoroRecordSize = 6230;
constexpr int kLavoroLines = 20;

// The archive of one year in the program folder: folder + year + ".lav".
QString lavoroArchivePath(const QString& year);

}  // namespace kv
