#include "shortdocs/trovabreve.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "shortdocs/breve_lists.h"

namespace kv {
namespace {

SearchSetup searchSetup(BreveKind kind) {
    const bool pre = kind == BreveKind::Preventivo;
    const BreveTwin& twin = breveTwin(kind);
    SearchSetup s;
    s.caption = pre ? QStringLiteral(" Trova preventivi in archivio")
                    : QStringLiteral(" Trova Documenti di Trasporto in archivio");
    s.archivePath = [kind] { return breveTwin(kind).archivePath(); };
    s.layout = &twin.layout();
    // In reading order: two columns of four rows, then references and notes
    // across the panel; Enter moves along them and from the notes back to the
    // number.
    s.criteria = {
        {QStringLiteral("txtNumFatt"),
         pre ? QStringLiteral("Preventivo n.") : QStringLiteral("Documento di Trasporto n."),
         QStringLiteral("NumFatt")},
        {QStringLiteral("txtData"), QStringLiteral("Data emissione (gg/mm/aaaa):"), QStringLiteral("Data")},
        {QStringLiteral("txtCliente"), QStringLiteral("Cliente:"), QStringLiteral("Cliente")},
        {QStringLiteral("txtViaCliente"), QStringLiteral("Via e numero civico:"), QStringLiteral("ViaCliente")},
        {QStringLiteral("txtCittaCliente"), QString::fromUtf8("Citt\u00e0:"), QStringLiteral("CittaCliente")},
        {QStringLiteral("txtPagamento"), QStringLiteral("Pagamento:"), QStringLiteral("Pagamento")},
        {QStringLiteral("txtIvaCliente"), QStringLiteral("Partita IVA:"), QStringLiteral("IvaCliente")},
        {QStringLiteral("txtCodFiscCliente"), QStringLiteral("Codice fiscale:"), QStringLiteral("CodFiscCliente")},
        {QStringLiteral("txtRiferimenti"), QStringLiteral("Riferimenti:"), QStringLiteral("Riferimenti")},
        {QStringLiteral("txtNote"), QStringLiteral("Note:"), QStringLiteral("Note")},
    };
    s.line = [kind](const Record& r) { return breveListLine(kind, r); };
    s.countText = QStringLiteral("Il presente elenco contiene %1 schede.");
    s.printTitle =
        pre ? QStringLiteral("Riepilogo preventivi emessi") : QStringLiteral("Riepilogo Documenti di Trasporto emessi");
    // The caller loads the document into its own form (see targets()).
    s.pick = pickInto(TfrmTrovaBreve::targets(kind));
    return s;
}

}  // namespace

TfrmTrovaBreve::TfrmTrovaBreve(QWidget* owner, BreveKind kind) : SearchDialog(owner, searchSetup(kind)) {
    // Tab on the results goes from the find box to its button, then to the
    // list, "Stampa" and "Chiudi".
    QWidget::setTabOrder(txtTrova, btnTrova);
    QWidget::setTabOrder(btnTrova, lstRecords);
    QWidget::setTabOrder(lstRecords, btnStampa);
    QWidget::setTabOrder(btnStampa, btnChiudi);
}

PickTargets<const Record&, qint64>& TfrmTrovaBreve::targets(BreveKind kind) {
    static PickTargets<const Record&, qint64> preventivi;
    static PickTargets<const Record&, qint64> ddt;
    return kind == BreveKind::Preventivo ? preventivi : ddt;
}

TfrmTrovaPreventivi_PB::TfrmTrovaPreventivi_PB(QWidget* owner) : TfrmTrovaBreve(owner, BreveKind::Preventivo) {
    setObjectName(QStringLiteral("frmTrovaPreventivi_PB"));
}

TfrmTrovaDDT_PB::TfrmTrovaDDT_PB(QWidget* owner) : TfrmTrovaBreve(owner, BreveKind::DDT) {
    setObjectName(QStringLiteral("frmTrovaDDT_PB"));
}

}  // namespace kv
