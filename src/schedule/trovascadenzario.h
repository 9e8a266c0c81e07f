#pragma once
// The search of the maintenance schedule over the year archive open on the
// schedule card. The caller writes its token into `lblMemory`; a double-click
// hands the chosen card and its position to the writer that the token's module
// registered in targets() (the schedule card answers "Scadenzario", capital S).
#include "ui/pick_targets.h"
#include "ui/search_dialog.h"

namespace kv {

class TfrmTrovaScadenzario : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaScadenzario(QWidget* owner);

    static QStringList tokens();
    // Caller token -> what a pick writes (the card read whole; its 1-based
    // position).
    static PickTargets<const Record&, qint64>& targets();
};

}  // namespace kv
