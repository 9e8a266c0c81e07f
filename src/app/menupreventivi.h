#pragma once
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "app/menu_form.h"

class QLabel;
class QPushButton;

namespace kv {

class Picture;
class PictureButton;

// The documents menu: one button for each document form (50-line and 30-line
// estimates and transport documents). A button writes its next-form token into
// lblMemory and closes the menu; closing shows the form the token names ("avvio",
// set on every showing, is the main menu).
class TfrmMenuPreventivi : public MenuForm {
    Q_OBJECT
public:
    explicit TfrmMenuPreventivi(QWidget* parent = nullptr);

    Picture* icoTitolo = nullptr;
    Picture* icoCasa = nullptr;
    Picture* icoLogo01 = nullptr;
    Picture* icoLogo02 = nullptr;
    QLabel* lblIstruzioni = nullptr;
    QPushButton* btnPreventivi = nullptr;
    QPushButton* btnPreventiviBrevi = nullptr;
    QPushButton* btnDDT = nullptr;
    QPushButton* btnDDTBrevi = nullptr;
    PictureButton* imgGuida = nullptr;
    PictureButton* imgEsci = nullptr;

public slots:
    void btnPreventiviClick();
    void btnDDTClick();
    void btnPreventiviBreviClick();
    void btnDDTBreviClick();
    void imgEsciClick();
    void imgGuidaClick();
};

}  // namespace kv
