// The shared typing rules of entry fields on a small form of their own: the
// restricted set, what a paste or a drop may bring into a filtered field, and how
// a number field is entered (a click selects what it offers; the caret keys work).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/amount_field.h"
#include "ui/field_helpers.h"
#include "ui/text_rules.h"

using namespace kv;

namespace {

TEST(RestrictedSet, RefusesTheEuroSignAndLetsItsNeighboursPass) {
    for (const char* refused :
         {"&", "/", "<", ">", "\u20ac", "\u00a3", "\u00b0", "\u00e0", "\u00e8", "\u00c9", "\u00f1", "\u00e7", "\u00fc"})
        EXPECT_TRUE(isRestrictedChar(QString::fromUtf8(refused).at(0))) << refused;
    // U+0080 is a control character, not the euro sign: the set leaves it alone
    // (a field that a record stores refuses it as outside Windows-1252).
    for (const char* passes : {"a", " ", "'", "\"", "\\", "\u00c3", "\u00df", "\u00ff", "\u00e3", "\u0152", "\u0080"})
        EXPECT_FALSE(isRestrictedChar(QString::fromUtf8(passes).at(0))) << passes;
    EXPECT_FALSE(isRestrictedChar(QChar(0xB0), false));
    EXPECT_TRUE(isRestrictedChar(QChar(0x20AC), false));
}

class EntryRulesTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(form.get());
        other = kvtest::addLineEdit(l, "txtAltro");
        field = kvtest::addLineEdit(l, "txtCampo");
        status = new QLabel(form.get());
        l->addWidget(status);
        setStatusLabel(form.get(), status);
        ASSERT_TRUE(kvtest::showActive(form.get()));
    }
    void TearDown() override {
        form.reset();
        UiTest::TearDown();
    }
    // A drop of `text` onto the end of the field, as a drag from another program.

    std::unique_ptr<QWidget> form;
    QLineEdit* other = nullptr;
    QLineEdit* field = nullptr;
    QLabel* status = nullptr;
};

TEST_F(EntryRulesTest, TypedRestrictedCharactersAreRefusedTheEuroSignIncluded) {
    addKeyFilter(field, KeyRule::Restricted);
    refuseOutsideCp1252(field);
    field->setFocus();
    kvtest::typeText(field, QString::fromUtf8("Filtro aria \u00e0\u00e8&/<>\u20ac\u00a3\u00b0"));
    EXPECT_EQ(field->text(), QStringLiteral("Filtro aria "));
    field->clear();
    kvtest::typeText(field, QString::fromUtf8("\u20ac"));
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(status->text(), QString::fromUtf8("Carattere non ammesso: \u20ac"));
}

