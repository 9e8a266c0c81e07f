#include "registries/trovamagazzino.h"

#include "registries/magazzino_record.h"
#include "registries/magazzino_views.h"

namespace kv {
namespace {

SearchSetup searchSetup() {
    SearchSetup s;
    s.caption = QStringLiteral(" Trova articoli in magazzino");
    s.archivePath = [] { return magazzinoArchivePath(); };
    s.layout = &magazzinoLayout();
    s.criteria = {
        {QStringLiteral("txtCodice"), QStringLiteral("Codice articolo:"), QStringLiteral("Codice")},
        {QStringLiteral("txtTipologia"), QStringLiteral("Tipologia:"), QStringLiteral("Tipologia")},
        {QStringLiteral("txtMarca"), QStringLiteral("Marca:"), QStringLiteral("Marca")},
        {QStringLiteral("txtModello"), QStringLiteral("Modello:"), QStringLiteral("Modello")},
        {QStringLiteral("txtDescrizione"), QStringLiteral("Descrizione in fattura:"), QStringLiteral("Descrizione")},
        {QStringLiteral("txtAccessori"), QStringLiteral("Accessori:"), QStringLiteral("Accessori")},
        {QStringLiteral("txtFornitore"), QStringLiteral("Fornitore:"), QStringLiteral("Fornitore")},
        {QStringLiteral("txtDocumento"), QStringLiteral("Estremi documento di acquisto:"), QStringLiteral("Documento")},
        {QStringLiteral("txtCollocazione"), QStringLiteral("Collocazione in magazzino:"),
         QStringLiteral("Collocazione")},
        {QStringLiteral("txtNote"), QStringLiteral("Note:"), QStringLiteral("Note")},
    };
    s.line = [](const Record& r) { return magazzinoLine(r); };
    s.countText = QStringLiteral("Il presente elenco contiene %1 schede.");
    s.printTitle = QStringLiteral("Riepilogo articoli in magazzino");
    s.pick = pickInto(TfrmTrovaMagazzino::targets());
    return s;
}

}  // namespace

TfrmTrovaMagazzino::TfrmTrovaMagazzino(QWidget* owner) : SearchDialog(owner, searchSetup()) {
    setObjectName(QStringLiteral("frmTrovaMagazzino"));
}

PickTargets<const Record&, qint64>& TfrmTrovaMagazzino::targets() {
    static PickTargets<const Record&, qint64> table;
    return table;
}

}  // namespace kv
