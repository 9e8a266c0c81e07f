#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "common/ini_file.h"
#include "common/save_file.h"
#include "dialogs/aliquoteiva.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/field_notice.h"

using namespace kv;

namespace {

class AliquoteIvaTest : public kvtest::UiTest {
protected:
    void TearDown() override {
        setSaveFileFault(nullptr);
        UiTest::TearDown();
    }
    std::unique_ptr<TfrmAliquoteIva> shown() {
        auto d = std::make_unique<TfrmAliquoteIva>(&owner);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }
    void store(const QString& r1, const QString& r2, const QString& r3) {
        IniFile ini(file(QStringLiteral("Dorvessa.ini")));
        ini.writeString(QStringLiteral("Aliquote IVA"), QStringLiteral("Aliquota 1"), r1);
        ini.writeString(QStringLiteral("Aliquote IVA"), QStringLiteral("Aliquota 2"), r2);
        ini.writeString(QStringLiteral("Aliquote IVA"), QStringLiteral("Aliquota 3"), r3);
    }
    QStringList stored() const {
        IniFile ini(file(QStringLiteral("Dorvessa.ini")));
        QStringList out;
        for (int n = 1; n <= 3; ++n)
            out << ini.readString(QStringLiteral("Aliquote IVA"), QStringLiteral("Aliquota %1").arg(n),
                                  QStringLiteral("<assente>"))
                       .value();
        return out;
    }
    QByteArray bytes() const { return kvtest::readFile(file(QStringLiteral("Dorvessa.ini"))); }
    QStringList texts(const TfrmAliquoteIva& d) const {
        return {d.txtIva[0]->text(), d.txtIva[1]->text(), d.txtIva[2]->text()};
    }
    // Replaces a rate as the user would: select all, type, leave with Tab.
    void type(TfrmAliquoteIva& d, int i, const QString& text) {
        d.txtIva[i]->setFocus();
        d.txtIva[i]->selectAll();
        QTest::keyClicks(d.txtIva[i], text);
        QTest::keyClick(d.txtIva[i], Qt::Key_Tab);
    }
    QWidget owner;
};

}  // namespace

TEST_F(AliquoteIvaTest, LoadingAppliesTheDefaults) {
    {
        auto d = shown();  // no settings file
        EXPECT_EQ(texts(*d), (QStringList{"22,00", "10,00", "5,00"}));
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Impostazione aliquote IVA"));
    }
    store(QStringLiteral("22,00"), QStringLiteral("0,00"), QString());
    EXPECT_EQ(texts(*shown()), (QStringList{"22,00", "10,00", "5,00"}));
    store(QStringLiteral("21,00"), QStringLiteral("abc"), QStringLiteral("4"));
    EXPECT_EQ(texts(*shown()), (QStringList{"21,00", "abc", "4"}));  // shown as stored
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Kavelto.ini"))));
}

TEST_F(AliquoteIvaTest, KeysAndNormalising) {
    auto d = shown();
    EXPECT_TRUE(kvtest::focused(d->txtIva[0]));
    // Enter goes round the three fields.
    QTest::keyClick(d->txtIva[0], Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(d->txtIva[1]));
    QTest::keyClick(d->txtIva[1], Qt::Key_Return);
    QTest::keyClick(d->txtIva[2], Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(d->txtIva[0]));

    // Letters cannot be typed; the comma can; at most 5. A point and a minus sign
    // stay as typed, for leaving the field to refuse (4.5 is never read as 45, nor
    // -4,5 as 4,5).
    d->txtIva[2]->setFocus();
    d->txtIva[2]->clear();
    QTest::keyClicks(d->txtIva[2], QStringLiteral("a-4,5xyz9999"));
    EXPECT_EQ(d->txtIva[2]->text(), QStringLiteral("-4,59"));
    d->txtIva[2]->clear();
    QTest::keyClicks(d->txtIva[2], QStringLiteral("4.5"));
    EXPECT_EQ(d->txtIva[2]->text(), QStringLiteral("4.5"));
    d->txtIva[2]->setFocus();

    const struct {
        const char* typed;
        const char* left;
    } cases[] = {
        {"4", "4,00"},  {"4,5", "4,50"}, {"10,00", "10,00"}, {"", "0,00"},    {",", "0,00"},
        {",5", "0,50"}, {"3,", "3,00"},  {"4,125", "4,13"},  {"22", "22,00"},
    };
    for (const auto& c : cases) {
        d->txtIva[2]->setFocus();
        d->txtIva[2]->setText(QString::fromLatin1(c.typed));  // as pasted: no key filter
        QTest::keyClick(d->txtIva[2], Qt::Key_Tab);
        EXPECT_EQ(d->txtIva[2]->text(), QString::fromLatin1(c.left)) << c.typed;
    }
    EXPECT_TRUE(messages.shown.empty());

    // A pasted value that would need an exponent is refused, naming the rate; it
    // stays, selected for correction.
    d->txtIva[1]->setFocus();
    d->txtIva[1]->setText(QStringLiteral("1e20"));
    QTest::keyClick(d->txtIva[1], Qt::Key_Tab);
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8("Attenzione: il valore indicato nel campo Aliquota IVA "
                                                              "n. 2 \u00e8 troppo grande per essere archiviato.")});
    kvtest::settle();
    EXPECT_EQ(d->txtIva[1]->text(), QStringLiteral("1e20"));
    EXPECT_TRUE(kvtest::focused(d->txtIva[1]));
    EXPECT_EQ(d->txtIva[1]->selectedText(), QStringLiteral("1e20"));
}

