#include "workcards/dariconsegnare.h"

#include "ui/forms.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_lists.h"
#include "workcards/lavoro_record.h"

namespace kv {
namespace {

ListSetup listSetup() {
    ListSetup s;
    s.caption = QStringLiteral(" Riepilogo veicoli non riconsegnati");
    s.archivePath = [] { return Forms::get<TfrmLavoro>()->archivePath(); };
    s.layout = &lavoroLayout();
    s.select = [](const Record& r) { return lavoroDaRiconsegnare(r); };
    s.line = [](const Record& r) { return lavoroListLine(r); };
    s.printTitle = QStringLiteral("Riepilogo veicoli non riconsegnati");
    // The card of the line, by its position, shown whole with its position.
    s.load = [](qint64 position, const Record& r) { Forms::get<TfrmLavoro>()->showRecord(r, position); };
    s.sorted = false;
    return s;
}

}  // namespace

TfrmDaRiconsegnare::TfrmDaRiconsegnare(QWidget* owner) : ListDialog(owner, listSetup()) {
    setObjectName(QStringLiteral("frmDaRiconsegnare"));
}

}  // namespace kv
