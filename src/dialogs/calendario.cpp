#include "dialogs/calendario.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <functional>

#include "common/clock.h"
#include "common/text.h"
#include "ui/calendar_year.h"
#include "ui/modal.h"
#include "ui/text_rules.h"

namespace kv {
namespace {

// The days an invoice or a document can carry: the calendar offers no other.
const QDate kFirstDay(1900, 1, 1);
const QDate kLastDay(2099, 12, 31);

// How a day is chosen, as both notices of the picker say it: a date months or
// years away is reached by the page keys (a month each) and by the year in the
// calendar's heading (a click on it opens a box where the year is written).
QString howToChoose() {
    return QString::fromUtf8(
        "il giorno con le frecce o con un clic, il mese con Pag\u2191 e Pag\u2193, l'anno con un clic sull'anno in "
        "alto; poi Invio o \"Importa\".");
}

// The keys of the calendar's grid of days. The day is chosen with the arrows,
// the page keys or the mouse. A character typed chooses nothing (the calendar's
// own typed date entry is off: it turned a date typed at a steady pace into
// another one) and is named, so that no one takes the day selected for the date
// typed; until a day is then chosen (moved to, or clicked), neither Enter nor
// "Importa" takes the day selected, which the user did not choose: a date typed
// and ended by Enter at once would otherwise write today's date in its place.
// Enter takes the day selected, as "Importa" does; an Enter that only
// repeats because it is held down (the Enter that opened the picker from its
// field) takes nothing. A repeat is not always marked as one: on X11 a held key
// comes as a release and a new press at the same time, and Qt marks it only
// when it finds both at once; a press at the very time of the key's release is
// that key held down, never a new press.
class CalendarKeys : public QObject {
public:
    CalendarKeys(QWidget* grid, std::function<void()> take, bool* typed)
        : QObject(grid), grid_(grid), take_(std::move(take)), typed_(typed) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (e->type() == QEvent::KeyRelease) {
            if (enter) enterReleasedAt_ = k->timestamp();
            return false;
        }
        if (enter) {
            const bool held = k->isAutoRepeat() || (k->timestamp() != 0 && k->timestamp() == enterReleasedAt_);
            if (!held) take_();
            return true;
        }
        if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) return false;
        const QString text = k->text();
        if (text.isEmpty() || !text.at(0).isPrint()) return false;
        *typed_ = true;
        showFieldNotice(
            grid_, refusedCharText(text) + QStringLiteral(". La data si sceglie sul calendario: ") + howToChoose());
        return true;
    }

private:
    QWidget* grid_;
    std::function<void()> take_;
    bool* typed_;
    quint64 enterReleasedAt_ = 0;  // when Enter was last released (0: not yet, or not known)
};

}  // namespace

TfrmCalendario::TfrmCalendario(QWidget* parent) : SmallDialog(parent) {
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(QStringLiteral(" Importazione data"));
    setFixedSize(360, 330);
    QWidget* b = this;

    lblCampo001 = new QLabel(QStringLiteral("Importare una data:"), b);
    lblCampo001->setObjectName(QStringLiteral("lblCampo001"));
    lblCampo001->setGeometry(20, 12, 320, 22);

    calAppuntamenti = new QCalendarWidget(b);
    calAppuntamenti->setObjectName(QStringLiteral("calAppuntamenti"));
    calAppuntamenti->setGeometry(20, 40, 320, 220);
    calAppuntamenti->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    calAppuntamenti->setFirstDayOfWeek(Qt::Monday);
    calAppuntamenti->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calAppuntamenti->setDateEditEnabled(false);
    calAppuntamenti->setDateRange(kFirstDay, kLastDay);
    // Today, or the nearest day the calendar holds when the clock is outside them.
    calAppuntamenti->setSelectedDate(qBound(kFirstDay, Clock::today(), kLastDay));
    // The day chosen is always one of the month shown: a month reached by the
    // arrows beside its name, the list of months, the year box or the mouse wheel
    // takes the same day (its last when the month is shorter), so that "Importa"
    // and Enter never take a day that the calendar no longer shows.
    connect(calAppuntamenti, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        const QDate chosen = calAppuntamenti->selectedDate();
        if (chosen.year() == year && chosen.month() == month) return;
        const int last = QDate(year, month, 1).daysInMonth();
        calAppuntamenti->setSelectedDate(QDate(year, month, std::min(chosen.day(), last)));
    });
    if (auto* grid = calAppuntamenti->findChild<QAbstractItemView*>()) {
        grid->installEventFilter(new CalendarKeys(
            grid, [this] { btnImportaDataClick(); }, &typed_));
        // A day chosen takes back the notice of a character typed.
        const auto chosen = [this, grid] {
            typed_ = false;
            clearFieldNotice(grid);
        };
        connect(calAppuntamenti, &QCalendarWidget::selectionChanged, grid, chosen);
        connect(calAppuntamenti, &QCalendarWidget::clicked, grid, chosen);
    }
    keysBackToDaysAfterYear(calAppuntamenti);

    btnImportaData = new QPushButton(QStringLiteral("Importa"), b);
    btnImportaData->setObjectName(QStringLiteral("btnImportaData"));
    btnImportaData->setGeometry(90, 280, 120, 32);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), b);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(220, 280, 120, 32);

    lblMemory = new QLabel(b);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    connect(btnImportaData, &QPushButton::clicked, this, &TfrmCalendario::btnImportaDataClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmCalendario::btnAnnullaClick);
}

void TfrmCalendario::btnImportaDataClick() {
    if (typed_) {
        // Characters were typed and no day was chosen since: the day selected
        // is not the date the user meant.
        if (auto* grid = calAppuntamenti->findChild<QAbstractItemView*>())
            showFieldNotice(grid, QStringLiteral("Nessuna data importata: i caratteri scritti non scelgono una data. "
                                                 "Scegliere sul calendario ") +
                                      howToChoose());
        return;
    }
    if (targets().write(lblMemory->text(), dateText(calAppuntamenti->selectedDate()))) accept();
}

void TfrmCalendario::btnAnnullaClick() { reject(); }

void TfrmCalendario::open(QWidget* owner, const QString& token) {
    runDialog<TfrmCalendario>(owner, [&](TfrmCalendario* d) { d->lblMemory->setText(token); });
}

PickTargets<const QString&>& TfrmCalendario::targets() {
    static PickTargets<const QString&> table;
    return table;
}

}  // namespace kv
