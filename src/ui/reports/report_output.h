#pragma once
// Print, preview and PDF output of laid-out pages (reports/page_model.h). The
// three outputs paint the same pages with QPainter.
#include <QString>
#include <functional>

#include "ui/reports/page_model.h"

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace kv {

struct PdfInfo {
    QString title;
    QString subject;
};

class ReportOutput {
public:
    enum class Result { Printed, Cancelled, Failed };

    // Shows the print dialog (printer, pages, copies) and prints on the printer
    // chosen; a failure is reported to the user in Italian.
    static Result print(const PageModel& pages, QWidget* parent);

    // Shows the pages in the print preview, maximised, at 100 %; the preview
    // offers printing, zoom, full screen and closing.
    static void preview(const PageModel& pages, QWidget* parent);

    // Writes the pages as a PDF file at `path`, replacing an existing file only
    // once the new one is complete: on failure the previous file is intact and
    // `error` says why (the caller reports it; see pdfErrorText). Content streams
    // are compressed.
    static bool writePdf(const PageModel& pages, const QString& path, const PdfInfo& info, QString* error = nullptr);
    // The bytes of that file.
    static QByteArray pdfBytes(const PageModel& pages, const PdfInfo& info);

    // The export command of the cards and documents: writes ProgramFolder::file(fileName);
    // on failure warns (pdfErrorText); on success asks "L'esportazione della scheda in PDF
    // è terminata con successo.", where the file is and "Si vuole aprire il file?"
    // (Shell::offerFile) and, unless the answer is No, opens the file (Opened: the
    // answer was Sì; a file the desktop could not open has been reported).
    enum class PdfExport { Failed, Kept, Opened };
    static PdfExport exportPdf(const PageModel& pages, const QString& fileName, const PdfInfo& info, QWidget* parent);

    // Paints the pages on any paged device (printer, PDF writer), starting at the
    // paper's top-left corner; pages `from` to `to` (1-based, 0 = all). False when
    // painting cannot start.
    static bool paint(const PageModel& pages, QPagedPaintDevice* device, int from = 0, int to = 0);
    static void paintPage(QPainter& painter, const Page& page, double dotsPerMmX, double dotsPerMmY);

    // The messages of failed outputs.
    static QString printErrorText();
    static QString pdfErrorText(const QString& fileName);

    // Tests receive the pages instead of a printer or a preview window; for Print
    // the handler's answer says whether the pages were printed.
    enum class Kind { Print, Preview };
    using Handler = std::function<bool(Kind, const PageModel&)>;
    static void setHandler(Handler h);
};

}  // namespace kv
