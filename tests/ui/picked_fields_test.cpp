// Every way in is a paste. A value picked from a list or from the calendar comes
// from there alone: whichever way a text arrives (typed, the paste keys, the
// context menu, a middle click with the selection, a drop, an input method), the
// value stays as it was, and what the user meant to bring in is named in the
// status text. The keys every field has keep working there: Esc opens nothing
// and Ctrl+C copies the value shown. Checked on each picked field of every form.
// A drop-down that takes typing takes the mouse and an input method as it takes
// a paste.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <iostream>

#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "einvoice/fatturexml.h"
#include "einvoice/menuriepcosti.h"
#include "registries/attrezzature.h"
#include "registries/clienti.h"
#include "registries/flotta.h"
#include "registries/fornitori.h"
#include "registries/magazzino.h"
#include "schedule/scadenzario.h"
#include "shortdocs/breve_form.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/field_helpers.h"
#include "ui/field_notice.h"
#include "ui/forms.h"
#include "workcards/menurieplavoro.h"

using namespace kv;

namespace {

// A field whose value is picked, on the form that shows it.
struct PickedFieldCase {
    const char* name;
    // Shows the form, the field on view.
    std::function<QWidget*()> open;
    const char* field;
    PickedFrom from;
};

void PrintTo(const PickedFieldCase& c, std::ostream* os) { *os << c.name; }

template <class Form>
Form* pickedFormShown() {
    auto* f = Forms::get<Form>();
    f->show();
    EXPECT_TRUE(kvtest::showActive(f));
    return f;
}

template <class Form>
QWidget* pickedForm() {
    return pickedFormShown<Form>();
}

QWidget* invoiceSection(int section) {
    auto* f = pickedFormShown<TfrmFattureXML>();
    f->showSection(section);
    return f;
}

template <class Form>
QWidget* documentLines() {
    auto* f = pickedFormShown<Form>();
    f->btnBeniClick();
    return f;
}

QWidget* scheduleCard() {
    auto* f = pickedFormShown<TfrmScadenzario>();
    f->txtAnno->setText(QStringLiteral("2026"));
    QTest::mouseClick(f->btnApri, Qt::LeftButton);
    return f;
}

QLineEdit* lineEditOf(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
    return qobject_cast<QLineEdit*>(w);
}

QString valueOf(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return lineEditOf(w) ? lineEditOf(w)->text() : QString();
}

// A value as the program writes it: a combo's first item, or a text of the
// field's kind.
void giveValue(QWidget* w, PickedFrom from) {
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        ASSERT_GT(c->count(), 0) << "no item to pick";
        c->setCurrentIndex(0);
        return;
    }
    lineEditOf(w)->setText(from == PickedFrom::Calendar ? QStringLiteral("01/02/2026") : QStringLiteral("X1 - Valore"));
}

// What the form said about the field: its status text, or the note beside the
// field in a window without one.
QString noticeAbout(QWidget* field) {
    QLabel* status = statusLabelOf(field);
    if (status && status->isVisibleTo(status->window())) return status->text();
    return fieldNoticeText(field);
}

void clearNotices(QWidget* field) {
    if (QLabel* status = statusLabelOf(field)) status->clear();
    hideNoticeAt(field);
}

// A list dropped down from the field, or the context menu left open, is closed.
void closePopups() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

class PickedFieldTest : public kvtest::UiTest, public ::testing::WithParamInterface<PickedFieldCase> {
protected:
    QWidget* field = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        const PickedFieldCase& c = GetParam();
        QWidget* form = c.open();
        ASSERT_NE(form, nullptr);
        field = namedControl(form, QLatin1String(c.field));
        ASSERT_NE(field, nullptr) << c.field;
        ASSERT_TRUE(field->isVisible()) << c.field;
        ASSERT_NE(lineEditOf(field), nullptr);
        giveValue(field, c.from);
    }
};

