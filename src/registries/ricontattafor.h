#pragma once
// The suppliers to re-contact: every supplier card whose "Da ricontattare" box is
// ticked; a double-click shows the card on the supplier form.
#include "ui/list_dialog.h"

namespace kv {

class TfrmRicontattaFor : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmRicontattaFor(QWidget* owner);
};

}  // namespace kv
