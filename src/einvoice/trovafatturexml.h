#pragma once
// The invoice search: ten criteria over "Archivio_Fatture.sdi", the sorted list
// of the invoices' list lines (fatturaListLine), find, list print. A
// double-click hands the invoice of that line, read whole by its position, to
// the writer that the caller token's module registered in targets() (the token
// trimmed, compared case-sensitively): the invoice form registers its loader
// under "fattureXML". A token without a writer loads nothing.
#include <QStringList>

#include "ui/pick_targets.h"
#include "ui/search_dialog.h"

namespace kv {

class TfrmTrovaFattureXML : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaFattureXML(QWidget* owner);
    // Caller token -> what a pick does with the invoice and its 1-based position.
    static PickTargets<const Record&, qint64>& targets();
    static QStringList tokens() { return targets().tokens(); }
};

}  // namespace kv
