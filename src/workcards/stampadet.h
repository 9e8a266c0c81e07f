#pragma once
// Prints the work card on screen with its twenty lines of products and services.
#include "workcards/lavoro_print.h"

namespace kv {

class TfrmStampaDet : public LavoroPrintDialog {
    Q_OBJECT
public:
    explicit TfrmStampaDet(QWidget* owner);

public slots:
    // Prints, then closes whether the user printed or cancelled the print dialog.
    void btnStampaClick() override;
};

}  // namespace kv
