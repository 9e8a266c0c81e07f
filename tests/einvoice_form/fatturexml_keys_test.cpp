// The key and typing rules of the invoice form's fields, as tables.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "common/help_page.h"
#include "common/ini_file.h"
#include "dialogs/calendario.h"
#include "dialogs/codici.h"
#include "dialogs/esenzioni.h"
#include "dialogs/settings_files.h"
#include "einvoice/fatturexml.h"
#include "dialogs/fatture_help.h"
#include "registries/clienti_record.h"
#include "registries/flotta_record.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"

using namespace kv;

namespace {

TEST(InvoiceKeys, EachRuleDecidesEachKindOfKey) {
    using A = InvoiceKeyAction;
    using K = InvoiceKeys;
    const QString none;
    struct Case {
        K rule;
        int key;
        QString text;
        A action;
    };
    const Case cases[] = {
        {K::Digits, Qt::Key_1, "1", A::Pass},
        {K::Digits, Qt::Key_A, "a", A::Refuse},
        {K::Digits, Qt::Key_Comma, ",", A::Refuse},
        {K::Digits, Qt::Key_Period, ".", A::Refuse},
        {K::Digits, Qt::Key_Space, " ", A::Refuse},
        {K::Digits, Qt::Key_Return, "\r", A::Refuse},
        // The caret keys pass whatever the rule.
        {K::Digits, Qt::Key_Home, none, A::Pass},
        {K::Digits, Qt::Key_End, none, A::Pass},
        {K::Alphanumeric, Qt::Key_Home, none, A::Pass},
        {K::Letters, Qt::Key_Up, none, A::Pass},
        {K::Digits, Qt::Key_V, "\x16", A::Refuse},
        {K::Digits, Qt::Key_Backspace, "\b", A::Pass},
        {K::Digits, Qt::Key_Delete, none, A::Pass},
        {K::Digits, Qt::Key_Left, none, A::Pass},
        {K::Digits, Qt::Key_Right, none, A::Pass},
        {K::Amount, Qt::Key_Comma, ",", A::Pass},
        {K::Amount, Qt::Key_Period, ".", A::Pass},  // kept, for the amount's check to refuse
        {K::Amount, Qt::Key_Minus, "-", A::Pass},   // kept, for the amount's check to refuse a sign typed
        {K::Amount, Qt::Key_Plus, "+", A::Refuse},
        {K::Alphanumeric, Qt::Key_A, "a", A::Pass},
        {K::Alphanumeric, Qt::Key_Z, "Z", A::Pass},
        {K::Alphanumeric, Qt::Key_Minus, "-", A::Refuse},
        {K::Alphanumeric, Qt::Key_Space, " ", A::Refuse},
        {K::Alphanumeric, Qt::Key_unknown, QString::fromUtf8("\u00e9"), A::Refuse},
        {K::Letters, Qt::Key_R, "r", A::Pass},
        {K::Letters, Qt::Key_1, "1", A::Refuse},
        {K::FreeText, Qt::Key_unknown, QString::fromUtf8("\u00e9"), A::Refuse},
        {K::FreeText, Qt::Key_unknown, QString::fromUtf8("\u00e7"), A::Refuse},
        {K::FreeText, Qt::Key_unknown, QString::fromUtf8("\u00f1"), A::Refuse},
        {K::FreeText, Qt::Key_unknown, QString::fromUtf8("\u00dc"), A::Refuse},
        {K::FreeText, Qt::Key_unknown, QString::fromUtf8("\u00a3"), A::Refuse},
        {K::FreeText, Qt::Key_unknown, QString::fromUtf8("\u00b0"), A::Refuse},
        {K::FreeText, Qt::Key_unknown, QString::fromUtf8("\u20ac"), A::Refuse},
        {K::FreeText, Qt::Key_Ampersand, "&", A::Refuse},
        {K::FreeText, Qt::Key_Slash, "/", A::Refuse},
        {K::FreeText, Qt::Key_Less, "<", A::Refuse},
        {K::FreeText, Qt::Key_Greater, ">", A::Refuse},
        {K::FreeText, Qt::Key_unknown, QString::fromUtf8("\u00e3"), A::Pass},
        {K::FreeText, Qt::Key_unknown, QString::fromUtf8("\u00df"), A::Pass},
        {K::FreeText, Qt::Key_unknown, QString::fromUtf8("\u00f8"), A::Pass},
        {K::FreeText, Qt::Key_Apostrophe, "'", A::Pass},
        {K::FreeText, Qt::Key_Plus, "+", A::Pass},
        {K::FreeText, Qt::Key_Return, "\r", A::Pass},
        {K::FreeText, Qt::Key_Left, none, A::Pass},
        {K::BusinessName, Qt::Key_Ampersand, "&", A::Pass},
        {K::BusinessName, Qt::Key_Slash, "/", A::Refuse},
        {K::Table, Qt::Key_Backspace, "\b", A::Empty},
        {K::Table, Qt::Key_Delete, none, A::Empty},
        {K::Table, Qt::Key_Left, none, A::Pass},
        {K::Table, Qt::Key_Right, none, A::Pass},
        {K::Table, Qt::Key_Home, none, A::Pass},
        {K::Table, Qt::Key_F2, none, A::OpenPicker},
        {K::Table, Qt::Key_Return, "\r", A::OpenPicker},
        {K::Table, Qt::Key_Space, " ", A::OpenPicker},
        {K::Table, Qt::Key_A, "a", A::OpenPicker},
        {K::Date, Qt::Key_Delete, none, A::Empty},
        {K::Date, Qt::Key_Right, none, A::Pass},
        {K::Date, Qt::Key_End, none, A::Pass},
        {K::Date, Qt::Key_Space, " ", A::OpenPicker},
        {K::Date, Qt::Key_5, "5", A::OpenPicker},
    };
    for (const Case& c : cases)
        EXPECT_EQ(invoiceKeyAction(c.rule, c.key, c.text), c.action)
            << static_cast<int>(c.rule) << " key " << c.key << " " << c.text.toStdString();
}

class InvoiceFieldRulesTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = Forms::get<TfrmFattureXML>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    QLineEdit* edit(const QString& name) const { return qobject_cast<QLineEdit*>(namedControl(form, name)); }
    TfrmFattureXML* form = nullptr;
};

