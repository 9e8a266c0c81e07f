#pragma once
// The summary of the work cards issued in a period: one line per card of the
// chosen year whose date lies in the interval and that matches the customer and
// plate given in the summary menu, sorted by their text, with the total of the
// amounts invoiced. It offers find-in-list and the list print; it has no
// double-click.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

class TfrmRiepLavoro : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRiepLavoro(QWidget* owner);

    QLabel* titTipologia = nullptr;
    QLabel* lblIntervallo = nullptr;
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
    QListWidget* lstRecords = nullptr;
    QLabel* lblTotCosti = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnEsci = nullptr;
    QPushButton* imgGuida = nullptr;
    QLabel* lblConta = nullptr;

    // The last find text lasts from one opening of the summary to the next.
    static QString& lastFindText();

public slots:
    // Builds the list and the total from the summary menu's criteria.
    void fill();
    void btnTrovaClick();
    void btnStampaClick();
    void btnEsciClick();
    void imgGuidaClick();

protected:
    void showEvent(QShowEvent* e) override;

public:
    void done(int result) override;

private:
    bool filled_ = false;
};

}  // namespace kv
