#include "app/targets.h"

#include "einvoice/einvoice_targets.h"
#include "registries/registries_targets.h"
#include "schedule/schedule_targets.h"
#include "workcards/workcards_targets.h"

namespace kv {

void registerPickTargets() {
    // The registries first: the tables keep the order of registration.
    registerRegistryTargets();
    registerWorkcardTargets();
    registerScheduleTargets();
    registerEinvoiceTargets();
}

}  // namespace kv
