#pragma once
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "app/menu_form.h"

class QLabel;
class QPushButton;

namespace kv {

class LinkLabel;
class Picture;
class PictureButton;

// The electronic-invoice menu: the invoice form, the income summary and the
// monthly statistics, plus the VAT-rate dialog and the section's help. A command
// writes its next-form token into lblMemory and closes the menu; closing shows the
// form the token names ("avvio", set on every showing, is the main menu). A form
// not part of this version yet has no entry in the menu's table: its command
// shows the not-available box and the menu stays.
class TfrmMenuFattureXML : public MenuForm {
    Q_OBJECT
public:
    explicit TfrmMenuFattureXML(QWidget* parent = nullptr);

    Picture* icoTitolo = nullptr;
    Picture* icoIcona = nullptr;
    Picture* icoFattura = nullptr;
    QLabel* lblIstruzioni = nullptr;
    QPushButton* btnFatture = nullptr;
    QPushButton* btnRiepilogo = nullptr;
    LinkLabel* lnkWeb = nullptr;
    PictureButton* imgEmail = nullptr;
    LinkLabel* lnkStatistiche = nullptr;
    PictureButton* imgStatistiche = nullptr;
    PictureButton* imgGuida = nullptr;
    PictureButton* imgEsci = nullptr;

public slots:
    void btnFattureClick();
    void btnRiepilogoClick();
    void lnkStatisticheClick();
    void imgStatisticheClick();
    void lnkWebClick();
    void imgEsciClick();
    void imgGuidaClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace kv
