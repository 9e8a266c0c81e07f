#include "shortdocs/stampa_pb.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "shortdocs/breve_form.h"
#include "shortdocs/breve_report_texts.h"
#include "ui/reports/report_fonts.h"
#include "ui/reports/report_output.h"
#include "reports/print_file_name.h"

namespace kv {
namespace {

const char* const kIssuerLines[] = {"txtDitta",    "txtViaDitta", "txtCittaDitta",
                                    "txtIvaDitta", "txtLibero01", "txtLibero02"};
// The blank a text object leaves at each side of its text.
constexpr double kTextGapMm = 0.5;
const char* const kTotalHeadings[] = {"titTotImponibile", "titPercIva", "titTotImposta", "titTotIva", "titTotEsente"};

// The page template of a document with the differences of an output's copy;
// `number` is the text the number's box will hold.
Report pageTemplate(BreveKind kind, BreveOutput output, const QString& number) {
    const bool ddt = kind == BreveKind::DDT;
    QFile f(ddt ? QStringLiteral(":/reports/breve_ddt.json") : QStringLiteral(":/reports/breve_preventivo.json"));
    QJsonObject doc;
    if (f.open(QIODevice::ReadOnly)) doc = QJsonDocument::fromJson(f.readAll()).object();
    QJsonArray objects = doc.value(QStringLiteral("objects")).toArray();
    const auto edit = [&objects](const char* name, const char* key, const QJsonValue& value) {
        for (int i = 0; i < objects.size(); ++i) {
            QJsonObject o = objects.at(i).toObject();
            if (o.value(QStringLiteral("name")).toString() != QLatin1String(name)) continue;
            o.insert(QLatin1String(key), value);
            objects.replace(i, o);
        }
    };
    const auto textOf = [&objects](const char* name) {
        for (const QJsonValue v : objects)
            if (v.toObject().value(QStringLiteral("name")).toString() == QLatin1String(name))
                return v.toObject().value(QStringLiteral("text")).toString();
        return QString();
    };
    if (output != BreveOutput::Print && !ddt) {
        // The screen and file copies of the estimate: slightly wider number and
        // date, narrower issuer lines.
        edit("txtNumFatt", "w", 97);
        edit("txtData", "w", 97);
        for (const char* line : kIssuerLines) edit(line, "w", 77);
    }
    if (output == BreveOutput::Preview && !ddt) edit("titPrivacy", "w", 194);
    if (output == BreveOutput::Pdf && !ddt) {
        for (const char* heading : kTotalHeadings) edit(heading, "bold", false);
        // The file's number box takes the width of its text, so that a long
        // number is never cut; a short one keeps the box as drawn.
        double needed = 0, drawn = 0;
        for (const QJsonValue v : objects) {
            const QJsonObject o = v.toObject();
            if (o.value(QStringLiteral("name")).toString() != QLatin1String("txtNumFatt")) continue;
            ReportFont font;
            font.family =
                o.value(QStringLiteral("font"))
                    .toString(
                        doc.value(QStringLiteral("defaults")).toObject().value(QStringLiteral("font")).toString());
            font.pointSize = o.value(QStringLiteral("size")).toDouble();
            font.bold = o.value(QStringLiteral("bold")).toBool();
            needed = reportTextWidth(font, number) + 2 * kTextGapMm;
            drawn = o.value(QStringLiteral("w")).toDouble();
        }
        if (needed > drawn) edit("txtNumFatt", "w", needed);
    }
    // Every copy but the paper of the estimate names the customer's data without
    // "personali".
    if (ddt ? output != BreveOutput::Print : output == BreveOutput::Pdf)
        edit("titPrivacy", "text",
             textOf("titPrivacy").replace(QStringLiteral("I dati personali del"), QStringLiteral("I dati del")));
    doc.insert(QStringLiteral("objects"), objects);
    Report r;
    r.loadJson(QJsonDocument(doc).toJson());
    r.setOrientation(QPageLayout::Portrait);
    return r;
}

PrintCommandDialog::Design designOf(BreveKind kind, BreveOutput output) {
    const QString keep = QStringLiteral("\"Annulla\" per annullare l'operazione.");
    switch (output) {
    case BreveOutput::Print:
        return {kind == BreveKind::DDT ? QStringLiteral(" Stampa Documento di Trasporto")
                                       : QStringLiteral(" Stampa preventivo"),
                QSize(364, 287),
                QRect(18, 18, 326, 215),
                QRect(18, 243, 137, 28),
                QRect(208, 243, 137, 28),
                QStringLiteral("Stampa del documento"),
                QStringLiteral("L'operazione stampa su carta il documento con i dati digitati nei campi della "
                               "scheda.\n\nPremere il pulsante \"Stampa\" per avviare la stampa oppure ") +
                    keep,
                QStringLiteral("Stampa")};
    case BreveOutput::Preview:
        return {QStringLiteral(" Anteprima di stampa"),
                QSize(364, 287),
                QRect(18, 18, 326, 215),
                QRect(18, 243, 145, 28),
                QRect(200, 243, 145, 28),
                QStringLiteral("Anteprima di stampa"),
                QStringLiteral("L'operazione mostra in anticipo i dati che appariranno in stampa.\n\nFare clic su "
                               "\"Mostra anteprima\" per vedere il documento sullo schermo prima di stamparlo su "
                               "carta oppure ") +
                    keep,
                QStringLiteral("Mostra anteprima")};
    case BreveOutput::Pdf:
        break;
    }
    return {QStringLiteral(" Esporta in PDF"),
            QSize(363, 299),
            QRect(18, 18, 326, 223),
            QRect(18, 254, 137, 28),
            QRect(208, 254, 137, 28),
            QStringLiteral("Esporta in PDF"),
            QStringLiteral("L'operazione esporta in formato PDF il documento con i dati digitati nei campi della "
                           "scheda.\n\nPremere il pulsante \"Crea PDF\" per esportare il documento in un file PDF "
                           "oppure ") +
                keep,
            QStringLiteral("Crea PDF")};
}

}  // namespace

Report breveReport(BreveKind kind, BreveOutput output, const std::function<QString(const QString& control)>& control,
                   const QImage& logo) {
    const auto texts = breveReportTexts(breveTwin(kind), control);
    QString number;
    for (const auto& t : texts)
        if (t.first == QLatin1String("txtNumFatt")) number = t.second;
    Report r = pageTemplate(kind, output, number);
    r.setPicture(QStringLiteral("imgLogo"), logo);
    for (const auto& t : texts) r.setText(t.first, t.second);
    return r;
}

Report breveReport(const TfrmBreve* form, BreveOutput output, const QImage& logo) {
    return breveReport(
        form->twin().kind, output, [form](const QString& name) { return form->controlText(name); }, logo);
}

BrevePrintDialog::BrevePrintDialog(QWidget* owner, BreveKind kind, BreveOutput output)
    : PrintCommandDialog(owner, designOf(kind, output)), kind_(kind), output_(output) {}

PageModel BrevePrintDialog::pages() const {
    const TfrmBreve* form = breveForm(kind_);
    PageModel pages = breveReport(form, output_, logo()).layout();
    pages.fileName = documentPrintName(kind_ == BreveKind::DDT ? QStringLiteral("DDT") : QStringLiteral("Preventivo"),
                                       form->controlText(QStringLiteral("txtNumFatt")),
                                       form->controlText(QStringLiteral("txtData")));
    return pages;
}

void BrevePrintDialog::btnStampaClick() {
    switch (output_) {
    case BreveOutput::Print:
        ReportOutput::print(pages(), this);
        accept();
        return;
    case BreveOutput::Preview:
        ReportOutput::preview(pages(), this);
        accept();
        return;
    case BreveOutput::Pdf: {
        const PdfInfo info{brevePdfTitle(kind_), brevePdfTitle(kind_)};
        if (ReportOutput::exportPdf(pages(), brevePdfFile(kind_), info, this) == ReportOutput::PdfExport::Opened)
            accept();
        return;
    }
    }
}

TfrmStampaPrev_PB::TfrmStampaPrev_PB(QWidget* owner)
    : BrevePrintDialog(owner, BreveKind::Preventivo, BreveOutput::Print) {
    setObjectName(QStringLiteral("frmStampaPrev_PB"));
}
TfrmStampaDDT_PB::TfrmStampaDDT_PB(QWidget* owner) : BrevePrintDialog(owner, BreveKind::DDT, BreveOutput::Print) {
    setObjectName(QStringLiteral("frmStampaDDT_PB"));
}
TfrmAnteprimaPrev_PB::TfrmAnteprimaPrev_PB(QWidget* owner)
    : BrevePrintDialog(owner, BreveKind::Preventivo, BreveOutput::Preview) {
    setObjectName(QStringLiteral("frmAnteprimaPrev_PB"));
}
TfrmAnteprimaDDT_PB::TfrmAnteprimaDDT_PB(QWidget* owner)
    : BrevePrintDialog(owner, BreveKind::DDT, BreveOutput::Preview) {
    setObjectName(QStringLiteral("frmAnteprimaDDT_PB"));
}
TfrmCrea_PDF_Prev_PB::TfrmCrea_PDF_Prev_PB(QWidget* owner)
    : BrevePrintDialog(owner, BreveKind::Preventivo, BreveOutput::Pdf) {
    setObjectName(QStringLiteral("frmCrea_PDF_Prev_PB"));
}
TfrmCrea_PDF_DDT_PB::TfrmCrea_PDF_DDT_PB(QWidget* owner) : BrevePrintDialog(owner, BreveKind::DDT, BreveOutput::Pdf) {
    setObjectName(QStringLiteral("frmCrea_PDF_DDT_PB"));
}

}  // namespace kv
