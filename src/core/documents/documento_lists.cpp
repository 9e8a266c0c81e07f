#include "documents/documento_lists.h"

namespace kv {
namespace {

QString fit(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

}  // namespace

QString documentoListLine(const Record& r) {
    const auto v = [&r](const char* field) { return r.get(QLatin1String(field)).trimmed(); };
    return QStringLiteral("N. ") + fit(v("Numero"), 10) + QStringLiteral("  Data: ") + fit(v("Data"), 10) +
           QStringLiteral("  ") + fit(v("Aspetto"), 34) + QStringLiteral("  Cliente: ") +
           fit(v("Cognome") + QLatin1Char(' ') + v("Nome"), 30) + QStringLiteral("  CF: ") + fit(v("CodFisc"), 16) +
           QStringLiteral("  Tel. ") + v("Recapito");
}

}  // namespace kv
