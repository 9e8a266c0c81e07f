#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/avvio.h"
#include "app/cambiapassword.h"
#include "app/password.h"
#include "app/password_store.h"
#include "common/ini_file.h"
#include "common/program_folder.h"
#include "common/save_file.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

using namespace kv;
using kvtest::UiTest;

namespace {
const QString kWrong = QStringLiteral("Attenzione: password errata.");
const QString kReadError = QString::fromUtf8(
    "Attenzione: si \u00e8 verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.");
const QString kChangeError = QString::fromUtf8(
    "Attenzione: si \u00e8 verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");
const QString kOldWrong = QStringLiteral("Attenzione: vecchia password errata.");
const QString kNotConfirmed = QString::fromUtf8(
    "Attenzione: la nuova password non \u00e8 stata confermata correttamente. "
    "E' necessario reinserire entrambi i valori.");
const QString kChanged = QStringLiteral("Modifica della password completata con successo.");

class LoginTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(KAVELTO_DATA "/unins000.dll"), file(QStringLiteral("unins000.dll"))));
        QFile::setPermissions(file(QStringLiteral("unins000.dll")), QFile::ReadOwner | QFile::WriteOwner);
        login = Forms::get<TfrmPassword>();
        login->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(login));
    }
    void storeScrambled(const QString& value) {
        ASSERT_TRUE(IniFile(file(QStringLiteral("unins000.dll")))
                        .writeString(QStringLiteral("Accesso"), QStringLiteral("Valore"), value));
    }
    // Types into the login field and presses Enter.
    void typeLogin(const QString& text) {
        login->txtPassword->setFocus();
        kvtest::typeText(login->txtPassword, text);
        QTest::keyClick(login->txtPassword, Qt::Key_Return);
    }
    bool inMainMenu() {
        auto* menu = Forms::existing<TfrmAvvio>();
        return menu && menu->isVisible() && !login->isVisible();
    }
    TfrmCambiaPassword* openChange() {
        QTest::mouseClick(login->btnCambiaPassword, Qt::LeftButton);
        auto* f = Forms::get<TfrmCambiaPassword>();
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(login->isVisible());
        return f;
    }
    void fillChange(TfrmCambiaPassword* f, const QString& oldP, const QString& newP, const QString& conf) {
        QTest::keyClicks(f->txtPasswordOld, oldP);
        QTest::keyClicks(f->txtPasswordNew, newP);
        QTest::keyClicks(f->txtConferma, conf);
    }
    TfrmPassword* login = nullptr;
};
}  // namespace

TEST_F(LoginTest, FirstAccessPasswordInAnyCaseAndWithBlanks) {
    for (const QString& typed :
         {QStringLiteral("lucernapolvere"), QStringLiteral("LUCERNAPOLVERE"), QStringLiteral("  LucernaPolvere  ")}) {
        login->show();
        login->txtPassword->clear();
        typeLogin(typed);
        EXPECT_TRUE(inMainMenu()) << typed.toStdString();
        EXPECT_TRUE(messages.shown.empty());
        Forms::get<TfrmAvvio>()->hide();
    }
}

TEST_F(LoginTest, WrongPasswordEmptiesTheFieldAndDisablesOk) {
    EXPECT_FALSE(login->cmdOK->isEnabled());
    QTest::keyClicks(login->txtPassword, QStringLiteral("sbagliata"));
    EXPECT_TRUE(login->cmdOK->isEnabled());
    QTest::mouseClick(login->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{kWrong});
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Plain);
    EXPECT_TRUE(login->txtPassword->text().isEmpty());
    EXPECT_FALSE(login->cmdOK->isEnabled());
    EXPECT_FALSE(inMainMenu());
}

TEST_F(LoginTest, EnterWithOnlyBlanksDoesNothing) {
    typeLogin(QStringLiteral("   "));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(login->cmdOK->isEnabled());
    EXPECT_EQ(login->txtPassword->text(), QStringLiteral("   "));
}

