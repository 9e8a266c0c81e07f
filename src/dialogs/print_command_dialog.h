#pragma once
// The small dialog in front of a document's print, preview or PDF export: a
// white panel with the command's heading and explanation, "Annulla" and the
// command button, and the hidden pictures of the logo: `imgLogo` receives
// "Logo.bmp" of the program folder each time the dialog is shown, or the built-in
// logo of `imgTemp` when that file is missing or cannot be read (no message).
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include "ui/gradient_dialog.h"

class QLabel;
class QPushButton;

namespace kv {

class PrintCommandDialog : public GradientDialog {
    Q_OBJECT
public:
    struct Design {
        QString caption;       // window title
        QSize size;            // client area
        QRect panel;           // the white panel
        QRect annulla;         // the "Annulla" button
        QRect comando;         // the command button
        QString heading;       // the command, as the panel names it
        QString explanation;   // what the command does
        QString command;       // caption of `btnStampa`
        bool withLogo = true;  // the document carries the workshop's logo
    };
    PrintCommandDialog(QWidget* owner, const Design& design);

    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnStampa = nullptr;
    QLabel* imgLogo = nullptr;  // hidden: the logo the document carries
    QLabel* imgTemp = nullptr;  // hidden: the built-in logo

    // The logo loaded when the dialog was shown; before that, the logo as it
    // would load now.
    QImage logo() const;

public slots:
    virtual void btnStampaClick() = 0;
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool withLogo_;
    QImage logo_;
};

}  // namespace kv
