// An amount typed on the work card and the caret still in it: a command stores
// the normalised amount, and leaving the window mid-typing changes nothing in
// the text being typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <vector>

#include "common/archive.h"
#include "common/program_folder.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "ui/record_binding.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_record.h"

using namespace kv;

namespace {

class AmountCommandsTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        card = Forms::get<TfrmLavoro>();
        card->lblFile->setText(ProgramFolder::file(QStringLiteral("2026.lav")));
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(card));
        kvtest::activate(card);
        const std::pair<const char*, const char*> required[] = {{"txtMarca", "Fiat Panda"},
                                                                {"txtTarga", "AB123CD"},
                                                                {"txtCliente", "Rossi Mario"},
                                                                {"txtNumScheda", "1"},
                                                                {"txtData", "01/02/2026"}};
        for (const auto& [name, text] : required)
            RecordBinding::setText(namedControl(card, QLatin1String(name)), QLatin1String(text));
        quantity = qobject_cast<QLineEdit*>(namedControl(card, QStringLiteral("txtQuant01")));
        save = qobject_cast<QPushButton*>(namedControl(card, QStringLiteral("cmdSalva")));
        ASSERT_NE(quantity, nullptr);
        ASSERT_NE(save, nullptr);
        // The lines' panel, where the quantity is, on screen.
        std::vector<QWidget*> hidden;
        for (QWidget* p = quantity; p && p != card; p = p->parentWidget())
            if (p->isHidden()) hidden.push_back(p);
        for (auto p = hidden.rbegin(); p != hidden.rend(); ++p) (*p)->show();
        ASSERT_TRUE(quantity->isVisible());
    }
    // Clicks into the quantity and types `text`, the caret staying there.
    void typeQuantity(const QString& text) {
        QTest::mouseClick(quantity, Qt::LeftButton, {}, QPoint(3, quantity->height() / 2));
        ASSERT_TRUE(kvtest::focused(quantity));
        quantity->selectAll();
        QTest::keyClicks(quantity, text);
        ASSERT_EQ(quantity->text(), text);
    }
    QString storedQuantity() const {
        Archive archive(ProgramFolder::file(QStringLiteral("2026.lav")), lavoroLayout());
        Record r(lavoroLayout());
        if (!archive.read(1, r)) return QStringLiteral("(no record)");
        return r.get(QStringLiteral("Quant01"));
    }
    TfrmLavoro* card = nullptr;
    QLineEdit* quantity = nullptr;
    QPushButton* save = nullptr;
};

TEST_F(AmountCommandsTest, ACommandRunWithTheCaretInAnAmountStoresTheNormalisedAmount) {
    struct Way {
        const char* name;
        std::function<void(QPushButton*)> run;
    };
    const Way ways[] = {
        // A command that leaves the focus where it is (a shortcut, a menu).
        {"the command alone", [](QPushButton* b) { b->click(); }},
        {"a click on the button", [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        messages.clear();
        ASSERT_NO_FATAL_FAILURE(typeQuantity(QStringLiteral("2,5")));
        w.run(save);
        kvtest::settle();
        ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join(' ').toStdString();
        EXPECT_EQ(quantity->text(), QStringLiteral("2,50"));
        EXPECT_EQ(storedQuantity(), QStringLiteral("2,50"));
        // The next save writes over the same card.
        quantity->clear();
    }
}

TEST_F(AmountCommandsTest, LeavingTheWindowMidTypingKeepsTheTextBeingTyped) {
    QWidget elsewhere;
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    const Way ways[] = {
        {"another window activated", [&elsewhere] { QApplication::setActiveWindow(&elsewhere); }},
        {"the focus to another window",
         [&elsewhere] {
             elsewhere.activateWindow();
             elsewhere.setFocus(Qt::ActiveWindowFocusReason);
             QApplication::setActiveWindow(&elsewhere);
         }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        messages.clear();
        ASSERT_NO_FATAL_FAILURE(typeQuantity(QStringLiteral("1,")));
        w.leave();
        kvtest::settle();
        EXPECT_EQ(quantity->text(), QStringLiteral("1,"));
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(' ').toStdString();
        kvtest::activate(card);
        ASSERT_TRUE(kvtest::focused(quantity));
        QTest::keyClicks(quantity, QStringLiteral("5"));
        EXPECT_EQ(quantity->text(), QStringLiteral("1,5"));
        save->click();
        kvtest::settle();
        EXPECT_EQ(storedQuantity(), QStringLiteral("1,50"));
    }
}

}  // namespace
