#include "dialogs/print_dialog.h"

#include "ui/reports/report_output.h"

namespace kv {

PrintDialog::PrintDialog(QWidget* owner, const QString& caption, const QString& heading, const QString& explanation,
                         bool withLogo)
    : PrintCommandDialog(owner, {caption, QSize(364, 287), QRect(18, 18, 326, 215), QRect(18, 243, 137, 28),
                                 QRect(208, 243, 137, 28), heading, explanation, QStringLiteral("Stampa"), withLogo}) {}

void PrintDialog::btnStampaClick() {
    if (ReportOutput::print(pages(), this) == ReportOutput::Result::Failed) return;
    accept();
}

}  // namespace kv