TEST_F(InvoiceFieldRulesTest, TypingFollowsEachFieldsRules) {
    struct Case {
        const char* field;
        int section;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {"txtCapDitta", 1, "12a3,. 4567", "12345"},
        // No character of a number is dropped: the text is refused as a whole on leaving.
        {"txtImportoBollo", 6, "2,.-5x", "2,.-5"},
        {"txtCausale", 6, QString::fromUtf8("a\u00e9\u00e7&/<>\u00a3\u00b0\u20ac\u00e3\u00df'1+"),
         QString::fromUtf8("a\u00e3\u00df'1+")},
        {"txtDenominazioneDitta", 1, "A&B/C", "A&BC"},
        {"txtCodFiscCliente", 2, "abc 1-", "ABC1"},
        {"txtProvCliente", 2, "r1mx", "RM"},
        {"txtNumero", 1, "ab12", "AB12"},
        {"txtCodiceDest", 2, QString::fromUtf8("ab c\u00f8 "), QString::fromUtf8("ABC\u00f8")},
        {"txtEmailDitta", 1, " mario@x.it ", "mario@x.it"},
        {"txtPecDest", 2, "Pec@X.it ", "Pec@X.it"},
        {"txtIBAN", 6, "it60 x", "IT60X"},
        {"txtQuant01", 3, "1,5a", "1,5"},
        // Typing never drops a digit: a discount above 100 stays as typed (the
        // data check refuses it), never becoming 15.
        {"txtPercSconto01", 3, "150", "150"},
        {"txtPercSconto02", 3, "100", "100"},
        {"txtDescBene01", 3, QString::fromUtf8("Olio \u00e8 5W30"), "Olio  5W30"},
        {"RepRife01", 4, QString::fromUtf8("e$\u00df\u00c3\u00e8\u00c9&/<>\u20ac\u00a3\u00b0 1"),
         QString::fromUtf8("e$\u00df\u00c3 1")},
        {"RepRife0N22", 4, QString::fromUtf8("art. 7\u00e8/<"), "art. 7"},
        {"RepEsigibilita02", 4, "I1 x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        form->showSection(c.section);
        QLineEdit* e = edit(QLatin1String(c.field));
        ASSERT_NE(e, nullptr);
        e->clear();
        e->setFocus();
        kvtest::typeText(e, c.typed);
        EXPECT_EQ(e->text(), c.shown);
    }
    EXPECT_EQ(modal.unexpected, 0);
}

// A paste into a field that holds a code (upper case, no blanks) is refused whole
// when it holds a character the code cannot have; a paste into a text field
// leaves such a character out and keeps the rest.
TEST_F(InvoiceFieldRulesTest, APasteIntoACodeIsWholeOrNothingAndIntoATextLeavesOutWhatIsRefused) {
    struct Case {
        const char* field;
        int section;
        const char* pasted;
        const char* shown;
    };
    const Case cases[] = {
        {"txtCodiceDest", 2, "AB/C123", ""},
        {"txtIdCodiceCliente", 2, "DE811/569869", ""},
        {"txtNumeroREADitta", 1, "RM-12&34", ""},
        {"txtNumeroDDT", 6, "12/B", ""},
        {"txtCodiceDest", 2, " abc1234 ", "ABC1234"},
        {"txtIndirizzoCliente", 2, "Via dell'Industria 12/B", "Via dell'Industria 12B"},
    };
    for (const Case& c : cases) {
        for (const kvtest::PasteWay& way : kvtest::pasteWays()) {
            SCOPED_TRACE(std::string(c.field) + " by " + way.name);
            form->showSection(c.section);
            QLineEdit* e = edit(QLatin1String(c.field));
            ASSERT_NE(e, nullptr);
            e->clear();
            e->setFocus();
            way.bring(e, QString::fromUtf8(c.pasted));
            EXPECT_EQ(e->text(), QString::fromUtf8(c.shown));
        }
    }
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(InvoiceFieldRulesTest, PickerFieldsTakeNoTypingAndOpenTheirPicker) {
    // Backspace empties; Left moves the caret; a letter opens the pick list,
    // which closed without a choice leaves the field as it was.
    form->txtTipoDocumento->setFocus();
    QTest::keyClick(form->txtTipoDocumento, Qt::Key_Left);
    EXPECT_EQ(form->txtTipoDocumento->text(), QStringLiteral("TD01 - Fattura"));
    EXPECT_TRUE(modal.opened.isEmpty());
    modal.scripts.push_back([](QDialog*) { return 0; });
    QTest::keyClick(form->txtTipoDocumento, Qt::Key_A);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmCodici")});
    EXPECT_EQ(form->txtTipoDocumento->text(), QStringLiteral("TD01 - Fattura"));
    modal.opened.clear();
    QTest::keyClick(form->txtTipoDocumento, Qt::Key_Backspace);
    EXPECT_TRUE(form->txtTipoDocumento->text().isEmpty());

    // A date field opens the calendar on any key but Backspace, Delete and the
    // caret keys.
    form->txtData->setText(QStringLiteral("01/01/2026"));
    QTest::keyClick(form->txtData, Qt::Key_Right);
    EXPECT_TRUE(modal.opened.isEmpty());
    modal.scripts.push_back([](QDialog*) { return 0; });
    QTest::keyClick(form->txtData, Qt::Key_5);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmCalendario")});
    EXPECT_EQ(form->txtData->text(), QStringLiteral("01/01/2026"));
    QTest::keyClick(form->txtData, Qt::Key_Delete);
    EXPECT_TRUE(form->txtData->text().isEmpty());
    EXPECT_EQ(modal.unexpected, 0);
}

// Home, End, the arrows and Ctrl+A, with or without Shift, move the caret and
// select in every field of the invoice, whatever its key rule, and open no pick
// list: Ctrl+A then typing replaces the invoice number and the issuer's tax code
// (never "0003839").
TEST_F(InvoiceFieldRulesTest, TheCaretKeysWorkInEveryFieldWhateverItsRule) {
    struct Case {
        const char* field;
        int section;
        const char* text;
        const char* typed;  // typed over the whole text, "" for a pick field
        const char* shown;
    };
    const Case cases[] = {
        {"txtNumero", 1, "00038", "00039", "00039"},                           // letters and digits
        {"txtCodFiscDitta", 1, "RSSMRA80A01H501U", "bncmra", "BNCMRA"},        // letters and digits
        {"txtCapDitta", 1, "20121", "20122", "20122"},                         // digits
        {"txtImportoBollo", 6, "2,00", "3", "3"},                              // amount
        {"txtProvCliente", 2, "MI", "rm", "RM"},                               // letters
        {"txtCausale", 6, "Riparazione", "Tagliando", "Tagliando"},            // free text
        {"txtDenominazioneDitta", 1, "Rinaldi & C.", "Officina", "Officina"},  // business name
        {"txtDivisa", 1, "EUR - Euro", "", "EUR - Euro"},                      // pick list
        {"txtData", 1, "12/12/2026", "", "12/12/2026"},                        // calendar
        {"txtQuant01", 3, "1,50", "2", "2"},                                   // line quantity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        form->showSection(c.section);
        QLineEdit* e = edit(QLatin1String(c.field));
        ASSERT_NE(e, nullptr);
        e->setText(QLatin1String(c.text));
        kvtest::expectCaretKeysWork(e);
        EXPECT_TRUE(modal.opened.isEmpty());
        if (!*c.typed) continue;
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
        QTest::keyClicks(e, QLatin1String(c.typed));
        EXPECT_EQ(e->text(), QLatin1String(c.shown));
    }
    // Home and End around a typed digit.
    form->showSection(1);
    form->txtNumero->setText(QStringLiteral("0038"));
    form->txtNumero->setFocus();
    QTest::keyClick(form->txtNumero, Qt::Key_Home);
    QTest::keyClicks(form->txtNumero, QStringLiteral("0"));
    QTest::keyClick(form->txtNumero, Qt::Key_End);
    QTest::keyClick(form->txtNumero, Qt::Key_Backspace);
    QTest::keyClicks(form->txtNumero, QStringLiteral("9"));
    EXPECT_EQ(form->txtNumero->text(), QStringLiteral("00039"));
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(InvoiceFieldRulesTest, ARateAndANatureExcludeEachOther) {
    form->setNature(4, QStringLiteral("N2.1"));
    EXPECT_EQ(form->txtEsenz[3]->text(), QStringLiteral("N2.1"));
    form->showSection(3);
    form->txtPercIva[3]->setText(QStringLiteral("22,00"));  // as the rate list writes it
    EXPECT_TRUE(form->txtEsenz[3]->text().isEmpty());
    form->setNature(4, QStringLiteral("N3.5"));
    EXPECT_TRUE(form->txtPercIva[3]->text().isEmpty());
    QTest::keyClick(form->txtEsenz[3], Qt::Key_Delete);
    EXPECT_TRUE(form->txtEsenz[3]->text().isEmpty());
}

// A paste refused in "Regime Fiscale", then Tab Tab to "Comune" and a paste
// that goes in whole there: the refusal is taken back, the status text showing
// the town's own hint or nothing (never the hint the mouse had brought before
// the refusal), also where the town already read the text pasted over it.
TEST_F(InvoiceFieldRulesTest, APasteThatGoesInWholeTakesBackTheRefusalOfAnotherField) {
    ASSERT_TRUE(kvtest::showActive(form));
    form->showSection(1);
    QLineEdit* regime = form->txtRegimeFiscaleDitta;
    QLineEdit* town = form->txtComuneDitta;
    QLabel* status = statusLabelOf(town);
    ASSERT_NE(status, nullptr);
    const QString refused = QString::fromUtf8(
        "Il testo incollato non \u00e8 stato inserito: il valore si sceglie "
        "dall'elenco.");
    struct Way {
        const char* name;
        std::function<void(QLineEdit*)> paste;
    };
    const Way ways[] = {
        {"Ctrl+V", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"context menu", [](QLineEdit* e) { EXPECT_TRUE(kvtest::pasteFromContextMenu(e)); }},
    };
    for (const char* before : {"", "Roma", "Milano"}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + " over \"" + before + "\"");
            kvtest::activate(form);
            town->setText(QLatin1String(before));
            // The mouse comes over "Regime Fiscale", whose hint the line shows.
            QTest::mouseMove(town);
            QTest::mouseMove(regime);
            const QString shown = status->text();
            regime->setFocus();
            QApplication::clipboard()->setText(QStringLiteral("RF02"));
            QTest::keyClick(regime, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(status->text(), refused);
            QTest::keyClick(regime, Qt::Key_Tab);
            QWidget* next = form->focusWidget();
            ASSERT_NE(next, nullptr);
            QTest::keyClick(next, Qt::Key_Tab);
            ASSERT_TRUE(kvtest::focused(town));
            QApplication::clipboard()->setText(QStringLiteral("Milano"));
            way.paste(town);
            EXPECT_EQ(town->text(), QStringLiteral("Milano"));
            // The hint the line showed belongs to the control the mouse was over
            // (the refused field, or a command beside it): it does not come back.
            EXPECT_EQ(status->text(), shown.isEmpty() ? QString() : statusHintText(town));
        }
    }
    EXPECT_TRUE(modal.opened.isEmpty()) << modal.opened.join(' ').toStdString();
}

TEST_F(InvoiceFieldRulesTest, TabLeavesEveryFieldAndEnterNeverMoves) {
    for (QLineEdit* e : {form->txtTipoDocumento, form->txtData, form->txtCapDitta, form->txtCausale}) {
        SCOPED_TRACE(e->objectName().toStdString());
        form->showSection(e == form->txtCausale ? 6 : 1);
        e->setFocus();
        kvtest::settle();
        if (e == form->txtCapDitta || e == form->txtCausale) {
            QTest::keyClick(e, Qt::Key_Return);
            EXPECT_TRUE(kvtest::focused(e));
        }
        QTest::keyClick(e, Qt::Key_Tab);
        EXPECT_FALSE(kvtest::focused(e));
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(modal.unexpected, 0);
}

}  // namespace

namespace {

TEST_F(InvoiceFieldRulesTest, TheButtonsBesideTheFieldsOpenTheirDialogs) {
    form->txtCodFiscDitta->setText(QStringLiteral("01234567890"));
    form->txtCodFiscCliente->setText(QStringLiteral("RSSMRA80A01H501U"));
    const std::pair<const char*, const char*> cases[] = {
        {"impData", "kv::TfrmCalendario"},
        {"impDataDDT", "kv::TfrmCalendario"},
        {"btnCodFiscDitta", "kv::TfrmPartitaIva"},
        {"btnCodFiscCliente", "kv::TfrmCodFisc"},
        {"btnIdCodiceDitta", "kv::TfrmPartitaIva"},
        {"btnIdCodiceCliente", "kv::TfrmPartitaIva"},
        {"btnIban", "kv::TfrmIban"},
        {"impDenominazioneCliente", "kv::TfrmTrovaClienti"},
        {"impVeicolo", "kv::TfrmTrovaFlotta"},
        {"hlpCodiceDest", "kv::TfrmIstruzioni"},
    };
    for (const auto& [button, dialog] : cases) {
        SCOPED_TRACE(button);
        modal.opened.clear();
        modal.scripts.push_back([](QDialog*) { return 0; });
        auto* b = qobject_cast<QPushButton*>(namedControl(form, QLatin1String(button)));
        ASSERT_NE(b, nullptr);
        b->click();
        EXPECT_EQ(modal.opened, QStringList{QLatin1String(dialog)});
    }
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(InvoiceFieldRulesTest, TheCustomerAndVehiclePicksWriteTheirFields) {
    Record c(clientiLayout());
    c.set(QStringLiteral("Ditta"), QStringLiteral("Verdi S.r.l."));
    c.set(QStringLiteral("Cognome"), QStringLiteral("Verdi"));
    c.set(QStringLiteral("PartitaIva"), QStringLiteral("01234567890"));
    c.set(QStringLiteral("Pec"), QStringLiteral("verdi@pec.it"));
    c.set(QStringLiteral("CapRes"), QStringLiteral("40100"));
    ASSERT_TRUE(TfrmTrovaClienti::targets().write(QStringLiteral("fatturexml"), c, 3));
    EXPECT_EQ(form->txtDenominazioneCliente->text(), QStringLiteral("Verdi S.r.l."));
    EXPECT_EQ(form->txtCognomeCliente->text(), QStringLiteral("Verdi"));
    EXPECT_EQ(form->txtIdCodiceCliente->text(), QStringLiteral("01234567890"));
    EXPECT_EQ(form->txtPecDest->text(), QStringLiteral("verdi@pec.it"));
    EXPECT_EQ(form->txtCapCliente->text(), QStringLiteral("40100"));
    EXPECT_TRUE(form->lblPosizione->text().isEmpty());

    // The vehicle: make and model, then the plate and the chassis number with their
    // labels, the separators standing also around empty values; a longer text is cut
    // to the reason's 200 characters at once.
    const struct {
        const char* marca;
        const char* modello;
        const char* targa;
        const char* telaio;
        QString causale;
    } vehicles[] = {
        {"Fiat", "Punto", "AB123CD", "ZFA18800000123456",
         QStringLiteral("Fiat Punto - Targa: AB123CD - Telaio: ZFA18800000123456")},
        {"Fiat", "", "AB123CD", "", QStringLiteral("Fiat  - Targa: AB123CD - Telaio: ")},
        {"", "", "", "", QStringLiteral("  - Targa:  - Telaio: ")},
    };
    for (const auto& vehicle : vehicles) {
        Record v(flottaLayout());
        v.set(QStringLiteral("Marca"), QLatin1String(vehicle.marca));
        v.set(QStringLiteral("Modello"), QLatin1String(vehicle.modello));
        v.set(QStringLiteral("Targa"), QLatin1String(vehicle.targa));
        v.set(QStringLiteral("Telaio"), QLatin1String(vehicle.telaio));
        ASSERT_TRUE(TfrmTrovaFlotta::targets().write(QStringLiteral("fatturexml"), v, 1));
        EXPECT_EQ(form->txtCausale->text(), vehicle.causale);
    }
    Record full(flottaLayout());
    for (const char* field : {"Marca", "Modello", "Targa", "Telaio"})
        full.set(QLatin1String(field), QString(50, QLatin1Char(field[0])));
    ASSERT_TRUE(TfrmTrovaFlotta::targets().write(QStringLiteral("fatturexml"), full, 1));
    const QString whole = QString(50, QLatin1Char('M')) + QLatin1Char(' ') + QString(50, QLatin1Char('M')) +
                          QStringLiteral(" - Targa: ") + QString(30, QLatin1Char('T')) + QStringLiteral(" - Telaio: ") +
                          QString(50, QLatin1Char('T'));
    ASSERT_GT(whole.size(), 200);
    EXPECT_EQ(form->txtCausale->text(), whole.left(200));

    ASSERT_TRUE(TfrmCalendario::targets().write(QStringLiteral("fatturexml_dataddt"), QStringLiteral("03/04/2026")));
    EXPECT_EQ(form->txtDataDDT->text(), QStringLiteral("03/04/2026"));
}

}  // namespace

namespace {

TEST_F(InvoiceFieldRulesTest, TheTransmitCommandOpensThePortal) {
    qobject_cast<QPushButton*>(namedControl(form, QStringLiteral("btnVisualizzaXML")))->click();
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0].toString(), portalAddress());
}

TEST_F(InvoiceFieldRulesTest, TheInvoiceHelpNamesTheCommandsAsTheFormShowsThem) {
    // The invoice's help page and the invoice part of the general help, which both
    // go into the manual.
    const QStringList general = helpParagraphs(QStringLiteral("app/generale"));
    qsizetype from = 0;
    while (from < general.size() && !general[from].startsWith(QStringLiteral("L'applicazione Gestione Fatture XML")))
        ++from;
    ASSERT_LT(from, general.size());
    const struct {
        QString text;
        bool quoted;
    } pages[] = {{fattureHelpParagraphs().join(QLatin1Char('\n')), true},
                 {general.mid(from).join(QLatin1Char('\n')), false}};
    for (const auto& page : pages) {
        ASSERT_FALSE(page.text.isEmpty());
        // No picture that the toolbar no longer shows.
        for (const char* picture :
             {"icona", "lente", "graffetta", "dischetto", "simbolo di Excel", "lettera", "frecce", "a destra"})
            EXPECT_FALSE(page.text.contains(QLatin1String(picture))) << picture;
        // The commands by the captions on their buttons.
        for (const char* name : {"cmdNuovo", "cmdSalva", "cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo",
                                 "cmdTrova", "cmdDaSaldare", "cmdStampa", "cmdEsporta", "cmdFile", "cmdNumerazione",
                                 "btnLogo", "btnRiepilogo", "btnControlloDati", "btnCreaXML", "btnVisualizzaXML"}) {
            auto* b = qobject_cast<QPushButton*>(namedControl(form, QLatin1String(name)));
            ASSERT_NE(b, nullptr) << name;
            const QString caption = b->text().simplified();
            const QString named = page.quoted ? QLatin1Char('"') + caption + QLatin1Char('"') : caption;
            EXPECT_TRUE(page.text.contains(named)) << name << ": " << named.toStdString();
        }
    }
}

TEST_F(InvoiceFieldRulesTest, TheHelpCommandShowsTheInvoiceHelp) {
    QString title, text;
    modal.scripts.push_back(kvtest::readHelp(title, text));
    qobject_cast<QPushButton*>(namedControl(form, QStringLiteral("cmdGuida")))->click();
    EXPECT_EQ(title, fattureHelpTitle());
    EXPECT_EQ(text, fattureHelpText());
}

}  // namespace

namespace {

TEST_F(InvoiceFieldRulesTest, ALineOffersTheConfiguredRates) {
    IniFile ini(AliquoteIva::file());
    ini.writeString(AliquoteIva::section(), AliquoteIva::key(1), QStringLiteral("21,00"));
    ini.writeString(AliquoteIva::section(), AliquoteIva::key(2), QStringLiteral("0,00"));
    form->close();
    form->show();
    EXPECT_EQ(form->rateItems(), (QStringList{"21,00", "10,00", "5,00"}));
    form->setNature(7, QStringLiteral("N1"));
    form->showSection(3);
    auto* arrow = form->txtPercIva[6]->findChild<QAction*>(QStringLiteral("actAliquote07"));
    ASSERT_NE(arrow, nullptr);
    arrow->trigger();
    auto* menu = form->txtPercIva[6]->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("21,00"));
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(form->txtPercIva[6]->text(), QStringLiteral("10,00"));
    EXPECT_TRUE(form->txtEsenz[6]->text().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // No typing: a digit opens the list and writes nothing, Left does nothing,
    // Delete empties the rate.
    form->txtPercIva[6]->setFocus();
    QTest::keyClicks(form->txtPercIva[6], QStringLiteral("5"));
    EXPECT_EQ(form->txtPercIva[6]->text(), QStringLiteral("10,00"));
    QMenu* opened = form->txtPercIva[6]->findChild<QMenu*>();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible());
    opened->close();
    QTest::keyClick(form->txtPercIva[6], Qt::Key_Left);
    EXPECT_EQ(form->txtPercIva[6]->text(), QStringLiteral("10,00"));
    QTest::keyClick(form->txtPercIva[6], Qt::Key_Delete);
    EXPECT_TRUE(form->txtPercIva[6]->text().isEmpty());
}

}  // namespace

