#pragma once
// The list of the vehicles for sale ("Veicolo in vendita" ticked): find, print,
// and a double-click that loads the vehicle into the vehicle card form.
#include "ui/list_dialog.h"

namespace kv {

class TfrmDisponibili : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmDisponibili(QWidget* owner);
};

}  // namespace kv