TEST_P(PickedFieldTest, NoWayInBringsTextAndEachPasteIsRefusedNamingWhy) {
    const PickedFieldCase& c = GetParam();
    QLineEdit* edit = lineEditOf(field);
    const QString shown = valueOf(field);
    const bool dropDown = qobject_cast<QComboBox*>(field) != nullptr;
    QStringList untried;
    for (const kvtest::EntryWay& way : kvtest::entryWays()) {
        SCOPED_TRACE(way.name);
        field->setFocus();
        clearNotices(field);
        modal.opened.clear();
        // A key that opens the field's picker: the picker is closed without a choice.
        const QString brought = QStringLiteral("99");
        modal.scripts.assign(brought.size(), [](QDialog*) { return static_cast<int>(QDialog::Rejected); });
        const bool tried = way.bring(field, edit, brought);
        modal.scripts.clear();
        if (!tried) {
            untried << QLatin1String(way.name);
            continue;
        }
        closePopups();
        kvtest::settle();
        EXPECT_EQ(valueOf(field), shown);
        if (way.paste) {
            // Nothing opens unasked; the context menu offers no paste to refuse.
            EXPECT_TRUE(modal.opened.isEmpty()) << modal.opened.join(' ').toStdString();
            if (QLatin1String(way.name) != QLatin1String("context menu"))
                EXPECT_EQ(noticeAbout(field), pastePickedText(c.from));
        } else if (dropDown) {
            // A list that drops down names the key it cannot take.
            EXPECT_EQ(noticeAbout(field), refusedCharText(QStringLiteral("9")));
        }
    }
    EXPECT_EQ(modal.unexpected, 0);
    // The context menu of the field offers no paste.
    QApplication::clipboard()->setText(QStringLiteral("99"));
    field->setFocus();
    EXPECT_FALSE(kvtest::pasteFromContextMenu(field));
    if (edit != field) EXPECT_FALSE(kvtest::pasteFromContextMenu(edit));
    EXPECT_EQ(valueOf(field), shown);
    // Where the system has no selection (the offscreen platform), the middle
    // click cannot be tried here: said once, with where it is tried.
    static bool said = false;
    if (!untried.isEmpty() && !said) {
        said = true;
        std::cout << "[          ] not tried on this platform: " << untried.join(QStringLiteral(", ")).toStdString()
                  << " (tried under an X server by the test entry ui.x11.MiddleClick)\n";
    }
}

// The middle click pastes the selection where the system has one (X11): the
// text put into the selection is refused, named, and the field keeps its
// value. Run under an X server by the test entry ui.x11.MiddleClick; elsewhere
// said to be skipped, never passed.
TEST_P(PickedFieldTest, MiddleClickWithTheSelectionIsRefusedNamingWhy) {
    const PickedFieldCase& c = GetParam();
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) FAIL() << "the X server offers no selection";
        GTEST_SKIP() << "the platform \"" << QGuiApplication::platformName().toStdString()
                     << "\" has no selection to paste: the test entry ui.x11.MiddleClick runs this under an X server";
    }
    QLineEdit* edit = lineEditOf(field);
    const QString shown = valueOf(field);
    for (const char* selected : {"99", "7", " 12/12/2026 "}) {
        SCOPED_TRACE(selected);
        field->setFocus();
        clearNotices(field);
        clipboard->setText(QString::fromUtf8(selected), QClipboard::Selection);
        ASSERT_EQ(clipboard->text(QClipboard::Selection), QString::fromUtf8(selected));
        QTest::mouseClick(edit, Qt::MiddleButton, {}, edit->rect().center());
        closePopups();
        kvtest::settle();
        EXPECT_EQ(valueOf(field), shown);
        EXPECT_EQ(noticeAbout(field), pastePickedText(c.from));
        EXPECT_TRUE(modal.opened.isEmpty()) << modal.opened.join(' ').toStdString();
        modal.opened.clear();
    }
    EXPECT_EQ(modal.unexpected, 0);
}

// A text dropped on the field is refused and named; the system then tells the
// field that the mouse is over it (the drag has ended there): the field's hint
// does not take the place of the refusal, which says what just happened.
TEST_P(PickedFieldTest, ARefusedDropStaysNamedWhenTheDragEndsOverTheField) {
    const PickedFieldCase& c = GetParam();
    QLineEdit* edit = lineEditOf(field);
    const kvtest::EntryWay* drop = nullptr;
    for (const kvtest::EntryWay& way : kvtest::entryWays())
        if (QLatin1String(way.name) == QLatin1String("drop")) drop = &way;
    ASSERT_NE(drop, nullptr);
    const QString shown = valueOf(field);
    field->setFocus();
    clearNotices(field);
    ASSERT_TRUE(drop->bring(field, edit, QStringLiteral("01/02/2026")));
    ASSERT_EQ(noticeAbout(field), pastePickedText(c.from));
    // The mouse is over the field: it enters the field and what holds it.
    const QPoint at = edit->rect().center();
    for (QWidget* w : {field, static_cast<QWidget*>(edit)}) {
        const QPoint local = w->mapFromGlobal(edit->mapToGlobal(at));
        QEnterEvent enter(local, local, edit->mapToGlobal(at));
        QApplication::sendEvent(w, &enter);
        if (w == edit) break;
    }
    EXPECT_EQ(noticeAbout(field), pastePickedText(c.from));
    EXPECT_EQ(valueOf(field), shown);
    EXPECT_EQ(modal.unexpected, 0);
}

