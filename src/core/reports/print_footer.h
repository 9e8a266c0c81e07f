#pragma once
#include <QDateTime>
#include <QString>

namespace kv {

// The footer of the card prints: "Stampa eseguita in data dd/mm/yyyy alle ore hh:mm:ss".
QString printFooter(const QDateTime& now);

}  // namespace kv