// A paste by either key, one from the context menu, and a drop are held to the
// field's rule as typing is: in a field of a number or a code a text with a
// refused character goes in not at all, saying so and naming the character; in
// a text field the refused characters are left out and named; a text the rule
// accepts goes in as it is.
TEST_F(EntryRulesTest, PastesAndDropsAreHeldToTheFieldsRule) {
    struct Case {
        KeyRule rule;
        const char* before;
        const char* brought;
        const char* after;  // the text afterwards
        const char* named;  // the refused characters, or "" when nothing is refused
    };
    const Case cases[] = {
        {KeyRule::LettersDigits, "AB", "ab/12-x.y", "AB", "/ - ."},
        {KeyRule::LettersDigits, "AB", "cd12", "ABcd12", ""},
        {KeyRule::Digits, "5", "12a", "5", "a"},
        {KeyRule::Digits, "5", "-3", "5", "-"},
        {KeyRule::Digits, "5", "12", "512", ""},
        {KeyRule::Amount, "", "12,5a", "", "a"},
        {KeyRule::Amount, "", "-3", "-3", ""},  // for the amount's own check to refuse
        {KeyRule::Amount, "", "12,5", "12,5", ""},
        {KeyRule::Amount, "", "12.5", "12.5", ""},  // for the amount's own check to refuse
        {KeyRule::Date, "", "01-02-2026", "", "-"},
        {KeyRule::Date, "", "01/02/2026", "01/02/2026", ""},
        {KeyRule::Restricted, "Olio ", "caff\u00e8", "Olio caff", "\u00e8"},
        {KeyRule::Restricted, "Olio ", "5W30 \u20ac", "Olio 5W30", "\u20ac"},
        {KeyRule::Restricted, "Olio ", "\u00e8\u00e0", "Olio ", "\u00e8 \u00e0"},
        {KeyRule::Restricted, "Olio ", "5W30 'extra'", "Olio 5W30 'extra'", ""},
        {KeyRule::RestrictedNoDegree, "", "20\u00b0", "20\u00b0", ""},
    };
    for (const Case& c : cases) {
        QLineEdit e(form.get());
        e.show();
        addKeyFilter(&e, c.rule);
        refuseOutsideCp1252(&e);
        const bool text = c.rule == KeyRule::Restricted || c.rule == KeyRule::RestrictedNoDegree;
        const QStringList named = QString::fromUtf8(c.named).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool nothingIn = QString::fromUtf8(c.after) == QString::fromUtf8(c.before);
        QString notice;
        if (!named.isEmpty()) notice = text && !nothingIn ? refusedCharsText(named) : pasteRefusedText(named);
        for (const kvtest::PasteWay& paste : kvtest::pasteWays()) {
            SCOPED_TRACE(std::string(paste.name) + " of " + c.brought);
            e.setText(QString::fromUtf8(c.before));
            e.setFocus();
            e.end(false);
            status->clear();
            paste.bring(&e, QString::fromUtf8(c.brought));
            EXPECT_EQ(e.text(), QString::fromUtf8(c.after));
            EXPECT_EQ(status->text(), notice);
        }
    }
}

TEST_F(EntryRulesTest, TextThatTheProgramSetsIsNotHeldToTheTypingRule) {
    addKeyFilter(field, KeyRule::LettersDigits);
    refuseOutsideCp1252(field);
    field->setText(QStringLiteral("12/A"));
    EXPECT_EQ(field->text(), QStringLiteral("12/A"));
    // The user's own change to such a text is still held to the rule.
    field->setFocus();
    field->end(false);
    QTest::keyClicks(field, QStringLiteral("b"));
    EXPECT_EQ(field->text(), QStringLiteral("12/Ab"));
    QApplication::clipboard()->setText(QStringLiteral("-c"));
    field->paste();
    EXPECT_EQ(field->text(), QStringLiteral("12/Ab"));
    // Characters outside Windows-1252 are left out whoever writes them; a rule
    // and that check share the field.
    field->setText(QString::fromUtf8("Z\u0416"));
    EXPECT_EQ(field->text(), QStringLiteral("Z"));
    // A paste into this code field with one of them goes in not at all; one into
    // a text field goes in without it.
    QApplication::clipboard()->setText(QString::fromUtf8("\u0416x"));
    field->paste();
    EXPECT_EQ(field->text(), QStringLiteral("Z"));
    EXPECT_EQ(
        status->text(),
        QString::fromUtf8("Il testo incollato non \u00e8 stato inserito (carattere non ammesso: \u0416 U+0416)."));
    other->setText(QStringLiteral("Z"));
    refuseOutsideCp1252(other);
    other->setFocus();
    other->end(false);
    other->paste();
    EXPECT_EQ(other->text(), QStringLiteral("Zx"));
    EXPECT_EQ(status->text(), QString::fromUtf8("Carattere non ammesso: \u0416 U+0416"));
}

