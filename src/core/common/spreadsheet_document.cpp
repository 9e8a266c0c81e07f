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
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QLatin1Char(' ');
            else
                out += c;
        }
    }
    return out;
}

bool spreadsheetNumber(const QString& cell) {
    // At most 11 characters: wider numbers are shown by a spreadsheet's general
    // format in scientific notation, and past 15 digits they lose digits.
    if (cell.isEmpty() || cell.size() > 11) return false;
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = cell.at(0) == QLatin1Char('-') ? 1 : 0;
    const qsizetype start = i;
    while (i < cell.size() && digit(cell.at(i))) ++i;
    const qsizetype whole = i - start;
    if (whole == 0 || (whole > 1 && cell.at(start) == QLatin1Char('0'))) return false;
    if (i == cell.size()) return true;
    if (cell.at(i) != QLatin1Char(',')) return false;
    const qsizetype fraction = ++i;
    while (i < cell.size() && digit(cell.at(i))) ++i;
    return i == cell.size() && i > fraction;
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
            const QString cell =
                static_cast<qsizetype>(i) < row.size() ? trimBlanks(row.at(static_cast<int>(i))) : QString();
            // A cell that is not a plain number is marked as text, so that a code,
            // a telephone number, a postcode or a date keeps its leading zeros and
            // its form: the number format "@" for Excel (mso-number-format) and
            // for LibreOffice (sdnum, language 1040 = Italian).
            const QLatin1String align =
                columns[i].alignRight ? QLatin1String("text-align: right;") : QLatin1String("text-align: left;");
            if (cell.isEmpty() || spreadsheetNumber(cell))
                d += QLatin1String("<td style=\"") + align + QLatin1String("\">");
            else
                d += QLatin1String("<td style=\"") + align +
                     QLatin1String(" mso-number-format:'\\@';\" sdnum=\"1040;0;@\">");
            d += htmlEscape(cell) + QLatin1String("</td>");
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
