#include "dialogs/carta.h"

namespace kv {

TfrmCarta::TfrmCarta(QWidget* parent)
    : CheckDialog(parent,
                  {QStringLiteral(" Controllo carta di credito"),
                   QStringLiteral("Immettere il numero di carta di credito e premere il pulsante di controllo."),
                   QStringLiteral("txtNumero"), 30, true, true, verificaCarta}) {
    setObjectName(QStringLiteral("frmCarta"));
    txtNumero = field();
}

}  // namespace kv