// A character that no record can hold may be one that the status line's font
// has no drawing of (an emoji, a Chinese character), shown as a box: it is
// named with its code as well, whether a key typed it, an input method wrote
// it or it was pasted (paste_rules_test.cpp); one that shows nothing by itself
// (a blank other than the space) by its code alone. One character is typing,
// however many UTF-16 units it takes. The characters of Windows-1252 are named
// as they are.
TEST_F(EntryRulesTest, ACharacterTheLineMayNotDrawIsNamedByItsCodeToo) {
    enum class Way { Key, InputMethod };
    struct Case {
        KeyRule rule;
        Way way;
        const char* typed;
        const char* notice;
    };
    const Case cases[] = {
        {KeyRule::Restricted, Way::Key, "\U0001F642", "Carattere non ammesso: \U0001F642 U+1F642"},
        {KeyRule::Restricted, Way::InputMethod, "\U0001F642", "Carattere non ammesso: \U0001F642 U+1F642"},
        {KeyRule::Digits, Way::Key, "\U0001F642", "Carattere non ammesso: \U0001F642 U+1F642"},
        {KeyRule::Digits, Way::InputMethod, "\U0001F642", "Carattere non ammesso: \U0001F642 U+1F642"},
        {KeyRule::Restricted, Way::Key, "\U00020BB7", "Carattere non ammesso: \U00020BB7 U+20BB7"},
        {KeyRule::Restricted, Way::Key, "\u4e2d", "Carattere non ammesso: \u4e2d U+4E2D"},
        {KeyRule::Restricted, Way::InputMethod, "\u4e2d", "Carattere non ammesso: \u4e2d U+4E2D"},
        {KeyRule::Digits, Way::Key, "\u4e2d", "Carattere non ammesso: \u4e2d U+4E2D"},
        {KeyRule::Digits, Way::Key, "\u00a0", "Carattere non ammesso: U+00A0"},
        {KeyRule::Restricted, Way::Key, "\u00e8", "Carattere non ammesso: \u00e8"},
        {KeyRule::Restricted, Way::Key, "\u20ac", "Carattere non ammesso: \u20ac"},
        {KeyRule::Digits, Way::Key, "x", "Carattere non ammesso: x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.way == Way::Key ? "key " : "input method ") + c.typed);
        QLineEdit e(form.get());
        e.show();
        addKeyFilter(&e, c.rule);
        refuseOutsideCp1252(&e);
        e.setText(QStringLiteral("5"));
        e.setFocus();
        e.end(false);
        status->clear();
        const QString typed = QString::fromUtf8(c.typed);
        if (c.way == Way::Key) {
            QTest::sendKeyEvent(QTest::Click, &e, Qt::Key_unknown, typed, Qt::NoModifier);
        } else {
            QInputMethodEvent written;
            written.setCommitString(typed);
            QApplication::sendEvent(&e, &written);
        }
        EXPECT_EQ(e.text(), QStringLiteral("5"));
        EXPECT_EQ(status->text(), QString::fromUtf8(c.notice));
    }
}

// A number field from elsewhere: a click selects what it offers, so typing
// replaces it; a second click places the caret; the caret keys work whatever the
// key filter. A code field keeps its own keys.
TEST_F(EntryRulesTest, AClickIntoANumberFieldSelectsWhatItOffers) {
    AmountRule r;
    r.caption = QStringLiteral("Prezzo");
    r.emptyAsZero = true;
    installAmountField(field, r);
    struct Case {
        const char* offered;
        const char* typed;
        const char* left;
    };
    const Case cases[] = {{"0,00", "122", "122,00"}, {"0,00", "50,5", "50,50"}, {"12,00", "7", "7,00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->setText(QLatin1String(c.offered));
        other->setFocus();
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(2, field->height() / 2));
        ASSERT_TRUE(kvtest::focused(field));
        EXPECT_EQ(field->selectedText(), QLatin1String(c.offered));
        QTest::keyClicks(field, QLatin1String(c.typed));
        QTest::keyClick(field, Qt::Key_Tab);
        kvtest::settle();
        EXPECT_EQ(field->text(), QLatin1String(c.left));
        EXPECT_TRUE(messages.shown.empty());
    }
    // In the field already, a click places the caret.
    field->setText(QStringLiteral("250,00"));
    other->setFocus();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(2, field->height() / 2));
    EXPECT_TRUE(field->hasSelectedText());
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 2, field->height() / 2));
    EXPECT_FALSE(field->hasSelectedText());
    EXPECT_EQ(field->cursorPosition(), 6);
    // Entering by the program leaves the caret to the program.
    other->setFocus();
    field->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(field->hasSelectedText());
    // A click that comes back from another window: the field takes the focus when
    // its window is activated, after the click, and the offered number is selected
    // all the same.
    field->setText(QStringLiteral("0,00"));
    other->setFocus();
    QWidget elsewhere;
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    QApplication::setActiveWindow(&elsewhere);
    ASSERT_FALSE(form->isActiveWindow());
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(2, field->height() / 2));
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(kvtest::focused(field));
    EXPECT_EQ(field->selectedText(), QStringLiteral("0,00"));
    QTest::keyClicks(field, QStringLiteral("8"));
    QTest::keyClick(field, Qt::Key_Tab);
    kvtest::settle();
    EXPECT_EQ(field->text(), QStringLiteral("8,00"));
}

