// PDF files, print and preview of laid-out pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include "common/save_file.h"
#include "ui/reports/list_print.h"
#include "reports/pdf_info.h"
#include "ui/reports/report.h"
#include "ui/reports/report_output.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/shell.h"

using namespace kv;

namespace {

class ReportOutputTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        QString error;
        ASSERT_TRUE(card.load(QStringLiteral(KAVELTO_FIXTURES "/reports/prova.json"), &error)) << error.toStdString();
        card.setText(QStringLiteral("txtTitolo"), QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"));
        card.setText(QStringLiteral("txtValore"), QString::fromUtf8("Nota [urgente] <b>Città</b> €"));
        QImage logo(40, 30, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        card.setPicture(QStringLiteral("imgLogo"), logo);
    }
    Report card;
};

// Sets the user's home for as long as it lives, as HOME names it.
class HomeAt {
public:
    explicit HomeAt(const QString& folder) : had_(qEnvironmentVariableIsSet("HOME")), before_(qgetenv("HOME")) {
        qputenv("HOME", QFile::encodeName(folder));
    }
    ~HomeAt() { had_ ? qputenv("HOME", before_) : qunsetenv("HOME"); }
    HomeAt(const HomeAt&) = delete;
    HomeAt& operator=(const HomeAt&) = delete;

private:
    bool had_;
    QByteArray before_;
};

TEST_F(ReportOutputTest, PdfHoldsTheTextsTheTitleAndTheSubject) {
    const QString path = file(QStringLiteral("Cliente.pdf"));
    QString error;
    ASSERT_TRUE(ReportOutput::writePdf(
        card.layout(), path, {QStringLiteral("Scheda informativa"), QString::fromUtf8("Scheda Lavoro è")}, &error))
        << error.toStdString();

    const QString text = kvtest::pdfText(path, {QStringLiteral("-layout")});
    EXPECT_TRUE(text.contains(QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Nota [urgente] <b>Città</b> €"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Stampa del 12/12/2026 alle 10:30:00")));

    const QString info = kvtest::pdfInfo(path);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Scheda informativa\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QString::fromUtf8("Subject:\\s+Scheda Lavoro è\\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts (A4)")));

    // Page contents are compressed: the texts are not readable in the raw file.
    const QByteArray raw = kvtest::readFile(path);
    EXPECT_TRUE(raw.contains("/FlateDecode"));
    EXPECT_FALSE(raw.contains("SCHEDA ANAGRAFICA"));
}

TEST_F(ReportOutputTest, PdfOfALongListHasEveryPage) {
    QStringList lines;
    for (int i = 1; i <= 200; ++i) lines << QStringLiteral("Articolo %1").arg(i, 4, 10, QLatin1Char('0'));
    const QString path = file(QStringLiteral("Elenco.pdf"));
    ASSERT_TRUE(ReportOutput::writePdf(ListPrint::pages(QStringLiteral("Materiali in esaurimento"), lines).value(),
                                       path, {QStringLiteral("Riepilogo dati"), QStringLiteral("Riepilogo dati")}));
    const QString info = kvtest::pdfInfo(path);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts (A4)")));
    const QString last = kvtest::pdfText(path, {QStringLiteral("-f"), QStringLiteral("4")});
    EXPECT_TRUE(last.contains(QStringLiteral("Articolo 0200")));
    EXPECT_TRUE(last.contains(QStringLiteral("Stampa eseguita in data 12/12/2026")));
}

