#pragma once
// The work-card search over the year archive open in the work-card form. A
// double-click hands the chosen card and its position to the writer that the
// caller token's module registered in targets() (the token trimmed, compared
// case-sensitively). A token without a writer loads nothing.
#include <QStringList>

#include "ui/pick_targets.h"
#include "ui/search_dialog.h"

namespace kv {

// The search of the work cards as this dialog makes it: its caption, the year
// archive open in the work-card form, the ten criteria, the list line, the
// count and print wording and the pick through targets(). Another search of the
// work cards starts from it and changes what differs.
SearchSetup lavoroSearchSetup();

class TfrmTrovaLavoro : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaLavoro(QWidget* owner);
    // The tokens the dialog answers, in table order.
    static QStringList tokens();
    // Caller token -> what a pick does with the card read whole and its 1-based position.
    static PickTargets<const Record&, qint64>& targets();
};

}  // namespace kv
