#pragma once
// The monthly statistics: the user types a year and the form adds up the totals
// of the stored invoices month by month, rounds the twelve sums to whole euros
// and draws them as twelve three-dimensional bars, or as a pie on request; the
// chart can be printed. A section form: one instance for the whole run, it
// starts on the year panel every time it is shown; closing it shows the main
// menu. A year whose invoices cannot all be read (a damaged archive, an invoice
// whose issue date cannot be read as a date, whatever its year, or one of the
// year whose total cannot be read) is refused with OK alone and not drawn.
#include <array>

#include "ui/section_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kv {

class ChartView;
class PictureButton;

class TfrmStatistiche : public SectionForm {
    Q_OBJECT
public:
    explicit TfrmStatistiche(QWidget* parent = nullptr);

    // The year panel.
    QWidget* panAvvio = nullptr;
    QLineEdit* txtAnno = nullptr;
    QLabel* lblApri = nullptr;
    QPushButton* btnApri = nullptr;
    PictureButton* imgGuida = nullptr;
    PictureButton* imgEsci = nullptr;
    QLabel* lblFile = nullptr;          // hidden: the invoice archive
    std::array<QLabel*, 12> memMesi{};  // hidden: memGennaio .. memDicembre, each month's value
    // The chart panel.
    QWidget* panContainer = nullptr;
    ChartView* ChartStats = nullptr;
    QLabel* lblTitolo = nullptr;
    QLabel* lblRigo04 = nullptr;
    QLabel* lblRigo05 = nullptr;
    QPushButton* btnTorta = nullptr;
    QPushButton* btnBarre = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnEsci = nullptr;
    PictureButton* cmdGuida = nullptr;
    QLabel* panInfo = nullptr;  // the status text

public slots:
    void btnApriClick();
    void btnBarreClick();
    void btnTortaClick();
    void btnStampaClick();
    void imgGuidaClick();
    void btnEsciClick();

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace kv
