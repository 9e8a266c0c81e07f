#include "registries/expmagazzino.h"

#include "registries/magazzino_record.h"
#include "registries/magazzino_views.h"
#include "registries/registry_dialogs.h"

namespace kv {

TfrmExpMagazzino::TfrmExpMagazzino(QWidget* owner)
    : SpreadsheetExportDialog(owner, registryExportSetup(magazzinoExport(), &magazzinoArchivePath, magazzinoLayout())) {
    setObjectName(QStringLiteral("frmExpMagazzino"));
}

}  // namespace kv
