#pragma once
// What the customer registry shows of a card outside the card form: the lines
// of the search and re-contact lists and the rows of the printed card.
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "common/record_layout.h"
#include "registries/registry_export.h"

namespace kv {

// The field of a card, trimmed.
QString clientiField(const Record& r, const QString& name);

// Search line: surname and name (30), "  Tel. " phone (16), "  " make and
// model (20), "  Targa: " plate (10), "  " notes whole; the notes begin at
// character 97.
QString clientiSearchLine(const Record& r);
// Re-contact line: the same columns, with the pending questions in place of the notes.
QString clientiRicontattaLine(const Record& r);

// The printed card: its title, and 24 (caption, value) rows from the texts of
// the card form's controls (`value` gives the text of "txt" + field name). The
// payment-card number is masked to its last four digits.
QString clientiCardTitle();
CardPrintRows clientiCardRows(const std::function<QString(const QString& field)>& value);

}  // namespace kv
