#pragma once
// The goods inventory: every article of the warehouse, or those of one category,
// with cost, stock and value, sorted by their lines, the total value of the
// goods and the number of articles listed. It offers find-in-list and the print;
// it has no double-click. The inventory is read before the window opens: an
// archive that cannot be read whole, or an article whose value or stock cannot be
// read, is reported (the article named) and the window does not open.
#include <QDialog>

#include "ui/modal.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

class FindInList;

class TfrmRiepilogo : public QDialog, public ResultWindow {
    Q_OBJECT
public:
    explicit TfrmRiepilogo(QWidget* owner);

    QLabel* titTipologia = nullptr;
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
    QListWidget* lstRecords = nullptr;
    QLabel* lblTotale = nullptr;
    QLabel* panInfo = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnEsci = nullptr;
    QPushButton* imgGuida = nullptr;

    // The category as typed on the menu (blank: every article).
    void setTipologia(const QString& tipologia) { tipologia_ = tipologia; }

public slots:
    void btnTrovaClick();
    void btnStampaClick();
    void btnEsciClick();
    void imgGuidaClick();

protected:
    // Builds the list, the total and the count.
    bool readResult() override;
    void showEvent(QShowEvent* e) override;

public:
    void done(int result) override;

private:
    QString tipologia_;
    QString lastKey_;
};

}  // namespace kv
