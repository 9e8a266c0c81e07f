#pragma once
// Shows the work card on screen in the print preview.
#include "workcards/lavoro_print.h"

namespace kv {

class TfrmAnteprimaLav : public LavoroPrintDialog {
    Q_OBJECT
public:
    explicit TfrmAnteprimaLav(QWidget* owner);

    // The preview's document: the card's number is not bold here.
    PageModel previewPages() const;

public slots:
    // Shows the preview, then closes.
    void btnStampaClick() override;
};

}  // namespace kv