// A value loaded from a record comes padded with blanks to the size of its
// record field ("N4  "): the copy keys copy the value without them, as it was
// given, whether the field shows it so or as picked.
TEST_P(PickedFieldTest, EscOpensNothingAndTheCopyKeysCopyTheValueShown) {
    const QString shown = valueOf(field);
    ASSERT_FALSE(shown.isEmpty());
    // The value without the blanks at its end (a value cut to its field may end
    // in one).
    QString copied = shown;
    while (copied.endsWith(QLatin1Char(' '))) copied.chop(1);
    for (const bool padded : {false, true}) {
        SCOPED_TRACE(padded ? "padded to its record field" : "as picked");
        if (padded) {
            const QString loaded = shown + QStringLiteral("  ");
            if (auto* combo = qobject_cast<QComboBox*>(field))
                combo->setEditText(loaded);
            else
                lineEditOf(field)->setText(loaded);
            ASSERT_EQ(lineEditOf(field)->text(), loaded);
        }
        const QString value = valueOf(field);
        struct Key {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            bool copies;
        };
        const Key keys[] = {
            {"Esc", Qt::Key_Escape, Qt::NoModifier, false},
            {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, true},
            {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, true},
        };
        for (const Key& k : keys) {
            SCOPED_TRACE(k.name);
            field->setFocus();
            QApplication::clipboard()->setText(QStringLiteral("prima"));
            QTest::keyClick(field, k.key, k.modifiers);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            closePopups();
            EXPECT_TRUE(modal.opened.isEmpty()) << modal.opened.join(' ').toStdString();
            modal.opened.clear();
            EXPECT_EQ(valueOf(field), value);
            EXPECT_EQ(QApplication::clipboard()->text(), k.copies ? copied : QStringLiteral("prima"));
        }
    }
    EXPECT_EQ(modal.unexpected, 0);
}

// A refused paste is named until the field gets a value: a pick from the list
// by the keys, or the value a picker writes, takes the refusal back.
TEST_P(PickedFieldTest, AValuePickedAfterARefusedPasteTakesTheRefusalBack) {
    const PickedFieldCase& c = GetParam();
    field->setFocus();
    clearNotices(field);
    QApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(noticeAbout(field), pastePickedText(c.from));
    const QString before = valueOf(field);
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        QTest::keyClick(field, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
        closePopups();
    } else {
        lineEditOf(field)->setText(c.from == PickedFrom::Calendar ? QStringLiteral("02/03/2026")
                                                                  : QStringLiteral("X2 - Altro valore"));
    }
    ASSERT_NE(valueOf(field), before);
    EXPECT_NE(noticeAbout(field), pastePickedText(c.from));
    EXPECT_EQ(modal.unexpected, 0);
}

