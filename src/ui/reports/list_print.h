#pragma once
// The print of a search or list dialog: a title, the list's fixed-width lines in
// a monospaced font over as many A4 landscape pages as they need, and after them
// "Stampa eseguita in data " with today's date (a list may ask for the time too).
#include <QString>
#include <QStringList>
#include <optional>

#include "ui/reports/page_model.h"
#include "ui/reports/report.h"

class QWidget;

namespace kv {

class ListPrint {
public:
    // The footer that also gives the time of printing.
    static QString footerWithTime() { return QStringLiteral("Stampa eseguita in data [DATE] alle ore [TIME]"); }

    // The filled list template (":/reports/riepilogo.json"): `title` in txtTitolo,
    // the lines in txtRiepilogo, heights set from the number of lines; `footer`,
    // when not empty, replaces the footer's text ([DATE] and [TIME] are expanded).
    // None when the template cannot be read.
    static std::optional<Report> report(const QString& title, const QStringList& lines,
                                        const QString& footer = QString());
    // Its pages, which a print to a file names after the list's title; none when
    // the template cannot be read.
    static std::optional<PageModel> pages(const QString& title, const QStringList& lines,
                                          const QString& footer = QString());

    // "Stampa": prints those pages through the print dialog. A template that
    // cannot be read is reported as a print that failed, and no print dialog
    // opens. True when the pages went to the printer; false when the user
    // cancelled or printing failed.
    static bool print(const QString& title, const QStringList& lines, QWidget* parent,
                      const QString& footer = QString());

    // Heights of the list in the template, in millimetres: one line and the band's
    // room below the last line.
    static constexpr double kLineHeight = 12.822 * 25.4 / 96.0;
    static constexpr double kBandExtra = 10.0 * 25.4 / 96.0;
};

}  // namespace kv
