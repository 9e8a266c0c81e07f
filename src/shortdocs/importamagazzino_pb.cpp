#include "shortdocs/importamagazzino_pb.h"

namespace kv {

TfrmImportaMagazzino_PB::TfrmImportaMagazzino_PB(QWidget* parent) : TfrmImportaMagazzinoDoc(parent, targets()) {
    setObjectName(QStringLiteral("frmImportaMagazzino_PB"));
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
