#pragma once
// The unpaid invoices: every stored invoice whose paid flag is "No", in archive
// order, as the invoices' list lines (fatturaListLine); find, list print; a
// double-click loads the invoice of that line, read whole by its position, into
// the invoice form with the form's own loader, and closes.
#include "ui/list_dialog.h"

namespace kv {

class TfrmSospese : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmSospese(QWidget* owner);
};

}  // namespace kv
