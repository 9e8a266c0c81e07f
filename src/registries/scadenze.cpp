#include "registries/scadenze.h"

#include "common/clock.h"
#include "registries/attrezzature.h"
#include "registries/attrezzature_record.h"
#include "ui/forms.h"

namespace kv {
namespace {

// The twin lists: what differs is the list built and the texts.
ListSetup listSetup(bool overdueOnly) {
    ListSetup s;
    s.caption = overdueOnly ? attrezzatureScaduteCaption() : attrezzatureScadenzeCaption();
    s.archivePath = [] { return attrezzatureArchivePath(); };
    s.layout = &attrezzatureLayout();
    s.build = [overdueOnly] {
        return overdueOnly ? attrezzatureScaduteList(attrezzatureArchivePath(), Clock::today())
                           : attrezzatureScadenzeList(attrezzatureArchivePath(), Clock::today());
    };
    s.line = [](const Record& r) { return attrezzatureLine(r); };
    s.printTitle = overdueOnly ? attrezzatureScaduteTitle() : attrezzatureScadenzeTitle();
    s.load = [](qint64 position, const Record& r) { Forms::get<TfrmAttrezzature>()->showRecord(r, position); };
    return s;
}

}  // namespace

TfrmScadenze::TfrmScadenze(QWidget* owner) : ListDialog(owner, listSetup(false)) {
    setObjectName(QStringLiteral("frmScadenze"));
}

TfrmScadute::TfrmScadute(QWidget* owner) : ListDialog(owner, listSetup(true)) {
    setObjectName(QStringLiteral("frmScadute"));
}

}  // namespace kv
