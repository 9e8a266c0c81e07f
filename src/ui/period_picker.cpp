#include "ui/period_picker.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/fixed_field.h"
#include "common/period_check.h"
#include "common/record_layout.h"
#include "common/text.h"
#include "ui/escape_button.h"
#include "ui/find_in_list.h"
#include "ui/list_only_combo.h"
#include "ui/field_helpers.h"
#include "ui/messages.h"
#include "ui/text_rules.h"

namespace kv {
namespace {

QStringList monthItems() {
    QStringList out;
    for (const char* m : kMonthNames) {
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

QString periodMonthNumber(const QString& name) { return monthNumberOf(name); }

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

PeriodForm::PeriodForm(QWidget* parent) : SectionForm(parent) {}

void PeriodForm::createYear(QWidget* parent) {
    txtAnno = new QLineEdit(parent);
    txtAnno->setObjectName(QStringLiteral("txtAnno"));
    txtAnno->setMaximumWidth(80);
    limitTypedLength(txtAnno, 4);
    addKeyFilter(txtAnno, KeyRule::Digits);
    // The year labels follow the year as it is typed.
    connect(txtAnno, &QLineEdit::textChanged, this, &PeriodForm::copyYear);
}

void PeriodForm::addPeriod(QWidget* parent, QVBoxLayout* root) {
    auto* dates = new QHBoxLayout;
    PeriodEnd first, last;
    dates->addWidget(periodEndBox(parent, QStringLiteral(" Data inizio intervallo: "), "txtGiornoInizio",
                                  "txtMeseInizio", "lblAnnoInizio", &first));
    dates->addWidget(periodEndBox(parent, QStringLiteral(" Data fine intervallo: "), "txtGiornoFine", "txtMeseFine",
                                  "lblAnnoFine", &last));
    root->addLayout(dates);
    txtGiornoInizio = first.day;
    txtMeseInizio = first.month;
    lblAnnoInizio = first.year;
    txtGiornoFine = last.day;
    txtMeseFine = last.month;
    lblAnnoFine = last.year;

    lblAttendere = new QLabel(QStringLiteral("Caricamento riepilogo in corso. Attendere..."), parent);
    lblAttendere->setObjectName(QStringLiteral("lblAttendere"));
    lblAttendere->setAlignment(Qt::AlignCenter);
    lblAttendere->hide();
    root->addWidget(lblAttendere);
    root->addStretch();

    auto* buttons = new QHBoxLayout;
    btnEsci = new QPushButton(QStringLiteral("Esci"), parent);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    btnVisualizza = new QPushButton(QStringLiteral("Visualizza riepilogo"), parent);
    btnVisualizza->setObjectName(QStringLiteral("btnVisualizza"));
    for (QPushButton* b : {btnEsci, btnVisualizza}) {
        enterClicks(b);
        b->setMinimumSize(180, 34);
    }
    buttons->addWidget(btnEsci);
    buttons->addStretch();
    buttons->addWidget(btnVisualizza);
    root->addLayout(buttons);
    connect(btnEsci, &QPushButton::clicked, this, &QWidget::close);
    // Escape leaves the window as its "Esci" does, wherever the focus is.
    escapePresses(this, btnEsci);

    lblDataInizio = new QLabel(parent);
    lblDataInizio->setObjectName(QStringLiteral("lblDataInizio"));
    lblDataFine = new QLabel(parent);
    lblDataFine->setObjectName(QStringLiteral("lblDataFine"));
    for (QLabel* l : {lblDataInizio, lblDataFine}) l->hide();
}

void PeriodForm::copyYear() {
    const QString year = trimBlanks(txtAnno->text());
    lblAnnoInizio->setText(year);
    lblAnnoFine->setText(year);
}

void PeriodForm::clearPeriod() {
    clearPeriodEnd({txtGiornoInizio, txtMeseInizio, lblAnnoInizio});
    clearPeriodEnd({txtGiornoFine, txtMeseFine, lblAnnoFine});
    copyYear();
}

void PeriodForm::refuse(const QString& text, bool warning, QWidget* focus) {
    lblAttendere->hide();
    if (warning)
        Messages::warning(text, this);
    else
        Messages::plain(text, this);
    if (focus) focus->setFocus();
}

}  // namespace kv
