#include "schedule/confermati.h"

#include "schedule/scadenza_lists.h"
#include "schedule/scadenza_record.h"
#include "schedule/scadenzario.h"
#include "ui/forms.h"

namespace kv {
namespace {

ListSetup listSetup(ScadenzaLista lista) {
    const ScadenzaListaInfo& info = scadenzaListaInfo(lista);
    ListSetup s;
    s.caption = info.caption;
    s.archivePath = [] { return Forms::get<TfrmScadenzario>()->archivePath(); };
    s.layout = &scadenzaLayout();
    s.select = [lista](const Record& r) { return scadenzaInLista(lista, r); };
    s.line = [](const Record& r) { return scadenzaListLine(r); };
    s.printTitle = info.printTitle;
    s.load = [](qint64 position, const Record& r) { Forms::get<TfrmScadenzario>()->showRecord(r, position); };
    return s;
}

}  // namespace

TfrmConfermati::TfrmConfermati(QWidget* owner) : ListDialog(owner, listSetup(ScadenzaLista::DaEffettuare)) {
    setObjectName(QStringLiteral("frmConfermati"));
}

TfrmNonConfermati::TfrmNonConfermati(QWidget* owner) : ListDialog(owner, listSetup(ScadenzaLista::Effettuate)) {
    setObjectName(QStringLiteral("frmNonConfermati"));
}

TfrmDaConfermare::TfrmDaConfermare(QWidget* owner) : ListDialog(owner, listSetup(ScadenzaLista::DaConfermare)) {
    setObjectName(QStringLiteral("frmDaConfermare"));
}

}  // namespace kv
