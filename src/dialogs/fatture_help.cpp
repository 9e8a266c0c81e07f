#include "dialogs/fatture_help.h"

#include <QFile>

#include "dialogs/guida.h"

// Resources of a static library are registered on first use.
static void registerFattureHelp() { Q_INIT_RESOURCE(kavelto_fatture_help); }

namespace kv {
namespace {

// One paragraph per line; blank lines between paragraphs are only there for
// whoever edits the file.
QStringList load() {
    registerFattureHelp();
    QFile f(QStringLiteral(":/help/fatture.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

}  // namespace

QString fattureHelpTitle() { return QStringLiteral("Applicazione Gestione Fatture XML."); }

QStringList fattureHelpParagraphs() {
    static const QStringList paragraphs = load();
    return paragraphs;
}

QString fattureHelpText() { return helpText(fattureHelpParagraphs()); }

}  // namespace kv
