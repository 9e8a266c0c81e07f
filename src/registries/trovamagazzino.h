#pragma once
// The article search over "Magazzino.pro". The caller writes its token into
// `lblMemory` ("magazzino": the article card, the whole card at its position);
// a double-click hands the chosen article and its position to the writer that
// the token's module registered in targets().
#include "ui/pick_targets.h"
#include "ui/search_dialog.h"

namespace kv {

class TfrmTrovaMagazzino : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaMagazzino(QWidget* owner);

    static PickTargets<const Record&, qint64>& targets();
};

}  // namespace kv
