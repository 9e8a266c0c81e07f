#pragma once
// What every registry card form says after a save or over an empty archive,
// word for word.
#include <QString>

namespace kvtest {

inline const QString kEmpty = QStringLiteral("L'archivio non contiene nessuna scheda.");
inline const QString kInserted = QString::fromUtf8("La scheda corrente \u00e8 stata inserita in archivio.");
inline const QString kUpdated =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

}  // namespace kvtest