namespace {

TEST_F(InvoiceFieldRulesTest, ThePickListsWriteTheirRowIntoTheField) {
    // Through the dialog: a key in the field opens the list, a double-click picks.
    auto pickRow = [this](const QString& startsWith) {
        kvtest::answerDialog<CodePickList>(modal, [startsWith](CodePickList* d) {
            QListWidget* list = d->lstRecords;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text().startsWith(startsWith)) {
                    kvtest::doubleClickLine(list, i);
                    break;
                }
        });
    };
    form->showSection(6);
    pickRow(QStringLiteral("MP05"));
    form->txtModalitaPagamento->setFocus();
    QTest::keyClick(form->txtModalitaPagamento, Qt::Key_Space);
    EXPECT_TRUE(form->txtModalitaPagamento->text().startsWith(QStringLiteral("MP05 - ")))
        << form->txtModalitaPagamento->text().toStdString();

    form->showSection(3);
    form->txtPercIva[4]->setText(QStringLiteral("22,00"));
    pickRow(QStringLiteral("N2.2"));
    form->txtEsenz[4]->setFocus();
    QTest::keyClick(form->txtEsenz[4], Qt::Key_Return);
    EXPECT_EQ(form->txtEsenz[4]->text(), QStringLiteral("N2.2"));
    EXPECT_TRUE(form->txtPercIva[4]->text().isEmpty());
    EXPECT_EQ(modal.opened, (QStringList{"kv::TfrmCodici", "kv::TfrmEsenzioni"}));

