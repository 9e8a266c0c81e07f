#pragma once
#include "dialogs/link_dialog.h"

namespace kv {

class Picture;

// The credits box: the credits picture and the product's web-site link.
class TfrmSplash : public LinkDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* owner = nullptr);

    Picture* imgLogo = nullptr;
    PictureButton* imgWeb = nullptr;

protected:
    void openLink() override;
};

}  // namespace kv
