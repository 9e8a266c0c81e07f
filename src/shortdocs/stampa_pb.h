#pragma once
// The print, preview and PDF export of the 30-line documents: one A4 page filled
// from what the form shows, stored or not, computing nothing: the line amounts
// and the totals print as the form shows them (empty where an edit emptied
// them), and the form is left as it is. Where long values run
// it on to more pages, each added page opens with the document's number and date
// (and the columns' captions where it continues the lines), and every page says
// "Pagina N di M". TfrmStampaPrev_PB, TfrmAnteprimaPrev_PB and
// TfrmCrea_PDF_Prev_PB serve the short estimate; TfrmStampaDDT_PB,
// TfrmAnteprimaDDT_PB and TfrmCrea_PDF_DDT_PB the short transport document.
#include <QImage>
#include <functional>

#include "dialogs/print_command_dialog.h"
#include "shortdocs/breve_record.h"
#include "ui/reports/page_model.h"
#include "ui/reports/report.h"

namespace kv {

class TfrmBreve;

enum class BreveOutput { Print, Preview, Pdf };

// The page template of a document for one output (the preview's and the PDF's
// copies differ from the paper's in a few widths, fonts and the privacy
// sentence), filled from the form on screen with `logo` in its logo box.
Report breveReport(const TfrmBreve* form, BreveOutput output, const QImage& logo);
// The same from the texts of the form's controls, by control name ("txtCliente",
// "memTarga", "txtQuant07").
Report breveReport(BreveKind kind, BreveOutput output, const std::function<QString(const QString& control)>& control,
                   const QImage& logo);

class BrevePrintDialog : public PrintCommandDialog {
    Q_OBJECT
public:
    BreveKind kind() const { return kind_; }
    BreveOutput output() const { return output_; }
    // The page of the form on screen, laid out as it stands.
    PageModel pages() const;

public slots:
    // Print and preview close the dialog afterwards; the PDF export stays open
    // after a failure or a "No".
    void btnStampaClick() override;

protected:
    BrevePrintDialog(QWidget* owner, BreveKind kind, BreveOutput output);

private:
    BreveKind kind_;
    BreveOutput output_;
};

class TfrmStampaPrev_PB : public BrevePrintDialog {
    Q_OBJECT
public:
    explicit TfrmStampaPrev_PB(QWidget* owner);
};
class TfrmStampaDDT_PB : public BrevePrintDialog {
    Q_OBJECT
public:
    explicit TfrmStampaDDT_PB(QWidget* owner);
};
class TfrmAnteprimaPrev_PB : public BrevePrintDialog {
    Q_OBJECT
public:
    explicit TfrmAnteprimaPrev_PB(QWidget* owner);
};
class TfrmAnteprimaDDT_PB : public BrevePrintDialog {
    Q_OBJECT
public:
    explicit TfrmAnteprimaDDT_PB(QWidget* owner);
};
class TfrmCrea_PDF_Prev_PB : public BrevePrintDialog {
    Q_OBJECT
public:
    explicit TfrmCrea_PDF_Prev_PB(QWidget* owner);
};
class TfrmCrea_PDF_DDT_PB : public BrevePrintDialog {
    Q_OBJECT
public:
    explicit TfrmCrea_PDF_DDT_PB(QWidget* owner);
};

}  // namespace kv
