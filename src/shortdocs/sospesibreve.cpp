#include "shortdocs/sospesibreve.h"

#include "shortdocs/breve_form.h"
#include "shortdocs/breve_lists.h"

namespace kv {
namespace {

ListSetup listSetup(BreveKind kind) {
    const bool pre = kind == BreveKind::Preventivo;
    ListSetup s;
    s.caption =
        pre ? QStringLiteral(" Riepilogo preventivi in sospeso") : QStringLiteral(" Riepilogo carichi non consegnati");
    s.archivePath = [kind] { return breveTwin(kind).archivePath(); };
    s.layout = &breveLayout(kind);
    s.select = [kind](const Record& r) { return breveIsPending(kind, r); };
    s.line = [kind](const Record& r) { return breveListLine(kind, r); };
    s.printTitle = pre ? QStringLiteral("Riepilogo preventivi in sospeso")
                       : QStringLiteral("Riepilogo DDT relativi a carichi non consegnati");
    // The document of the line, by its position, shown whole with its position,
    // so that a later save updates it.
    s.load = [kind](qint64 position, const Record& r) { breveForm(kind)->showRecord(r, position); };
    s.sorted = false;
    return s;
}

}  // namespace

TfrmSospesiBreve::TfrmSospesiBreve(QWidget* owner, BreveKind kind) : ListDialog(owner, listSetup(kind)) {}

TfrmSospesi_PB::TfrmSospesi_PB(QWidget* owner) : TfrmSospesiBreve(owner, BreveKind::Preventivo) {
    setObjectName(QStringLiteral("frmSospesi_PB"));
}

TfrmSospesiDDT_PB::TfrmSospesiDDT_PB(QWidget* owner) : TfrmSospesiBreve(owner, BreveKind::DDT) {
    setObjectName(QStringLiteral("frmSospesiDDT_PB"));
}

}  // namespace kv