// A key filter filters the characters typed: Home, End, the arrows and Ctrl+A,
// with or without Shift, move the caret and select in every field, whatever its
// key filter, and a text then typed replaces what Ctrl+A selected.
TEST_F(EntryRulesTest, TheCaretKeysWorkInEveryFieldWhateverItsKeyFilter) {
    struct Kind {
        const char* name;
        std::function<void(QLineEdit*)> make;
        const char* text;   // what the field holds
        const char* typed;  // typed over the whole text, "" when the field takes no typing
    };
    const auto keyRule = [](KeyRule rule) {
        return [rule](QLineEdit* e) {
            refuseOutsideCp1252(e);
            addKeyFilter(e, rule);
        };
    };
    int pickers = 0;
    const Kind kinds[] = {
        {"digits", keyRule(KeyRule::Digits), "20121", "3"},
        {"amount key rule", keyRule(KeyRule::Amount), "12,50", "3"},
        {"date", keyRule(KeyRule::Date), "01/02/2026", "3"},
        {"letters and digits", keyRule(KeyRule::LettersDigits), "AB123CD", "x"},
        {"restricted", keyRule(KeyRule::Restricted), "Via Roma", "x"},
        {"restricted without degree", keyRule(KeyRule::RestrictedNoDegree), "Nota 20", "x"},
        {"tax code",
         [](QLineEdit* e) {
             addKeyFilter(e, KeyRule::Restricted);
             upperTrimWhileTyping(e);
         },
         "RSSMRA80A01H501U", "X"},
        {"amount",
         [](QLineEdit* e) {
             AmountRule r;
             r.caption = QStringLiteral("Prezzo");
             installAmountField(e, r);
         },
         "1250", "8"},
        {"quantity",
         [](QLineEdit* e) {
             AmountRule q;
             q.caption = QStringLiteral("Giorni");
             installQuantityField(e, q);
         },
         "125", "8"},
        {"picker", [&pickers](QLineEdit* e) { makePickerField(e, [&pickers] { ++pickers; }); }, "RM - Roma", ""},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        QLineEdit e(form.get());
        form->layout()->addWidget(&e);
        e.show();
        k.make(&e);
        e.setText(QString::fromUtf8(k.text));
        status->clear();
        kvtest::expectCaretKeysWork(&e);
        EXPECT_EQ(status->text(), QString());
        EXPECT_EQ(pickers, 0);
        if (!*k.typed) continue;
        QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&e, QLatin1String(k.typed));
        EXPECT_EQ(e.text(), QLatin1String(k.typed));
    }
}

