#include "registries/expfornitori.h"

#include "registries/fornitori_record.h"
#include "registries/registry_dialogs.h"

namespace kv {

TfrmExpFornitori::TfrmExpFornitori(QWidget* owner)
    : SpreadsheetExportDialog(owner, registryExportSetup(fornitoriExport(), &fornitoriArchivePath, fornitoriLayout())) {
    setObjectName(QStringLiteral("frmExpFornitori"));
}

}  // namespace kv
