#pragma once
// Prints the work card on screen (one A4 page) through the print dialog.
#include "workcards/lavoro_print.h"

namespace kv {

class TfrmStampaLav : public LavoroPrintDialog {
    Q_OBJECT
public:
    explicit TfrmStampaLav(QWidget* owner);

public slots:
    // Prints, then closes whether the user printed or cancelled the print dialog.
    void btnStampaClick() override;
};

}  // namespace kv
