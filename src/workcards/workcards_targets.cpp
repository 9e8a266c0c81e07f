#include "workcards/workcards_targets.h"

#include "dialogs/allegacartella.h"
#include "registries/clienti_views.h"
#include "registries/trovaclienti.h"
#include "ui/forms.h"
#include "workcards/lavoro.h"
#include "workcards/menurieplavoro.h"
#include "workcards/trovalavoro.h"

namespace kv {

void registerWorkcardTargets() {
    // The customer pick.
    auto& customers = TfrmTrovaClienti::targets();
    // The work card: the customer and the customer's vehicle; the card's position stays.
    customers.add(QStringLiteral("lavoro"), [](const Record& r, qint64) { Forms::get<TfrmLavoro>()->setCustomer(r); });
    // The work-card summary menu: the customer's name and plate as criteria.
    customers.add(QStringLiteral("riepilogo"), [](const Record& r, qint64) {
        Forms::get<TfrmMenuRiepLavoro>()->setCustomerCriteria(
            clientiField(r, QStringLiteral("Cognome")) + QLatin1Char(' ') + clientiField(r, QStringLiteral("Nome")),
            clientiField(r, QStringLiteral("Targa")));
    });

    // The work-card search: the card picked is shown whole with its position, so a
    // later save updates it.
    TfrmTrovaLavoro::targets().add(QStringLiteral("lavoro"), [](const Record& r, qint64 position) {
        Forms::get<TfrmLavoro>()->showRecord(r, position);
    });

    // The attachments of the work card.
    TfrmAllegaCartella::targets().add(QStringLiteral("lavoro"), [](const AttachmentTexts& t) {
        Forms::get<TfrmLavoro>()->setAttachments(t.file, t.desc);
    });
}

}  // namespace kv
