#include "einvoice/sospese.h"

#include "einvoice/fattura_lists.h"
#include "einvoice/fattura_record.h"
#include "einvoice/fatturexml.h"
#include "ui/forms.h"

namespace kv {
namespace {

ListSetup listSetup() {
    ListSetup s;
    s.caption = QStringLiteral(" Riepilogo fatture non saldate");
    s.archivePath = [] { return fatturaArchivePath(); };
    s.layout = &fatturaLayout();
    s.select = [](const Record& r) { return fatturaUnpaid(r.get(QStringLiteral("chkSaldata"))); };
    s.line = [](const Record& r) { return fatturaListLine(r); };
    s.printTitle = QStringLiteral("Riepilogo fatture non saldate");
    s.load = [](qint64 position, const Record& r) { Forms::get<TfrmFattureXML>()->showRecord(r, position); };
    s.sorted = false;
    return s;
}

}  // namespace

TfrmSospese::TfrmSospese(QWidget* owner) : ListDialog(owner, listSetup()) {
    setObjectName(QStringLiteral("frmSospese"));
}

}  // namespace kv
