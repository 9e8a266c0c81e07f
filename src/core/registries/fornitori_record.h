#pragma once
// The supplier registry "Fornitori.pro": the record, the re-contact list, the
// export columns and the printed card.
#include <QString>
#include <functional>
#include <vector>

#include "common/record_layout.h"
#include "common/record_list.h"
#include "registries/registry_export.h"

namespace kv {

// The supplier card: 30 fixed-width fields, 3643 bytes.
const RecordLayout& fornitoriLayout();
QString fornitoriArchivePath();
constexpr int kFornitoriRecordSize = 3643;

// The re-contact flag: ticked only by "Sì"; any other text reads as "No".
bool fornitoreDaRicontattare(const Record& r);

// The re-contact line: firm (30), "  ", owner (30), "  Tel. ", contact (20),
// "  ", the open questions whole (from character 92).
QString fornitoriRicontattaLine(const Record& r);
QString fornitoriRicontattaCaption();  // " Riepilogo Fornitori da ricontattare"
QString fornitoriRicontattaTitle();    // the print title

// The line of the supplier search: firm (30), "  ", owner (30), "  Tel. ",
// contact (20), "  ", the notes whole.
QString fornitoriSearchLine(const Record& r);

// What the supplier picker copies into the card that opened it, by the caller
// token: "magazzino" (the article card: firm, contact, ordering terms) and
// "attrezzature" (the equipment card: firm, owner, contact, payment terms).
// Each supplier field, trimmed, goes into the control named beside it; any
// other token copies nothing ("fornitori" loads the whole card instead).
struct SupplierPickField {
    const char* field;    // field of the supplier record
    const char* control;  // control of the calling card
};
const std::vector<SupplierPickField>& fornitoriPickFields(const QString& token);

// The export "Fornitori.xls": 22 columns; the card number shows its last four
// digits.
const RegistryExport& fornitoriExport();

// The printed card: its title and 24 rows from the card's controls, `text`
// giving a control's text by its name ("txtDitta"; "chkRicontatta" gives "Sì"
// or "No"). The card number shows its last four digits.
QString fornitoriCardTitle();
CardPrintRows fornitoriCardRows(const std::function<QString(const QString& control)>& text);

}  // namespace kv
