#include "ui/period_picker.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "common/fixed_field.h"
#include "common/record_layout.h"
#include "common/text.h"
#include "ui/list_only_combo.h"
#include "ui/text_rules.h"

namespace kv {
namespace {

const char* const kMonths[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                               "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};

QStringList monthItems() {
    QStringList out;
    for (const char* m : kMonths) {
        QString name = QLatin1String(m);
        name[0] = name[0].toUpper();
        out << name;
    }
    return out;
}

QStringList dayItems() {
    QStringList out;
    for (int d = 1; d <= 31; ++d) out << RecordLayout::lineNo(d);
    return out;
}

bool validDay(const QString& text) {
    const QString t = trimBlanks(text);
    return t.size() == 2 && IsNumeric(t) && t.toInt() >= 1 && t.toInt() <= 31;
}

}  // namespace

QString periodMonthNumber(const QString& name) {
    const QString key = lowerAZ(trimBlanks(name));
    for (int i = 0; i < 12; ++i)
        if (key == QLatin1String(kMonths[i])) return RecordLayout::lineNo(i + 1);
    return QString();
}

void clearPeriodEnd(const PeriodEnd& end) {
    for (QComboBox* c : {end.day, end.month}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
}

QGroupBox* periodEndBox(QWidget* parent, const QString& title, const char* dayName, const char* monthName,
                        const char* yearName, PeriodEnd* out) {
    auto* box = new QGroupBox(title, parent);
    auto* l = new QHBoxLayout(box);
    out->day = new QComboBox(box);
    out->day->setObjectName(QLatin1String(dayName));
    out->day->addItems(dayItems());
    makeListOnly(out->day, validDay);
    out->month = new QComboBox(box);
    out->month->setObjectName(QLatin1String(monthName));
    out->month->addItems(monthItems());
    out->month->setMinimumWidth(140);
    makeListOnly(out->month, [](const QString& t) { return !periodMonthNumber(t).isEmpty(); });
    for (QComboBox* c : {out->day, out->month}) clearSelectionOnFocus(c);
    clearPeriodEnd(*out);
    out->year = new QLabel(QStringLiteral("ANNO"), box);
    out->year->setObjectName(QLatin1String(yearName));
    l->addWidget(new QLabel(QStringLiteral("Giorno:"), box));
    l->addWidget(out->day);
    l->addWidget(new QLabel(QStringLiteral("Mese:"), box));
    l->addWidget(out->month);
    l->addWidget(out->year);
    l->addStretch();
    return box;
}

}  // namespace kv
