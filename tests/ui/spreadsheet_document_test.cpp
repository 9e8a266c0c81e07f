#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "common/spreadsheet_document.h"

using namespace kv;

namespace {

const QString kTextCell =
    QStringLiteral("<td style=\"text-align: left; mso-number-format:'\\@';\" sdnum=\"1040;0;@\">");
const QString kPlainCell = QStringLiteral("<td style=\"text-align: left;\">");

TEST(SpreadsheetDocumentTest, CellsThatAreNotPlainNumbersAreMarkedAsText) {
    struct Case {
        const char* cell;
        bool number;
    };
    const Case cases[] = {
        // Leading zeros: postcodes, VAT numbers, telephone numbers.
        {"00100", false},
        {"01234567890", false},
        {"0331 123456", false},
        {"0039333123456", false},
        {"+39 333 1234567", false},
        // Tax codes, plates, dates, thousands dots and free text keep their form.
        {"RSSMRA80A01H501U", false},
        {"AB123CD", false},
        {"12/03/2026", false},
        {"1/2", false},
        {"12.000", false},
        {"1,", false},
        {",5", false},
        {"-", false},
        {"1,2,3", false},
        // Too wide for a spreadsheet's general format (or its 15 digits).
        {"123456789012", false},
        {"4000123412341234", false},
        // Plain numbers stay numbers, so that they can be summed.
        {"20121", true},
        {"3331234567", true},
        {"150,50", true},
        {"-3", true},
        {"0", true},
        {"0,5", true},
        {"12345678901", true},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(spreadsheetNumber(QString::fromLatin1(c.cell)), c.number);
        const QString html = spreadsheetHtml(QStringLiteral("Prova"), {{QStringLiteral("A"), 100}},
                                             {QStringList{QString::fromLatin1(c.cell)}});
        const bool empty = *c.cell == '\0';
        EXPECT_EQ(html.contains(kTextCell + QString::fromLatin1(c.cell) + QLatin1String("</td>")), !c.number && !empty);
        EXPECT_EQ(html.contains(kPlainCell + QString::fromLatin1(c.cell) + QLatin1String("</td>")), c.number || empty);
    }
}

// The spreadsheet program itself reads the file, where one is installed.
TEST(SpreadsheetDocumentTest, LibreOfficeKeepsLeadingZerosAndTheFormOfTexts) {
    QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) soffice = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the export is not read by a spreadsheet program.";

    const QStringList typed{QStringLiteral("01234"),
                            QStringLiteral("01234567890"),
                            QStringLiteral("0331 123456"),
                            QStringLiteral("+39 333 1234567"),
                            QStringLiteral("12/03/2026"),
                            QStringLiteral("RSSMRA80A01H501U"),
                            QStringLiteral("4000123412341234"),
                            QStringLiteral("20121")};
    std::vector<SpreadsheetColumn> columns;
    for (int i = 0; i < typed.size(); ++i) columns.push_back({QStringLiteral("C%1").arg(i + 1), 100});

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString xls = dir.filePath(QStringLiteral("Clienti.xls"));
    ASSERT_TRUE(writeSpreadsheet(xls, QStringLiteral("Riepilogo Clienti"), columns, {typed}));

    // A profile of its own, so that a LibreOffice the user has open is not disturbed.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                          QUrl::fromLocalFile(dir.filePath(QStringLiteral("profilo"))).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                      QStringLiteral("--outdir"), dir.path(), xls});
    ASSERT_TRUE(p.waitForFinished(-1)) << "LibreOffice did not finish";
    QFile csv(dir.filePath(QStringLiteral("Clienti.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << p.readAll().toStdString();
    QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& l : lines) l = l.trimmed();
    ASSERT_EQ(lines.size(), 2);
    QStringList cells = lines[1].split(QLatin1Char(','));
    for (QString& c : cells) c.remove(QLatin1Char('"'));
    EXPECT_EQ(cells, typed);
}

}  // namespace
