#include "reports/print_footer.h"

#include "common/text.h"

namespace kv {

QString printFooter(const QDateTime& now) {
    return QStringLiteral("Stampa eseguita in data ") + dateText(now.date()) + QStringLiteral(" alle ore ") +
           now.time().toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace kv
