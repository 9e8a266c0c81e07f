#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/record_file.h"
#include "support/test_files.h"
#include "common/list_text.h"
#include "common/record_scan.h"
#include "common/spreadsheet_document.h"

using namespace kv;

TEST(ListColumn, PadsAndCutsToTheWidth) {
    EXPECT_EQ(listColumn(QStringLiteral("Rossi"), 8), QStringLiteral("Rossi   "));
    EXPECT_EQ(listColumn(QStringLiteral("Bianchini"), 5), QStringLiteral("Bianc"));
    EXPECT_EQ(listColumn(QString(), 3), QStringLiteral("   "));
    // A joined field keeps its joining blank.
    EXPECT_EQ(listColumn(QStringLiteral(" Mario"), 8), QStringLiteral(" Mario  "));
}

TEST(FindInList, WalksCyclicallyFromTheSelectedLine) {
    QStringList lines;
    for (int i = 0; i < 10; ++i) lines << QStringLiteral("riga %1").arg(i);
    lines[3] = QStringLiteral("Mario ROSSI");
    lines[7] = QStringLiteral("Anna Rossi");
    QString last;
    // A new text starts from the first line; the same text again moves on and wraps.
    EXPECT_EQ(findInList(lines, -1, QStringLiteral("rossi"), last), 3);
    EXPECT_EQ(last, QStringLiteral("rossi"));
    EXPECT_EQ(findInList(lines, 3, QStringLiteral("ROSSI"), last), 7);
    EXPECT_EQ(findInList(lines, 7, QStringLiteral("rossi"), last), 3);
    // A new text that matches line 7 only starts again from the top.
    EXPECT_EQ(findInList(lines, 3, QStringLiteral("anna"), last), 7);
    // A line the user selected between two finds is the new starting point.
    EXPECT_EQ(findInList(lines, 5, QStringLiteral("anna"), last), 7);
    EXPECT_EQ(findInList(lines, 8, QStringLiteral("rossi"), last), 3);
    EXPECT_EQ(findInList(lines, 5, QStringLiteral("rossi"), last), 7);
}

TEST(FindInList, EdgeCases) {
    const QStringList lines{QStringLiteral("prima riga"), QStringLiteral("seconda"), QString::fromUtf8("CITT\u00c0")};
    QString last;
    // Only match on the first line: found, and found again.
    EXPECT_EQ(findInList(lines, -1, QStringLiteral("prima"), last), 0);
    EXPECT_EQ(findInList(lines, 0, QStringLiteral("prima"), last), 0);
    // An empty key matches nothing, and is stored.
    EXPECT_EQ(findInList(lines, 1, QString(), last), -1);
    EXPECT_EQ(last, QString());
    // Only A-Z fold: "città" does not find "CITTÀ".
    EXPECT_EQ(findInList(lines, 0, QString::fromUtf8("citt\u00e0"), last), -1);
    EXPECT_EQ(findInList(lines, 0, QStringLiteral("citt"), last), 2);
    // Blanks are part of the key.
    EXPECT_EQ(findInList(lines, 0, QStringLiteral(" riga"), last), 0);
    EXPECT_EQ(findInList(QStringList(), -1, QStringLiteral("x"), last), -1);
}

