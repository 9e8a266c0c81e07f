#include "einvoice/einvoice_targets.h"

#include "dialogs/allegacartella.h"
#include "dialogs/calendario.h"
#include "dialogs/codici.h"
#include "dialogs/esenzioni.h"
#include "einvoice/codes/code_tables.h"
#include "einvoice/fattura_imports.h"
#include "einvoice/fatturexml.h"
#include "einvoice/importadocumento.h"
#include "einvoice/importalav.h"
#include "einvoice/importamagazzino.h"
#include "einvoice/trovafatturexml.h"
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
    TfrmCalendario::targets().add(QStringLiteral("fatturexml_data"),
                                  [invoice](const QString& date) { invoice()->setDate(QStringLiteral("Data"), date); });
    TfrmCalendario::targets().add(QStringLiteral("fatturexml_dataddt"), [invoice](const QString& date) {
        invoice()->setDate(QStringLiteral("DataDDT"), date);
    });
    // The code-table pick lists: the row, or its code, into the field of the token.
    for (CodeList list : codeLists()) {
        if (list == CodeList::Natura) continue;
        for (const CodeTarget& target : codeTable(list).targets)
            TfrmCodici::targets(list).add(target.token, [invoice, field = target.field](const QString& value) {
                invoice()->setCodeField(field, value);
            });
    }
    // The nature of each line: its code, the line's rate emptied.
    for (int line = 1; line <= kFatturaLines; ++line)
        TfrmEsenzioni::targets().add(
            QStringLiteral("esenz") + RecordLayout::lineNo(line),
            [invoice, line](const QString& code) { invoice()->setNature(line, leadingCode(code)); });
    // The invoice search: the invoice picked is shown whole by the form's own
    // loader, with its position, so a later save updates it.
    TfrmTrovaFattureXML::targets().add(QStringLiteral("fattureXML"), [invoice](const Record& r, qint64 position) {
        invoice()->showRecord(r, position);
    });
    TfrmAllegaCartella::targets().add(QStringLiteral("fattureXML"), [invoice](const AttachmentTexts& t) {
        invoice()->setAttachments(t.file, t.desc);
    });
    // The imports of lines: a work card, an estimate or transport document, an article.
    TfrmImportaLav::targets().add(QStringLiteral("fatturexml"),
                                  [invoice](const Record& r, qint64) { invoice()->applyImport(workCardImport(r)); });
    for (DocumentoKind kind : {DocumentoKind::DDT, DocumentoKind::Preventivi})
        TfrmImportaDocumento::targets(kind).add(QStringLiteral("fattureXML"), [invoice, kind](const Record& r, qint64) {
            invoice()->applyImport(documentImport(r, kind, invoice()->vatRates()));
        });
    for (int line = 1; line <= kFatturaLines; ++line)
        TfrmImportaMagazzino::targets().add(QStringLiteral("linea") + RecordLayout::lineNo(line),
                                            [invoice, line](const ImportedArticle& a) {
                                                invoice()->importArticle(line, a.descrizione, a.prezzo, a.percIva);
                                            });
}

}  // namespace kv
