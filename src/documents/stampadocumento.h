#pragma once
// The front and back prints of the two 50-line document forms: one A4 page each,
// filled from what the form shows (stored or not). The front carries the
// workshop's logo, the seller, the customer and the conditions; the back the
// fifty lines and the totals. TfrmStampaDDT_Fronte / _Retro and
// TfrmStampaPreventivo_Fronte / _Retro.
#include <QImage>

#include "documents/documento_record.h"
#include "ui/gradient_dialog.h"
#include "ui/reports/page_model.h"
#include "ui/reports/report.h"

class QLabel;
class QPushButton;

namespace kv {

class TfrmDocumento;

// The filled templates. The front prints the time `now` in its print line.
Report documentoFronte(const TfrmDocumento* form, const QImage& logo, const QDateTime& now);
Report documentoRetro(const TfrmDocumento* form);

class TfrmStampaDocumento : public GradientDialog {
    Q_OBJECT
public:
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnStampa = nullptr;
    QLabel* imgLogo = nullptr;  // hidden: the logo the front carries

    // The page of the form on screen, laid out.
    PageModel pages() const;

public slots:
    void btnStampaClick();
    void btnAnnullaClick() { reject(); }

protected:
    TfrmStampaDocumento(QWidget* owner, DocumentoKind kind, bool front);
    void showEvent(QShowEvent* e) override;

private:
    TfrmDocumento* form() const;
    DocumentoKind kind_;
    bool front_;
    QImage logo_;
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
