#pragma once
// The equipment search over "Attrezzature.pro". The caller writes its token into
// `lblMemory` ("attrezzature": the equipment card, the whole card at its
// position); a double-click hands the chosen card and its position to the writer
// that the token's module registered in targets().
#include "ui/pick_targets.h"
#include "ui/search_dialog.h"

namespace kv {

class TfrmTrovaAttrezzature : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaAttrezzature(QWidget* owner);

    static PickTargets<const Record&, qint64>& targets();
};

}  // namespace kv
