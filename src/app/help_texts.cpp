#include "app/help_texts.h"

#include <QFile>

#include "dialogs/guida.h"

// Resources of a static library are registered on first use.
static void registerHelpResources() { Q_INIT_RESOURCE(kavelto_help); }

namespace kv {
namespace {

// The general help: one paragraph per line; blank lines between paragraphs are
// only there for whoever edits the file.
QStringList loadGeneralHelp() {
    registerHelpResources();
    QFile f(QStringLiteral(":/help/generale.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    const QString all = QString::fromUtf8(f.readAll());
    for (const QString& line : all.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

const QStringList& general() {
    static const QStringList paragraphs = loadGeneralHelp();
    return paragraphs;
}

constexpr int kFirstDocumentsParagraph = 80;
constexpr int kDocumentsParagraphs = 19;

}  // namespace

QStringList generalHelpParagraphs() { return general(); }

QString generalHelpText() { return helpText(general()); }

QStringList documentsHelpParagraphs() { return general().mid(kFirstDocumentsParagraph - 1, kDocumentsParagraphs); }

QString documentsHelpText() { return helpText(documentsHelpParagraphs()); }

}  // namespace kv
