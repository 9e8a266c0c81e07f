#include "shortdocs/shortdocs_targets.h"

#include "dialogs/calendario.h"
#include "registries/trovaclienti.h"
#include "shortdocs/breve_form.h"
#include "shortdocs/breve_lists.h"
#include "shortdocs/trovabreve.h"

namespace kv {

void registerShortDocTargets() {
    for (BreveKind kind : {BreveKind::Preventivo, BreveKind::DDT})
        TfrmTrovaClienti::targets().add(breveTwin(kind).token,
                                        [kind](const Record& r, qint64) { breveForm(kind)->setCustomer(r); });
    // Each search loads the document picked, whole with its position, into its
    // own form, and only for the token that form gives it.
    for (BreveKind kind : {BreveKind::Preventivo, BreveKind::DDT})
        TfrmTrovaBreve::targets(kind).add(breveSearchToken(kind), [kind](const Record& r, qint64 position) {
            breveForm(kind)->showRecord(r, position);
        });
    TfrmCalendario::targets().add(QStringLiteral("dataddt_pb"),
                                  [](const QString& date) { breveForm(BreveKind::DDT)->setDate(date); });
}

}  // namespace kv