const PickedFieldCase kPickedFields[] = {
    // The 50-line documents: the date, a line's rate and exemption code.
    {"DDTData", pickedForm<TfrmDDT>, "txtData", PickedFrom::Calendar},
    {"DDTPercIva01", documentLines<TfrmDDT>, "txtPercIva01", PickedFrom::List},
    {"DDTEsenz01", documentLines<TfrmDDT>, "txtEsenz01", PickedFrom::List},
    {"PreventiviData", pickedForm<TfrmPreventivi>, "txtData", PickedFrom::Calendar},
    {"PreventiviPercIva01", documentLines<TfrmPreventivi>, "txtPercIva01", PickedFrom::List},
    {"PreventiviPercIva06", documentLines<TfrmPreventivi>, "txtPercIva06", PickedFrom::List},
    {"PreventiviEsenz01", documentLines<TfrmPreventivi>, "txtEsenz01", PickedFrom::List},
    // The invoice: its dates, its codes, a line's rate and nature, a collectability.
    {"FattureXMLTipoDocumento", [] { return invoiceSection(1); }, "txtTipoDocumento", PickedFrom::List},
    {"FattureXMLData", [] { return invoiceSection(1); }, "txtData", PickedFrom::Calendar},
    {"FattureXMLDivisa", [] { return invoiceSection(1); }, "txtDivisa", PickedFrom::List},
    {"FattureXMLRegimeFiscaleDitta", [] { return invoiceSection(1); }, "txtRegimeFiscaleDitta", PickedFrom::List},
    {"FattureXMLProvDitta", [] { return invoiceSection(1); }, "txtProvDitta", PickedFrom::List},
    {"FattureXMLUfficioDitta", [] { return invoiceSection(1); }, "txtUfficioDitta", PickedFrom::List},
    {"FattureXMLSocioUnico", [] { return invoiceSection(1); }, "txtSocioUnico", PickedFrom::List},
    {"FattureXMLStatoLiquidazioneDitta", [] { return invoiceSection(1); }, "txtStatoLiquidazioneDitta",
     PickedFrom::List},
    {"FattureXMLPaeseCliente", [] { return invoiceSection(2); }, "txtPaeseCliente", PickedFrom::List},
    {"FattureXMLNazioneCliente", [] { return invoiceSection(2); }, "txtNazioneCliente", PickedFrom::List},
    {"FattureXMLPercIva01", [] { return invoiceSection(3); }, "txtPercIva01", PickedFrom::List},
    {"FattureXMLEsenz01", [] { return invoiceSection(3); }, "txtEsenz01", PickedFrom::List},
    {"FattureXMLRepEsigibilita01", [] { return invoiceSection(4); }, "RepEsigibilita01", PickedFrom::List},
    {"FattureXMLCondizioniPagamento", [] { return invoiceSection(6); }, "txtCondizioniPagamento", PickedFrom::List},
    {"FattureXMLModalitaPagamento", [] { return invoiceSection(6); }, "txtModalitaPagamento", PickedFrom::List},
    {"FattureXMLDataDDT", [] { return invoiceSection(6); }, "txtDataDDT", PickedFrom::Calendar},
    // The 30-line transport document's date, the equipment's next check.
    {"DDTBreviData", pickedForm<TfrmDDTBrevi>, "txtData", PickedFrom::Calendar},
    {"AttrezzatureDataSca", pickedForm<TfrmAttrezzature>, "txtDataSca", PickedFrom::Calendar},
    // The list-only drop-downs: an article's rate, a deadline's day and time,
    // the ends of the summaries' periods.
    {"MagazzinoPercIva", pickedForm<TfrmMagazzino>, "txtPercIva", PickedFrom::List},
    {"ScadenzarioGiorno", scheduleCard, "txtGiorno", PickedFrom::List},
    {"ScadenzarioMese", scheduleCard, "txtMese", PickedFrom::List},
    {"ScadenzarioOreApp", scheduleCard, "txtOreApp", PickedFrom::List},
    {"ScadenzarioMinutiApp", scheduleCard, "txtMinutiApp", PickedFrom::List},
    {"RiepCostiGiornoInizio", pickedForm<TfrmMenuRiepCosti>, "txtGiornoInizio", PickedFrom::List},
    {"RiepCostiMeseFine", pickedForm<TfrmMenuRiepCosti>, "txtMeseFine", PickedFrom::List},
    {"RiepLavoroGiornoFine", pickedForm<TfrmMenuRiepLavoro>, "txtGiornoFine", PickedFrom::List},
    {"RiepLavoroMeseInizio", pickedForm<TfrmMenuRiepLavoro>, "txtMeseInizio", PickedFrom::List},
};

INSTANTIATE_TEST_SUITE_P(EveryForm, PickedFieldTest, ::testing::ValuesIn(kPickedFields),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A list dropped down ------------------------------------------------------

class DroppedDownListTest : public PickedFieldTest {};

// While its list is dropped down the keys go to the list: a paste key there is
// refused as in the closed drop-down, named, and the value stays.
TEST_P(DroppedDownListTest, APasteKeyIsRefusedNamingWhy) {
    auto* combo = qobject_cast<QComboBox*>(field);
    ASSERT_NE(combo, nullptr) << "a drop-down";
    const QString shown = valueOf(field);
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {{"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
                        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier}};
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        field->setFocus();
        clearNotices(field);
        QApplication::clipboard()->setText(QStringLiteral("99"));
        combo->showPopup();
        QWidget* list = QApplication::activePopupWidget();
        ASSERT_NE(list, nullptr) << "the list drops down";
        ASSERT_TRUE(list->isAncestorOf(combo->view()));
        // As the keyboard sends it: to the window of the list.
        QTest::keyClick(list->windowHandle(), k.key, k.modifiers);
        EXPECT_EQ(noticeAbout(field), pastePickedText(PickedFrom::List));
        EXPECT_EQ(QApplication::activePopupWidget(), list) << "the list stays open";
        closePopups();
        EXPECT_EQ(valueOf(field), shown);
    }
    EXPECT_EQ(modal.unexpected, 0);
}

