#pragma once
// The summary of the work cards issued in a period: one line per card of the
// chosen year whose date lies in the interval and that matches the customer and
// plate given in the summary menu, sorted by their text, with the total of the
// amounts invoiced. It offers find-in-list and the list print; it has no
// double-click.
#include "ui/summary_list.h"

namespace kv {

class TfrmRiepLavoro : public SummaryListDialog {
    Q_OBJECT
public:
    explicit TfrmRiepLavoro(QWidget* owner);

    // The last find text lasts from one opening of the summary to the next.
    static QString& lastFindText();

public slots:
    void imgGuidaClick() override;

protected:
    bool fill() override;
    QString& lastFind() override { return lastFindText(); }
    QString printTitle() const override;
    void closing() override;
};

}  // namespace kv
