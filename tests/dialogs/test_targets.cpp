#include "test_targets.h"

namespace kvtest {

DateTargetForm::DateTargetForm() {
    txtData = new QLineEdit(this);
    txtData->setObjectName(QStringLiteral("txtData"));
    txtDataDDT = new QLineEdit(this);
    txtDataDDT->setObjectName(QStringLiteral("txtDataDDT"));
}

AttachmentsTargetForm::AttachmentsTargetForm() {
    for (int i = 0; i < 3; ++i) {
        lblFile[i] = new QLabel(this);
        lblFile[i]->setObjectName(QStringLiteral("lblFile0%1").arg(i + 1));
        lblFile[i]->hide();
        lblDesc[i] = new QLabel(this);
        lblDesc[i]->setObjectName(QStringLiteral("lblDesc0%1").arg(i + 1));
        lblDesc[i]->hide();
    }
}

void AttachmentsTargetForm::setAttachments(const kv::AttachmentTexts& t) {
    for (size_t i = 0; i < 3; ++i) {
        lblFile[i]->setText(t.file[i]);
        lblDesc[i]->setText(t.desc[i]);
    }
}

}  // namespace kvtest
