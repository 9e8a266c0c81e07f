#pragma once
#include "ui/gradient_dialog.h"

class QPushButton;

namespace kv {

class LinkLabel;
class Picture;
class PictureButton;

// The credits box: the credits picture and the product's web-site link.
class TfrmSplash : public GradientDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* owner = nullptr);

    Picture* imgLogo = nullptr;
    PictureButton* imgWeb = nullptr;
    LinkLabel* lnkWeb = nullptr;
    QPushButton* btnChiudi = nullptr;

public slots:
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();
    void btnChiudiClick();
};

}  // namespace kv
