#pragma once
#include "documents/documento_form.h"

namespace kv {

// The estimate: the 50-line document form on "Archivio_Preventivi.pro".
class TfrmPreventivi : public TfrmDocumento {
    Q_OBJECT
public:
    explicit TfrmPreventivi(QWidget* parent = nullptr) : TfrmDocumento(DocumentoKind::Preventivi, parent) {}
};

}  // namespace kv
