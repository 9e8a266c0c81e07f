#include "einvoice/einvoice_targets.h"

#include "dialogs/allegacartella.h"
#include "dialogs/calendario.h"
#include "einvoice/fatturexml.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "ui/forms.h"

namespace kv {

void registerEinvoiceTargets() {
    auto invoice = [] { return Forms::get<TfrmFattureXML>(); };
    TfrmTrovaClienti::targets().add(QStringLiteral("fatturexml"),
                                    [invoice](const Record& r, qint64) { invoice()->setCustomer(r); });
    TfrmTrovaFlotta::targets().add(QStringLiteral("fatturexml"),
                                   [invoice](const Record& r, qint64) { invoice()->setVehicle(r); });
    TfrmCalendario::targets().add(QStringLiteral("fatturexml_data"), [invoice](const QString& date) {
        invoice()->setDate(QStringLiteral("Data"), date);
    });
    TfrmCalendario::targets().add(QStringLiteral("fatturexml_dataddt"), [invoice](const QString& date) {
        invoice()->setDate(QStringLiteral("DataDDT"), date);
    });
    TfrmAllegaCartella::targets().add(QStringLiteral("fattureXML"), [invoice](const AttachmentTexts& t) {
        invoice()->setAttachments(t.file, t.desc);
    });
}

}  // namespace kv