TEST_F(ReportOutputTest, FailedWriteKeepsThePreviousFile) {
    const QString path = file(QStringLiteral("Scheda_di_Lavoro.pdf"));
    ASSERT_TRUE(
        ReportOutput::writePdf(card.layout(), path, {QStringLiteral("Fattura"), QStringLiteral("Scheda Lavoro")}));
    const QByteArray before = kvtest::readFile(path);

    setSaveFileFault([](const QString&) { return false; });
    card.setText(QStringLiteral("txtTitolo"), QStringLiteral("ALTRO"));
    QString error;
    EXPECT_FALSE(ReportOutput::writePdf(card.layout(), path,
                                        {QStringLiteral("Fattura"), QStringLiteral("Scheda Lavoro")}, &error));
    EXPECT_FALSE(error.isEmpty());
    setSaveFileFault(nullptr);
    EXPECT_EQ(kvtest::readFile(path), before);

    // A second export replaces the file.
    ASSERT_TRUE(
        ReportOutput::writePdf(card.layout(), path, {QStringLiteral("Fattura"), QStringLiteral("Scheda Lavoro")}));
    EXPECT_TRUE(kvtest::pdfText(path).contains(QStringLiteral("ALTRO")));
}

TEST_F(ReportOutputTest, ExportAsksToOpenTheFileAndReportsFailures) {
    const PdfInfo info{QStringLiteral("Scheda informativa"), QStringLiteral("Scheda informativa")};
    // The notice names where the file is.
    const QString question = QString::fromUtf8(
                                 "L'esportazione della scheda in PDF è terminata con successo.\r\n\r\n"
                                 "Il file è stato salvato in:\r\n") +
                             file(QStringLiteral("Cliente.pdf")) + QStringLiteral("\r\n\r\nSi vuole aprire il file?");

    // Sì: the file is opened.
    messages.answers = {true};
    EXPECT_EQ(ReportOutput::exportPdf(card.layout(), QStringLiteral("Cliente.pdf"), info, nullptr),
              ReportOutput::PdfExport::Opened);
    EXPECT_EQ(messages.texts(), QStringList({question}));
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened.front(), QUrl::fromLocalFile(file(QStringLiteral("Cliente.pdf"))));

    // No: written, not opened.
    messages.clear();
    messages.answers = {false};
    QFile::remove(file(QStringLiteral("Cliente.pdf")));
    EXPECT_EQ(ReportOutput::exportPdf(card.layout(), QStringLiteral("Cliente.pdf"), info, nullptr),
              ReportOutput::PdfExport::Kept);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("Cliente.pdf"))));
    EXPECT_EQ(shell.opened.size(), 1u);

    // A failed write: a warning naming the file, no question, the old file intact.
    messages.clear();
    const QByteArray before = kvtest::readFile(file(QStringLiteral("Cliente.pdf")));
    setSaveFileFault([](const QString&) { return false; });
    EXPECT_EQ(ReportOutput::exportPdf(card.layout(), QStringLiteral("Cliente.pdf"), info, nullptr),
              ReportOutput::PdfExport::Failed);
    setSaveFileFault(nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown.front().kind, Messages::Kind::Warning);
    EXPECT_EQ(messages.last(), ReportOutput::pdfErrorText(QStringLiteral("Cliente.pdf")));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Attenzione:")));
    EXPECT_TRUE(messages.last().contains(QStringLiteral("\"Cliente.pdf\"")));
    EXPECT_EQ(kvtest::readFile(file(QStringLiteral("Cliente.pdf"))), before);
    EXPECT_EQ(shell.opened.size(), 1u);

    // Sì, but no program opens PDF files: said, with the file's full path.
    messages.clear();
    Shell::setHandler([](const QUrl&) { return false; });
    messages.answers = {true};
    EXPECT_EQ(ReportOutput::exportPdf(card.layout(), QStringLiteral("Cliente.pdf"), info, nullptr),
              ReportOutput::PdfExport::Opened);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, question);
    EXPECT_EQ(messages.shown[1].kind, Messages::Kind::Warning);
    EXPECT_EQ(messages.shown[1].text, QString::fromUtf8("Attenzione: non \u00e8 stato possibile aprire il file \"") +
                                          file(QStringLiteral("Cliente.pdf")) +
                                          QStringLiteral("\".\n\r\n\rAccertarsi che il file sia presente e che sul "
                                                         "computer sia installato un programma in grado di aprirlo."));
}

