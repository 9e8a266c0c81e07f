#include "workcards/lavoro_rules.h"

#include <QStringList>

#include "common/fixed_field.h"
#include "common/help_page.h"

namespace kv {

bool leaveImportQuantity(const QString& text, QString* out) {
    if (trimBlanks(text).isEmpty()) {
        *out = QString();
        return true;
    }
    double v = 0;
    if (!readNumber(text, &v)) {
        *out = QStringLiteral("0");
        return true;
    }
    const double r = Arrotonda(v, 4);
    if (needsExponent(r)) return false;
    *out = numberText(r);
    return true;
}

QString lavoroHelpTitle() { return QStringLiteral("Emissione Schede di Lavoro."); }

QString lavoroHelpText() { return helpPageText(QStringLiteral("workcards/lavoro")); }

}  // namespace kv
