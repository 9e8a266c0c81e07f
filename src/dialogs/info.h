#pragma once
#include <QUrl>

#include "ui/gradient_dialog.h"

class QPushButton;

namespace kv {

class LinkLabel;
class Picture;
class PictureButton;

// The about box: the product's title and its support e-mail link, which starts a
// new message to the support address.
class TfrmInfo : public GradientDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* owner = nullptr);

    // The message the link starts: the support address, with its subject and body.
    static QUrl supportMail();

    Picture* imgLogo = nullptr;
    LinkLabel* lnkWeb = nullptr;
    PictureButton* imgEmail = nullptr;
    QPushButton* btnChiudi = nullptr;

public slots:
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();
    void btnChiudiClick();
};

}  // namespace kv
