#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QWheelEvent>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "common/clock.h"
#include "dialogs/calendario.h"
#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "einvoice/fatturexml.h"
#include "registries/attrezzature.h"
#include "shortdocs/breve_form.h"
#include "ui/field_helpers.h"
#include "ui/field_notice.h"
#include "ui/forms.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "test_targets.h"

using namespace kv;
using kvtest::DateTargetForm;

namespace {

class CalendarioTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        TfrmCalendario::targets().overrideRows(&rows);
        target = Forms::get<DateTargetForm>();
    }
    void TearDown() override {
        TfrmCalendario::targets().overrideRows(nullptr);
        UiTest::TearDown();
    }
    std::unique_ptr<TfrmCalendario> shown(const QString& token) {
        auto d = std::make_unique<TfrmCalendario>(target);
        d->lblMemory->setText(token);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
    using Row = PickTargets<const QString&>::Row;
    const std::vector<Row> rows = {
        {QStringLiteral("prova_data"),
         [](const QString& date) { Forms::get<DateTargetForm>()->txtData->setText(date); }},
        {QStringLiteral("prova_dataddt"),
         [](const QString& date) { Forms::get<DateTargetForm>()->txtDataDDT->setText(date); }},
    };
    DateTargetForm* target = nullptr;
};

// How the user ends the picker, after choosing (or not) a day.
enum class Finish { Return, KeypadEnter, Importa, Escape, Annulla };

// What the user does in the picker: types `typed` (a date, as into a field),
// presses `moves` (the arrows and the page keys), then ends it by `finish`.
struct PickerRun {
    QString typed;
    std::vector<Qt::Key> moves;
    Finish finish;
};

// A picker ended by Enter or "Importa" after characters typed, with no day
// chosen since: nothing is taken, the picker stays open and says why.
bool takesNothing(const PickerRun& run) {
    return !run.typed.isEmpty() && run.moves.empty() &&
           (run.finish == Finish::Return || run.finish == Finish::KeypadEnter || run.finish == Finish::Importa);
}

// The widgets of the calendar that the user sees.
QSet<QWidget*> shownParts(const QCalendarWidget* cal) {
    QSet<QWidget*> shown;
    for (QWidget* w : cal->findChildren<QWidget*>())
        if (w->isVisible()) shown.insert(w);
    return shown;
}

// The picker on screen, as the user meets it: the keys go to the widget that has
// the focus. The keys typed move no day and open nothing in the calendar (they
// are named as not taken); the arrows move the day; then the picker ends.
void useThePicker(TfrmCalendario* d, const PickerRun& run) {
    EXPECT_TRUE(kvtest::showActive(d));
    QWidget* keys = QApplication::focusWidget();
    EXPECT_TRUE(keys && d->calAppuntamenti->isAncestorOf(keys)) << "the calendar has not the focus";
    if (!keys) return;
    // Today, and nothing said: the key that opened the picker did not reach it.
    const QDate shownFirst = d->calAppuntamenti->selectedDate();
    EXPECT_EQ(shownFirst, QDate(2026, 12, 12));
    EXPECT_TRUE(fieldNoticeText(keys).isEmpty()) << fieldNoticeText(keys).toStdString();
    const QSet<QWidget*> partsBefore = shownParts(d->calAppuntamenti);

    QTest::keyClicks(keys, run.typed);
    EXPECT_EQ(d->calAppuntamenti->selectedDate(), shownFirst) << "typing moved the day";
    EXPECT_EQ(shownParts(d->calAppuntamenti), partsBefore) << "typing opened something in the calendar";
    EXPECT_TRUE(d->isVisible());
    if (!run.typed.isEmpty()) {
        const QString last = run.typed.right(1);
        EXPECT_TRUE(fieldNoticeText(keys).startsWith(QStringLiteral("Carattere non ammesso: ") + last))
            << fieldNoticeText(keys).toStdString();
    }

    for (Qt::Key k : run.moves) QTest::keyClick(QApplication::focusWidget(), k);
    if (!run.moves.empty()) EXPECT_TRUE(fieldNoticeText(keys).isEmpty()) << "a day chosen keeps the notice";

    switch (run.finish) {
    case Finish::Return:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case Finish::KeypadEnter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Finish::Escape:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    case Finish::Importa:
        QTest::mouseClick(d->btnImportaData, Qt::LeftButton);
        break;
    case Finish::Annulla:
        QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
        break;
    }
    if (takesNothing(run)) {
        EXPECT_TRUE(d->isVisible()) << "the picker took a day the user did not choose";
        EXPECT_TRUE(fieldNoticeText(keys).startsWith(QStringLiteral("Nessuna data importata: i caratteri scritti")))
            << fieldNoticeText(keys).toStdString();
        // A day clicked is chosen: then the picker takes it.
        QAbstractItemView* grid = d->calAppuntamenti->findChild<QAbstractItemView*>();
        ASSERT_TRUE(grid);
        const QModelIndex day = grid->currentIndex();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(day).center());
        EXPECT_TRUE(fieldNoticeText(keys).isEmpty()) << "a day clicked keeps the notice";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_FALSE(d->isVisible()) << "the picker stayed open";
}

}  // namespace

