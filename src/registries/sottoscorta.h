#pragma once
// The articles under stock: every article whose stock is at most its minimum
// stock; an article whose stock or minimum is not a number is named in a warning
// and the list does not open. A double-click shows the article on the article card.
#include "ui/list_dialog.h"

namespace kv {

class TfrmSottoscorta : public ListDialog {
    Q_OBJECT
public:
    explicit TfrmSottoscorta(QWidget* owner);
};

}  // namespace kv