TEST_F(AliquoteIvaTest, ARateThatIsNotANumberIsKeptAndNotStored) {
    store(QStringLiteral("21,00"), QStringLiteral("abc"), QStringLiteral("4,00"));
    const QByteArray before = bytes();
    auto d = shown();
    // Left for the command button, the text stays as typed; the command refuses it.
    d->txtIva[2]->setFocus();
    d->txtIva[2]->setText(QStringLiteral("1,2,3"));
    QTest::keyClick(d->txtIva[2], Qt::Key_Tab);
    EXPECT_EQ(d->txtIva[2]->text(), QStringLiteral("1,2,3"));
    EXPECT_TRUE(messages.shown.empty());
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    const QString notANumber = QString::fromUtf8(
        "Attenzione: il valore indicato nel campo Aliquota IVA n. %1 non \u00e8 un numero valido.\n\r\n\r"
        "Indicare un numero con la virgola per i decimali, ad esempio 250,50.");
    // The stored rate that is not a number comes first.
    EXPECT_EQ(messages.texts(), QStringList{notANumber.arg(2)});
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(kvtest::focused(d->txtIva[1]));
    EXPECT_EQ(bytes(), before);
    messages.clear();
    d->txtIva[1]->setText(QStringLiteral("10"));
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{notANumber.arg(3)});
    EXPECT_EQ(bytes(), before);
    messages.clear();
    d->txtIva[2]->setText(QStringLiteral("4"));
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(stored(), (QStringList{"21,00", "10,00", "4,00"}));
}

TEST_F(AliquoteIvaTest, ARefusedKeyIsNamedAtTheField) {
    auto d = shown();
    d->txtIva[0]->setFocus();
    d->txtIva[0]->clear();
    QTest::keyClicks(d->txtIva[0], QStringLiteral("2x"));
    EXPECT_EQ(d->txtIva[0]->text(), QStringLiteral("2"));
    // The dialog has no status text: the notice shows beside the field.
    EXPECT_EQ(fieldNoticeText(d->txtIva[0]), QStringLiteral("Carattere non ammesso: x"));
}

namespace {

// The window under `global` that the window system gives a click to: a tooltip
// or another note above the windows first, and none that lets the mouse through.
QWidget* windowUnder(const QPoint& global) {
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->frameGeometry().contains(global)) continue;
        if ((w->windowFlags() & Qt::WindowTransparentForInput) || w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const bool above = w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup;
        if (!found || above) found = w;
        if (above) break;
    }
    return found;
}

// A click of the user's at the middle of `target` as the user sees it: it goes
// to whatever is on top there.
void clickWhereShown(QWidget* target) {
    const QPoint global = target->mapToGlobal(target->rect().center());
    QWidget* window = windowUnder(global);
    ASSERT_NE(window, nullptr);
    QWidget* under = window->childAt(window->mapFromGlobal(global));
    if (!under) under = window;
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFromGlobal(global));
}

}  // namespace