TEST_F(CalendarioTest, ImportaWritesTodayIntoTheTokensField) {
    target->txtData->setText(QStringLiteral("01/01/2020"));
    target->txtDataDDT->setText(QStringLiteral("invariato"));
    auto d = shown(QStringLiteral("prova_data"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" Importazione data"));
    EXPECT_EQ(d->lblCampo001->text(), QStringLiteral("Importare una data:"));
    EXPECT_FALSE(d->lblMemory->isVisible());
    EXPECT_EQ(d->calAppuntamenti->selectedDate(), QDate(2026, 12, 12));  // today, not the field's date
    QTest::mouseClick(d->btnImportaData, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(target->txtData->text(), QStringLiteral("12/12/2026"));
    EXPECT_EQ(target->txtDataDDT->text(), QStringLiteral("invariato"));
}

TEST_F(CalendarioTest, TheTwoTokensOfOneFormFillTwoFields) {
    auto d = shown(QStringLiteral("prova_dataddt"));
    d->calAppuntamenti->setSelectedDate(QDate(2027, 3, 5));
    QTest::mouseClick(d->btnImportaData, Qt::LeftButton);
    EXPECT_EQ(target->txtDataDDT->text(), QStringLiteral("05/03/2027"));
    EXPECT_TRUE(target->txtData->text().isEmpty());

    auto e = shown(QStringLiteral("prova_data"));
    e->calAppuntamenti->setSelectedDate(QDate(2026, 1, 31));
    QTest::mouseClick(e->btnImportaData, Qt::LeftButton);
    EXPECT_EQ(target->txtData->text(), QStringLiteral("31/01/2026"));
    EXPECT_EQ(target->txtDataDDT->text(), QStringLiteral("05/03/2027"));
}

TEST_F(CalendarioTest, AnnullaWritesNothing) {
    for (const QString& before : {QString(), QStringLiteral("02/02/2022")}) {
        target->txtData->setText(before);
        auto d = shown(QStringLiteral("prova_data"));
        d->calAppuntamenti->setSelectedDate(QDate(2027, 3, 5));
        QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(target->txtData->text(), before);
    }
}

TEST_F(CalendarioTest, UnknownTokensWriteNothingAndKeepThePickerOpen) {
    for (const char* token : {"", "Prova_data", " prova_data", "prova_data ", "altro"}) {
        auto d = shown(QString::fromLatin1(token));
        QTest::mouseClick(d->btnImportaData, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible()) << token;
        EXPECT_TRUE(target->txtData->text().isEmpty()) << token;
        EXPECT_TRUE(target->txtDataDDT->text().isEmpty()) << token;
    }
}

TEST_F(CalendarioTest, OpenedFromTheCallersField) {
    modal.scripts.push_back([](QDialog* dlg) {
        auto* d = qobject_cast<TfrmCalendario*>(dlg);
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("prova_dataddt"));
        EXPECT_EQ(d->parentWidget(), Forms::existing<DateTargetForm>());
        d->calAppuntamenti->setSelectedDate(QDate(2026, 12, 24));
        d->btnImportaDataClick();
        return d->result();
    });
    TfrmCalendario::open(target, QStringLiteral("prova_dataddt"));
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmCalendario")});
    EXPECT_EQ(target->txtDataDDT->text(), QStringLiteral("24/12/2026"));
    EXPECT_TRUE(target->findChildren<TfrmCalendario*>().isEmpty());  // freed
}