    // Every token of the invoice writes its field: the row, or the code alone.
    ASSERT_TRUE(TfrmCodici::targets(CodeList::Provincia).write(QStringLiteral("provcliente"), QStringLiteral("MO")));
    EXPECT_EQ(form->txtProvCliente->text(), QStringLiteral("MO"));
    ASSERT_TRUE(
        TfrmCodici::targets(CodeList::Divisa).write(QStringLiteral("divisa"), QStringLiteral("USD - Dollaro USA")));
    EXPECT_EQ(form->txtDivisa->text(), QStringLiteral("USD - Dollaro USA"));
    for (CodeList list : codeLists())
        for (const CodeTarget& t : codeTable(list).targets) {
            SCOPED_TRACE(t.token.toStdString());
            if (list == CodeList::Natura) continue;
            EXPECT_NE(TfrmCodici::targets(list).find(t.token), nullptr);
        }
    for (int line = 1; line <= kFatturaLines; ++line)
        EXPECT_NE(TfrmEsenzioni::targets().find(QStringLiteral("esenz") + RecordLayout::lineNo(line)), nullptr);
    EXPECT_EQ(modal.unexpected, 0);
}

}  // namespace

namespace {

TEST_F(InvoiceFieldRulesTest, AKeyInALineAmountMakesItsResultsOutOfDate) {
    form->showSection(3);
    form->txtQuant[2]->setText(QStringLiteral("1"));
    form->txtPrezzoUni[2]->setText(QStringLiteral("10"));
    form->txtQuant[3]->setText(QStringLiteral("1"));
    form->txtPrezzoUni[3]->setText(QStringLiteral("5"));
    ASSERT_TRUE(form->btnCalcolaTotFatturaClick());
    ASSERT_EQ(form->lblTotFattura->text(), QStringLiteral("15,00"));
    for (QLineEdit* e : {form->txtQuant[2], form->txtPrezzoUni[2], form->txtPercSconto[2]}) {
        SCOPED_TRACE(e->objectName().toStdString());
        ASSERT_TRUE(form->btnCalcolaTotFatturaClick());
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Left);
        EXPECT_TRUE(form->txtImponibile[2]->text().isEmpty());
        EXPECT_TRUE(form->txtPrezzoTot[2]->text().isEmpty());
        EXPECT_EQ(form->lblTotFattura->text(), QStringLiteral("---"));
        EXPECT_EQ(form->txtPrezzoTot[3]->text(), QStringLiteral("5,00"));  // the other lines keep theirs
    }
}

}  // namespace

