#pragma once
// The list of the work cards whose vehicle has not been handed back yet, over the
// year archive open in the work-card form, in archive order. A double-click loads
// the chosen card into the work-card form.
#include "ui/list_dialog.h"

namespace kv {

class TfrmDaRiconsegnare : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmDaRiconsegnare(QWidget* owner);
};

}  // namespace kv