TEST(CalendarioTableTest, TheProgramsRowsAreTheKnownTokensOnce) {
    const QSet<QString> known = {"preventivi_data",    "ddt_data",          "fatturexml_data",
                                 "fatturexml_dataddt", "attrezzature_data", "dataddt_pb"};
    QSet<QString> seen;
    for (const auto& r : TfrmCalendario::targets().rows()) {
        EXPECT_TRUE(known.contains(r.token)) << r.token.toStdString();
        EXPECT_FALSE(seen.contains(r.token)) << r.token.toStdString();
        seen.insert(r.token);
    }
}

// A date typed while the picker is open (the user went on typing it after the
// key that opened the picker) moves no day, and Enter and "Importa" take nothing
// until a day is chosen (the day selected is not the date typed); the arrows
// still move it; Esc and "Annulla" leave the
// field as it was.
TEST_F(CalendarioTest, TypedKeysMoveNoDayAndTakeNothingUntilADayIsChosen) {
    using K = Qt::Key;
    struct Case {
        PickerRun run;
        QString written;
    };
    const QString before = QStringLiteral("01/01/2020");
    const Case cases[] = {
        // Nothing taken until a day is chosen: then the one clicked.
        {{"15/12/2026", {}, Finish::Return}, "12/12/2026"},
        {{"25/11/2024", {}, Finish::Importa}, "12/12/2026"},
        {{"12/03/2027", {}, Finish::KeypadEnter}, "12/12/2026"},
        {{"31129999 -x", {}, Finish::Return}, "12/12/2026"},
        {{"", {}, Finish::Return}, "12/12/2026"},
        {{"15/12/2026", {K::Key_Right, K::Key_Down}, Finish::Return}, "20/12/2026"},
        {{"15/12/2026", {K::Key_Left, K::Key_Up}, Finish::Importa}, "04/12/2026"},
        {{"15/12/2026", {K::Key_PageDown}, Finish::Return}, "12/01/2027"},
        {{"15/12/2026", {}, Finish::Escape}, before},
        {{"15/12/2026", {K::Key_Right}, Finish::Annulla}, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run.typed.toStdString() + " / " + std::to_string(static_cast<int>(c.run.finish)));
        target->txtData->setText(before);
        auto d = shown(QStringLiteral("prova_data"));
        useThePicker(d.get(), c.run);
        EXPECT_EQ(target->txtData->text(), c.written);
    }
}

