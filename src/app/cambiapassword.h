#pragma once
#include "ui/gradient_widget.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

// The change-password window, opened from the login window in its place.
class TfrmCambiaPassword : public GradientWindow {
    Q_OBJECT
public:
    explicit TfrmCambiaPassword(QWidget* parent = nullptr);

    QLineEdit* txtPasswordOld = nullptr;
    QLineEdit* txtPasswordNew = nullptr;
    QLineEdit* txtConferma = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdEsci = nullptr;
    QLabel* lblMemory = nullptr;

public slots:
    void cmdOKClick();
    void cmdEsciClick();
    void fieldsChange();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace kv
