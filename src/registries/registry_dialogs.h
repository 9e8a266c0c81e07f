#pragma once
// What the registries' export dialogs share: the dialog's setup from the
// registry's export description (core), and the help page of an export.
#include <QString>
#include <QStringList>
#include <functional>

#include "registries/registry_export.h"
#include "ui/spreadsheet_export.h"

namespace kv {

// The export dialog of a registry archive: its caption, file, worksheet and
// columns from `e`, the help page from `e.helpTitle` and the three paragraphs
// every registry export shows.
ExportSetup registryExportSetup(const RegistryExport& e, std::function<QString()> archivePath,
                                const RecordLayout& layout);

// The help paragraphs of a registry export.
QStringList registryExportHelp();

}  // namespace kv