// Both notices of the picker say how any day is reached, a date years back
// included: the day by the arrows or a click, the month by Page Up and Page Down,
// the year by a click on the year above the days. Following them reaches that
// date, and the notice stays clear of the year it names and of the buttons.
TEST_F(CalendarioTest, TheNoticesSayHowToReachADateYearsBack) {
    auto d = shown(QStringLiteral("prova_data"));
    ASSERT_TRUE(kvtest::showActive(d.get()));
    QWidget* keys = QApplication::focusWidget();
    ASSERT_TRUE(keys && d->calAppuntamenti->isAncestorOf(keys));
    auto* year = d->calAppuntamenti->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* yearBox = d->calAppuntamenti->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    ASSERT_TRUE(year && yearBox);
    const QSize size = d->size();
    auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint()), w->size()); };

    const auto saysHow = [&](const char* first) {
        const QString text = fieldNoticeText(keys);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(first)));
        for (const char* words : {"il giorno con le frecce o con un clic", "il mese con Pag\u2191 e Pag\u2193",
                                  "l'anno con un clic sull'anno in alto", "Invio o \"Importa\""})
            EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
        QWidget* note = fieldNoticeOf(keys);
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->screen()->availableGeometry().contains(note->frameGeometry()));
        for (const QWidget* control : std::initializer_list<const QWidget*>{year, d->btnImportaData, d->btnAnnulla})
            EXPECT_FALSE(note->frameGeometry().intersects(global(control))) << control->objectName().toStdString();
        EXPECT_EQ(d->size(), size);
    };
    QTest::keyClicks(keys, QStringLiteral("1"));
    saysHow("Carattere non ammesso: 1. La data si sceglie sul calendario: ");
    QTest::keyClick(keys, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    saysHow("Nessuna data importata: i caratteri scritti non scelgono una data. Scegliere sul calendario ");

    // From 12/12/2026 to 15/03/2024: nine months back by Page Up, the year above
    // the days clicked and written, the day clicked, then Enter.
    for (int i = 0; i < 9; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(d->calAppuntamenti->selectedDate(), QDate(2026, 3, 12));
    EXPECT_LT(global(year).bottom(), global(keys).top()) << "the year is not above the days";
    QTest::mouseClick(year, Qt::LeftButton);
    ASSERT_TRUE(yearBox->isVisible());
    QTest::keyClicks(yearBox, QStringLiteral("2024"));
    QTest::keyClick(yearBox, Qt::Key_Return);
    EXPECT_EQ(d->calAppuntamenti->selectedDate(), QDate(2024, 3, 12));
    auto* grid = qobject_cast<QAbstractItemView*>(keys);
    ASSERT_NE(grid, nullptr);
    const QModelIndex twelfth = grid->currentIndex();
    const QModelIndex fifteenth = grid->model()->index(twelfth.row(), twelfth.column() + 3);  // the same week
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(fifteenth).center());
    EXPECT_EQ(d->calAppuntamenti->selectedDate(), QDate(2024, 3, 15));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(target->txtData->text(), QStringLiteral("15/03/2024"));
}

