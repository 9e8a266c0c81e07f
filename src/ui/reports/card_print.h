#pragma once
// The print of a registry card (customer, vehicle, supplier, article, equipment,
// maintenance appointment): one A4 page with a title, 24 rows of caption and value
// and the footer "Stampa eseguita in data dd/mm/yyyy alle ore hh:mm:ss", from the
// shared card template ":/reports/scheda.json". Where long values run it on to
// more pages, each added page opens with the title and the first row, and every
// page says "Pagina N di M". The picture of the template is its own; the
// workshop's logo is not used here.
#include <QString>
#include <QVector>

#include "ui/reports/page_model.h"
#include "ui/reports/report.h"
#include "ui/reports/report_output.h"

class QWidget;

namespace kv {

struct CardRow {
    QString caption;
    PrintedText value;  // its own captions, if any, print at the template's size too
};

class CardPrint {
public:
    static constexpr int kRows = 24;

    // The filled template (portrait): `title` in txtTitolo, row n's caption in
    // titCampo<nn> and its value in txtCampo<nn> (rows past the 24th are ignored,
    // missing ones print empty), txtCalce with today's date and the time now.
    // Values print exactly as given: the caller passes them trimmed.
    static Report report(const QString& title, const QVector<CardRow>& rows);
    // Its pages; a print of them to a file is offered under `printName`, the
    // card's kind and what tells it from the others ("Cliente 12 Rossi Mario").
    static PageModel pages(const QString& title, const QVector<CardRow>& rows, const QString& printName);

    // The three commands of the card forms. The PDF goes to the program folder
    // under `fileName` ("Cliente.pdf", ...), with title and subject "Scheda informativa".
    static void print(const QString& title, const QVector<CardRow>& rows, const QString& printName, QWidget* parent);
    static void preview(const QString& title, const QVector<CardRow>& rows, const QString& printName, QWidget* parent);
    static ReportOutput::PdfExport exportPdf(const QString& title, const QVector<CardRow>& rows,
                                             const QString& fileName, QWidget* parent);
};

}  // namespace kv