TEST_F(LoginTest, ScrambledStoredValueIsStillAccepted) {
    storeScrambled(QStringLiteral("40F155E2E6F9029602"));  // "OFFICINA\u00e8" as the older program scrambled it
    typeLogin(QString::fromUtf8("officina\u00c8"));        // accented letter typed as a capital: refused
    EXPECT_EQ(messages.texts(), QStringList{kWrong});
    typeLogin(QString::fromUtf8("Officina\u00e8"));
    EXPECT_TRUE(inMainMenu());
}

TEST_F(LoginTest, StoredValueFaults) {
    // Not hexadecimal: reading error, typed text kept.
    storeScrambled(QStringLiteral("4EZZ"));
    typeLogin(QStringLiteral("x"));
    EXPECT_EQ(messages.last(), kReadError);
    EXPECT_EQ(login->txtPassword->text(), QStringLiteral("x"));
    // Odd number of digits: the last one is ignored.
    storeScrambled(QStringLiteral("4E15F"));  // "AB", then a digit too many
    login->txtPassword->clear();
    typeLogin(QStringLiteral("ab"));
    EXPECT_TRUE(inMainMenu());
}

TEST_F(LoginTest, MissingPasswordFileRefusesEveryone) {
    QFile::remove(file(QStringLiteral("unins000.dll")));
    typeLogin(QStringLiteral("lucernapolvere"));
    EXPECT_EQ(messages.texts(), QStringList{kWrong});
    auto* f = openChange();
    fillChange(f, QStringLiteral("lucernapolvere"), QStringLiteral("n"), QStringLiteral("n"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages.last(), kOldWrong);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("unins000.dll"))));
}

TEST_F(LoginTest, EsciEndsTheProgram) {
    QTest::mouseClick(login->cmdEsci, Qt::LeftButton);
    EXPECT_EQ(quitRequests, 1);
}