namespace {

TEST_F(InvoiceFieldRulesTest, AnAmountIsWrittenWithTwoDecimalsWhenLeft) {
    struct Case {
        const char* field;
        int section;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {"txtCapitaleSociale", 1, "12", "12,00"},   {"txtCapitaleSociale", 1, "12,5", "12,50"},
        {"txtCapitaleSociale", 1, "7,999", "8,00"}, {"txtCapitaleSociale", 1, "", ""},
        {"txtImportoBollo", 6, ",5", "0,50"},       {"txtImportoBollo", 6, "3,", "3,00"},
        {"txtImportoBollo", 6, "2", "2,00"},        {"txtImportoPagamento", 6, "12,50", "12,50"},
        {"txtImportoPagamento", 6, ",", "0,00"},    {"txtImportoPagamento", 6, "1220", "1220,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
        form->showSection(c.section);
        QLineEdit* e = edit(QLatin1String(c.field));
        ASSERT_NE(e, nullptr);
        e->clear();
        e->setFocus();
        kvtest::typeText(e, c.typed);
        (c.section == 1 ? form->txtNomeDitta : form->txtCausale)->setFocus();
        kvtest::settle();
        EXPECT_EQ(e->text(), c.shown);
    }
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(QLatin1String(" | ")).toStdString();
}

}  // namespace
