#pragma once
// The front and back prints of the two 50-line document forms: one A4 page each,
// filled from what the form shows (stored or not) and computing nothing, so that
// the line amounts and the totals print as the form shows them: a line total
// that an edit emptied prints empty, a document total shown as "---" prints so.
// A side runs on to more pages where long values make it grow, each page added
// opening with the document's kind, number and date. The front carries the
// workshop's logo, the seller, the customer and the conditions; the back the
// fifty lines and the totals. Each side is printed by its own command, and its
// page texts ("Pagina 1 di 2") count the pages of both. TfrmStampaDDT_Fronte /
// _Retro and TfrmStampaPreventivo_Fronte / _Retro.
#include <QImage>
#include <functional>

#include "dialogs/print_dialog.h"
#include "documents/documento_record.h"
#include "ui/reports/page_model.h"
#include "ui/reports/report.h"

namespace kv {

class TfrmDocumento;

// The filled templates. The front prints the time `now` in its print line.
Report documentoFronte(const TfrmDocumento* form, const QImage& logo, const QDateTime& now);
Report documentoRetro(const TfrmDocumento* form);
// The same from the texts the form's controls show, by record field ("Cognome",
// "DescBene07", "TotFattura"), trimmed.
Report documentoFronte(const DocumentoTwin& twin, const std::function<QString(const QString& field)>& shown,
                       const QImage& logo, const QDateTime& now);
Report documentoRetro(DocumentoKind kind, const std::function<QString(const QString& field)>& shown);

class TfrmStampaDocumento : public PrintDialog {
    Q_OBJECT
public:
    // The page of the form on screen, laid out.
    PageModel pages() const override;

protected:
    TfrmStampaDocumento(QWidget* owner, DocumentoKind kind, bool front);

private:
    TfrmDocumento* form() const;
    DocumentoKind kind_;
    bool front_;
};

class TfrmStampaDDT_Fronte : public TfrmStampaDocumento {
    Q_OBJECT
public:
    explicit TfrmStampaDDT_Fronte(QWidget* owner);
};
class TfrmStampaDDT_Retro : public TfrmStampaDocumento {
    Q_OBJECT
public:
    explicit TfrmStampaDDT_Retro(QWidget* owner);
};
class TfrmStampaPreventivo_Fronte : public TfrmStampaDocumento {
    Q_OBJECT
public:
    explicit TfrmStampaPreventivo_Fronte(QWidget* owner);
};
class TfrmStampaPreventivo_Retro : public TfrmStampaDocumento {
    Q_OBJECT
public:
    explicit TfrmStampaPreventivo_Retro(QWidget* owner);
};

}  // namespace kv
