#include "ui/reports/lines_page.h"

#include "common/record_layout.h"

namespace kv {

const QStringList& LinesPage::columns() {
    static const QStringList c = {QStringLiteral("Quant"),      QStringLiteral("DescBene"),
                                  QStringLiteral("PrezzoUni"),  QStringLiteral("PercSconto"),
                                  QStringLiteral("Imponibile"), QStringLiteral("PercIva"),
                                  QStringLiteral("PrezzoTot")};
    return c;
}

const QStringList& LinesPage::totals() {
    static const QStringList t = {QStringLiteral("AllImponibile"), QStringLiteral("AllImposta"),
                                  QStringLiteral("TotFattura")};
    return t;
}

Report LinesPage::report(const std::function<QString(const QString& field)>& shown, const Heading& heading) {
    Report r = reportTemplate(QStringLiteral("righe.json"));
    r.setOrientation(QPageLayout::Portrait);
    const QString space = QStringLiteral(" ");
    // Column by column, every line written whether it is used or not.
    for (const QString& column : columns()) {
        const bool amount = column == QLatin1String("PrezzoUni") || column == QLatin1String("Imponibile") ||
                            column == QLatin1String("PrezzoTot");
        for (int line = 1; line <= kLines; ++line) {
            const QString field = column + RecordLayout::lineNo(line);
            r.setText(QStringLiteral("txt") + field, shown(field) + (amount ? space : QString()));
        }
    }
    for (const QString& total : totals()) r.setText(QStringLiteral("txt") + total, shown(total) + space);
    r.setText(QStringLiteral("txtSeguitoTipo"), heading.kind);
    r.setText(QStringLiteral("titSeguitoNumero"), heading.numberCaption);
    r.setText(QStringLiteral("txtSeguitoNumero"), shown(QStringLiteral("Numero")));
    r.setText(QStringLiteral("titSeguitoData"), heading.dateCaption);
    r.setText(QStringLiteral("txtSeguitoData"), shown(QStringLiteral("Data")));
    return r;
}

}  // namespace kv
