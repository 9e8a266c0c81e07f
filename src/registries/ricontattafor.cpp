#include "registries/ricontattafor.h"

#include "registries/fornitori.h"
#include "registries/fornitori_record.h"
#include "ui/forms.h"

namespace kv {
namespace {

ListSetup listSetup() {
    ListSetup s;
    s.caption = fornitoriRicontattaCaption();
    s.archivePath = [] { return fornitoriArchivePath(); };
    s.layout = &fornitoriLayout();
    s.select = [](const Record& r) { return fornitoreDaRicontattare(r); };
    s.line = [](const Record& r) { return fornitoriRicontattaLine(r); };
    s.printTitle = fornitoriRicontattaTitle();
    s.load = [](qint64 position, const Record& r) { Forms::get<TfrmFornitori>()->showRecord(r, position); };
    return s;
}

}  // namespace

TfrmRicontattaFor::TfrmRicontattaFor(QWidget* owner) : ListDialog(owner, listSetup()) {
    setObjectName(QStringLiteral("frmRicontattaFor"));
}

}  // namespace kv
