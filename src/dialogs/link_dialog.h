#pragma once
#include "ui/gradient_dialog.h"

class QPushButton;

namespace kv {

class LinkLabel;
class PictureButton;

// A gradient dialog with a link, the picture beside it and a "Chiudi" button
// (the about box, the credits box, the help viewer). Pressing the link or its
// picture shows the link pressed and releasing shows it normal again; a click
// shows it normal and opens what the link stands for. "Chiudi" closes.
class LinkDialog : public GradientDialog {
    Q_OBJECT
public:
    using GradientDialog::GradientDialog;

    LinkLabel* lnkWeb = nullptr;
    QPushButton* btnChiudi = nullptr;

public slots:
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();
    void btnChiudiClick();

protected:
    // Connects lnkWeb, `picture` and btnChiudi, once the dialog has created
    // them, and gives "Chiudi" the focus.
    void connectLink(PictureButton* picture);
    // What a click on the link or its picture opens.
    virtual void openLink() = 0;
};

}  // namespace kv
