#pragma once
// The vehicle search and picker over "Flotta_Automezzi.pro". The caller writes
// its token into `lblMemory`; a double-click writes the chosen vehicle into the
// form the token names (see the token table in trovaflotta.cpp).
#include "ui/search_dialog.h"

namespace kv {

class TfrmTrovaFlotta : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaFlotta(QWidget* owner);

    // The tokens the dialog answers, in table order.
    static QStringList tokens();
};

}  // namespace kv
