#pragma once
// The customers to re-contact: the cards flagged "Da ricontattare", one line
// each; a double-click loads the card into the customer card form.
#include "ui/list_dialog.h"

namespace kv {

class TfrmRicontatta : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmRicontatta(QWidget* owner);
};

}  // namespace kv
