#include "registries/disponibili.h"

#include "registries/flotta.h"
#include "registries/flotta_record.h"
#include "ui/forms.h"

namespace kv {
namespace {

ListSetup listSetup() {
    ListSetup s;
    s.caption = QStringLiteral(" Riepilogo automezzi in vendita");
    s.archivePath = [] { return flottaArchivePath(); };
    s.layout = &flottaLayout();
    s.select = [](const Record& r) { return flottaForSale(r); };
    s.line = [](const Record& r) { return flottaLine(r); };
    s.printTitle = QStringLiteral("Riepilogo automezzi in vendita");
    s.load = [](qint64 position, const Record& r) { Forms::get<TfrmFlotta>()->showRecord(r, position); };
    return s;
}

}  // namespace

TfrmDisponibili::TfrmDisponibili(QWidget* owner) : ListDialog(owner, listSetup()) {
    setObjectName(QStringLiteral("frmDisponibili"));
}

}  // namespace kv
