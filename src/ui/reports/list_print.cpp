#include "ui/reports/list_print.h"

#include "ui/reports/report_output.h"
#include "ui/messages.h"

namespace kv {

Report ListPrint::report(const QString& title, const QStringList& lines, const QString& footer) {
    Report r = reportTemplate(QStringLiteral("riepilogo.json"));
    r.setText(QStringLiteral("txtTitolo"), title);
    if (!footer.isEmpty()) r.setText(QStringLiteral("txtPagina"), footer);
    r.clearLines(QStringLiteral("txtRiepilogo"));
    for (const QString& line : lines) r.appendLine(QStringLiteral("txtRiepilogo"), line);
    const double memo = r.lineCount(QStringLiteral("txtRiepilogo")) * kLineHeight;
    r.setHeight(QStringLiteral("txtRiepilogo"), memo);
    r.setHeight(QStringLiteral("MasterData"), memo + kBandExtra);
    return r;
}

PageModel ListPrint::pages(const QString& title, const QStringList& lines, const QString& footer) {
    return report(title, lines, footer).layout();
}

bool ListPrint::print(const QString& title, const QStringList& lines, QWidget* parent, const QString& footer) {
    const Report r = report(title, lines, footer);
    if (!r.isValid()) {
        Messages::warning(ReportOutput::printErrorText(), parent);
        return false;
    }
    return ReportOutput::print(r.layout(), parent) == ReportOutput::Result::Printed;
}

}  // namespace kv
