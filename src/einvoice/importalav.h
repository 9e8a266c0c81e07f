#pragma once
// TfrmImportaLav: fills the first twenty lines of the invoice on screen from a
// work card of a year's archive. The year panel comes first ("Apri" with a year
// of four digits); then the work-card search of that year's archive, whose
// double-click hands the chosen card, read whole by its position, to the writer
// that the caller token (the invoice's "fatturexml") has in targets().
#include <QStringList>
#include <memory>

#include "ui/pick_targets.h"
#include "ui/search_dialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class TfrmImportaLav : public SearchDialog {
    Q_OBJECT
public:
    explicit TfrmImportaLav(QWidget* owner);
    // Caller token -> what a pick does with the card and its 1-based position.
    static PickTargets<const Record&, qint64>& targets();

    // Year panel.
    QFrame* panAnno = nullptr;
    QLineEdit* txtAnno = nullptr;
    QPushButton* btnApri = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* lblFile = nullptr;

public slots:
    void btnApriClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TfrmImportaLav(QWidget* owner, std::shared_ptr<QString> archive);
    std::shared_ptr<QString> archive_;  // the year archive chosen with "Apri"
};

}  // namespace kv