// The year above the days is clicked and written, then taken by Enter, left as
// it was by Esc, or taken by a click beside the calendar: in every way the keys
// go back to the days. Page Up and Page Down change the month, the arrows move
// the day, Enter takes the day chosen and Esc closes the picker, writing
// nothing; the Enter that took the year, held down, takes no day.
TEST_F(CalendarioTest, AfterTheYearTheKeysGoBackToTheDays) {
    using K = Qt::Key;
    enum class YearEnds { Return, KeypadEnter, EnterHeldDown, Escape, ClickBeside };
    struct Case {
        const char* name;
        YearEnds ends;
        std::vector<Qt::Key> moves;
        Qt::Key finish;
        QString written;
    };
    const QString before = QStringLiteral("01/01/2020");
    const Case cases[] = {
        {"Enter, a month back", YearEnds::Return, {K::Key_PageUp}, K::Key_Return, "12/11/2024"},
        {"Enter, a month on", YearEnds::Return, {K::Key_PageDown}, K::Key_Return, "12/01/2025"},
        {"Enter, the day moved", YearEnds::Return, {K::Key_Right, K::Key_Down}, K::Key_Return, "20/12/2024"},
        {"Enter, the day taken", YearEnds::Return, {}, K::Key_Return, "12/12/2024"},
        {"Enter, then Esc", YearEnds::Return, {K::Key_PageUp}, K::Key_Escape, before},
        {"keypad Enter", YearEnds::KeypadEnter, {K::Key_Left, K::Key_PageUp}, K::Key_Return, "11/11/2024"},
        {"Enter held down", YearEnds::EnterHeldDown, {K::Key_Up}, K::Key_Return, "05/12/2024"},
        {"Esc: the year as it was", YearEnds::Escape, {K::Key_PageUp}, K::Key_Return, "12/11/2026"},
        {"Esc, then Esc", YearEnds::Escape, {}, K::Key_Escape, before},
        {"a click beside the calendar", YearEnds::ClickBeside, {K::Key_PageDown}, K::Key_Return, "12/01/2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->txtData->setText(before);
        auto d = shown(QStringLiteral("prova_data"));
        ASSERT_TRUE(kvtest::showActive(d.get()));
        auto* grid = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
        ASSERT_TRUE(grid && d->calAppuntamenti->isAncestorOf(grid));
        auto* year = d->calAppuntamenti->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
        auto* yearBox = d->calAppuntamenti->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
        ASSERT_TRUE(year && yearBox);

        QTest::mouseClick(year, Qt::LeftButton);
        ASSERT_TRUE(yearBox->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), yearBox);
        QTest::keyClicks(yearBox, QStringLiteral("2024"));
        switch (c.ends) {
        case YearEnds::Return:
            QTest::keyClick(yearBox, Qt::Key_Return);
            break;
        case YearEnds::KeypadEnter:
            QTest::keyClick(yearBox, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case YearEnds::EnterHeldDown: {
            // The first press goes to the year; its repeats, and the key let
            // go, to whatever has the keys then (the picker, when no control has).
            const auto key = [&d](QEvent::Type type, quint64 at, bool repeat) {
                QKeyEvent k(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
                k.setTimestamp(at);
                QWidget* keys = QApplication::focusWidget();
                QApplication::sendEvent(keys ? keys : d.get(), &k);
            };
            key(QEvent::KeyPress, 5000, false);
            quint64 at = 5500;
            for (int i = 0; i < 4; ++i, at += 40) {
                key(QEvent::KeyRelease, at, true);
                key(QEvent::KeyPress, at, true);
            }
            key(QEvent::KeyRelease, at, false);
            break;
        }
        case YearEnds::Escape:
            QTest::keyClick(yearBox, Qt::Key_Escape);
            break;
        case YearEnds::ClickBeside:
            QTest::mouseClick(d->lblCampo001, Qt::LeftButton);
            break;
        }
        EXPECT_FALSE(yearBox->isVisible());
        EXPECT_EQ(target->txtData->text(), before);
        if (!d->isVisible()) {
            ADD_FAILURE() << "the picker closed with the year";
            continue;
        }
        EXPECT_EQ(d->calAppuntamenti->selectedDate(),
                  c.ends == YearEnds::Escape ? QDate(2026, 12, 12) : QDate(2024, 12, 12));
        const QWidget* keys = QApplication::focusWidget();
        EXPECT_EQ(keys, grid) << "the keys went to " << (keys ? keys->objectName().toStdString() : "no control");

        for (Qt::Key k : c.moves) QTest::keyClick(QApplication::focusWidget(), k);
        QTest::keyClick(QApplication::focusWidget(), c.finish);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(target->txtData->text(), c.written);
    }
}

// Enter held down in a field whose Enter opens the picker repeats into the
// picker: a repeated Enter takes no day, a new press does. The system marks a
// repeat as one, or (X11, as Qt reads it when the new press is not yet queued)
// sends a release and a press of the same time, unmarked.
TEST_F(CalendarioTest, AnEnterHeldDownTakesNoDay) {
    auto key = [](QWidget* to, QEvent::Type type, quint64 at, bool marked) {
        QKeyEvent k(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), marked);
        k.setTimestamp(at);
        QApplication::sendEvent(to, &k);
    };
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked as repeats" : "release and press at one time");
        target->txtData->setText(QStringLiteral("01/01/2020"));
        auto d = shown(QStringLiteral("prova_data"));
        ASSERT_TRUE(kvtest::showActive(d.get()));
        QWidget* keys = QApplication::focusWidget();
        ASSERT_TRUE(keys && d->calAppuntamenti->isAncestorOf(keys));
        quint64 at = 5000;  // the press that opened the picker went to the field
        for (int i = 0; i < 4; ++i, at += 40) {
            key(keys, QEvent::KeyRelease, at, marked);
            key(keys, QEvent::KeyPress, at, marked);
        }
        key(keys, QEvent::KeyRelease, at, false);  // the key let go at last
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(target->txtData->text(), QStringLiteral("01/01/2020"));
        QTest::keyClick(keys, Qt::Key_Right);
        key(keys, QEvent::KeyPress, at + 300, false);  // a new press
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(target->txtData->text(), QStringLiteral("13/12/2026"));
    }
}