// No character of a number is dropped so that the text becomes another number:
// a second comma, a full stop or a sign stays, and leaving names the field
// instead of storing 1,5, 15, 1250 or 5. In a quantity (a whole number whose
// own rule here rounds it, as the stock does) 1,5 is a number and is rounded;
// a count of digits only (the default rule) refuses it.
TEST_F(EntryRulesTest, NoCharacterOfANumberIsDroppedAndATextTheFieldCannotTakeIsRefusedByName) {
    AmountRule amount;
    amount.caption = QStringLiteral("Prezzo totale");
    amount.emptyAsZero = true;
    AmountRule stock;
    stock.caption = QStringLiteral("Giacenza");
    stock.emptyAsZero = true;
    stock.zero = QStringLiteral("0");
    stock.normalise = [](const QString& text) {
        double v = 0;
        if (!readNumber(text, &v)) return AmountCheck{AmountCheck::Unreadable, QString()};
        return AmountCheck{AmountCheck::Ok, numberText(Arrotonda(v, 0))};
    };
    AmountRule count;
    count.caption = QStringLiteral("Giorni di preavviso");
    stock.whole = count.whole = true;  // as installQuantityField makes them: the warning asks for a whole number
    QLineEdit* quantity = kvtest::addLineEdit(static_cast<QVBoxLayout*>(form->layout()), "txtGiacenza");
    QLineEdit* days = kvtest::addLineEdit(static_cast<QVBoxLayout*>(form->layout()), "txtGiorni");
    installAmountField(field, amount);
    installQuantityField(quantity, stock);
    installQuantityField(days, count);
    struct Case {
        QLineEdit* field;
        const AmountRule& rule;
        const char* offered;
        const char* typed;
        const char* left;  // the text after Tab; nullptr: kept as typed and refused
    };
    const Case cases[] = {
        {field, amount, "0,00", "1,,5", nullptr},
        {field, amount, "0,00", "12,34567", "12,35"},  // too many decimals is a number still
        {field, amount, "0,00", "1,2,3", nullptr},
        {field, amount, "0,00", "12.50", nullptr},
        {field, amount, "0,00", "1.250,00", nullptr},
        {field, amount, "0,00", "-5", nullptr},  // no amount is typed negative: never 5
        {field, amount, "0,00", "5-", nullptr},
        {field, amount, "0,00", "-1,5", nullptr},
        {quantity, stock, "0", "1,5", "2"},  // rounded by the field's own rule, never 15
        {quantity, stock, "0", "1,,5", nullptr},
        {quantity, stock, "0", "1.5.2", nullptr},
        {quantity, stock, "0", "-", nullptr},
        {quantity, stock, "0", "-3", nullptr},  // never 3
        {days, count, "0", "1,5", nullptr},     // never 15
        {days, count, "0", "1,,5", nullptr},
        {days, count, "0", "-3", nullptr},
        {days, count, "0", "12", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString() + " " + c.typed);
        messages.clear();
        c.field->setText(QLatin1String(c.offered));
        other->setFocus();
        QTest::mouseClick(c.field, Qt::LeftButton);
        QTest::keyClicks(c.field, QLatin1String(c.typed));
        EXPECT_EQ(c.field->text(), QLatin1String(c.typed));
        QTest::keyClick(c.field, Qt::Key_Tab);
        kvtest::settle();
        if (c.left) {
            EXPECT_EQ(c.field->text(), QLatin1String(c.left));
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_TRUE(amountFieldsReady(form.get()));
            continue;
        }
        EXPECT_EQ(c.field->text(), QLatin1String(c.typed));
        EXPECT_EQ(messages.texts(), QStringList{amountWarning(c.rule, AmountCheck::Unreadable)});
        EXPECT_TRUE(kvtest::focused(c.field));
        EXPECT_EQ(c.field->selectedText(), QLatin1String(c.typed));
        // The command that stores or totals refuses it too, naming it again.
        messages.clear();
        other->setFocus();
        EXPECT_FALSE(amountFieldsReady(form.get()));
        EXPECT_EQ(messages.texts(), QStringList{amountWarning(c.rule, AmountCheck::Unreadable)});
        EXPECT_EQ(c.field->text(), QLatin1String(c.typed));
        c.field->setText(QLatin1String(c.offered));
    }
    EXPECT_TRUE(amountWarning(stock, AmountCheck::Unreadable).endsWith(QStringLiteral("ad esempio 12.")));
}