TEST_F(ReportOutputTest, PreviewShowsEveryPageAtActualSize) {
    {
        kvtest::PrintRecorder recorder;
        ReportOutput::preview(card.layout(), nullptr);
        ASSERT_EQ(recorder.previewed.size(), 1u);
        EXPECT_TRUE(recorder.printed.empty());
        EXPECT_EQ(recorder.previewed.front().pages.pages.first().text(QStringLiteral("txtTitolo")),
                  QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"));
    }

    QStringList lines;
    for (int i = 0; i < 120; ++i) lines << QStringLiteral("riga %1").arg(i);
    modal.scripts.push_back([](QDialog* d) {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return 0;
        auto* widget = dialog->findChild<QPrintPreviewWidget*>();
        EXPECT_NE(widget, nullptr);
        if (!widget) return 0;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Anteprima di stampa"));
        EXPECT_TRUE(dialog->windowState() & Qt::WindowMaximized);
        dialog->show();
        kvtest::settle();
        EXPECT_EQ(widget->pageCount(), 3);
        EXPECT_EQ(widget->zoomMode(), QPrintPreviewWidget::CustomZoom);
        EXPECT_DOUBLE_EQ(widget->zoomFactor(), 1.0);
        EXPECT_EQ(widget->orientation(), QPageLayout::Landscape);
        for (QAction* a : dialog->findChildren<QAction*>())
            if (a->text() == QLatin1String("Page setup") || a->text() == QLatin1String("Portrait"))
                EXPECT_FALSE(a->isVisible());
        dialog->hide();
        return int(QDialog::Accepted);
    });
    ReportOutput::preview(ListPrint::pages(QStringLiteral("Riepilogo"), lines).value(), nullptr);
    EXPECT_EQ(modal.opened, QStringList({QStringLiteral("QPrintPreviewDialog")}));
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ReportOutputTest, PrintSeamReceivesThePages) {
    kvtest::PrintRecorder recorder;
    EXPECT_EQ(ReportOutput::print(card.layout(), nullptr), ReportOutput::Result::Printed);
    recorder.answer = false;
    EXPECT_EQ(ReportOutput::print(card.layout(), nullptr), ReportOutput::Result::Cancelled);
    ASSERT_EQ(recorder.printed.size(), 2u);
    EXPECT_EQ(recorder.printed.front().kind, ReportOutput::Kind::Print);
    EXPECT_EQ(recorder.printed.front().pages.pages.first().text(QStringLiteral("txtCalce")),
              QStringLiteral("Stampa del 12/12/2026 alle 10:30:00"));
    EXPECT_TRUE(modal.opened.isEmpty());
}

// The print dialog `d` that a print opened, shown and settled, as a user sees
// it; null (a failure added) when it is no print dialog.
QPrintDialog* shownPrintDialog(QDialog* d) {
    auto* dialog = qobject_cast<QPrintDialog*>(d);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return nullptr;
    dialog->show();
    kvtest::settle();
    return dialog;
}

// A print to a file is offered in the program folder, named after what it holds
// (the print's name where the pages name nothing else), made a plain file name,
// whatever folder the program was started from: the print dialog alone offers
// that folder when it lies in the user's home (the source folder, for a program
// a command started there), or the home. Printed to the file offered, the pages
// are there and nothing is written in the working folder; the preview's
// printer, whose print dialog the preview opens, offers the same file.
TEST_F(ReportOutputTest, PrintToFileIsOfferedInTheProgramFolder) {
    const kvtest::WorkingFolderElsewhere working;
    ASSERT_TRUE(working.taken());
    const HomeAt home(working.path());
    struct Case {
        const char* title;
        const char* fileName;
        const char* file;
    };
    const Case cases[] = {{"Sintesi fattura elettronica", "", "Sintesi fattura elettronica.pdf"},
                          {"Scheda informativa", "Articolo FLT/100", "Articolo FLT-100.pdf"},
                          {"Riepilogo dati", "Riepilogo clienti", "Riepilogo clienti.pdf"},
                          {"", "", "Stampa.pdf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        PageModel pages = card.layout();
        pages.title = QString::fromUtf8(c.title);
        pages.fileName = QString::fromUtf8(c.fileName);
        const QString offered = file(QString::fromUtf8(c.file));
        modal.scripts.push_back([&](QDialog* d) {
            QPrintDialog* dialog = shownPrintDialog(d);
            if (!dialog) return int(QDialog::Rejected);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            EXPECT_NE(name, nullptr);
            EXPECT_NE(printers, nullptr);
            if (!name || !printers) return int(QDialog::Rejected);
            EXPECT_EQ(name->text(), offered);
            printers->setCurrentIndex(printers->count() - 1);  // the print to a file (PDF)
            dialog->accept();
            return dialog->result();
        });
        EXPECT_EQ(ReportOutput::print(pages, nullptr), ReportOutput::Result::Printed);
        QFile printed(offered);
        EXPECT_TRUE(printed.open(QIODevice::ReadOnly));
        EXPECT_TRUE(printed.read(5) == "%PDF-");

        modal.scripts.push_back([&](QDialog* d) {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(d);
            EXPECT_NE(dialog, nullptr);
            if (dialog) EXPECT_EQ(dialog->printer()->outputFileName(), offered);
            return int(QDialog::Rejected);
        });
        ReportOutput::preview(pages, nullptr);
    }
    EXPECT_EQ(QDir(working.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
}

// Where a printer is set up, the print dialog offers it first, as it does the
// system's default printer: the file offered for a print to a file does not make
// the print one.
TEST_F(ReportOutputTest, ASetUpPrinterStaysTheOneOffered) {
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "no printer is set up on this machine: its print dialog offers the print to a file alone";
    modal.scripts.push_back([&](QDialog* d) {
        QPrintDialog* dialog = shownPrintDialog(d);
        if (!dialog) return int(QDialog::Rejected);
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        EXPECT_NE(printers, nullptr);
        EXPECT_EQ(dialog->printer()->outputFormat(), QPrinter::NativeFormat);
        if (printers)
            EXPECT_NE(printers->currentIndex(), printers->count() - 1) << printers->currentText().toStdString();
        dialog->hide();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(ReportOutput::print(card.layout(), nullptr), ReportOutput::Result::Cancelled);
    EXPECT_EQ(modal.unexpected, 0);
}

TEST(PdfInfoTest, UpdateNeedsATrailerAndEncodesTexts) {
    EXPECT_TRUE(pdfWithDocumentInfo("non un pdf", {{"Title", QStringLiteral("x")}}).isEmpty());
    EXPECT_EQ(pdfTextString(QString::fromUtf8("A(è)")), QByteArray("<FEFF0041002800E80029>"));
    const QByteArray pdf =
        "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\nxref\n0 2\n0000000000 65535 f\r\n0000000009 00000 n\r\n"
        "trailer\n<< /Size 2 /Root 1 0 R >>\nstartxref\n45\n%%EOF\n";
    const QByteArray out = pdfWithDocumentInfo(pdf, {{"Subject", QStringLiteral("S")}});
    ASSERT_TRUE(out.startsWith(pdf));
    const QByteArray tail = out.mid(pdf.size());
    EXPECT_TRUE(tail.startsWith("2 0 obj\n<<\n/Subject <FEFF0053>\n>>\nendobj\n"));
    EXPECT_TRUE(tail.contains("xref\n2 1\n" + QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n\r\n"));
    EXPECT_TRUE(tail.contains("/Size 3\n/Root 1 0 R\n/Info 2 0 R\n/Prev 45\n"));
    const qsizetype xref = out.lastIndexOf("\nxref\n") + 1;
    EXPECT_TRUE(tail.endsWith("startxref\n" + QByteArray::number(xref) + "\n%%EOF\n"));
}
}  // namespace
