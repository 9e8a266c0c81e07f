#include "registries/registries_targets.h"

#include "dialogs/allegacartella.h"
#include "registries/clienti.h"
#include "registries/clienti_views.h"
#include "registries/flotta.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "ui/forms.h"

namespace kv {

void registerRegistryTargets() {
    // The customer pick.
    auto& customers = TfrmTrovaClienti::targets();
    // The vehicle card: the customer as the vehicle's owner.
    customers.add(QStringLiteral("flotta"), [](const Record& r, qint64) {
        Forms::get<TfrmFlotta>()->setOwner(
            clientiField(r, QStringLiteral("Cognome")) + QLatin1Char(' ') + clientiField(r, QStringLiteral("Nome")),
            clientiField(r, QStringLiteral("CodFisc")), clientiField(r, QStringLiteral("Recapito")));
    });
    // The customer card: the whole card, as a navigation shows it, at its position.
    customers.add(QStringLiteral("clienti"),
                  [](const Record& r, qint64 position) { Forms::get<TfrmClienti>()->showRecord(r, position); });

    // The vehicle pick.
    auto& vehicles = TfrmTrovaFlotta::targets();
    // The vehicle card: the whole card, as a navigation shows it, at its position.
    vehicles.add(QStringLiteral("flotta"),
                 [](const Record& r, qint64 position) { Forms::get<TfrmFlotta>()->showRecord(r, position); });
    // The customer card: the customer's vehicle.
    vehicles.add(QStringLiteral("clienti"), [](const Record& r, qint64) { Forms::get<TfrmClienti>()->setVehicle(r); });

    // The attachments of the two cards.
    auto& attachments = TfrmAllegaCartella::targets();
    attachments.add(QStringLiteral("clienti"),
                    [](const AttachmentTexts& t) { Forms::get<TfrmClienti>()->setAttachments(t.file, t.desc); });
    attachments.add(QStringLiteral("flotta"),
                    [](const AttachmentTexts& t) { Forms::get<TfrmFlotta>()->setAttachments(t.file, t.desc); });
}

}  // namespace kv
