// The user manual "Guida.pdf": the one the build puts in the program folder and
// one written afresh, read back as text.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/avvio.h"
#include "app/manual.h"

using namespace kv;

namespace {

// The text of a PDF, one string per page.
QStringList pdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QChar('\f'));
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    // Each page ends with its number, which is no part of the text.
    static const QRegularExpression pageNumber(QStringLiteral("\\n\\s*\\d+\\s*$"));
    for (QString& page : pages) page.remove(pageNumber);
    return pages;
}

QString oneLine(QString text) { return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")); }

// The main menu's sections in their order on screen.
const char* const kSections[] = {"CLIENTI",      "AUTOMEZZI",  "SCHEDE LAVORO", "FORNITORI",   "AUTORICAMBI",
                                 "ATTREZZATURE", "INVENTARIO", "SCADENZARIO",   "FATTURE XML", "PREVENTIVI"};

// Each chapter starts a page with its title, in the menu's order, and holds every
// paragraph of its section's help before the next chapter begins.
void expectChapters(const QString& pdf) {
    const QStringList pages = pdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty()) << "pdftotext could not read " << pdf.toStdString();
    QStringList titles;
    QStringList bodies;  // the text of each chapter, all its pages
    for (const QString& page : pages) {
        const QString first = page.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
        if (first.startsWith(QLatin1String("Capitolo "))) {
            titles << first;
            bodies << QString();
        }
        if (!bodies.isEmpty()) bodies.last() += QLatin1Char(' ') + page;
    }
    QStringList want;
    for (size_t i = 0; i < std::size(kSections); ++i)
        want << QStringLiteral("Capitolo %1 - %2").arg(i + 1).arg(QLatin1String(kSections[i]));
    ASSERT_EQ(titles, want);

    const std::vector<MenuSectionHelp> help = mainMenuHelp();
    ASSERT_EQ(help.size(), std::size(kSections));
    for (size_t i = 0; i < help.size(); ++i) {
        SCOPED_TRACE(kSections[i]);
        EXPECT_GT(help[i].paragraphs.size(), 1) << "the section shows no help of its own";
        const QString body = oneLine(bodies.at(static_cast<int>(i)));
        for (const QString& p : help[i].paragraphs) EXPECT_TRUE(body.contains(oneLine(p))) << p.toStdString();
    }
}

TEST(Manual, TheProgramFolderHoldsOneChapterPerMainMenuSectionInTheMenusOrder) {
    ASSERT_TRUE(QFile::exists(QStringLiteral(KAVELTO_MANUAL)));
    expectChapters(QStringLiteral(KAVELTO_MANUAL));
}

TEST(Manual, IsWrittenWholeOrReportsWhyNot) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Guida.pdf"));
    QString error;
    ASSERT_TRUE(writeManual(path, &error)) << error.toStdString();
    expectChapters(path);
    // A folder that does not exist: the reason, and no file.
    const QString nowhere = dir.filePath(QStringLiteral("manca/Guida.pdf"));
    EXPECT_FALSE(writeManual(nowhere, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(nowhere));
}

}  // namespace
