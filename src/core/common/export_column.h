#pragma once
// One column of a spreadsheet export, as every export describes it: the grid's
// column (its name, header, width and whether the user may edit its cells), the
// same column in the file (its header and width, its data cells aligned right
// or left) and the cell it shows for a record. The one description of a column:
// the tables of the exports hold it as the export dialog reads it, never copied
// field by field from another shape.
#include <QString>
#include <functional>

#include "common/record_layout.h"

namespace kv {

struct ExportColumn {
    QString name;  // the grid's column ("colCliente")
    QString gridHeader;
    int gridWidth = 100;
    bool editable = false;
    QString fileHeader;   // header in the file
    int fileWidth = 100;  // width in the file
    // The cell shown in the grid (fields trimmed by the column itself; the file
    // receives every cell trimmed).
    std::function<QString(const Record&)> value;
    // The file's data cells of the column aligned right (amounts).
    bool alignRight = false;
};

}  // namespace kv
