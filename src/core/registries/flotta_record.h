#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/export_column.h"
#include "common/record_layout.h"
#include "registries/registry_export.h"

namespace kv {

// The vehicle card of "Flotta_Automezzi.pro": 37 fixed-width fields, 3635 bytes.
const RecordLayout& flottaLayout();
QString flottaArchivePath();
constexpr int kFlottaRecordSize = 3635;

// The fixed-width line that the vehicle search and the for-sale list show for a
// card: make and model (30), "  Targa: " + plate (12), owner (25), "  Tel. " +
// telephone (15), then the note in full (from character 103).
QString flottaLine(const Record& r);
// True when the card is marked for sale ("Sì").
bool flottaForSale(const Record& r);

// The 25 exported columns of the vehicle export, after the row number: the grid
// header (also the header in the file), the widths in the grid and the file,
// whether the user may edit the cell, and the cell's text for a card.
const std::vector<ExportColumn>& flottaExportColumns();

// The 24 rows (caption, value) of the printed vehicle card, from the texts of the
// card form's controls; `text` gives a control's text by its name ("txtMarca").
CardPrintRows flottaPrintRows(const std::function<QString(const QString&)>& text);

}  // namespace kv