// A sign the program wrote (a stored record, an import, a computed amount) is
// the program's: the text reads as the negative number it is, on leaving and for
// the commands. Once the user changes such a text, typing or pasting, it is no
// number the field takes; undone, it is the program's again.
TEST_F(EntryRulesTest, ASignedTextIsReadOnlyAsTheProgramWroteIt) {
    AmountRule r;
    r.caption = QStringLiteral("Prezzo");
    r.capacity = 6;
    installAmountField(field, r);
    limitTypedLength(field, 6);
    const auto leave = [this] {
        QTest::keyClick(field, Qt::Key_Tab);
        kvtest::settle();
    };
    const QStringList refused{amountWarning(r, AmountCheck::Unreadable)};
    field->setText(QStringLiteral("-5"));
    field->setFocus();
    leave();
    EXPECT_EQ(field->text(), QStringLiteral("-5,00"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(amountFieldsReady(form.get()));

    struct Way {
        const char* name;
        std::function<void()> change;
        const char* text;  // the text the change leaves
    };
    const Way ways[] = {
        {"its digits edited",
         [this] {
             field->setCursorPosition(2);
             QTest::keyClick(field, Qt::Key_Backspace);
             QTest::keyClicks(field, QStringLiteral("7"));
         },
         "-7,00"},
        {"typed anew over the selection", [this] { QTest::keyClicks(field, QStringLiteral("-6")); }, "-6"},
        {"a sign typed before a number",
         [this] {
             QTest::keyClicks(field, QStringLiteral("6"));
             field->home(false);
             QTest::keyClicks(field, QStringLiteral("-"));
         },
         "-6"},
        {"pasted over the selection",
         [this] {
             QApplication::clipboard()->setText(QStringLiteral("-6"));
             field->paste();
         },
         "-6"},
        // The typing limit cuts what goes beyond it: what is left is the user's still.
        {"typed past the typing limit", [this] { QTest::keyClicks(field, QStringLiteral("-123456")); }, "-12345"},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        messages.clear();
        field->setText(QStringLiteral("-5,00"));
        field->setFocus();
        field->selectAll();
        w.change();
        EXPECT_EQ(field->text(), QLatin1String(w.text));
        leave();
        EXPECT_EQ(field->text(), QLatin1String(w.text));
        EXPECT_EQ(messages.texts(), refused);
        messages.clear();
        EXPECT_FALSE(amountFieldsReady(form.get()));
        EXPECT_EQ(messages.texts(), refused);
        // A negative amount the program writes next (a record loaded) is read as it is.
        field->setText(QStringLiteral("-9,00"));
        messages.clear();
        EXPECT_TRUE(amountFieldsReady(form.get()));
        EXPECT_EQ(messages.texts(), QStringList());
        EXPECT_EQ(field->text(), QStringLiteral("-9,00"));
    }

    // Without its sign the number typed is taken; a change undone gives the
    // program's text back, and it reads as it did.
    field->setText(QStringLiteral("-5,00"));
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("-6"));
    field->home(false);
    QTest::keyClick(field, Qt::Key_Delete);
    leave();
    EXPECT_EQ(field->text(), QStringLiteral("6,00"));
    field->setText(QStringLiteral("-5,00"));
    field->setFocus();
    field->end(false);
    QTest::keyClick(field, Qt::Key_Backspace);
    field->undo();  // the context menu's "Annulla"
    EXPECT_EQ(field->text(), QStringLiteral("-5,00"));
    messages.clear();
    EXPECT_TRUE(amountFieldsReady(form.get()));
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
