#pragma once
#include <QImage>

#include "dialogs/dialog_support.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace kv {

// The logo dialog: shows the workshop's logo ("Logo.bmp", or the built-in one),
// lets the user choose a JPEG or bitmap file, empty the logo or take the built-in
// one back, and stores the picture as "Logo.bmp" on "Applica e chiudi".
class TfrmLogo : public SmallDialog {
    Q_OBJECT
public:
    explicit TfrmLogo(QWidget* parent = nullptr);

    QLabel* imgLogo = nullptr;
    QPushButton* btnSfoglia = nullptr;
    QToolButton* btnCancLogo = nullptr;
    QToolButton* imgEuro = nullptr;
    QPushButton* btnApplica = nullptr;
    QPushButton* btnAnnulla = nullptr;

    // The picture as it will be stored.
    QImage logo() const { return logo_; }

    // Creates the dialog on `owner`, runs it modally and frees it.
    static void open(QWidget* owner);

public slots:
    void btnSfogliaClick();
    void btnCancLogoClick();
    void imgEuroClick();
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setLogo(const QImage& image);
    QImage logo_;
};

}  // namespace kv
