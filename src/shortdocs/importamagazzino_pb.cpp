#include "shortdocs/importamagazzino_pb.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kv {

TfrmImportaMagazzino_PB::TfrmImportaMagazzino_PB(QWidget* parent) : TfrmImportaMagazzinoDoc(parent, targets()) {
    setObjectName(QStringLiteral("frmImportaMagazzino_PB"));
    // Tab: the criteria, then "Chiudi" and "Cerca"; on the results, from the find
    // box to the quantity and the two imports, "Stampa" and "Chiudi", and last
    // "Trova" and the list.
    QWidget::setTabOrder(txtNote, btnAnnulla);
    QWidget::setTabOrder(btnAnnulla, btnCerca);
    QWidget* results[] = {txtTrova,  txtQuant,  btnAggiorna, btnNonAggiornare,
                          btnStampa, btnChiudi, btnTrova,    lstRecords};
    for (size_t i = 1; i < std::size(results); ++i) QWidget::setTabOrder(results[i - 1], results[i]);
}

PickTargets<const ImportedArticle&>& TfrmImportaMagazzino_PB::targets() {
    static PickTargets<const ImportedArticle&> table;
    return table;
}

QString TfrmImportaMagazzino_PB::token(BreveKind kind, int line) {
    return (kind == BreveKind::DDT ? QStringLiteral("ddt_art_") : QStringLiteral("pre_art_")) +
           RecordLayout::lineNo(line);
}

}  // namespace kv