TEST(MaskCardNumber, KeepsTheLastFourDigits) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"4111111111111111", "************1111"},
        {"  5500000000000004 ", "************0004"},
        {"12345", "*2345"},
        {"1234", "1234"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(maskCardNumber(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
}

TEST(SpreadsheetDocument, HeaderRowsAndEscaping) {
    const std::vector<SpreadsheetColumn> cols{{QStringLiteral("Nome"), 250}, {QStringLiteral("Note & varie"), 300}};
    const std::vector<QStringList> rows{{QStringLiteral(" Rossi "), QStringLiteral("<b>urgente</b> & \"subito\"")},
                                        {QString::fromUtf8("Citt\u00e0 \u20ac")}};
    const QString html = spreadsheetHtml(QStringLiteral("Riepilogo Prove"), cols, rows);
    EXPECT_TRUE(html.startsWith(QStringLiteral(
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets>"
        "<x:ExcelWorksheet><x:Name>Riepilogo Prove</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane>"
        "<x:Number>1</x:Number><x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>"
        "<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
        "<x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions></x:ExcelWorksheet>"
        "</x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head><body><table x:str>")));
    EXPECT_TRUE(html.contains(
        QStringLiteral("<tr><td style=\"text-align: left; font-weight: bold;\" width=250>Nome</td>"
                       "<td style=\"text-align: left; font-weight: bold;\" width=300>Note &amp; varie</td></tr>")));
    // Texts are cells marked as text (see spreadsheet_document_test.cpp).
    const QString text = QStringLiteral("<td style=\"text-align: left; mso-number-format:'\\@';\" sdnum=\"1040;0;@\">");
    EXPECT_TRUE(html.contains(QStringLiteral("<tr>") + text + QStringLiteral("Rossi</td>") + text +
                              QStringLiteral("&lt;b&gt;urgente&lt;/b&gt; &amp; &quot;subito&quot;</td></tr>")));
    // A short row gets empty cells.
    EXPECT_TRUE(html.contains(QStringLiteral("<tr>") + text +
                              QString::fromUtf8("Citt\u00e0 \u20ac</td><td style=\"text-align: left;\"></td></tr>")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</table></body></html>")));
    const QByteArray bytes = spreadsheetDocument(QStringLiteral("Riepilogo Prove"), cols, rows);
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_TRUE(bytes.contains(QByteArray("Citt\xe0 \x80")));
    // A line break inside a value does not break the one-line document.
    EXPECT_EQ(htmlEscape(QStringLiteral("a\r\nb")), QStringLiteral("a  b"));
}

namespace {
const RecordLayout& listLayout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        r.field(QStringLiteral("Nome"), 10);
        return r;
    }();
    return l;
}
void writeRecords(const QString& path, int n, int extraBytes = 0) {
    QByteArray bytes;
    Record r(listLayout());
    for (int i = 1; i <= n; ++i) {
        r.set(0, QStringLiteral("n%1").arg(i));
        bytes += r.bytes();
    }
    kvtest::writeFile(path, bytes + QByteArray(extraBytes, 'x'));
}
}  // namespace

TEST(ScanArchive, CompleteDamagedAndUnopenable) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Prova.pro"));
    QStringList seen;
    auto visit = [&](qint64 k, const Record& r) {
        seen << QStringLiteral("%1:%2").arg(k).arg(r.get(0));
        return true;
    };
    // Missing: created empty, nothing visited.
    ScanOutcome o = scanArchive(path, listLayout(), visit);
    EXPECT_TRUE(o.complete());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(seen.isEmpty());

    writeRecords(path, 3);
    o = scanArchive(path, listLayout(), visit);
    EXPECT_TRUE(o.complete());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1:n1"), QStringLiteral("2:n2"), QStringLiteral("3:n3")}));

    // A partial last record: refused from the size, nothing is visited, and the
    // fourth record is named.
    seen.clear();
    writeRecords(path, 3, 5);
    o = scanArchive(path, listLayout(), visit);
    EXPECT_EQ(o.status, ScanOutcome::Status::Incomplete);
    EXPECT_EQ(o.failedAt, 4);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(unreadableRecordText(o.failedAt, QString()).contains(QStringLiteral("posizione 4")));

    // A folder in place of the file cannot be opened.
    const QString folder = dir.filePath(QStringLiteral("Cartella.pro"));
    QDir(dir.path()).mkdir(QStringLiteral("Cartella.pro"));
    o = scanArchive(folder, listLayout(), visit);
    EXPECT_EQ(o.status, ScanOutcome::Status::OpenFailed);
}
