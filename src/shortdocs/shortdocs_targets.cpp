#include "shortdocs/shortdocs_targets.h"

#include "dialogs/calendario.h"
#include "registries/trovaclienti.h"
#include "shortdocs/breve_form.h"
#include "shortdocs/breve_lists.h"
#include "shortdocs/trovabreve.h"
#include "shortdocs/importamagazzino_pb.h"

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
    // The warehouse article of each line: "pre_art_01" .. "pre_art_30", "ddt_art_01" .. "ddt_art_30".
    for (BreveKind kind : {BreveKind::Preventivo, BreveKind::DDT})
        for (int line = 1; line <= kBreveLines; ++line)
            TfrmImportaMagazzino_PB::targets().add(
                TfrmImportaMagazzino_PB::token(kind, line),
                [kind, line](const ImportedArticle& a) { breveForm(kind)->setArticle(line, a); });
    TfrmCalendario::targets().add(QStringLiteral("dataddt_pb"),
                                  [](const QString& date) { breveForm(BreveKind::DDT)->setDate(date); });
}

}  // namespace kv
