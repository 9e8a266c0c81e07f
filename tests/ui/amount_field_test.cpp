// The shared amount-field rule on a small form of its own: what leaving a field
// does, and the check that commands run.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "support/test_support.h"
#include "ui/amount_field.h"
#include "ui/field_helpers.h"

using namespace kv;

namespace {

class AmountFieldTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(form.get());
        // Installed in this order: total, then quantity; the text field between them.
        total = kvtest::addLineEdit(l, "txtTotale");
        text = kvtest::addLineEdit(l, "txtNote");
        quantity = kvtest::addLineEdit(l, "txtQuant");
        command = new QPushButton(QStringLiteral("Salva"), form.get());
        l->addWidget(command);
        AmountRule t;
        t.caption = QStringLiteral("Totale");
        t.decimals = 2;
        t.capacity = 10;
        t.emptyAsZero = true;
        installAmountField(total, t);
        AmountRule q;
        q.caption = QStringLiteral("Quantit\u00e0");
        q.decimals = 2;
        q.capacity = 6;
        installAmountField(quantity, q);
        enterChain({total, text, quantity});
        ASSERT_TRUE(kvtest::showActive(form.get()));
    }
    void TearDown() override {
        form.reset();
        UiTest::TearDown();
    }
    static QString notANumber(const QString& caption) {
        AmountRule r;
        r.caption = caption;
        return amountWarning(r, AmountCheck::Unreadable);
    }

    std::unique_ptr<QWidget> form;
    QLineEdit* total = nullptr;
    QLineEdit* text = nullptr;
    QLineEdit* quantity = nullptr;
    QPushButton* command = nullptr;
};

}  // namespace

TEST_F(AmountFieldTest, LeavingNormalisesANumberAndKeepsAnythingElse) {
    struct Case {
        const char* typed;
        const char* left;
        bool warned;
    };
    const Case cases[] = {
        {"12", "12,00", false},   {" 3,5 ", "3,50", false}, {"", "0,00", false},    {"   ", "0,00", false},
        {"1,2,3", "1,2,3", true}, {"12.5", "12.5", true},   {"1e20", "1e20", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        total->setFocus();
        total->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(total, Qt::Key_Tab);
        kvtest::settle();
        EXPECT_EQ(total->text(), QString::fromLatin1(c.left));
        EXPECT_EQ(messages.shown.size(), c.warned ? 1u : 0u);
        // A refused text comes back focused and selected; a number lets the focus go on.
        EXPECT_EQ(kvtest::focused(total), c.warned);
        if (c.warned) EXPECT_EQ(total->selectedText(), total->text());
    }
    // An empty quantity stays empty.
    quantity->setFocus();
    quantity->setText(QStringLiteral("  "));
    text->setFocus();
    EXPECT_EQ(quantity->text(), QString());
}

TEST_F(AmountFieldTest, ACommandButtonTakingTheFocusLeavesTheCheckToTheCommand) {
    quantity->setFocus();
    quantity->setText(QStringLiteral("2,,5"));
    QTest::mouseClick(command, Qt::LeftButton);  // the button takes the focus: no warning yet
    kvtest::settle();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(quantity->text(), QStringLiteral("2,,5"));
    // A program's own focus move says nothing either.
    quantity->setFocus();
    text->setFocus();
    EXPECT_TRUE(messages.shown.empty());

    // The command's check: the first field, in the order installed, that is not a number.
    total->setText(QStringLiteral("abc"));
    QLineEdit* revealed = nullptr;
    EXPECT_FALSE(amountFieldsReady(form.get(), [&](QLineEdit* f) { revealed = f; }));
    EXPECT_EQ(messages.texts(), QStringList{notANumber(QStringLiteral("Totale"))});
    EXPECT_EQ(revealed, total);
    EXPECT_TRUE(kvtest::focused(total));
    EXPECT_EQ(total->selectedText(), QStringLiteral("abc"));
    messages.clear();
    total->setText(QStringLiteral("7"));  // being edited: read as leaving it gives it
    EXPECT_FALSE(amountFieldsReady(form.get()));
    EXPECT_EQ(total->text(), QStringLiteral("7,00"));
    EXPECT_EQ(messages.texts(), QStringList{notANumber(QStringLiteral("Quantit\u00e0"))});
    EXPECT_TRUE(kvtest::focused(quantity));
    messages.clear();
    quantity->setText(QStringLiteral("2,5"));
    EXPECT_TRUE(amountFieldsReady(form.get()));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AmountFieldTest, TheCheckLeavesTheFieldsOfADialogOpenOnTheFormAlone) {
    auto* dialog = new QDialog(form.get());
    auto* inDialog = new QLineEdit(dialog);
    AmountRule r;
    r.caption = QStringLiteral("Altro");
    installAmountField(inDialog, r);
    inDialog->setText(QStringLiteral("x"));
    EXPECT_TRUE(amountFieldsReady(form.get()));
    EXPECT_FALSE(amountFieldsReady(dialog));
    EXPECT_EQ(messages.texts(), QStringList{notANumber(QStringLiteral("Altro"))});
}

TEST_F(AmountFieldTest, EnterReachesAFieldWithItsTextSelected) {
    text->setText(QStringLiteral("nota"));
    quantity->setText(QStringLiteral("1,00"));
    total->setFocus();
    QTest::keyClick(total, Qt::Key_Return);
    ASSERT_TRUE(kvtest::focused(text));
    EXPECT_EQ(text->selectedText(), QStringLiteral("nota"));
    QTest::keyClick(text, Qt::Key_Return);
    ASSERT_TRUE(kvtest::focused(quantity));
    EXPECT_EQ(quantity->selectedText(), QStringLiteral("1,00"));
    // Typing replaces the amount instead of running on after it.
    QTest::keyClicks(quantity, QStringLiteral("250,5"));
    EXPECT_EQ(quantity->text(), QStringLiteral("250,5"));
}
