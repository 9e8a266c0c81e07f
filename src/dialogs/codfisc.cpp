#include "dialogs/codfisc.h"

namespace kv {

TfrmCodFisc::TfrmCodFisc(QWidget* parent)
    : CheckDialog(parent, {QStringLiteral(" Controllo codice fiscale"),
                           QStringLiteral("Immettere il codice fiscale e premere il pulsante di controllo."),
                           QStringLiteral("txtCodFisc"), 16, false, true, verificaCodiceFiscale}) {
    setObjectName(QStringLiteral("frmCodFisc"));
    txtCodFisc = field();
}

}  // namespace kv
