#include "dialogs/partitaiva.h"

namespace kv {

TfrmPartitaIva::TfrmPartitaIva(QWidget* parent)
    : CheckDialog(parent, {QStringLiteral(" Controllo partita IVA"),
                           QStringLiteral("Immettere il numero di partita IVA e premere il pulsante di controllo."),
                           QStringLiteral("txtPartitaIva"), 11, true, false, verificaPartitaIva}) {
    setObjectName(QStringLiteral("frmPartitaIva"));
    txtPartitaIva = field();
}

}  // namespace kv
