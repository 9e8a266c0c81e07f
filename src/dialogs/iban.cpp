#include "dialogs/iban.h"

namespace kv {

TfrmIban::TfrmIban(QWidget* parent)
    : CheckDialog(parent, {QStringLiteral(" Controllo IBAN"),
                           QStringLiteral("Immettere l'IBAN e premere il pulsante di controllo."),
                           QStringLiteral("txtIban"), 27, false, true, verificaIban}) {
    setObjectName(QStringLiteral("frmIban"));
    txtIban = field();
}

}  // namespace kv
