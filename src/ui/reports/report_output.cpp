#include "ui/reports/report_output.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <algorithm>

#include "common/clock.h"
#include "common/program_folder.h"
#include "common/save_file.h"
#include "reports/pdf_info.h"
#include "reports/print_file_name.h"
#include "ui/reports/report_fonts.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/shell.h"

namespace kv {

namespace {
ReportOutput::Handler& handler() {
    static ReportOutput::Handler h;
    return h;
}

const QString kProducer = QStringLiteral("Kavelto 9.0");

// The file a print to a file is offered as: named after what the pages hold, in
// the program folder. The print dialog alone would offer a name made of the
// print job's name, which every card or every list shares, in the folder the
// program was started from or in the user's home.
QString printFile(const PageModel& pages) {
    return ProgramFolder::file(printFileName(pages.fileName.isEmpty() ? pages.title : pages.fileName));
}

void preparePrinter(QPrinter& printer, const PageModel& pages) {
    // A PDF file's name makes the printer a PDF writer: the printer that was
    // chosen (the system's default one) stays the one offered first.
    const QPrinter::OutputFormat format = printer.outputFormat();
    printer.setOutputFileName(printFile(pages));
    printer.setOutputFormat(format);
    printer.setFullPage(true);
    printer.setPageLayout(pages.pageLayout());
    printer.setDocName(pages.title);
    printer.setCopyCount(std::max(1, pages.copies));
}

QRectF toDevice(const QRectF& r, double sx, double sy) {
    return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
}

QString pdfDate(const QDateTime& t) { return QStringLiteral("D:") + t.toString(QStringLiteral("yyyyMMddHHmmss")); }
}  // namespace

void ReportOutput::setHandler(Handler h) { handler() = std::move(h); }

QString ReportOutput::printErrorText() {
    return QString::fromUtf8(
        "Attenzione: non è stato possibile stampare il documento.\n\r\n\r"
        "Verificare che la stampante sia installata, accesa e collegata, quindi riprovare.");
}

QString ReportOutput::pdfErrorText(const QString& fileName) {
    return saveFailedText(
        QString::fromUtf8("Attenzione: non è stato possibile creare il file PDF \"%1\".").arg(fileName),
        ProgramFolder::file(fileName));
}

void ReportOutput::paintPage(QPainter& p, const Page& page, double sx, double sy) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double s = (sx + sy) / 2;
    for (const PageRect& r : page.rects) {
        const QRectF d = toDevice(r.rect, sx, sy);
        if (r.fill.isValid()) p.fillRect(d, r.fill);
        if (r.frame.isValid()) {
            p.setPen(QPen(r.frame, r.frameWidth * s));
            p.setBrush(Qt::NoBrush);
            p.drawRect(d);
        }
    }
    for (const PageImage& i : page.images) p.drawImage(toDevice(i.target, sx, sy), i.image);
    for (const PageLine& l : page.lines) {
        p.setPen(QPen(l.color, l.width * s, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QLineF(l.line.x1() * sx, l.line.y1() * sy, l.line.x2() * sx, l.line.y2() * sy));
    }
    // Texts are drawn in dots of the resolution they were measured at, in the
    // fonts measured (fixed in pixels of it): on any device each text is as wide
    // as the layout found it, not rounded to the device's own pixel sizes.
    const double ts = kReportTextDpi / 25.4;
    p.scale(sx / ts, sy / ts);
    for (const PageText& t : page.texts) {
        if (t.text.isEmpty()) continue;
        // The layout has fitted the text to its box: nothing is clipped, so that a
        // printer's rounding can never shave a character.
        p.setFont(reportQFont(t.font));
        p.setPen(t.color);
        p.drawText(toDevice(t.rect, ts, ts), int(t.align | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip,
                   t.text);
    }
    p.restore();
}

bool ReportOutput::paint(const PageModel& pages, QPagedPaintDevice* device, int from, int to) {
    QPainter painter;
    if (!painter.begin(device)) return false;
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    const int first = from > 0 ? from : 1;
    const int last = to > 0 ? qMin(to, int(pages.pages.size())) : int(pages.pages.size());
    for (int k = first; k <= last; ++k) {
        if (k > first && !device->newPage()) return false;
        paintPage(painter, pages.pages.at(k - 1), sx, sy);
    }
    return painter.end();
}

ReportOutput::Result ReportOutput::print(const PageModel& pages, QWidget* parent) {
    if (handler()) return handler()(Kind::Print, pages) ? Result::Printed : Result::Cancelled;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, pages);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, int(pages.pages.size()));
    if (Modal::run(&dialog) != QDialog::Accepted) return Result::Cancelled;
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    if (!paint(pages, &printer, from, to)) {
        Messages::warning(printErrorText(), parent);
        return Result::Failed;
    }
    return Result::Printed;
}

void ReportOutput::preview(const PageModel& pages, QWidget* parent) {
    if (handler()) {
        handler()(Kind::Preview, pages);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, pages);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral(" Anteprima di stampa"));
    dialog.setWindowState(Qt::WindowMaximized);
    bool failed = false;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
        p->setFullPage(true);
        if (!paint(pages, p)) failed = true;
    });
    // The pages are laid out already: the preview offers no page set-up.
    const QStringList hidden = {QCoreApplication::translate("QPrintPreviewDialog", "Portrait"),
                                QCoreApplication::translate("QPrintPreviewDialog", "Landscape"),
                                QCoreApplication::translate("QPrintPreviewDialog", "Page setup")};
    for (QAction* a : dialog.findChildren<QAction*>())
        if (hidden.contains(a->text())) a->setVisible(false);
    if (auto* widget = dialog.findChild<QPrintPreviewWidget*>()) {
        widget->setZoomMode(QPrintPreviewWidget::CustomZoom);
        widget->setZoomFactor(1.0);
    }
    Modal::run(&dialog);
    if (failed) Messages::warning(printErrorText(), parent);
}

QByteArray ReportOutput::pdfBytes(const PageModel& pages, const PdfInfo& info) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
        writer.setResolution(600);
        writer.setTitle(info.title);
        writer.setCreator(kProducer);
        writer.setPageLayout(pages.pageLayout());
        if (!paint(pages, &writer)) return {};
    }
    buffer.close();
    const QByteArray withInfo = pdfWithDocumentInfo(buffer.data(), {{"Title", info.title},
                                                                    {"Subject", info.subject},
                                                                    {"Author", kProducer},
                                                                    {"Creator", kProducer},
                                                                    {"Producer", kProducer},
                                                                    {"CreationDate", pdfDate(Clock::now())}});
    return withInfo.isEmpty() ? buffer.data() : withInfo;
}

bool ReportOutput::writePdf(const PageModel& pages, const QString& path, const PdfInfo& info, QString* error) {
    const QByteArray bytes = pdfBytes(pages, info);
    if (bytes.isEmpty()) {
        if (error) *error = QStringLiteral("PDF non generato");
        return false;
    }
    return saveWholeFile(path, bytes, error);
}

ReportOutput::PdfExport ReportOutput::exportPdf(const PageModel& pages, const QString& fileName, const PdfInfo& info,
                                                QWidget* parent) {
    const QString path = ProgramFolder::file(fileName);
    if (!writePdf(pages, path, info)) {
        Messages::warning(pdfErrorText(fileName), parent);
        return PdfExport::Failed;
    }
    if (!Shell::offerFile(QString::fromUtf8("L'esportazione della scheda in PDF è terminata con successo."), path,
                          QStringLiteral("Si vuole aprire il file?"), parent))
        return PdfExport::Kept;
    return PdfExport::Opened;
}

}  // namespace kv
