#pragma once
// The front and back prints of the two 50-line document forms: one A4 page each,
// filled from what the form shows (stored or not), running on to more pages where
// long values make a side grow, each page added opening with the document's kind,
// number and date. The front carries the workshop's logo, the seller, the
// customer and the conditions; the back the fifty lines and the totals. Each side
// is printed by its own command, and its page texts ("Pagina 1 di 2") count the
// pages of both. TfrmStampaDDT_Fronte / _Retro and TfrmStampaPreventivo_Fronte /
// _Retro.
#include <QImage>
#include <functional>

#include "dialogs/print_dialog.h"
#include "documents/documento_record.h"
#include "documents/documento_totals.h"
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
// The back with the lines' amounts and the totals taken from `computed` (the
// form's totals computation, ok) in place of what the form shows; the other
// texts of the lines as shown.
Report documentoRetro(const TfrmDocumento* form, const DocumentoTotals& computed);

class TfrmStampaDocumento : public PrintDialog {
    Q_OBJECT
public:
    // The page of the form on screen, laid out.
    PageModel pages() const override;

protected:
    TfrmStampaDocumento(QWidget* owner, DocumentoKind kind, bool front);
    // The back never prints totals that are stale: it prints the lines and totals
    // as the form's totals command would compute them, and leaves the form as it
    // is. A value that cannot be read is named by the form and nothing is printed.
    bool beforePrint() override;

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
