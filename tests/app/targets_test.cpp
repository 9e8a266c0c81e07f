#include <gtest/gtest.h>

#include <QStringList>

#include "app/targets.h"
#include "dialogs/allegacartella.h"
#include "dialogs/calendario.h"
#include "registries/trovaattrezzature.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "schedule/trovascadenzario.h"
#include "registries/trovafornitori.h"
#include "registries/trovamagazzino.h"
#include "workcards/trovalavoro.h"

using namespace kv;

namespace {

struct Tables {
    QStringList customers, vehicles, workCards, attachments, dates, schedule, suppliers, articles, equipment;
    bool operator==(const Tables& o) const {
        return customers == o.customers && vehicles == o.vehicles && workCards == o.workCards &&
               attachments == o.attachments && dates == o.dates && schedule == o.schedule && suppliers == o.suppliers &&
               articles == o.articles && equipment == o.equipment;
    }
};

Tables programTables() {
    return {TfrmTrovaClienti::tokens(),
            TfrmTrovaFlotta::tokens(),
            TfrmTrovaLavoro::tokens(),
            TfrmAllegaCartella::targets().tokens(),
            TfrmCalendario::targets().tokens(),
            TfrmTrovaScadenzario::tokens(),
            TfrmTrovaFornitori::targets().tokens(),
            TfrmTrovaMagazzino::targets().tokens(),
            TfrmTrovaAttrezzature::targets().tokens()};
}

// The tests' main registers the program's writers as the start-up does: every
// module's tokens are in their dialog's table, in the order the dialogs compare them.
TEST(PickTargetsRoutingTest, EveryModuleRegistersItsTokens) {
    const Tables t = programTables();
    EXPECT_EQ(t.customers, (QStringList{"flotta", "clienti", "lavoro", "riepilogo", "fatturexml", "ddt", "preventivi",
                                        "preventivi_pb", "ddt_pb"}));
    EXPECT_EQ(t.vehicles, (QStringList{"flotta", "clienti", "scadenzario", "fatturexml"}));
    EXPECT_EQ(t.workCards, QStringList{"lavoro"});
    EXPECT_EQ(t.attachments,
              (QStringList{"clienti", "flotta", "fornitori", "magazzino", "attrezzature", "lavoro", "fattureXML"}));
    EXPECT_EQ(t.dates, (QStringList{"attrezzature_data", "fatturexml_data", "fatturexml_dataddt", "ddt_data",
                                    "preventivi_data", "dataddt_pb"}));
    EXPECT_EQ(t.suppliers, (QStringList{"fornitori", "magazzino", "attrezzature"}));
    EXPECT_EQ(t.articles, QStringList{"magazzino"});
    EXPECT_EQ(t.equipment, QStringList{"attrezzature"});
    EXPECT_EQ(t.schedule, QStringList{"Scadenzario"});
}

TEST(PickTargetsRoutingTest, RegisteringAgainChangesNothing) {
    const Tables before = programTables();
    registerPickTargets();
    EXPECT_TRUE(programTables() == before);
}

}  // namespace
