#include "registries/ricontatta.h"

#include "common/fixed_field.h"
#include "registries/clienti.h"
#include "registries/clienti_record.h"
#include "registries/clienti_views.h"
#include "ui/forms.h"

namespace kv {
namespace {
ListSetup listSetup() {
    ListSetup s;
    s.caption = QStringLiteral(" Riepilogo clienti da ricontattare");
    s.archivePath = [] { return clientiArchivePath(); };
    s.layout = &clientiLayout();
    s.select = [](const Record& r) { return clientiField(r, QStringLiteral("Ricontatta")) == flagYes(); };
    s.line = [](const Record& r) { return clientiRicontattaLine(r); };
    s.printTitle = QStringLiteral("Riepilogo clienti da ricontattare");
    s.load = [](qint64 position, const Record& r) { Forms::get<TfrmClienti>()->showRecord(r, position); };
    return s;
}
}  // namespace

TfrmRicontatta::TfrmRicontatta(QWidget* owner) : ListDialog(owner, listSetup()) {
    setObjectName(QStringLiteral("frmRicontatta"));
}

}  // namespace kv
