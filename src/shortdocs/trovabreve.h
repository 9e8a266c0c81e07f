#pragma once
// The searches of the two 30-line document forms: TfrmTrovaPreventivi_PB over
// "Preventivi_30_Voci.pro" and TfrmTrovaDDT_PB over "DDT_30_Voci.pro". Ten
// criteria, the sorted list of breveListLine(), find, list print; a double-click
// hands the document of that line, read whole, and its position to the writer
// that the caller token's module registered in the dialog's targets() (the token
// trimmed, compared case-sensitively). A token without a writer loads nothing.
#include <QStringList>

#include "shortdocs/breve_record.h"
#include "ui/pick_targets.h"
#include "ui/search_dialog.h"

namespace kv {

class TfrmTrovaBreve : public SearchDialog {
    Q_OBJECT
public:
    // Caller token -> what a pick does with the document and its 1-based position.
    static PickTargets<const Record&, qint64>& targets(BreveKind kind);

protected:
    TfrmTrovaBreve(QWidget* owner, BreveKind kind);
};

class TfrmTrovaPreventivi_PB : public TfrmTrovaBreve {
    Q_OBJECT
public:
    explicit TfrmTrovaPreventivi_PB(QWidget* owner);
};

class TfrmTrovaDDT_PB : public TfrmTrovaBreve {
    Q_OBJECT
public:
    explicit TfrmTrovaDDT_PB(QWidget* owner);
};

}  // namespace kv
