#include "documents/documents_targets.h"

#include "dialogs/calendario.h"
#include "dialogs/esenzioni.h"
#include "documents/ddt.h"
#include "documents/importamagazzinodocumento.h"
#include "documents/preventivi.h"
#include "documents/trovadocumento.h"
#include "registries/trovaclienti.h"
#include "ui/forms.h"

namespace kv {
namespace {

// The writers of one of the two forms, for the tokens its twin names.
template <class Form, class Import>
void registerForm(DocumentoKind kind) {
    const DocumentoTwin& twin = documentoTwin(kind);
    // The customer: nine fields of the customer card; the rest of the document
    // stays.
    TfrmTrovaClienti::targets().add(twin.token, [](const Record& r, qint64) { Forms::get<Form>()->setCustomer(r); });
    TfrmCalendario::targets().add(twin.dateToken, [](const QString& date) { Forms::get<Form>()->setDate(date); });
    // The search: the document picked is shown whole with its position, so a
    // later save updates it.
    TfrmTrovaDocumento::targets(kind).add(
        twin.token, [](const Record& r, qint64 position) { Forms::get<Form>()->showRecord(r, position); });
    // The warehouse article of each line: "linea01" .. "linea50".
    for (int line = 1; line <= kDocumentoLines; ++line)
        Import::targets().add(QStringLiteral("linea") + RecordLayout::lineNo(line),
                              [line](const ImportedArticle& a) { Forms::get<Form>()->setArticle(line, a); });
    // The nature code of each line.
    for (int line = 1; line <= kDocumentoLines; ++line)
        TfrmEsenzioni::targets().add(twin.exemptionToken(line),
                                     [line](const QString& code) { Forms::get<Form>()->setExemption(line, code); });
}

}  // namespace

void registerDocumentTargets() {
    registerForm<TfrmDDT, TfrmImportaMagazzinoDDT>(DocumentoKind::DDT);
    registerForm<TfrmPreventivi, TfrmImportaMagazzinoPre>(DocumentoKind::Preventivi);
}

}  // namespace kv
