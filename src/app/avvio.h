#pragma once
#include "ui/gradient_widget.h"

class QPushButton;

namespace kv {

// The main menu.
class TfrmAvvio : public GradientWindow {
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget* parent = nullptr);

    QPushButton* imgEsci = nullptr;

public slots:
    void imgEsciClick();

protected:
    void closeEvent(QCloseEvent* e) override;
};

// Makes every section form return to the main menu when it closes.
void installMainMenu();

}  // namespace kv
