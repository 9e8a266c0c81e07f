#pragma once
#include <QUrl>

#include "dialogs/link_dialog.h"

namespace kv {

class Picture;

// The about box: the product's title and its support e-mail link, which starts a
// new message to the support address.
class TfrmInfo : public LinkDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* owner = nullptr);

    // The message the link starts: the support address, with its subject and body.
    static QUrl supportMail();

    Picture* imgLogo = nullptr;
    PictureButton* imgEmail = nullptr;

protected:
    void openLink() override;
};

}  // namespace kv
