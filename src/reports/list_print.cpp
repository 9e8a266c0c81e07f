#include "reports/list_print.h"

#include "reports/report_output.h"
#include "ui/messages.h"

// The templates live in a static library: their resources are registered here,
// before the first template is read.
static void initReportResources() { Q_INIT_RESOURCE(reports); }

namespace kv {

Report ListPrint::report(const QString& title, const QStringList& lines) {
    static const bool resources = (initReportResources(), true);
    Q_UNUSED(resources);
    Report r;
    QString error;
    if (!r.load(QStringLiteral(":/reports/riepilogo.json"), &error)) {
        qCritical("Modello del riepilogo non leggibile: %s", qPrintable(error));
        return r;
    }
    r.setText(QStringLiteral("txtTitolo"), title);
    r.clearLines(QStringLiteral("txtRiepilogo"));
    for (const QString& line : lines) r.appendLine(QStringLiteral("txtRiepilogo"), line);
    const double memo = r.lineCount(QStringLiteral("txtRiepilogo")) * kLineHeight;
    r.setHeight(QStringLiteral("txtRiepilogo"), memo);
    r.setHeight(QStringLiteral("MasterData"), memo + kBandExtra);
    return r;
}

PageModel ListPrint::pages(const QString& title, const QStringList& lines) { return report(title, lines).layout(); }

bool ListPrint::print(const QString& title, const QStringList& lines, QWidget* parent) {
    const Report r = report(title, lines);
    if (!r.isValid()) {
        Messages::warning(ReportOutput::printErrorText(), parent);
        return false;
    }
    return ReportOutput::print(r.layout(), parent) == ReportOutput::Result::Printed;
}

}  // namespace kv
