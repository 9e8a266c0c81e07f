#include "documents/stampadocumento.h"

#include <functional>

#include "common/clock.h"
#include "common/fixed_field.h"
#include "common/text.h"
#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "ui/forms.h"
#include "ui/record_binding.h"
#include "ui/reports/lines_page.h"
#include "reports/print_file_name.h"

namespace kv {
namespace {

// The template with the print job's name of this document.
Report documentoTemplate(Report r, const QString& name) {
    r.setName(name);
    r.setOrientation(QPageLayout::Portrait);
    return r;
}

// The text of the control that shows a record field, trimmed.
QString shown(const TfrmDocumento* form, const QString& field) {
    QWidget* w = form->findChild<QWidget*>(form->twin().controlName(field));
    return w ? trimBlanks(RecordBinding::text(w)) : QString();
}

// A caption of the form as the front prints it: capitals, no closing colon.
QString printedCaption(const DocumentoTwin& twin, const QString& field) {
    for (const DocumentoHeaderField& h : twin.header)
        if (h.field == field) {
            QString c = h.caption.toUpper();
            if (c.endsWith(QLatin1Char(':'))) c.chop(1);
            return c + QLatin1Char(':');
        }
    return QString();
}

// The document's name and the captions of its number and date, as the front
// prints them; the pages that the back's lines run on to repeat them.
LinesPage::Heading headingOf(DocumentoKind kind) {
    const bool ddt = kind == DocumentoKind::DDT;
    return {ddt ? QStringLiteral("DOCUMENTO DI TRASPORTO") : QStringLiteral("PREVENTIVO"),
            ddt ? QStringLiteral("DDT N.") : QStringLiteral("PREVENTIVO N."), QStringLiteral("Data emissione:")};
}

}  // namespace

Report documentoFronte(const DocumentoTwin& twin, const std::function<QString(const QString& field)>& shown,
                       const QImage& logo, const QDateTime& now) {
    const bool ddt = twin.kind == DocumentoKind::DDT;
    Report r = documentoTemplate(reportTemplate(QStringLiteral("documento_fronte.json")),
                                 ddt ? QStringLiteral("DDT FRONTE") : QStringLiteral("Preventivo di vendita FRONTE"));
    r.setPicture(QStringLiteral("imgLogo"), logo);
    const auto s = [&shown](const char* field) { return shown(QLatin1String(field)); };
    if (ddt) {
        // The transport document's own captions: its title and the conditions of
        // transport in place of the estimate's offer conditions.
        r.setText(QStringLiteral("txtTipoDocumento"), headingOf(twin.kind).kind);
        r.setText(QStringLiteral("titNumero"), headingOf(twin.kind).numberCaption);
        r.setText(QStringLiteral("titCondizioni"), QStringLiteral("CONDIZIONI DI TRASPORTO"));
        for (const char* f : {"Aspetto", "Peso", "Bordo", "Colli", "Luogo", "Causale", "Riferimenti", "Porto", "Cura",
                              "InizioTrasporto", "Consegna"})
            r.setText(QStringLiteral("tit") + QLatin1String(f), printedCaption(twin, QLatin1String(f)));
    }
    for (const char* f : {"Numero", "Data", "Venditore", "IndirizzoVen", "TelVen"})
        r.setText(QStringLiteral("txt") + QLatin1String(f), s(f));
    r.setText(QStringLiteral("txtOraStampa"),
              PrintedText::captioned(QStringLiteral("Stampato e sottoscritto in data "), dateText(now.date()))
                  .caption(QStringLiteral(" alle ore "))
                  .value(now.time().toString(QStringLiteral("HH:mm:ss"))));
    r.setText(QStringLiteral("txtCliente"), s("Cognome") + QLatin1Char(' ') + s("Nome"));
    for (const char* f :
         {"Ditta", "CodFisc",   "Recapito", "IndirizzoRes", "ComuneRes", "CapRes", "ProvRes",         "Aspetto",
          "Note",  "Pagamento", "Colli",    "Vettore",      "Peso",      "Bordo",  "Luogo",           "Interno",
          "Piano", "Scala",     "Causale",  "Riferimenti",  "Porto",     "Cura",   "InizioTrasporto", "Consegna"})
        r.setText(QStringLiteral("txt") + QLatin1String(f), s(f));
    for (const char* f : {"Prezzo", "Acconto", "Saldo"})
        r.setText(QStringLiteral("txt") + QLatin1String(f), s(f) + QLatin1Char(' '));
    return r;
}

Report documentoFronte(const TfrmDocumento* form, const QImage& logo, const QDateTime& now) {
    return documentoFronte(
        form->twin(), [form](const QString& field) { return shown(form, field); }, logo, now);
}

namespace {

Report retroOf(DocumentoKind kind, const std::function<QString(const QString&)>& text) {
    // The lines without their exemption codes, which have no column.
    return documentoTemplate(
        LinesPage::report(text, headingOf(kind)),
        kind == DocumentoKind::DDT ? QStringLiteral("DDT RETRO") : QStringLiteral("Preventivo di vendita RETRO"));
}

}  // namespace

Report documentoRetro(DocumentoKind kind, const std::function<QString(const QString& field)>& shown) {
    return retroOf(kind, shown);
}

Report documentoRetro(const TfrmDocumento* form) {
    return documentoRetro(form->twin().kind, [form](const QString& field) { return shown(form, field); });
}

TfrmStampaDocumento::TfrmStampaDocumento(QWidget* owner, DocumentoKind kind, bool front)
    : PrintDialog(
          owner, front ? documentoTwin(kind).printFrontCaption : documentoTwin(kind).printBackCaption,
          front ? QStringLiteral("Stampa del documento (fronte)") : QStringLiteral("Stampa del documento (retro)"),
          QStringLiteral("L'operazione stampa su carta il documento con i dati digitati nei campi.\n\n"
                         "Premere il pulsante \"Stampa\" per avviare la stampa oppure \"Annulla\" per "
                         "annullare l'operazione."),
          front),
      kind_(kind),
      front_(front) {}

TfrmDocumento* TfrmStampaDocumento::form() const {
    return kind_ == DocumentoKind::DDT ? static_cast<TfrmDocumento*>(Forms::get<TfrmDDT>())
                                       : Forms::get<TfrmPreventivi>();
}

PageModel TfrmStampaDocumento::pages() const {
    // Both sides as the form shows them, computing nothing: a line total that an
    // edit emptied prints empty and a total the form shows as "---" prints so.
    // Both sides are laid out, so that the pages of the side printed carry their
    // numbers among the pages of both (the logo, in a box of its own, changes no
    // page: the back lays the front out without it).
    const Report retro = documentoRetro(form());
    const Report fronte = documentoFronte(form(), front_ ? logo() : QImage(), Clock::now());
    PageModel side = layoutDocument({fronte, retro}).at(front_ ? 0 : 1);
    side.fileName =
        documentPrintName(kind_ == DocumentoKind::DDT ? QStringLiteral("DDT") : QStringLiteral("Preventivo"),
                          shown(form(), QStringLiteral("Numero")), shown(form(), QStringLiteral("Data")),
                          front_ ? QStringLiteral("fronte") : QStringLiteral("retro"));
    return side;
}

TfrmStampaDDT_Fronte::TfrmStampaDDT_Fronte(QWidget* owner) : TfrmStampaDocumento(owner, DocumentoKind::DDT, true) {
    setObjectName(QStringLiteral("frmStampaDDT_Fronte"));
}
TfrmStampaDDT_Retro::TfrmStampaDDT_Retro(QWidget* owner) : TfrmStampaDocumento(owner, DocumentoKind::DDT, false) {
    setObjectName(QStringLiteral("frmStampaDDT_Retro"));
}
TfrmStampaPreventivo_Fronte::TfrmStampaPreventivo_Fronte(QWidget* owner)
    : TfrmStampaDocumento(owner, DocumentoKind::Preventivi, true) {
    setObjectName(QStringLiteral("frmStampaPreventivo_Fronte"));
}
TfrmStampaPreventivo_Retro::TfrmStampaPreventivo_Retro(QWidget* owner)
    : TfrmStampaDocumento(owner, DocumentoKind::Preventivi, false) {
    setObjectName(QStringLiteral("frmStampaPreventivo_Retro"));
}

}  // namespace kv
