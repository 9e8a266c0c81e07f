#pragma once
// The income list: every stored invoice issued in the period chosen in the
// income summary's period form that passes its tax-code and item filters, one
// line each, sorted by their text, with the sum of their totals. It offers
// find-in-list, the list print and a help page; it has no double-click. A
// summary that cannot be completed (an unreadable record, date or total) is
// reported and not shown.
#include "ui/summary_list.h"

namespace kv {

class TfrmRiepCosti : public SummaryListDialog {
    Q_OBJECT
public:
    explicit TfrmRiepCosti(QWidget* owner);

    // The last find text lasts from one summary to the next.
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
