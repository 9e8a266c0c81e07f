#include "app/targets.h"

#include "app/help_texts.h"
#include "documents/documento_form.h"
#include "documents/documents_targets.h"
#include "einvoice/einvoice_targets.h"
#include "registries/registries_targets.h"
#include "schedule/schedule_targets.h"
#include "shortdocs/breve_form.h"
#include "shortdocs/shortdocs_targets.h"
#include "workcards/workcards_targets.h"

namespace kv {

void registerPickTargets() {
    // The registries first: the tables keep the order of registration.
    registerRegistryTargets();
    registerWorkcardTargets();
    registerScheduleTargets();
    registerEinvoiceTargets();
    registerDocumentTargets();
    registerShortDocTargets();
    // The document forms show the documents help that the menus keep.
    const auto title = [] { return QStringLiteral("Emissione di preventivi e DDT."); };
    TfrmDocumento::setHelp(title, &documentsHelpText);
    TfrmBreve::setHelp(title, &documentsHelpText);
}

}  // namespace kv
