#include "registries/expattrezzature.h"

#include "registries/attrezzature_record.h"
#include "registries/registry_dialogs.h"

namespace kv {

TfrmExpAttrezzature::TfrmExpAttrezzature(QWidget* owner)
    : SpreadsheetExportDialog(
          owner, registryExportSetup(attrezzatureExport(), &attrezzatureArchivePath, attrezzatureLayout())) {
    setObjectName(QStringLiteral("frmExpAttrezzature"));
}

}  // namespace kv
