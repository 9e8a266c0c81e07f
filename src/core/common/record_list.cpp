#include "common/record_list.h"

#include <algorithm>

namespace kv {

RecordList listRecords(const QString& path, const RecordLayout& layout,
                       const std::function<ListVerdict(const Record&)>& rule,
                       const std::function<QString(const Record&)>& line) {
    RecordList out;
    out.scan = scanArchive(path, layout, [&](qint64 k, const Record& r) {
        ListVerdict v = rule(r);
        if (v.kind == ListVerdict::In || v.kind == ListVerdict::ListedUnreadable) out.entries.push_back({line(r), k});
        if (v.kind == ListVerdict::Unreadable || v.kind == ListVerdict::ListedUnreadable) {
            v.bad.position = k;
            out.skipped.push_back(std::move(v.bad));
        }
        return true;
    });
    return out;
}

namespace {

QString recordName(const UnreadableValue& u, const QString& path) {
    QString s = QStringLiteral("la scheda in posizione %1 ").arg(u.position) + ofArchive(path);
    if (!u.key.isEmpty()) s += QStringLiteral(" (%1)").arg(u.key);
    return s;
}

}  // namespace

QString unreadableValuesText(const RecordList& list, const QString& consequence) {
    return unreadableValuesText(list.skipped, consequence, list.scan.path);
}

QString unreadableValuesText(const std::vector<UnreadableValue>& skipped, const QString& consequence,
                             const QString& path) {
    if (skipped.empty()) return QString();
    QString text;
    if (skipped.size() == 1) {
        const UnreadableValue& u = skipped.front();
        text = QStringLiteral("Attenzione: ") + recordName(u, path) +
               QString::fromUtf8(" riporta nel campo \"%1\" un valore non leggibile (\"%2\").").arg(u.field, u.value);
    } else {
        text = QStringLiteral("Attenzione: %1 schede %2 riportano valori non leggibili:")
                   .arg(skipped.size())
                   .arg(ofArchive(path));
        const size_t shown = std::min<size_t>(skipped.size(), 10);
        for (size_t i = 0; i < shown; ++i) {
            const UnreadableValue& u = skipped[i];
            QString name = QStringLiteral("posizione %1").arg(u.position);
            if (!u.key.isEmpty()) name += QStringLiteral(" (%1)").arg(u.key);
            text += QString::fromUtf8("\n- %1, campo \"%2\": \"%3\"").arg(name, u.field, u.value);
        }
        if (skipped.size() > shown) text += QStringLiteral("\n- ... e altre %1 schede.").arg(skipped.size() - shown);
    }
    if (!consequence.isEmpty()) text += QStringLiteral("\n\r\n\r") + consequence;
    return text;
}

QString listNotMadeText() { return QString::fromUtf8("L'elenco non \u00e8 stato compilato."); }

QString totalNotMadeText() { return QString::fromUtf8("Il valore totale non \u00e8 stato calcolato."); }

QString listRefusedText() {
    return listNotMadeText() + QStringLiteral(" Correggere i valori nelle schede e riaprire l'elenco.");
}

QString totalRefusedText() {
    return totalNotMadeText() + QStringLiteral(" Correggere i valori nelle schede e ripetere il calcolo.");
}

}  // namespace kv