TEST_F(LoginTest, ChangePasswordFlow) {
    auto* f = openChange();
    EXPECT_FALSE(f->cmdOK->isEnabled());
    const struct {
        const char* label;
        const char* text;
    } labels[] = {{"lblRigo05", "Vecchia password:"},
                  {"lblRigo06", "Nuova password:"},
                  {"lblRigo07", "Conferma nuova password:"}};
    for (const auto& l : labels) {
        auto* label = f->findChild<QLabel*>(QLatin1String(l.label));
        ASSERT_TRUE(label) << l.label;
        EXPECT_EQ(label->text(), QLatin1String(l.text));
    }
    // Enter moves old -> new -> confirm -> old and never runs the change.
    f->txtPasswordOld->setFocus();
    QTest::keyClick(f->txtPasswordOld, Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(f->txtPasswordNew));
    QTest::keyClick(f->txtPasswordNew, Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(f->txtConferma));
    fillChange(f, QStringLiteral("lucernapolvere"), QStringLiteral("Nuova1"), QStringLiteral("Nuova1"));
    EXPECT_TRUE(f->cmdOK->isEnabled());
    QTest::keyClick(f->txtConferma, Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(f->txtPasswordOld));
    EXPECT_TRUE(messages.shown.empty());

    // A wrong old password empties only the old field.
    f->txtPasswordOld->setText(QStringLiteral("sbagliata"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages.last(), kOldWrong);
    EXPECT_TRUE(f->txtPasswordOld->text().isEmpty());
    EXPECT_EQ(f->txtPasswordNew->text(), QStringLiteral("Nuova1"));
    EXPECT_FALSE(f->cmdOK->isEnabled());

    // A confirmation differing only in case is refused; the two new fields are emptied.
    f->txtPasswordOld->setText(QStringLiteral("LUCERNApolvere"));
    f->txtConferma->setText(QStringLiteral("nuova1"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages.last(), kNotConfirmed);
    EXPECT_EQ(f->txtPasswordOld->text(), QStringLiteral("LUCERNApolvere"));
    EXPECT_TRUE(f->txtPasswordNew->text().isEmpty());
    EXPECT_TRUE(f->txtConferma->text().isEmpty());
    EXPECT_TRUE(kvtest::focused(f->txtPasswordNew));

    f->txtPasswordNew->setText(QStringLiteral(" Nuova1 "));
    f->txtConferma->setText(QStringLiteral("Nuova1"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages.last(), kChanged);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(login->isVisible());
    EXPECT_TRUE(login->txtPassword->text().isEmpty());

    // Stored as a salted hash of the capitalised password, never in the clear.
    const QString stored = IniFile(file(QStringLiteral("unins000.dll")))
                               .readString(QStringLiteral("Accesso"), QStringLiteral("Valore"))
                               .value();
    EXPECT_TRUE(stored.startsWith(QLatin1String("$argon2id$")));
    EXPECT_FALSE(stored.contains(QLatin1String("NUOVA1")));

    messages.clear();
    typeLogin(QStringLiteral("lucernapolvere"));
    EXPECT_EQ(messages.texts(), QStringList{kWrong});
    typeLogin(QStringLiteral("nUoVa1"));
    EXPECT_TRUE(inMainMenu());
}

TEST_F(LoginTest, ChangeFailsWhenTheFileCannotBeWritten) {
    storeScrambled(QStringLiteral("595A470C4B94A6"));  // "VECCHIA"
    kv::setSaveFileFault([](const QString&) { return false; });
    auto* f = openChange();
    fillChange(f, QStringLiteral("vecchia"), QStringLiteral("x"), QStringLiteral("x"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    kv::setSaveFileFault(nullptr);
    // The command's own message, then the file that was not written and why.
    EXPECT_EQ(messages.last(), kv::saveFailedText(kChangeError, file(QStringLiteral("unins000.dll"))));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->txtPasswordOld->text(), QStringLiteral("vecchia"));
    EXPECT_EQ(PasswordStore::check(QStringLiteral("vecchia")), PasswordStore::Result::Match);
}

TEST_F(LoginTest, ChangeWithUnreadableStoredValue) {
    storeScrambled(QStringLiteral("XX"));
    auto* f = openChange();
    fillChange(f, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages.last(), kChangeError);
    EXPECT_TRUE(f->isVisible());
    // Closing brings back the login window, empty.
    QTest::mouseClick(f->cmdEsci, Qt::LeftButton);
    EXPECT_TRUE(login->isVisible());
}

// A stored hash that cannot be decoded is a damaged file, not a wrong password.
TEST_F(LoginTest, DamagedStoredHashIsAReadingError) {
    ASSERT_EQ(PasswordStore::store(QStringLiteral("officina")), PasswordStore::Result::Match);
    const QString good = IniFile(file(QStringLiteral("unins000.dll")))
                             .readString(QStringLiteral("Accesso"), QStringLiteral("Valore"))
                             .value();
    const QString damaged[] = {
        good.left(good.size() - 5),                                // digest cut short
        good.left(good.size() - 4),                                // ... still decodable, but short
        QStringLiteral("$argon2id$rovinato"),                      // parameters missing
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$"),         // salt and digest missing
        QStringLiteral("$argon2i$v=19$m=32768,t=4,p=1$x"),         // the older variant, damaged too
        QString(good).replace(good.size() - 3, 1, QChar(0x00e8)),  // a character no hash holds
    };
    for (const QString& value : damaged) {
        SCOPED_TRACE(value.toStdString());
        storeScrambled(value);
        messages.clear();
        login->txtPassword->clear();
        typeLogin(QStringLiteral("officina"));
        EXPECT_EQ(messages.texts(), QStringList{kReadError});
        EXPECT_EQ(login->txtPassword->text(), QStringLiteral("officina"));  // the typed text stays
        EXPECT_FALSE(inMainMenu());
    }
    // The change dialog gives its own error for the same file.
    auto* f = openChange();
    fillChange(f, QStringLiteral("officina"), QStringLiteral("n"), QStringLiteral("n"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_EQ(messages.last(), kChangeError);
    // An intact hash still tells a wrong password from the right one.
    storeScrambled(good);
    EXPECT_EQ(PasswordStore::check(QStringLiteral("altra")), PasswordStore::Result::Mismatch);
    EXPECT_EQ(PasswordStore::check(QStringLiteral("Officina")), PasswordStore::Result::Match);
}

// An editor that saves the password file with a byte-order mark changes nothing.
TEST_F(LoginTest, PasswordFileWithAByteOrderMark) {
    const QString path = file(QStringLiteral("unins000.dll"));
    const QByteArray text = "[Accesso]\r\nValore=40F155E2E6F90296\r\n";  // "OFFICINA" scrambled
    const QByteArray files[] = {
        QByteArray("\xEF\xBB\xBF") + text,  // UTF-8
        QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(QString::fromLatin1(text).utf16()),
                                            text.size() * 2),  // UTF-16, little-endian
    };
    for (const QByteArray& bytes : files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        EXPECT_EQ(PasswordStore::check(QStringLiteral("officina")), PasswordStore::Result::Match);
        EXPECT_EQ(PasswordStore::check(QStringLiteral("altra")), PasswordStore::Result::Mismatch);
    }
    login->txtPassword->clear();
    typeLogin(QStringLiteral("officina"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(inMainMenu());
}

// Enter on a focused button presses it, in both password windows.
TEST_F(LoginTest, EnterPressesTheFocusedButton) {
    QTest::keyClicks(login->txtPassword, QStringLiteral("sbagliata"));
    login->cmdOK->setFocus();
    QTest::keyClick(login->cmdOK, Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{kWrong});

    QTest::keyClicks(login->txtPassword, QStringLiteral("lucernapolvere"));
    login->cmdOK->setFocus();
    QTest::keyClick(login->cmdOK, Qt::Key_Enter);  // the keypad key too
    EXPECT_TRUE(inMainMenu());
    Forms::get<TfrmAvvio>()->hide();

    login->show();
    login->btnCambiaPassword->setFocus();
    QTest::keyClick(login->btnCambiaPassword, Qt::Key_Return);
    auto* f = Forms::get<TfrmCambiaPassword>();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(login->isVisible());

    fillChange(f, QStringLiteral("sbagliata"), QStringLiteral("n"), QStringLiteral("n"));
    f->cmdOK->setFocus();
    QTest::keyClick(f->cmdOK, Qt::Key_Return);
    EXPECT_EQ(messages.last(), kOldWrong);

    f->cmdEsci->setFocus();
    QTest::keyClick(f->cmdEsci, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(login->isVisible());

    login->cmdEsci->setFocus();
    QTest::keyClick(login->cmdEsci, Qt::Key_Return);
    EXPECT_EQ(quitRequests, 1);
}

// The login and the password-change windows stand in the middle of the work
// area each time they show (the login window coming back from the change one
// too, wherever it was before), with a title bar whose only button closes them.
TEST_F(LoginTest, LoginAndChangeWindowsShowCentredWithoutMinimiseOrMaximise) {
    auto offCentre = [](QWidget* w) {
        kvtest::settle();
        return w->frameGeometry().center() - w->screen()->availableGeometry().center();
    };
    auto closeOnly = [](QWidget* w) {
        const Qt::WindowFlags flags = w->windowFlags();
        // A window that names none of its buttons gets all of them from an X11
        // window manager: the close button is named, the others are not.
        return (flags & Qt::CustomizeWindowHint) && (flags & Qt::WindowCloseButtonHint) &&
               !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    };
    EXPECT_LE(offCentre(login).manhattanLength(), 1) << offCentre(login).x() << "," << offCentre(login).y();
    EXPECT_TRUE(closeOnly(login));

    login->move(login->pos() + QPoint(0, 171));
    auto* change = openChange();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(change));
    EXPECT_LE(offCentre(change).manhattanLength(), 1) << offCentre(change).x() << "," << offCentre(change).y();
    EXPECT_TRUE(closeOnly(change));

    QTest::mouseClick(change->cmdEsci, Qt::LeftButton);
    ASSERT_TRUE(login->isVisible());
    EXPECT_LE(offCentre(login).manhattanLength(), 1) << offCentre(login).x() << "," << offCentre(login).y();
}
