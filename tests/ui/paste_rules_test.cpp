// A paste is typing: what a paste, a drop or the context menu brings into a
// field loses its control characters, is trimmed, is held to the field's typing
// rule and only then cut to the field's typing limit; what is left out or cut
// off is named in the status text. Checked over the kinds of fields the cards
// have, then on the customer card down to the record it stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "common/archive.h"
#include "registries/clienti.h"
#include "registries/clienti_record.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/amount_field.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "ui/text_rules.h"

using namespace kv;

namespace {

QString pasteTooLong(int limit, const char* cutOff) {
    return QString::fromUtf8("Il campo accetta al massimo %1 caratteri: \"%2\" non \u00e8 stato inserito.")
        .arg(limit)
        .arg(QString::fromUtf8(cutOff));
}

QString pasteNotTaken(int limit) {
    return QString::fromUtf8("Il campo accetta al massimo %1 caratteri: il testo incollato non \u00e8 stato inserito.")
        .arg(limit);
}


class PasteRulesTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = std::make_unique<QWidget>();
        layout = new QVBoxLayout(form.get());
        status = new QLabel(form.get());
        layout->addWidget(status);
        setStatusLabel(form.get(), status);
        ASSERT_TRUE(kvtest::showActive(form.get()));
    }
    void TearDown() override {
        form.reset();
        UiTest::TearDown();
    }
    std::unique_ptr<QWidget> form;
    QVBoxLayout* layout = nullptr;
    QLabel* status = nullptr;
};

// The field kinds, made as the card forms make them: the typing limit of the
// record field, the characters a record holds, the key rule, the casing rule.
QLineEdit* pasteTaxCode(QVBoxLayout* l) {
    QLineEdit* e = kvtest::addLineEdit(l, "txtCodFisc");
    limitTypedLength(e, 16);
    refuseOutsideCp1252(e);
    addKeyFilter(e, KeyRule::Restricted);
    upperTrimWhileTyping(e);
    return e;
}

QLineEdit* pasteCode(QVBoxLayout* l) {
    QLineEdit* e = kvtest::addLineEdit(l, "txtTarga");
    limitTypedLength(e, 8);
    refuseOutsideCp1252(e);
    addKeyFilter(e, KeyRule::LettersDigits);
    return e;
}

QLineEdit* pastePostCode(QVBoxLayout* l) {
    QLineEdit* e = kvtest::addLineEdit(l, "txtCap");
    limitTypedLength(e, 5);
    refuseOutsideCp1252(e);
    addKeyFilter(e, KeyRule::Digits);
    return e;
}

QLineEdit* pasteFreeText(QVBoxLayout* l) {
    QLineEdit* e = kvtest::addLineEdit(l, "txtDescrizione");
    limitTypedLength(e, 12);
    refuseOutsideCp1252(e);
    return e;
}

QLineEdit* pasteAmount(QVBoxLayout* l) {
    QLineEdit* e = kvtest::addLineEdit(l, "txtPrezzo");
    limitTypedLength(e, 6);
    refuseOutsideCp1252(e);
    AmountRule r;
    r.caption = QStringLiteral("Prezzo");
    r.capacity = 6;
    installAmountField(e, r);
    return e;
}

