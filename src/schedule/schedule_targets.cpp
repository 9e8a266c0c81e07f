#include "schedule/schedule_targets.h"

#include "registries/trovaflotta.h"
#include "schedule/scadenzario.h"
#include "schedule/trovascadenzario.h"
#include "ui/forms.h"

namespace kv {

void registerScheduleTargets() {
    // The fleet pick ("scadenzario", small s): the vehicle and its owner; the
    // card's position and everything else stay.
    TfrmTrovaFlotta::targets().add(QStringLiteral("scadenzario"),
                                   [](const Record& r, qint64) { Forms::get<TfrmScadenzario>()->setVehicle(r); });
    // The schedule search ("Scadenzario", capital S): the card picked is shown
    // whole with its position, so a later save updates it.
    TfrmTrovaScadenzario::targets().add(QStringLiteral("Scadenzario"), [](const Record& r, qint64 position) {
        Forms::get<TfrmScadenzario>()->showRecord(r, position);
    });
}

}  // namespace kv
