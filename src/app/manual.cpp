#include "app/manual.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include "app/avvio.h"

namespace kv {

std::vector<ManualChapter> manualChapters() {
    std::vector<ManualChapter> out;
    int n = 0;
    for (const MenuSectionHelp& s : mainMenuHelp())
        out.push_back({QStringLiteral("Capitolo %1 - %2").arg(++n).arg(s.caption), s.paragraphs});
    return out;
}

namespace {

// The manual as one rich-text document: a title page, then each chapter on a
// page of its own. Every help text is escaped: it is shown as written.
QString manualHtml() {
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<h1 align=\"center\" style=\"font-size:28pt; margin-top:120px\">Kavelto 9.0</h1>");
    html += QStringLiteral("<p align=\"center\" style=\"font-size:16pt\">Guida all'uso del programma</p>");
    html += QStringLiteral(
        "<p align=\"center\" style=\"margin-top:40px\">Un capitolo per ciascuna sezione del menu "
        "principale, nell'ordine in cui vi compaiono:</p>");
    const std::vector<ManualChapter> chapters = manualChapters();
    for (const ManualChapter& c : chapters)
        html += QStringLiteral("<p align=\"center\" style=\"margin:2px\">%1</p>").arg(c.title.toHtmlEscaped());
    for (const ManualChapter& c : chapters) {
        html += QStringLiteral("<h2 style=\"page-break-before:always; color:#1F4E79\">%1</h2>")
                    .arg(c.title.toHtmlEscaped());
        for (const QString& p : c.paragraphs)
            html += QStringLiteral("<p align=\"justify\">%1</p>").arg(p.toHtmlEscaped());
    }
    html += QStringLiteral("</body></html>");
    return html;
}

}  // namespace

bool writeManual(const QString& path, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(QStringLiteral("Kavelto 9.0 - Guida"));
        pdf.setCreator(QStringLiteral("Kavelto 9.0"));
        // The document keeps margins of two centimetres of its own when it prints.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        pdf.setResolution(300);
        QTextDocument doc;
        QFont font(QStringLiteral("Sans Serif"));
        font.setPointSizeF(11);
        // A spacing too small to see keeps the letters apart: no ligatures, so the
        // text copied or searched in the manual is the help's text letter for letter.
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
        doc.setDefaultFont(font);
        doc.setHtml(manualHtml());
        doc.print(&pdf);
    }
    if (!file.commit()) return fail(file.errorString());
    return true;
}

}  // namespace kv