const PickedFieldCase kDroppedDownLists[] = {
    {"DDTPercIva01", documentLines<TfrmDDT>, "txtPercIva01", PickedFrom::List},
    {"MagazzinoPercIva", pickedForm<TfrmMagazzino>, "txtPercIva", PickedFrom::List},
    {"ScadenzarioGiorno", scheduleCard, "txtGiorno", PickedFrom::List},
    {"ScadenzarioMinutiApp", scheduleCard, "txtMinutiApp", PickedFrom::List},
    {"RiepCostiMeseFine", pickedForm<TfrmMenuRiepCosti>, "txtMeseFine", PickedFrom::List},
    {"RiepLavoroGiornoFine", pickedForm<TfrmMenuRiepLavoro>, "txtGiornoFine", PickedFrom::List},
};

INSTANTIATE_TEST_SUITE_P(EveryForm, DroppedDownListTest, ::testing::ValuesIn(kDroppedDownLists),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Drop-downs that take typing ---------------------------------------------

struct TypedComboCase {
    const char* name;
    std::function<QWidget*()> open;
    const char* field;
};

void PrintTo(const TypedComboCase& c, std::ostream* os) { *os << c.name; }

class TypedComboTest : public kvtest::UiTest, public ::testing::WithParamInterface<TypedComboCase> {};

// What a middle click, a drop, the context menu or an input method brings into a
// drop-down that takes typing is what Ctrl+V brings: trimmed, one line, held to
// the field's rules, with the same notice.
TEST_P(TypedComboTest, EveryWayInGivesWhatAPasteGives) {
    const TypedComboCase& c = GetParam();
    QWidget* form = c.open();
    ASSERT_NE(form, nullptr);
    auto* combo = qobject_cast<QComboBox*>(namedControl(form, QLatin1String(c.field)));
    ASSERT_NE(combo, nullptr) << c.field;
    ASSERT_TRUE(combo->isVisible());
    QLineEdit* edit = combo->lineEdit();
    ASSERT_NE(edit, nullptr);
    const std::vector<kvtest::EntryWay>& ways = kvtest::entryWays();
    const kvtest::EntryWay& reference = ways.at(1);
    ASSERT_EQ(QLatin1String(reference.name), QLatin1String("Ctrl+V"));
    int rewritten = 0;
    for (const char* pasted : {" mi\t", "\tAutocarro\r\nleggero ", "M/I&"}) {
        const auto bring = [&](const kvtest::EntryWay& way) {
            combo->setEditText(QString());
            combo->setFocus();
            clearNotices(combo);
            return way.bring(combo, edit, QString::fromUtf8(pasted));
        };
        ASSERT_TRUE(bring(reference));
        const QString text = edit->text();
        const QString notice = noticeAbout(combo);
        if (text != QString::fromUtf8(pasted)) ++rewritten;
        for (const kvtest::EntryWay& way : ways) {
            if (!way.paste) continue;
            SCOPED_TRACE(std::string(way.name) + " of \"" + pasted + "\"");
            if (!bring(way)) continue;
            closePopups();
            EXPECT_EQ(edit->text(), text);
            EXPECT_EQ(noticeAbout(combo), notice);
        }
    }
    EXPECT_GT(rewritten, 0) << "no rule of the field seen at work";
    EXPECT_EQ(modal.unexpected, 0);
}

const TypedComboCase kTypedCombos[] = {
    {"ClientiProvRes", pickedForm<TfrmClienti>, "txtProvRes"},
    {"FornitoriProvRes", pickedForm<TfrmFornitori>, "txtProvRes"},
    {"FlottaVeicolo", pickedForm<TfrmFlotta>, "txtVeicolo"},
    {"DDTBreviProvCliente", pickedForm<TfrmDDTBrevi>, "txtProvCliente"},
};

INSTANTIATE_TEST_SUITE_P(EveryForm, TypedComboTest, ::testing::ValuesIn(kTypedCombos),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
