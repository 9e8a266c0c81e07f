#pragma once
// The searches of the two 50-line document forms: TfrmTrovaDDT over
// "Archivio_DDT.pro" and TfrmTrovaPreventivi over "Archivio_Preventivi.pro".
// Ten criteria, the sorted list of documentoListLine(), find, list print; a
// double-click hands the document of that line, read whole, and its position
// to the writer that the caller token's module registered in the dialog's
// targets() (the token trimmed, compared case-sensitively). A token without a
// writer loads nothing.
#include <QStringList>

#include "documents/documento_record.h"
#include "ui/pick_targets.h"
#include "ui/search_dialog.h"

namespace kv {

// The search of one archive of 50-line documents as this dialog makes it: its
// caption and archive, the ten criteria, the list line, the count and print
// wording and the pick through targets(kind). Another search of the same
// archive starts from it and changes what differs.
SearchSetup documentoSearchSetup(DocumentoKind kind);

class TfrmTrovaDocumento : public SearchDialog {
    Q_OBJECT
public:
    // Caller token -> what a pick does with the document and its 1-based position.
    static PickTargets<const Record&, qint64>& targets(DocumentoKind kind);

protected:
    TfrmTrovaDocumento(QWidget* owner, DocumentoKind kind);
};

class TfrmTrovaDDT : public TfrmTrovaDocumento {
    Q_OBJECT
public:
    explicit TfrmTrovaDDT(QWidget* owner);
    static QStringList tokens() { return targets().tokens(); }
    static PickTargets<const Record&, qint64>& targets() { return TfrmTrovaDocumento::targets(DocumentoKind::DDT); }
};

class TfrmTrovaPreventivi : public TfrmTrovaDocumento {
    Q_OBJECT
public:
    explicit TfrmTrovaPreventivi(QWidget* owner);
    static QStringList tokens() { return targets().tokens(); }
    static PickTargets<const Record&, qint64>& targets() {
        return TfrmTrovaDocumento::targets(DocumentoKind::Preventivi);
    }
};

}  // namespace kv
