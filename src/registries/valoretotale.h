#pragma once
// The total value of the equipment: every piece with a value, one line each,
// and the sum of the values below the list ("€ " and the sum). A value that is
// not a number is named in a warning and the window does not open: no sum is
// shown or printed without it. The print's title carries the total; a double-click shows the card on the
// equipment form.
#include "ui/list_dialog.h"

class QLabel;

namespace kv {

class TfrmValoreTotale : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmValoreTotale(QWidget* owner);

    QLabel* titValoreTotale = nullptr;
    QLabel* lblTotale = nullptr;

    // Shows the total below the list and in the print's title.
    void showTotal(const QString& total);
};

}  // namespace kv
