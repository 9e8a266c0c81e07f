#include "app/help_texts.h"

#include "common/help_page.h"

namespace kv {
namespace {

const QString kGeneralPage = QStringLiteral("app/generale");
constexpr int kFirstDocumentsParagraph = 80;
constexpr int kDocumentsParagraphs = 19;

}  // namespace

QStringList generalHelpParagraphs() { return helpParagraphs(kGeneralPage); }

QString generalHelpText() { return helpPageText(kGeneralPage); }

QStringList documentsHelpParagraphs() {
    return generalHelpParagraphs().mid(kFirstDocumentsParagraph - 1, kDocumentsParagraphs);
}

QString documentsHelpText() { return helpText(documentsHelpParagraphs()); }

}  // namespace kv
