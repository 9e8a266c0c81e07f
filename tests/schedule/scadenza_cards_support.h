#pragma once
// Schedule cards for the tests: a card built field by field, and a complete
// appointment as the card form stores it (derived date and time, both flags).
#include <initializer_list>
#include <ostream>
#include <utility>

#include "common/record_layout.h"
#include "schedule/scadenza_record.h"
#include "support/test_files.h"
#include "support/test_support.h"

namespace kvtest {

// A card with the given fields (name, UTF-8 text); the flags are "No" unless given.
inline kv::Record scadenzaCard(std::initializer_list<std::pair<const char*, const char*>> fields) {
    kv::Record r(kv::scadenzaLayout());
    r.set(QStringLiteral("DaConfermare"), QStringLiteral("No"));
    r.set(QStringLiteral("Effettuata"), QStringLiteral("No"));
    for (const auto& f : fields) r.set(QLatin1String(f.first), QString::fromUtf8(f.second));
    return r;
}

// An appointment on `date` ("dd/mm/yyyy") at `time` ("HH:mm") with `notice` days
// of notice, as the save stores it: day, month name, year, date and time derived.
inline kv::Record appointment(const char* date, const char* time, const char* notice, const char* marca = "Fiat",
                              const char* modello = "Panda", const char* targa = "AB123CD") {
    const QString d = QString::fromLatin1(date);
    const QString t = QString::fromLatin1(time);
    kv::Record r = scadenzaCard({{"Avviso", notice},
                                 {"Veicolo", "Autovettura"},
                                 {"Marca", marca},
                                 {"Modello", modello},
                                 {"Targa", targa},
                                 {"Manutenzione", "Tagliando"},
                                 {"Costo", "0,00"}});
    r.set(QStringLiteral("Giorno"), d.left(2));
    r.set(QStringLiteral("Mese"), kv::scadenzaMonths().at(d.mid(3, 2).toInt() - 1));
    r.set(QStringLiteral("Anno"), d.right(4));
    r.set(QStringLiteral("Data"), d);
    r.set(QStringLiteral("OreApp"), t.left(2));
    r.set(QStringLiteral("MinutiApp"), t.right(2));
    r.set(QStringLiteral("Ora"), t);
    return r;
}

}  // namespace kvtest
