#pragma once
// Small card forms that stand for the program's forms in the token tables of the
// date picker and the attachments dialog.
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>

#include "dialogs/allegacartella.h"

namespace kvtest {

class DateTargetForm : public QWidget {
    Q_OBJECT
public:
    DateTargetForm();
    QLineEdit* txtData = nullptr;
    QLineEdit* txtDataDDT = nullptr;
};

class AttachmentsTargetForm : public QWidget {
    Q_OBJECT
public:
    AttachmentsTargetForm();
    std::array<QLabel*, 3> lblFile{};
    std::array<QLabel*, 3> lblDesc{};
    void setAttachments(const kv::AttachmentTexts& t);
};

}  // namespace kvtest
