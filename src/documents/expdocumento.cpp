#include "documents/expdocumento.h"

#include "common/fixed_field.h"
#include "common/help_page.h"
#include "dialogs/guida.h"

namespace kv {
namespace {

// A column of the estimate's export, named by the estimate form's control of
// its (first) field; the transport document exports the same fields under the
// captions of its own form.
struct Column {
    const char* control;  // "txtOggetto"
    const char* header;   // the estimate's grid header
    int gridWidth;
    bool editable;
    const char* fileHeader;  // the estimate's file header, when it differs from the grid's
    int fileWidth;
    const char* joined;  // a second control joined with one blank ("txtNome"), or null
};

const Column kColumns[] = {
    {"txtNumero", "Preventivo n.", 150, false, nullptr, 180, nullptr},
    {"txtData", "Data emissione", 150, false, nullptr, 180, nullptr},
    {"txtCognome", "Cliente", 250, false, nullptr, 250, "txtNome"},
    {"txtDitta", "Denominazione Ditta", 250, false, nullptr, 250, nullptr},
    {"txtRecapito", "Telefono preferenziale", 200, false, nullptr, 200, nullptr},
    {"txtIndirizzoRes", "Via/Piazza e numero civico", 250, false, nullptr, 280, nullptr},
    {"txtComuneRes", "Comune di residenza", 250, true, nullptr, 280, "txtProvRes"},
    {"txtCodFisc", "Codice fiscale", 150, false, nullptr, 200, nullptr},
    {"txtOggetto", "Oggetto del preventivo", 350, false, nullptr, 400, nullptr},
    {"txtNote", "Note", 350, true, nullptr, 350, nullptr},
    {"txtTermine", "Termine di consegna concordato", 250, false, nullptr, 250, nullptr},
    {"txtLuogo", "Luogo di consegna", 250, false, nullptr, 280, nullptr},
    {"txtPagamento", "Modalit\u00e0 di pagamento", 250, false, nullptr, 250, nullptr},
    {"txtPrezzo", "Prezzo totale", 150, false, nullptr, 180, nullptr},
    {"txtAcconto", "Acconto", 150, true, nullptr, 180, nullptr},
    {"txtSaldo", "Saldo", 150, false, nullptr, 180, nullptr},
    {"txtVettore", "Vettore", 250, true, nullptr, 250, nullptr},
    {"txtGaranzie", "Garanzie", 250, true, nullptr, 250, nullptr},
    {"txtEsclusi", "Servizi esclusi", 300, true, nullptr, 300, nullptr},
    {"txtTrasporto", "Trasporto", 250, false, nullptr, 250, nullptr},
    {"txtAssistenza", "Assistenza", 250, true, nullptr, 250, nullptr},
    {"txtOrari", "Orari di apertura", 250, false, "Orari apertura", 300, nullptr},
    {"txtMontaggio", "Montaggio", 250, true, nullptr, 250, nullptr},
    {"txtPersona", "Persona di contatto", 250, false, nullptr, 250, nullptr},
    {"txtScadenza", "Scadenza preventivo", 200, true, nullptr, 250, nullptr},
};

// The caption of a field on a form.
QString captionOf(const DocumentoTwin& twin, const QString& field) {
    for (const DocumentoHeaderField& h : twin.header)
        if (h.field == field) return h.caption;
    return QString();
}

ExportSetup exportSetup(DocumentoKind kind) {
    const DocumentoTwin& twin = documentoTwin(kind);
    const DocumentoTwin& estimate = documentoTwin(DocumentoKind::Preventivi);
    const bool ddt = kind == DocumentoKind::DDT;
    ExportSetup s;
    s.caption = twin.exportCaption;
    s.archivePath = [kind] { return documentoTwin(kind).archivePath(); };
    s.layout = &documentoLayout();
    for (const Column& c : kColumns) {
        const QString field = estimate.fieldOfControl(QLatin1String(c.control));
        const QString joined = c.joined ? estimate.fieldOfControl(QLatin1String(c.joined)) : QString();
        // A field both forms caption alike keeps the estimate's header; another
        // takes the transport document's caption without its closing colon.
        QString header = QString::fromUtf8(c.header);
        if (ddt && captionOf(twin, field) != captionOf(estimate, field)) {
            header = captionOf(twin, field);
            if (header.endsWith(QLatin1Char(':'))) header.chop(1);
        }
        const QString fileHeader = ddt ? header : QString::fromUtf8(c.fileHeader ? c.fileHeader : c.header);
        s.columns.push_back({QStringLiteral("col") + twin.controlName(field).mid(3), header, c.gridWidth, c.editable,
                             fileHeader, c.fileWidth, [field, joined](const Record& r) {
                                 QString v = trimBlanks(r.get(field));
                                 if (!joined.isEmpty()) v += QLatin1Char(' ') + trimBlanks(r.get(joined));
                                 return v;
                             }});
    }
    s.fileName = twin.exportFile;
    s.worksheet = ddt ? QStringLiteral("Riepilogo DDT") : QStringLiteral("Riepilogo Preventivi");
    s.helpTitle = ddt ? QStringLiteral("Esportazione archivio DDT in Microsoft Excel.")
                      : QStringLiteral("Esportazione archivio preventivi in Microsoft Excel.");
    s.helpParagraphs =
        helpParagraphs(ddt ? QStringLiteral("documents/expddt") : QStringLiteral("documents/exppreventivi"));
    s.help = helpViewer;
    return s;
}

}  // namespace

TfrmExpDocumento::TfrmExpDocumento(QWidget* owner, DocumentoKind kind)
    : SpreadsheetExportDialog(owner, exportSetup(kind)) {}

TfrmExpDDT::TfrmExpDDT(QWidget* owner) : TfrmExpDocumento(owner, DocumentoKind::DDT) {
    setObjectName(QStringLiteral("frmExpDDT"));
}

TfrmExpPreventivi::TfrmExpPreventivi(QWidget* owner) : TfrmExpDocumento(owner, DocumentoKind::Preventivi) {
    setObjectName(QStringLiteral("frmExpPreventivi"));
}

}  // namespace kv
