#pragma once
// The customer search and picker over "Clienti.pro". The caller writes its token
// into `lblMemory`; a double-click writes the chosen customer into the form the
// token names (see the token table in trovaclienti.cpp).
#include "ui/search_dialog.h"

namespace kv {

class TfrmTrovaClienti : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaClienti(QWidget* owner);

    // The tokens the dialog answers, in table order.
    static QStringList tokens();
};

}  // namespace kv
