#pragma once
#include "ui/section_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class PictureButton;

// The work-card menu: the year whose archive the work-card form opens, or whose
// cards the summary lists. Closing it shows the form that `lblMemory` names.
class TfrmMenuLavoro : public SectionForm {
    Q_OBJECT
public:
    explicit TfrmMenuLavoro(QWidget* parent = nullptr);

    QLineEdit* txtAnnoLavoro = nullptr;
    QPushButton* btnApriLavoro = nullptr;
    QLineEdit* txtAnnoRiepLavoro = nullptr;
    QPushButton* btnApriRiepLavoro = nullptr;
    PictureButton* imgEsci = nullptr;
    PictureButton* imgGuida = nullptr;
    QLabel* lblMemory = nullptr;

    // A year as the menu accepts it: exactly four digits.
    static bool validYear(const QString& text);

public slots:
    void btnApriLavoroClick();
    void btnApriRiepLavoroClick();
    void imgEsciClick();
    void imgGuidaClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace kv
