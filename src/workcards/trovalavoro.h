#pragma once
// The work-card search over the year archive open in the work-card form. A
// double-click loads the chosen card into the form that the caller token names
// (see the token table in trovalavoro.cpp).
#include <QStringList>

#include "ui/search_dialog.h"

namespace kv {

class TfrmTrovaLavoro : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaLavoro(QWidget* owner);
    // The tokens the dialog answers, in table order.
    static QStringList tokens();
};

}  // namespace kv
