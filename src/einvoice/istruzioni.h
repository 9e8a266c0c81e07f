#pragma once
#include <QString>
#include <QStringList>

#include "dialogs/dialog_support.h"

class QLabel;
class QPushButton;

namespace kv {

// The notice on what the recipient code holds, opened from the invoice form's
// help button beside the recipient fields. It has no token and no result.
class TfrmIstruzioni : public SmallDialog {
    Q_OBJECT
public:
    explicit TfrmIstruzioni(QWidget* parent = nullptr);
    QLabel* lblTesto = nullptr;
    QPushButton* btnChiudi = nullptr;

    // The five points of the notice, in order.
    static QStringList points();

public slots:
    void btnChiudiClick();
};

}  // namespace kv
