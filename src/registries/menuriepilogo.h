#pragma once
// The goods inventory's start: the category of articles to list (empty for
// every article); "Visualizza" opens the inventory of that category. Closing it
// shows the main menu.
#include "ui/section_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class TfrmMenuRiepilogo : public SectionForm {
    Q_OBJECT
public:
    explicit TfrmMenuRiepilogo(QWidget* parent = nullptr);

    QLineEdit* txtTipologia = nullptr;
    QPushButton* btnVisualizza = nullptr;
    QLabel* lblAttendere = nullptr;
    QPushButton* imgEsci = nullptr;
    QPushButton* imgGuida = nullptr;

public slots:
    void btnVisualizzaClick();
    void imgEsciClick();
    void imgGuidaClick();

protected:
    void showEvent(QShowEvent* e) override;
};

// The help page of the inventory (the menu and the list show the same).
QString inventarioHelpTitle();
QStringList inventarioHelpParagraphs();

}  // namespace kv
