#include "shortdocs/shortdocs_targets.h"

#include "dialogs/calendario.h"
#include "registries/trovaclienti.h"
#include "shortdocs/breve_form.h"

namespace kv {

void registerShortDocTargets() {
    for (BreveKind kind : {BreveKind::Preventivo, BreveKind::DDT})
        TfrmTrovaClienti::targets().add(breveTwin(kind).token,
                                        [kind](const Record& r, qint64) { breveForm(kind)->setCustomer(r); });
    TfrmCalendario::targets().add(QStringLiteral("dataddt_pb"),
                                  [](const QString& date) { breveForm(BreveKind::DDT)->setDate(date); });
}

}  // namespace kv
