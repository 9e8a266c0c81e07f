#pragma once
// The supplier search and picker over "Fornitori.pro". The caller writes its
// token into `lblMemory`: "fornitori" (the supplier card: the whole card at its
// position), "magazzino" (the article card: firm, contact and ordering terms) or
// "attrezzature" (the equipment card: firm, owner, contact and payment terms). A
// double-click hands the chosen card and its position to the writer that the
// token's module registered in targets() (the token trimmed, compared
// case-sensitively); a token without a writer writes nothing and the dialog
// still closes.
#include "ui/pick_targets.h"
#include "ui/search_dialog.h"

namespace kv {

class TfrmTrovaFornitori : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaFornitori(QWidget* owner);

    // Caller token -> what a pick writes (the card read whole; its 1-based position).
    static PickTargets<const Record&, qint64>& targets();
};

}  // namespace kv
