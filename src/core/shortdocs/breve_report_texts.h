#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

#include "reports/printed_text.h"
#include "shortdocs/breve_record.h"

namespace kv {

// The printed page of a 30-line document, as texts: each pair is (object of the
// page template, text), in the order the page is filled. `control` gives the
// text of one of the form's controls by name ("txtCliente", "memTarga",
// "txtQuant07", "txtProvCliente"). Every text is trimmed (characters up to the
// blank at both ends) and printed as it stands: nothing is computed or
// reformatted, and a line prints in its own row even when the lines above it
// are empty. The captions before and between the values ("Note: ", "  C.F. ")
// are marked as such, so that the print keeps them at the template's size.
QList<QPair<QString, PrintedText>> breveReportTexts(const BreveTwin& twin,
                                                    const std::function<QString(const QString& control)>& control);

// The PDF file of the program folder ("Preventivo.pdf", "DDT.pdf") and its title
// and subject ("Preventivo", "DDT").
QString brevePdfFile(BreveKind kind);
QString brevePdfTitle(BreveKind kind);

}  // namespace kv
