#include "shortdocs/breve_lists.h"

#include "common/fixed_field.h"

namespace kv {
namespace {

QString fit(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

}  // namespace

QString breveListLine(BreveKind kind, const Record& r) {
    const auto v = [&r](const char* field) { return trimBlanks(r.get(QLatin1String(field))); };
    const QString prefix = kind == BreveKind::Preventivo ? QStringLiteral("Prev. n. ") : QStringLiteral("DDT n. ");
    return prefix + fit(v("NumFatt") + QStringLiteral(" del ") + v("Data"), 25) + QStringLiteral("  ") +
           fit(v("Cliente"), 35) + QStringLiteral("  P.I. ") + fit(v("IvaCliente"), 11) + QStringLiteral("  Rif. ") +
           fit(v("Riferimenti"), 35) + QString::fromUtf8("  Tot. \u20ac ") + v("TotFattura");
}

bool breveIsPending(BreveKind kind, const Record& r) {
    const bool ticked = flagValue(trimBlanks(r.get(QStringLiteral("Saldata"))));
    return kind == BreveKind::Preventivo ? ticked : !ticked;
}

QString breveSearchToken(BreveKind kind) {
    return kind == BreveKind::Preventivo ? QStringLiteral("preventivi_pb") : QStringLiteral("ddt");
}

}  // namespace kv
