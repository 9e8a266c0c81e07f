#pragma once
// The vehicle search and picker over "Flotta_Automezzi.pro". The caller writes
// its token into `lblMemory`; a double-click hands the chosen vehicle card and its
// position to the writer that the token's module registered in targets() (the
// token trimmed, compared case-sensitively). A token without a writer writes
// nothing and the dialog still closes.
//
// The maintenance schedule registers "scadenzario" (schedule/schedule_targets.cpp);
// the invoice registers "fatturexml" (einvoice/einvoice_targets.cpp): its causale
// becomes Marca + " " + Modello + " - Targa: " + Targa + " - Telaio: " + Telaio.
#include "ui/pick_targets.h"
#include "ui/search_dialog.h"

namespace kv {

class TfrmTrovaFlotta : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmTrovaFlotta(QWidget* owner);

    // The tokens the dialog answers, in table order.
    static QStringList tokens();
    // Caller token -> what a pick writes (the card read whole; its 1-based position).
    static PickTargets<const Record&, qint64>& targets();
};

}  // namespace kv
