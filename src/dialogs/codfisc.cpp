#include "dialogs/codfisc.h"

#include "common/fixed_field.h"
#include "common/text.h"
#include "dialogs/partitaiva.h"

namespace kv {

TfrmCodFisc::TfrmCodFisc(QWidget* parent)
    : CheckDialog(parent, {QStringLiteral(" Controllo codice fiscale"),
                           QStringLiteral("Immettere il codice fiscale e premere il pulsante di controllo."),
                           QStringLiteral("txtCodFisc"), 16, false, true, verificaCodiceFiscale}) {
    setObjectName(QStringLiteral("frmCodFisc"));
    txtCodFisc = field();
}

void checkTaxCode(QWidget* owner, const QString& text) {
    const QString code = trimBlanks(text);
    if (!code.isEmpty() && IsNumeric(code))
        TfrmPartitaIva::open(owner, code);
    else
        TfrmCodFisc::open(owner, code);
}

}  // namespace kv
