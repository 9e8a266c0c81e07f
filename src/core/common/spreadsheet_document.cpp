#include "common/spreadsheet_document.h"

#include "common/cp1252.h"
#include "common/fixed_field.h"
#include "common/save_file.h"

namespace kv {

QString htmlEscape(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F) out += QLatin1Char(' ');
            else out += c;
        }
    }
    return out;
}

QString spreadsheetHtml(const QString& worksheet, const std::vector<SpreadsheetColumn>& columns,
                        const std::vector<QStringList>& rows) {
    QString d;
    d += QLatin1String(
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns=\"http://www.w3.org/TR/REC-html40\">");
    d += QLatin1String("<head>");
    d += QLatin1String("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
    d += QLatin1String("<!--[if gte mso 9]><xml>");
    d += QLatin1String("<x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>");
    d += QLatin1String("<x:Name>") + htmlEscape(worksheet) + QLatin1String("</x:Name>");
    d += QLatin1String(
        "<x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
        "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>");
    d += QLatin1String(
        "<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
        "<x:ProtectScenarios>False</x:ProtectScenarios>");
    d += QLatin1String(
        "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]-->");
    d += QLatin1String("</head><body><table x:str>");
    d += QLatin1String("<tr>");
    for (const auto& c : columns)
        d += QLatin1String("<td style=\"text-align: left; font-weight: bold;\" width=") + QString::number(c.width) +
             QLatin1Char('>') + htmlEscape(c.header) + QLatin1String("</td>");
    d += QLatin1String("</tr>");
    for (const QStringList& row : rows) {
        d += QLatin1String("<tr>");
        for (size_t i = 0; i < columns.size(); ++i) {
            const QString cell = static_cast<qsizetype>(i) < row.size() ? trimBlanks(row.at(static_cast<int>(i))) : QString();
            d += QLatin1String("<td style=\"text-align: left;\">") + htmlEscape(cell) + QLatin1String("</td>");
        }
        d += QLatin1String("</tr>");
    }
    d += QLatin1String("</table></body></html>");
    return d;
}

QByteArray spreadsheetDocument(const QString& worksheet, const std::vector<SpreadsheetColumn>& columns,
                               const std::vector<QStringList>& rows) {
    return toCp1252(spreadsheetHtml(worksheet, columns, rows));
}

bool writeSpreadsheet(const QString& path, const QString& worksheet, const std::vector<SpreadsheetColumn>& columns,
                      const std::vector<QStringList>& rows, QString* error) {
    return saveWholeFile(path, spreadsheetDocument(worksheet, columns, rows), error);
}

}  // namespace kv
