#include <gtest/gtest.h>

#include <QStringList>

#include "app/targets.h"
#include "dialogs/allegacartella.h"
#include "dialogs/calendario.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "workcards/trovalavoro.h"

using namespace kv;

namespace {

struct Tables {
    QStringList customers, vehicles, workCards, attachments, dates;
    bool operator==(const Tables& o) const {
        return customers == o.customers && vehicles == o.vehicles && workCards == o.workCards &&
               attachments == o.attachments && dates == o.dates;
    }
};

Tables programTables() {
    return {TfrmTrovaClienti::tokens(), TfrmTrovaFlotta::tokens(), TfrmTrovaLavoro::tokens(),
            TfrmAllegaCartella::targets().tokens(), TfrmCalendario::targets().tokens()};
}

// The tests' main registers the program's writers as the start-up does: every
// module's tokens are in their dialog's table, in the order the dialogs compare them.
TEST(PickTargetsRoutingTest, EveryModuleRegistersItsTokens) {
    const Tables t = programTables();
    EXPECT_EQ(t.customers, (QStringList{"flotta", "clienti", "lavoro", "riepilogo", "ddt", "preventivi"}));
    EXPECT_EQ(t.vehicles, (QStringList{"flotta", "clienti"}));
    EXPECT_EQ(t.workCards, QStringList{"lavoro"});
    EXPECT_EQ(t.attachments, (QStringList{"clienti", "flotta", "lavoro"}));
    EXPECT_EQ(t.dates, (QStringList{"ddt_data", "preventivi_data"}));
}

TEST(PickTargetsRoutingTest, RegisteringAgainChangesNothing) {
    const Tables before = programTables();
    registerPickTargets();
    EXPECT_TRUE(programTables() == before);
}

}  // namespace
