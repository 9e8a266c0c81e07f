#include "registries/registry_export.h"

namespace kv {

QStringList registryExportRow(const RegistryExport& e, const Record& r) {
    QStringList out;
    out.reserve(static_cast<int>(e.columns.size()));
    for (const RegistryExportColumn& c : e.columns) out << c.value(r);
    return out;
}

std::vector<SpreadsheetColumn> registryExportHeaders(const RegistryExport& e) {
    std::vector<SpreadsheetColumn> out;
    out.reserve(e.columns.size());
    for (const RegistryExportColumn& c : e.columns) out.push_back({c.fileHeader, c.width});
    return out;
}

QByteArray registryExportDocument(const RegistryExport& e, const std::vector<QStringList>& rows) {
    return spreadsheetDocument(e.worksheet, registryExportHeaders(e), rows);
}

}  // namespace kv