TEST_F(PasteRulesTest, APasteIsTrimmedFilteredThenCutAndWhatIsLeftOutIsNamed) {
    struct Case {
        QLineEdit* (*make)(QVBoxLayout*);
        const char* before;
        const char* pasted;
        const char* after;
        QString notice;
    };
    const QString tab = refusedCharText(QStringLiteral("\t"));
    const QString lineBreak = refusedCharText(QStringLiteral("\n"));
    const Case cases[] = {
        // Blanks around a whole code are trimmed before it is cut: no character lost.
        {pasteTaxCode, "", " rssmra80a01h501u ", "RSSMRA80A01H501U", QString()},
        {pasteTaxCode, "", "\trssmra80a01h501u\r\n", "RSSMRA80A01H501U", tab},
        {pasteTaxCode, "", "RSSMRA80A01H501UXY", "RSSMRA80A01H501U", pasteTooLong(16, "XY")},
        {pasteTaxCode, "", " rssmra80a01h501u&", "", refusedCharText(QStringLiteral("&"))},
        {pasteCode, "", " ab123cd ", "ab123cd", QString()},
        {pasteCode, "", "AB\r\n123CD", "AB123CD", refusedCharText(QStringLiteral("\r"))},
        {pasteCode, "", "AB 123", "", refusedCharText(QStringLiteral(" "))},
        {pastePostCode, "", " 00184 ", "00184", QString()},
        {pastePostCode, "", "00184\n", "00184", lineBreak},
        {pastePostCode, "", "001845", "00184", pasteTooLong(5, "5")},
        {pasteFreeText, "", "Olio\x01 5W30", "Olio 5W30",
         refusedCharText(QStringLiteral("\x01"))},
        {pasteFreeText, "", "  Filtro olio motore  ", "Filtro olio ", pasteTooLong(12, "motore")},
        {pasteFreeText, "Olio ", "5W30 extra", "Olio 5W30 ex", pasteTooLong(12, "tra")},
        {pasteFreeText, "", "Olio\t5W30\x7f\n", "Olio5W30", tab},
        // A number is never cut into another number: the paste goes in not at all.
        {pasteAmount, "", " 12,50 ", "12,50", QString()},
        {pasteAmount, "", "12,50\r\n", "12,50", refusedCharText(QStringLiteral("\r"))},
        {pasteAmount, "", "1234567", "", pasteNotTaken(6)},
        {pasteAmount, "", " 1250,50 ", "", pasteNotTaken(6)},
    };
    for (const Case& c : cases) {
        QLineEdit* e = c.make(layout);
        for (const kvtest::PasteWay& way : kvtest::pasteWays()) {
            SCOPED_TRACE(e->objectName().toStdString() + " " + way.name + " of \"" + c.pasted + "\"");
            e->setText(QString::fromUtf8(c.before));
            e->setFocus();
            e->end(false);
            status->clear();
            way.bring(e, QString::fromUtf8(c.pasted));
            EXPECT_EQ(e->text(), QString::fromUtf8(c.after));
            EXPECT_EQ(status->text(), c.notice);
            EXPECT_FALSE(e->text().contains(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]"))));
        }
        delete e;
    }
}

// Typing stays typing: a blank typed between words stays, and a key beyond the
// limit is simply not taken.
TEST_F(PasteRulesTest, TypedBlanksStayAndTypingStopsAtTheLimitWithoutANotice) {
    QLineEdit* e = pasteFreeText(layout);
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("Olio 5W30 extra"));
    EXPECT_EQ(e->text(), QStringLiteral("Olio 5W30 ex"));
    EXPECT_EQ(status->text(), QString());
    // Pasting one blank is typing it.
    e->clear();
    QTest::keyClicks(e, QStringLiteral("Olio"));
    QApplication::clipboard()->setText(QStringLiteral(" "));
    e->paste();
    QTest::keyClicks(e, QStringLiteral("5W30"));
    EXPECT_EQ(e->text(), QStringLiteral("Olio 5W30"));
}

// On the customer card: the tax code pasted with blanks around it is stored
// whole, and a tab pasted into the address never reaches the record.
TEST_F(PasteRulesTest, TheCustomerCardStoresThePastedTaxCodeWholeAndNoControlCharacter) {
    auto* card = Forms::get<TfrmClienti>();
    card->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card));
    kvtest::activate(card);
    const auto control = [card](const char* name) {
        auto* e = qobject_cast<QLineEdit*>(namedControl(card, QLatin1String(name)));
        EXPECT_NE(e, nullptr) << name;
        return e;
    };
    QLabel* cardStatus = statusLabelOf(control("txtCodFisc"));
    ASSERT_NE(cardStatus, nullptr);
    const std::pair<const char*, const char*> typed[] = {{"txtCognome", "Rossi"}, {"txtNome", "Mario"}};
    for (const auto& [name, text] : typed) {
        control(name)->setFocus();
        QTest::keyClicks(control(name), QLatin1String(text));
    }
    QLineEdit* taxCode = control("txtCodFisc");
    taxCode->setFocus();
    cardStatus->clear();
    QApplication::clipboard()->setText(QStringLiteral(" rssmra80a01h501u "));
    QTest::keyClick(taxCode, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(taxCode->text(), QStringLiteral("RSSMRA80A01H501U"));
    EXPECT_EQ(cardStatus->text(), QString());
    QLineEdit* address = control("txtIndirizzoRes");
    address->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("Via Roma 1\r\n"));
    QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(address->text(), QStringLiteral("Via Roma 1"));
    EXPECT_EQ(cardStatus->text(), refusedCharText(QStringLiteral("\r")));

    QTest::mouseClick(qobject_cast<QPushButton*>(namedControl(card, QStringLiteral("cmdSalva"))), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join(' ').toStdString();
    Archive archive(file(QStringLiteral("Clienti.pro")), clientiLayout());
    Record r(clientiLayout());
    ASSERT_TRUE(archive.read(1, r));
    EXPECT_EQ(r.get(QStringLiteral("CodFisc")), QStringLiteral("RSSMRA80A01H501U"));
    EXPECT_EQ(r.get(QStringLiteral("IndirizzoRes")), QStringLiteral("Via Roma 1"));
}

}  // namespace
