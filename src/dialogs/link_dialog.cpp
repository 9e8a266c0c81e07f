#include "dialogs/link_dialog.h"

#include <QPushButton>

#include "ui/link_label.h"
#include "ui/picture_button.h"

namespace kv {

void LinkDialog::connectLink(PictureButton* picture) {
    connect(lnkWeb, &LinkLabel::pressed, this, &LinkDialog::lnkWebMouseDown);
    connect(lnkWeb, &LinkLabel::released, this, &LinkDialog::lnkWebMouseUp);
    connect(lnkWeb, &LinkLabel::clicked, this, &LinkDialog::lnkWebClick);
    connect(picture, &PictureButton::pressed, this, &LinkDialog::lnkWebMouseDown);
    connect(picture, &PictureButton::released, this, &LinkDialog::lnkWebMouseUp);
    connect(picture, &PictureButton::clicked, this, &LinkDialog::lnkWebClick);
    connect(btnChiudi, &QPushButton::clicked, this, &LinkDialog::btnChiudiClick);
    btnChiudi->setFocus();
}

void LinkDialog::lnkWebClick() {
    lnkWeb->setColor(LinkLabel::normalColor());
    openLink();
}

void LinkDialog::lnkWebMouseDown() { lnkWeb->setColor(LinkLabel::pressedColor()); }

void LinkDialog::lnkWebMouseUp() { lnkWeb->setColor(LinkLabel::normalColor()); }

void LinkDialog::btnChiudiClick() { reject(); }

}  // namespace kv
