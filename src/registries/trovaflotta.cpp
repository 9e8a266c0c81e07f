#include "registries/trovaflotta.h"

#include <QLineEdit>

#include "registries/flotta_record.h"

namespace kv {
namespace {

SearchSetup searchSetup() {
    SearchSetup s;
    s.caption = QStringLiteral(" Trova automezzi in archivio");
    s.archivePath = [] { return flottaArchivePath(); };
    s.layout = &flottaLayout();
    s.criteria = {
        {QStringLiteral("txtVeicolo"), QStringLiteral("Tipo veicolo:"), QStringLiteral("Veicolo")},
        {QStringLiteral("txtAlimentazione"), QStringLiteral("Alimentazione:"), QStringLiteral("Alimentazione")},
        {QStringLiteral("txtMarca"), QStringLiteral("Marca:"), QStringLiteral("Marca")},
        {QStringLiteral("txtModello"), QStringLiteral("Modello:"), QStringLiteral("Modello")},
        {QStringLiteral("txtTarga"), QStringLiteral("Targa:"), QStringLiteral("Targa")},
        {QStringLiteral("txtTelaio"), QStringLiteral("Telaio:"), QStringLiteral("Telaio")},
        {QStringLiteral("txtConducente"), QStringLiteral("Proprietario:"), QStringLiteral("Conducente")},
        {QStringLiteral("txtCodFisc"), QStringLiteral("Codice fiscale:"), QStringLiteral("CodFisc")},
        {QStringLiteral("txtIncidenti"), QStringLiteral("Incidenti subiti:"), QStringLiteral("Incidenti")},
        {QStringLiteral("txtNote"), QStringLiteral("Note:"), QStringLiteral("Note")},
    };
    s.line = [](const Record& r) { return flottaLine(r); };
    s.countText = QStringLiteral("Il presente riepilogo contiene %1 schede.");
    s.printTitle = QStringLiteral("Riepilogo parco automezzi");
    // The caller writes the vehicle into its own form (see targets()).
    s.pick = pickInto(TfrmTrovaFlotta::targets());
    return s;
}

}  // namespace

TfrmTrovaFlotta::TfrmTrovaFlotta(QWidget* owner) : SearchDialog(owner, searchSetup()) {
    setObjectName(QStringLiteral("frmTrovaFlotta"));
}

QStringList TfrmTrovaFlotta::tokens() { return targets().tokens(); }

PickTargets<const Record&, qint64>& TfrmTrovaFlotta::targets() {
    static PickTargets<const Record&, qint64> table;
    return table;
}

}  // namespace kv
