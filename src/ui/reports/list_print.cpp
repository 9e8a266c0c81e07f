#include "ui/reports/list_print.h"

#include "ui/reports/report_output.h"
#include "ui/messages.h"

namespace kv {

std::optional<Report> ListPrint::report(const QString& title, const QStringList& lines, const QString& footer) {
    Report r = reportTemplate(QStringLiteral("riepilogo.json"));
    if (!r.isValid()) return std::nullopt;
    r.setText(QStringLiteral("txtTitolo"), title);
    if (!footer.isEmpty()) r.setText(QStringLiteral("txtPagina"), footer);
    r.clearLines(QStringLiteral("txtRiepilogo"));
    for (const QString& line : lines) r.appendLine(QStringLiteral("txtRiepilogo"), line);
    const double memo = r.lineCount(QStringLiteral("txtRiepilogo")) * kLineHeight;
    r.setHeight(QStringLiteral("txtRiepilogo"), memo);
    r.setHeight(QStringLiteral("MasterData"), memo + kBandExtra);
    return r;
}

std::optional<PageModel> ListPrint::pages(const QString& title, const QStringList& lines, const QString& footer) {
    const std::optional<Report> r = report(title, lines, footer);
    if (!r) return std::nullopt;
    PageModel model = r->layout();
    model.fileName = title;
    return model;
}

bool ListPrint::print(const QString& title, const QStringList& lines, QWidget* parent, const QString& footer) {
    const std::optional<PageModel> p = pages(title, lines, footer);
    if (!p) {
        Messages::warning(ReportOutput::printErrorText(), parent);
        return false;
    }
    return ReportOutput::print(*p, parent) == ReportOutput::Result::Printed;
}

}  // namespace kv
