#pragma once
// The two ends of a summary's period, each picked from lists: a day "01".."31"
// and a month by its Italian name, with the year (typed elsewhere on the form)
// shown beside them. Nothing can be typed into the lists; a text that is not one
// of their values is emptied when the focus leaves it.
#include <QString>

#include "ui/section_form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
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

// The form of a summary's period: a year typed in txtAnno (four digits at most),
// criteria of its own, and the first and last day of the interval picked from
// lists, both in that year; "Visualizza riepilogo" checks them and opens the
// summary, which reads them from the form. A section form: closing it shows the
// main menu.
class PeriodForm : public SectionForm {
    Q_OBJECT
public:
    QLineEdit* txtAnno = nullptr;
    QComboBox* txtGiornoInizio = nullptr;
    QComboBox* txtMeseInizio = nullptr;
    QComboBox* txtGiornoFine = nullptr;
    QComboBox* txtMeseFine = nullptr;
    QLabel* lblAnnoInizio = nullptr;  // the year beside each end, as typed (trimmed)
    QLabel* lblAnnoFine = nullptr;
    QLabel* lblDataInizio = nullptr;  // hidden: the composed dates "dd/mm/yyyy"
    QLabel* lblDataFine = nullptr;
    QLabel* lblAttendere = nullptr;  // the wait notice: shown while the summary is read
    QPushButton* btnVisualizza = nullptr;
    QPushButton* btnEsci = nullptr;  // closes the form

protected:
    // Creates txtAnno on `parent`; the year labels follow what it holds.
    explicit PeriodForm(QWidget* parent);
    void createYear(QWidget* parent);
    // Adds to `root` the group boxes " Data inizio intervallo: " and " Data fine
    // intervallo: ", the wait notice "Caricamento riepilogo in corso. Attendere..."
    // and the row of "Esci" and "Visualizza riepilogo"; the date labels are hidden
    // children of `parent`.
    void addPeriod(QWidget* parent, QVBoxLayout* root);
    // Empties the day and month lists and shows the year beside them.
    void clearPeriod();
    void copyYear();
    // Hides the wait notice, shows `text` (a warning box, or a plain one) and
    // moves the focus to `focus` when given.
    void refuse(const QString& text, bool warning, QWidget* focus);
};

}  // namespace kv
