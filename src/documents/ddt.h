#pragma once
#include "documents/documento_form.h"

namespace kv {

// The transport document: the 50-line document form on "Archivio_DDT.pro".
class TfrmDDT : public TfrmDocumento {
    Q_OBJECT
public:
    explicit TfrmDDT(QWidget* parent = nullptr) : TfrmDocumento(DocumentoKind::DDT, parent) {}
};

}  // namespace kv
