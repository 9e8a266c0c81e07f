#include "ui/input_box.h"

#include <QInputDialog>

#include "ui/modal.h"

namespace kv {

bool askText(QWidget* parent, const QString& caption, const QString& prompt, const QString& proposed, QString* answer) {
    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(proposed);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Annulla"));
    if (Modal::run(&box) != QDialog::Accepted) return false;
    *answer = box.textValue();
    return true;
}

}  // namespace kv
