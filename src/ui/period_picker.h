#pragma once
// The two ends of a summary's period, each picked from lists: a day "01".."31"
// and a month by its Italian name, with the year (typed elsewhere on the form)
// shown beside them. Nothing can be typed into the lists; a text that is not one
// of their values is emptied when the focus leaves it.
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace kv {

struct PeriodEnd {
    QComboBox* day = nullptr;
    QComboBox* month = nullptr;
    QLabel* year = nullptr;  // design text "ANNO"
};

// A group box titled `title` holding "Giorno:", the day list, "Mese:", the month
// list and the year label, named `dayName`, `monthName` and `yearName`; both lists
// start empty with no item selected.
QGroupBox* periodEndBox(QWidget* parent, const QString& title, const char* dayName, const char* monthName,
                        const char* yearName, PeriodEnd* out);

// Empties both lists of an end and leaves no item selected.
void clearPeriodEnd(const PeriodEnd& end);

// The month number "01".."12" of a month name (trimmed, a-z taken as A-Z), or empty.
QString periodMonthNumber(const QString& name);

}  // namespace kv