// The calendar holds only the dates an invoice or a document can carry, from
// 01/01/1900 to 31/12/2099: a clock outside them opens it at the nearest one, the
// keys stop there, and no other date ever reaches a field.
TEST_F(CalendarioTest, OnlyTheDatesADocumentCanCarryArePicked) {
    using K = Qt::Key;
    struct Case {
        QDate today;
        QDate selected;  // set by the program before the user acts (none: invalid)
        std::vector<Qt::Key> moves;
        QString written;
    };
    const Case cases[] = {
        {QDate(1850, 6, 15), QDate(), {}, "01/01/1900"},
        {QDate(1900, 1, 1), QDate(), {K::Key_Left, K::Key_Up, K::Key_PageUp, K::Key_Home}, "01/01/1900"},
        {QDate(1900, 1, 8), QDate(), {K::Key_Up, K::Key_Up}, "01/01/1900"},
        {QDate(2099, 12, 31), QDate(), {K::Key_Right, K::Key_Down, K::Key_PageDown, K::Key_End}, "31/12/2099"},
        {QDate(2099, 12, 24), QDate(), {K::Key_Down, K::Key_Down}, "31/12/2099"},
        {QDate(2150, 1, 1), QDate(), {}, "31/12/2099"},
        {QDate(2026, 12, 12), QDate(-4714, 11, 25), {}, "01/01/1900"},
        {QDate(2026, 12, 12), QDate(1, 1, 1), {K::Key_Left}, "01/01/1900"},
        {QDate(2026, 12, 12), QDate(9999, 12, 31), {K::Key_Right}, "31/12/2099"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " +
                     c.selected.toString(Qt::ISODate).toStdString());
        Clock::fix(QDateTime(c.today, QTime(10, 30)));
        target->txtData->setText(QStringLiteral("01/01/2020"));
        auto d = shown(QStringLiteral("prova_data"));
        ASSERT_TRUE(kvtest::showActive(d.get()));
        EXPECT_EQ(d->calAppuntamenti->minimumDate().toString(Qt::ISODate), QStringLiteral("1900-01-01"));
        EXPECT_EQ(d->calAppuntamenti->maximumDate().toString(Qt::ISODate), QStringLiteral("2099-12-31"));
        if (c.selected.isValid()) d->calAppuntamenti->setSelectedDate(c.selected);
        for (Qt::Key k : c.moves) QTest::keyClick(QApplication::focusWidget(), k);
        QTest::mouseClick(d->btnImportaData, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(target->txtData->text(), c.written);
    }
}

// The day chosen is always one of the month shown: a month reached without
// clicking a day (the arrows beside its name, the list of months, the year box,
// the mouse wheel) takes the same day, or its last when the month is shorter, so
// that "Importa" never takes a day out of sight.
TEST_F(CalendarioTest, TheDayChosenIsAlwaysOneOfTheMonthShown) {
    using Act = std::function<void(TfrmCalendario*)>;
    auto click = [](const char* button, int times = 1) -> Act {
        return [button, times](TfrmCalendario* d) {
            auto* b = d->calAppuntamenti->findChild<QToolButton*>(QLatin1String(button));
            ASSERT_NE(b, nullptr) << button;
            for (int i = 0; i < times; ++i) QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    auto typedYear = [](const char* year) -> Act {
        return [year](TfrmCalendario* d) {
            auto* b = d->calAppuntamenti->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
            auto* box = d->calAppuntamenti->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
            ASSERT_TRUE(b && box);
            QTest::mouseClick(b, Qt::LeftButton);
            ASSERT_TRUE(box->isVisible());
            QTest::keyClicks(box, QLatin1String(year));
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_TRUE(d->isVisible()) << "Enter in the year box took the day";
        };
    };
    const struct {
        const char* name;
        QDate selected;  // chosen first, or today
        Act act;
        QString written;
    } cases[] = {
        {"next month", QDate(), click("qt_calendar_nextmonth"), "12/01/2027"},
        {"two months back", QDate(), click("qt_calendar_prevmonth", 2), "12/10/2026"},
        {"into a shorter month", QDate(2027, 1, 31), click("qt_calendar_nextmonth"), "28/02/2027"},
        {"from the list of months", QDate(),
         [](TfrmCalendario* d) {
             auto* b = d->calAppuntamenti->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
             ASSERT_TRUE(b && b->menu() && b->menu()->actions().size() == 12);
             b->menu()->actions().at(2)->trigger();  // marzo
         },
         "12/03/2026"},
        {"from the year box", QDate(), typedYear("2030"), "12/12/2030"},
        {"the mouse wheel", QDate(),
         [](TfrmCalendario* d) {
             auto* grid = qobject_cast<QAbstractScrollArea*>(QApplication::focusWidget());
             ASSERT_NE(grid, nullptr);
             const QPointF at = grid->viewport()->rect().center();
             QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(grid->viewport(), &wheel);
             EXPECT_EQ(d->calAppuntamenti->monthShown(), 1);
         },
         "12/01/2027"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = shown(QStringLiteral("prova_data"));
        ASSERT_TRUE(kvtest::showActive(d.get()));
        if (c.selected.isValid()) d->calAppuntamenti->setSelectedDate(c.selected);
        c.act(d.get());
        QTest::mouseClick(d->btnImportaData, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(target->txtData->text(), c.written);
    }
}

namespace {

template <class Form>
QWidget* formShown() {
    auto* f = Forms::get<Form>();
    f->show();
    return f;
}

// A date field of a form, and what it holds when the picker opens: the picker
// starts on today whatever the field holds, an impossible date included.
struct DateFieldCase {
    const char* name;
    QWidget* (*open)();
    const char* field;
    const char* before;
};

void PrintTo(const DateFieldCase& c, std::ostream* os) { *os << c.name; }

class DateFieldTest : public kvtest::UiTest, public ::testing::WithParamInterface<DateFieldCase> {};

// The user types "15/12/2026" into a date field: the "1" opens the picker and
// goes nowhere, the rest goes into the picker, which moves no day for it. The
// field ends with the day the user chose on the calendar, or as it was.
TEST_P(DateFieldTest, ADateTypedIntoTheFieldWritesOnlyTheDayChosen) {
    const DateFieldCase& p = GetParam();
    QWidget* form = p.open();
    ASSERT_TRUE(kvtest::showActive(form));
    auto* field = qobject_cast<QLineEdit*>(namedControl(form, QLatin1String(p.field)));
    ASSERT_NE(field, nullptr) << p.field;
    const QString before = QLatin1String(p.before);
    struct Case {
        PickerRun run;
        QString written;
    };
    const Case cases[] = {
        {{"5/12/2026", {}, Finish::Return}, "12/12/2026"},
        {{"5/12/2026", {}, Finish::Importa}, "12/12/2026"},
        {{"5/12/2026", {Qt::Key_Right}, Finish::Return}, "13/12/2026"},
        {{"5/12/2026", {}, Finish::Escape}, before},
        {{"5/12/2026", {}, Finish::Annulla}, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.run.finish));
        field->setText(before);
        ASSERT_EQ(field->text(), before);
        field->setFocus();
        modal.opened.clear();
        const PickerRun run = c.run;
        kvtest::answerDialog<TfrmCalendario>(modal, [&](TfrmCalendario* d) {
            EXPECT_EQ(field->text(), before);  // the opening key went nowhere
            useThePicker(d, run);
        });
        QTest::keyClick(field, Qt::Key_1);
        EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmCalendario")});
        EXPECT_EQ(field->text(), c.written);
    }
    EXPECT_EQ(modal.unexpected, 0);
}

const DateFieldCase kDateFields[] = {
    {"FattureXML", formShown<TfrmFattureXML>, "txtData", "01/01/2026"},
    {"DDT", formShown<TfrmDDT>, "txtData", "01/01/0001"},
    {"Preventivi", formShown<TfrmPreventivi>, "txtData", "31/12/9999"},
    {"DDTBrevi", formShown<TfrmDDTBrevi>, "txtData", "00/00/0000"},
    {"Attrezzature", formShown<TfrmAttrezzature>, "txtDataSca", ""},
};

INSTANTIATE_TEST_SUITE_P(DateFields, DateFieldTest, ::testing::ValuesIn(kDateFields),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
