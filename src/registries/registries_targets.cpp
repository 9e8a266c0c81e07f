#include "registries/registries_targets.h"

#include "dialogs/allegacartella.h"
#include "dialogs/calendario.h"
#include "registries/attrezzature.h"
#include "registries/clienti.h"
#include "registries/clienti_views.h"
#include "registries/flotta.h"
#include "registries/fornitori.h"
#include "registries/magazzino.h"
#include "registries/trovaattrezzature.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "registries/trovafornitori.h"
#include "registries/trovamagazzino.h"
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

    // The supplier pick.
    auto& suppliers = TfrmTrovaFornitori::targets();
    // The supplier card: the whole card, as a navigation shows it, at its position.
    suppliers.add(QStringLiteral("fornitori"),
                  [](const Record& r, qint64 position) { Forms::get<TfrmFornitori>()->showRecord(r, position); });
    // The article card: the supplier's firm, contact and ordering terms.
    suppliers.add(QStringLiteral("magazzino"),
                  [](const Record& r, qint64) { Forms::get<TfrmMagazzino>()->setSupplier(r); });
    // The equipment card: the supplier's firm, owner, contact and payment terms.
    suppliers.add(QStringLiteral("attrezzature"),
                  [](const Record& r, qint64) { Forms::get<TfrmAttrezzature>()->setSupplier(r); });

    // The article and equipment searches: the whole card at its position.
    TfrmTrovaMagazzino::targets().add(QStringLiteral("magazzino"), [](const Record& r, qint64 position) {
        Forms::get<TfrmMagazzino>()->showRecord(r, position);
    });
    TfrmTrovaAttrezzature::targets().add(QStringLiteral("attrezzature"), [](const Record& r, qint64 position) {
        Forms::get<TfrmAttrezzature>()->showRecord(r, position);
    });

    // The equipment's next revision date.
    TfrmCalendario::targets().add(QStringLiteral("attrezzature_data"),
                                  [](const QString& date) { Forms::get<TfrmAttrezzature>()->setRevisionDate(date); });

    // The attachments of the cards.
    auto& attachments = TfrmAllegaCartella::targets();
    attachments.add(QStringLiteral("clienti"),
                    [](const AttachmentTexts& t) { Forms::get<TfrmClienti>()->setAttachments(t.file, t.desc); });
    attachments.add(QStringLiteral("flotta"),
                    [](const AttachmentTexts& t) { Forms::get<TfrmFlotta>()->setAttachments(t.file, t.desc); });
    attachments.add(QStringLiteral("fornitori"),
                    [](const AttachmentTexts& t) { Forms::get<TfrmFornitori>()->setAttachments(t.file, t.desc); });
    attachments.add(QStringLiteral("magazzino"),
                    [](const AttachmentTexts& t) { Forms::get<TfrmMagazzino>()->setAttachments(t.file, t.desc); });
    attachments.add(QStringLiteral("attrezzature"),
                    [](const AttachmentTexts& t) { Forms::get<TfrmAttrezzature>()->setAttachments(t.file, t.desc); });
}

}  // namespace kv