// A refused paste into rate 1 shows its notice where it covers no other
// control, and lets the click on rate 2 through: what is typed next goes into
// rate 2, and rate 1 keeps its value.
TEST_F(AliquoteIvaTest, ARefusedPasteLeavesTheNextRateClickable) {
    store(QStringLiteral("22,00"), QStringLiteral("10,00"), QStringLiteral("5,00"));
    auto d = shown();
    d->txtIva[0]->setFocus();
    d->txtIva[0]->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("4x"));
    QTest::keyClick(d->txtIva[0], Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d->txtIva[0]->text(), QStringLiteral("22,00"));
    QWidget* note = fieldNoticeOf(d->txtIva[0]);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(fieldNoticeText(d->txtIva[0]).isEmpty());
    for (QWidget* control : std::initializer_list<QWidget*>{d->txtIva[1], d->txtIva[2], d->btnApplica, d->btnAnnulla})
        EXPECT_FALSE(note->frameGeometry().intersects(QRect(control->mapToGlobal(QPoint()), control->size())))
            << control->objectName().toStdString();

    clickWhereShown(d->txtIva[1]);
    ASSERT_TRUE(kvtest::focused(d->txtIva[1]));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(texts(*d), (QStringList{"22,00", "4,00", "5,00"}));
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(stored(), (QStringList{"22,00", "4,00", "5,00"}));
}

TEST_F(AliquoteIvaTest, StoresTheRatesKeepingTheRestOfTheFile) {
    copyFixture(QStringLiteral("ini/Dorvessa.ini"));
    const QByteArray before = bytes();
    auto d = shown();
    EXPECT_EQ(texts(*d), (QStringList{"22,00", "10,00", "5,00"}));
    type(*d, 0, QStringLiteral("21"));
    type(*d, 2, QStringLiteral("4"));
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(stored(), (QStringList{"21,00", "10,00", "4,00"}));
    // Every other line of the file is as it was.
    QByteArray expected = before;
    expected.replace("Aliquota 1=22,00", "Aliquota 1=21,00");
    expected.replace("Aliquota 2 = 10,00 ", "Aliquota 2=10,00");
    expected.replace("Aliquota 3=5,00", "Aliquota 3=4,00");
    EXPECT_EQ(bytes(), expected);
}

TEST_F(AliquoteIvaTest, EqualRatesGoBackToTheDefaultsWithAWarning) {
    const QString warning = QString::fromUtf8(
        "Attenzione: due delle aliquote IVA indicate sono uguali.\n\r\n\rSono state ripristinate le aliquote "
        "predefinite: 22,00%, 10,00% e 5,00%.");
    const struct {
        const char* a;
        const char* b;
        const char* c;
    } cases[] = {
        {"22", "22", "4"},
        {"21", "10", "21"},
        {"21", "4", "4"},
    };
    for (const auto& c : cases) {
        store(QStringLiteral("1,00"), QStringLiteral("2,00"), QStringLiteral("3,00"));
        messages.clear();
        auto d = shown();
        type(*d, 0, QString::fromLatin1(c.a));
        type(*d, 1, QString::fromLatin1(c.b));
        type(*d, 2, QString::fromLatin1(c.c));
        QTest::mouseClick(d->btnApplica, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{warning}) << c.a << c.b << c.c;
        EXPECT_EQ(stored(), (QStringList{"22,00", "10,00", "5,00"}));
        EXPECT_FALSE(d->isVisible());
    }
}

TEST_F(AliquoteIvaTest, AnnullaAndWriteFailuresLeaveTheFile) {
    store(QStringLiteral("21,00"), QStringLiteral("10,00"), QStringLiteral("4,00"));
    const QByteArray before = bytes();
    {
        auto d = shown();
        type(*d, 0, QStringLiteral("19"));
        QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(bytes(), before);

    auto d = shown();
    type(*d, 0, QStringLiteral("19"));
    setSaveFileFault([](const QString&) { return false; });
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_EQ(
        messages.last(),
        saveFailedText(QString::fromUtf8(
                           "Attenzione: non \u00e8 stato possibile salvare le aliquote IVA nel file \"Dorvessa.ini\"."),
                       file(QStringLiteral("Dorvessa.ini"))));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->txtIva[0]->text(), QStringLiteral("19,00"));
    EXPECT_EQ(bytes(), before);

    // Once the disk is writable again the same press stores the rates.
    setSaveFileFault(nullptr);
    QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(stored(), (QStringList{"19,00", "10,00", "4,00"}));
}

TEST_F(AliquoteIvaTest, OpenedByTheMenu) {
    modal.scripts.push_back([](QDialog* dlg) {
        dlg->show();
        auto* d = qobject_cast<TfrmAliquoteIva*>(dlg);
        d->txtIva[1]->setText(QStringLiteral("12,00"));
        d->btnApplicaClick();
        return d->result();
    });
    TfrmAliquoteIva::open(&owner);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmAliquoteIva")});
    EXPECT_EQ(stored(), (QStringList{"22,00", "12,00", "5,00"}));
}
