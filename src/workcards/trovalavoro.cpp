#include "workcards/trovalavoro.h"

#include <QLabel>

#include "ui/forms.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_lists.h"
#include "workcards/lavoro_record.h"

namespace kv {
namespace {

// What a pick does, by caller token (compared case-sensitively with the trimmed
// `lblMemory`). The card picked is shown whole with its record position, so a
// later save updates it.
struct PickRow {
    const char* token;
    void (*load)(const Record& record, qint64 position);
};

const PickRow kPickRows[] = {
    {"lavoro", [](const Record& r, qint64 position) { Forms::get<TfrmLavoro>()->showRecord(r, position); }},
};

SearchSetup searchSetup() {
    SearchSetup s;
    s.caption = QStringLiteral(" Trova Schede di Lavoro in archivio");
    // The year archive open in the work-card form.
    s.archivePath = [] { return Forms::get<TfrmLavoro>()->archivePath(); };
    s.layout = &lavoroLayout();
    s.criteria = {
        {QStringLiteral("txtNumScheda"), QStringLiteral("Scheda di Lavoro n."), QStringLiteral("NumScheda")},
        {QStringLiteral("txtData"), QStringLiteral("Data emissione (gg/mm/aaaa):"), QStringLiteral("Data")},
        {QStringLiteral("txtCliente"), QStringLiteral("Cliente:"), QStringLiteral("Cliente")},
        {QStringLiteral("txtIndirizzoRes"), QString::fromUtf8("Indirizzo e citt\u00e0 di residenza:"),
         QStringLiteral("IndirizzoRes")},
        {QStringLiteral("txtMarca"), QStringLiteral("Marca e modello veicolo:"), QStringLiteral("Marca")},
        {QStringLiteral("txtTarga"), QStringLiteral("Targa:"), QStringLiteral("Targa")},
        {QStringLiteral("txtMeccanico"), QStringLiteral("Meccanico esecutore:"), QStringLiteral("Meccanico")},
        {QStringLiteral("txtStato"), QStringLiteral("Stato dei lavori:"), QStringLiteral("Stato")},
        {QStringLiteral("txtLavori"), QStringLiteral("Lavori eseguiti:"), QStringLiteral("Lavori")},
        {QStringLiteral("txtAnnotazioni"), QStringLiteral("Annotazioni:"), QStringLiteral("Annotazioni")},
    };
    s.line = [](const Record& r) { return lavoroListLine(r); };
    s.countText = QStringLiteral("Il presente elenco contiene %1 schede.");
    s.printTitle = QStringLiteral("Riepilogo Schede di Lavoro emesse");
    s.pick = [](const QString& token, qint64 position, const Record& r) {
        for (const PickRow& row : kPickRows)
            if (token == QLatin1String(row.token)) row.load(r, position);
    };
    return s;
}

}  // namespace

TfrmTrovaLavoro::TfrmTrovaLavoro(QWidget* owner) : SearchDialog(owner, searchSetup()) {
    setObjectName(QStringLiteral("frmTrovaLavoro"));
}

QStringList TfrmTrovaLavoro::tokens() {
    QStringList out;
    for (const PickRow& row : kPickRows) out << QLatin1String(row.token);
    return out;
}

}  // namespace kv
