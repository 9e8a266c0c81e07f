#include "registries/sottoscorta.h"

#include "registries/magazzino.h"
#include "registries/magazzino_record.h"
#include "registries/magazzino_views.h"
#include "ui/forms.h"

namespace kv {
namespace {

ListSetup listSetup() {
    ListSetup s;
    s.caption = sottoscortaCaption();
    s.archivePath = [] { return magazzinoArchivePath(); };
    s.layout = &magazzinoLayout();
    s.build = [] { return sottoscortaList(magazzinoArchivePath()); };
    // An article left out could be the one to reorder: no list without it.
    s.refusal = listRefusedText();
    s.line = [](const Record& r) { return magazzinoLine(r); };
    s.printTitle = sottoscortaTitle();
    s.load = [](qint64 position, const Record& r) { Forms::get<TfrmMagazzino>()->showRecord(r, position); };
    return s;
}

}  // namespace

TfrmSottoscorta::TfrmSottoscorta(QWidget* owner) : ListDialog(owner, listSetup()) {
    setObjectName(QStringLiteral("frmSottoscorta"));
}

}  // namespace kv
