#pragma once
// The texts of the work-card prints: what each object of the print templates
// receives from the card on screen. The caller passes the controls' texts by
// field name ("Cliente", "Quant01", ...) and the two check boxes; the values are
// trimmed here and printed literally, after their captions ("Targa:  ").
#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

#include "reports/printed_text.h"

namespace kv {

struct SchedaStampa {
    QHash<QString, QString> campi;  // field name -> control text
    bool garanzia = false;
    bool riconsegnato = false;

    QString value(const QString& name) const;  // trimmed; empty when absent
};

using TestiStampa = QVector<QPair<QString, PrintedText>>;  // (template object, text), in writing order

// The one-page card: header, customer, vehicle, acceptance and return, the five
// free-text sections, state, return flag, notes and the footer.
TestiStampa testiSchedaLavoro(const SchedaStampa& s, const QDateTime& now);
// The card with its twenty lines: the header objects, the line columns, the
// notes and the footer.
TestiStampa testiSchedaDettaglio(const SchedaStampa& s, const QDateTime& now);

}  // namespace kv
