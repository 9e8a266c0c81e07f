// A paste is typing: what a paste, a drop or the context menu brings into a
// field gives what typing the same characters would. Its tabs and line breaks
// between words become one blank, it is trimmed, and it is held to the field's
// typing rule: in a text field each refused character is left out and the rest
// goes in, in a field of a number or a code a paste holding one goes in not at
// all; only then is it cut to the field's typing limit. What is left out, cut
// off or refused is named in the status text. Checked over the kinds of fields
// the cards have, then on the customer card down to the record it stores, and
// on the search fields and the find boxes of the lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "common/archive.h"
#include "dialogs/codici.h"
#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "einvoice/fatturexml.h"
#include "registries/attrezzature.h"
#include "registries/clienti.h"
#include "registries/clienti_record.h"
#include "registries/magazzino_record.h"
#include "registries/riepilogo.h"
#include "registries/trovaclienti.h"
#include "shortdocs/breve_form.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/amount_field.h"
#include "ui/field_helpers.h"
#include "ui/field_notice.h"
#include "ui/forms.h"
#include "ui/search_dialog.h"
#include "ui/text_rules.h"
#include "workcards/importamagazzinodoc.h"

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

QString notInserted(const char* refused) {
    return QString::fromUtf8("Il testo incollato non \u00e8 stato inserito (%1).").arg(QString::fromUtf8(refused));
}

QString leftOutOne(const char* name) {
    return QString::fromUtf8("Carattere non ammesso: %1").arg(QString::fromUtf8(name));
}

QString leftOut(const char* names) {
    return QString::fromUtf8("Caratteri non ammessi: %1").arg(QString::fromUtf8(names));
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

QLineEdit* pasteAddress(QVBoxLayout* l) {
    QLineEdit* e = kvtest::addLineEdit(l, "txtIndirizzoRes");
    limitTypedLength(e, 50);
    refuseOutsideCp1252(e);
    addKeyFilter(e, KeyRule::Restricted);
    return e;
}

QLineEdit* pasteVatNumber(QVBoxLayout* l) {
    QLineEdit* e = kvtest::addLineEdit(l, "txtPartitaIva");
    limitTypedLength(e, 11);
    refuseOutsideCp1252(e);
    addKeyFilter(e, KeyRule::Digits);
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
    const QString control = refusedCharText(QStringLiteral("\x01"));
    const Case cases[] = {
        // Blanks, tabs and line breaks around a whole code are trimmed before it is
        // cut: no character lost.
        {pasteTaxCode, "", " rssmra80a01h501u ", "RSSMRA80A01H501U", QString()},
        {pasteTaxCode, "", "\trssmra80a01h501u\r\n", "RSSMRA80A01H501U", QString()},
        {pasteTaxCode, "", "RSSMRA80A01H501UXY", "RSSMRA80A01H501U", pasteTooLong(16, "XY")},
        // A code with a character left out would be another code: refused whole.
        {pasteTaxCode, "", " rssmra80a01h501u&", "", notInserted("carattere non ammesso: &")},
        {pasteCode, "", " ab123cd ", "ab123cd", QString()},
        {pasteCode, "", "AB\r\n123CD", "", notInserted("carattere non ammesso: spazio")},
        {pasteCode, "", "AB 123", "", notInserted("carattere non ammesso: spazio")},
        {pasteCode, "", "AB-12/3", "", notInserted("caratteri non ammessi: -, /")},
        {pastePostCode, "", " 00184 ", "00184", QString()},
        {pastePostCode, "", "00184\n", "00184", QString()},
        {pastePostCode, "", "001845", "00184", pasteTooLong(5, "5")},
        {pasteVatNumber, "", "DE811569869", "", notInserted("caratteri non ammessi: D, E")},
        {pasteVatNumber, "", "IT 01234567890", "", notInserted("caratteri non ammessi: I, T, spazio")},
        {pasteVatNumber, "", "01234567890", "01234567890", QString()},
        // In a text field each refused character is left out and the rest goes in;
        // a tab or a line break between words is one blank; every kind left out is
        // named.
        {pasteAddress, "", "Via dell'Industria 12/B", "Via dell'Industria 12B", refusedCharText(QStringLiteral("/"))},
        {pasteAddress, "", "M\u00fcnchen", "Mnchen", refusedCharText(QString::fromUtf8("\u00fc"))},
        {pasteAddress, "", "Via Roma 12\r\nInterno 3", "Via Roma 12 Interno 3", QString()},
        {pasteAddress, "", "Via Roma\t12 \n \n Interno 3\n", "Via Roma 12 Interno 3", QString()},
        {pasteAddress, "", "Piazza  Duomo", "Piazza  Duomo", QString()},  // blanks stay as typed
        {pasteAddress, "", "Corso Italia 5/A & C. \u20ac", "Corso Italia 5A  C.", leftOut("/, &, \u20ac")},
        {pasteAddress, "", "Via \u00c0rea 1\x01/\x02\u0416", "Via rea 1",
         leftOut("\u00c0, carattere di controllo, /, \u0416 U+0416")},
        // A character that no record holds is named with its code as well, since
        // the status line's font may have no drawing of it (an emoji, a Chinese
        // character, in the basic plane or outside it), and one that shows
        // nothing by itself by its code alone.
        {pasteAddress, "", "Grazie \U0001F642", "Grazie", leftOutOne("\U0001F642 U+1F642")},
        {pasteAddress, "", "Ditta \U00020BB7\u4e2d", "Ditta", leftOut("\U00020BB7 U+20BB7, \u4e2d U+4E2D")},
        {pasteAddress, "", "Caffe\u0301 \u200bBar", "Caffe Bar", leftOut("U+0301, U+200B")},
        {pasteCode, "", "AB\U0001F64212", "", notInserted("carattere non ammesso: \U0001F642 U+1F642")},
        {pastePostCode, "", "00\u00a0184", "", notInserted("carattere non ammesso: U+00A0")},
        {pasteAddress, "", "&/", "", notInserted("caratteri non ammessi: &, /")},
        {pasteFreeText, "", "Olio\x01 5W30", "Olio 5W30", control},
        {pasteFreeText, "", "  Filtro olio motore  ", "Filtro olio ", pasteTooLong(12, "motore")},
        {pasteFreeText, "Olio ", "5W30 extra", "Olio 5W30 ex", pasteTooLong(12, "tra")},
        {pasteFreeText, "", "Olio\t5W30\x7f\n", "Olio 5W30", control},
        // A number is never cut into another number: the paste goes in not at all.
        {pasteAmount, "", " 12,50 ", "12,50", QString()},
        {pasteAmount, "", "12,50\r\n", "12,50", QString()},
        {pasteAmount, "", "1234567", "", pasteNotTaken(6)},
        {pasteAmount, "", " 1250,50 ", "", pasteNotTaken(6)},
        {pasteAmount, "", "\u20ac 12,50", "", notInserted("caratteri non ammessi: \u20ac, spazio")},
        {pasteAmount, "", "12\t50", "", notInserted("carattere non ammesso: spazio")},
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
// whole; an address pasted from an e-mail is stored without the character that
// typing refuses, which is named; a town pasted over two lines keeps its words
// apart; a VAT number with its country letters goes in not at all, saying so.
TEST_F(PasteRulesTest, TheCustomerCardStoresWhatTypingThePastedTextWould) {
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
    struct Pasted {
        const char* field;
        const char* pasted;
        const char* shown;
        QString notice;
    };
    const Pasted pastes[] = {
        {"txtCodFisc", " rssmra80a01h501u ", "RSSMRA80A01H501U", QString()},
        {"txtIndirizzoRes", "Via dell'Industria 12/B\r\n", "Via dell'Industria 12B",
         refusedCharText(QStringLiteral("/"))},
        {"txtComuneRes", "San Giorgio\r\ndi Piano", "San Giorgio di Piano", QString()},
        {"txtPartitaIva", "DE811569869", "", notInserted("caratteri non ammessi: D, E")},
    };
    for (const Pasted& p : pastes) {
        SCOPED_TRACE(p.field);
        QLineEdit* e = control(p.field);
        e->setFocus();
        cardStatus->clear();
        QApplication::clipboard()->setText(QString::fromUtf8(p.pasted));
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e->text(), QString::fromUtf8(p.shown));
        EXPECT_EQ(cardStatus->text(), p.notice);
    }

    QTest::mouseClick(qobject_cast<QPushButton*>(namedControl(card, QStringLiteral("cmdSalva"))), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join(' ').toStdString();
    Archive archive(file(QStringLiteral("Clienti.pro")), clientiLayout());
    Record r(clientiLayout());
    ASSERT_TRUE(archive.read(1, r));
    EXPECT_EQ(r.get(QStringLiteral("CodFisc")), QStringLiteral("RSSMRA80A01H501U"));
    EXPECT_EQ(r.get(QStringLiteral("IndirizzoRes")), QStringLiteral("Via dell'Industria 12B"));
    EXPECT_EQ(r.get(QStringLiteral("ComuneRes")), QStringLiteral("San Giorgio di Piano"));
    EXPECT_EQ(r.get(QStringLiteral("PartitaIva")), QString());
}

// The search fields and the find boxes of the lists take a paste as every field
// does: trimmed, its tabs and line breaks between words one blank. A find text
// pasted from elsewhere finds what typing it finds.
TEST_F(PasteRulesTest, SearchFieldsAndFindBoxesTakeAPasteAsEveryFieldDoes) {
    {
        Archive customers(file(QStringLiteral("Clienti.pro")), clientiLayout());
        for (const char* surname : {"Rossi", "Bianchi"}) {
            Record r(clientiLayout());
            r.set(QStringLiteral("Cognome"), QLatin1String(surname));
            r.set(QStringLiteral("Nome"), QStringLiteral("Mario"));
            ASSERT_GT(customers.save(0, r), 0);
        }
        Archive articles(file(QStringLiteral("Magazzino.pro")), magazzinoLayout());
        for (const char* code : {"ART-001", "FILT-01", "ART-002"}) {
            Record r(magazzinoLayout());
            r.set(QStringLiteral("Codice"), QLatin1String(code));
            r.set(QStringLiteral("Descrizione"), QStringLiteral("Ricambio"));
            ASSERT_GT(articles.save(0, r), 0);
        }
    }
    TfrmCodici provinces(nullptr, CodeList::Provincia);
    TfrmTrovaClienti customerSearch(nullptr);
    TfrmImportaMagazzinoDoc warehouseImport(nullptr);
    TfrmRiepilogo inventory(nullptr);
    // The inventory's list is not shown without an archive of articles to list:
    // its find box is pasted into as it stands.
    for (QWidget* d : std::initializer_list<QWidget*>{&provinces, &customerSearch, &warehouseImport}) {
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d)) << d->metaObject()->className();
    }
    const auto paste = [](QLineEdit* box, const char* text) {
        box->setFocus();
        box->clear();
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    };

    // Every box: the province list's, the customer search's criterion and find
    // box, the warehouse import's criterion and find box, the inventory's.
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"province list", provinces.txtTrova},
        {"customer search criterion", customerSearch.criterion(QStringLiteral("txtCognome"))},
        {"customer search find box", customerSearch.txtTrova},
        {"warehouse import criterion", warehouseImport.txtCodice},
        {"warehouse import find box", warehouseImport.txtTrova},
        {"inventory find box", inventory.txtTrova},
    };
    for (const auto& [name, box] : boxes) {
        SCOPED_TRACE(name);
        ASSERT_NE(box, nullptr);
        for (const kvtest::PasteWay& way : kvtest::pasteWays()) {
            SCOPED_TRACE(way.name);
            box->clear();
            box->setFocus();
            way.bring(box, QStringLiteral("  filtro\tolio\r\nmotore \n"));
            EXPECT_EQ(box->text(), QStringLiteral("filtro olio motore"));
        }
    }

    // "  roma  " pasted into the province list finds Roma.
    paste(provinces.txtTrova, "  roma  ");
    QTest::mouseClick(provinces.btnTrova, Qt::LeftButton);
    ASSERT_EQ(provinces.lstRecords->selectedItems().size(), 1);
    EXPECT_EQ(provinces.lstRecords->selectedItems().first()->text(), QStringLiteral("RM - Roma"));
    // "  ART<tab> " pasted into the warehouse import's article code lists the ART cards.
    warehouseImport.txtCodice->clear();
    paste(warehouseImport.txtCodice, "  ART\t ");
    QTest::mouseClick(warehouseImport.btnCerca, Qt::LeftButton);
    const QStringList listed = kvtest::listedLines(warehouseImport.lstRecords);
    ASSERT_EQ(listed.size(), 2) << listed.join('\n').toStdString();
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("ART-001")));
    EXPECT_TRUE(listed[1].startsWith(QStringLiteral("ART-002")));
    // A surname pasted from a line of its own finds the customer.
    paste(customerSearch.criterion(QStringLiteral("txtCognome")), "\tRossi\r\n");
    QTest::mouseClick(customerSearch.btnCerca, Qt::LeftButton);
    ASSERT_EQ(customerSearch.lstRecords->count(), 1);
    EXPECT_TRUE(customerSearch.lstRecords->item(0)->text().contains(QStringLiteral("Rossi")));
}

// A paste or a typed character that goes in whole takes back the refusal of an
// earlier one: the status text says again what it said before the refusal (or
// before the first of several), so that no refusal stays as if it were about
// the text that went in. A text written since the refusal (a hint) is not the
// refusal's, and stays. In a window without a status line, the note beside the
// field goes away.
TEST_F(PasteRulesTest, APasteThatGoesInWholeTakesBackAnEarlierRefusal) {
    QLineEdit* code = pastePostCode(layout);
    QLineEdit* text = pasteFreeText(layout);
    const QString ready = QStringLiteral("Pronto.");
    for (const kvtest::PasteWay& way : kvtest::pasteWays()) {
        SCOPED_TRACE(way.name);
        status->setText(ready);
        code->clear();
        code->setFocus();
        way.bring(code, QStringLiteral("AB123"));
        ASSERT_EQ(status->text(), notInserted("caratteri non ammessi: A, B"));
        way.bring(code, QStringLiteral(" 00184 "));
        EXPECT_EQ(code->text(), QStringLiteral("00184"));
        EXPECT_EQ(status->text(), ready);

        // Several refusals, a typed character's among them, then a whole paste
        // into another field.
        code->clear();
        way.bring(code, QStringLiteral("x1"));
        QTest::keyClick(code, Qt::Key_X);
        ASSERT_EQ(status->text(), refusedCharText(QStringLiteral("x")));
        text->clear();
        text->setFocus();
        way.bring(text, QStringLiteral("Olio\x01 5W30"));
        EXPECT_EQ(text->text(), QStringLiteral("Olio 5W30"));
        ASSERT_EQ(status->text(), refusedCharText(QStringLiteral("\x01")));
        text->clear();
        way.bring(text, QStringLiteral(" Olio\t5W30 "));
        EXPECT_EQ(text->text(), QStringLiteral("Olio 5W30"));
        EXPECT_EQ(status->text(), ready);

        // A paste cut to the field, then a whole one.
        text->clear();
        way.bring(text, QStringLiteral("Filtro olio motore"));
        ASSERT_EQ(status->text(), pasteTooLong(12, "motore"));
        text->clear();
        way.bring(text, QStringLiteral("Filtro"));
        EXPECT_EQ(status->text(), ready);

        // A paste of the very text it replaces, which leaves the field as it was
        // (a drop adds to the text, replacing nothing).
        if (QLatin1String(way.name) != QLatin1String("drop")) {
            code->clear();
            code->setFocus();
            way.bring(code, QStringLiteral("AB"));
            ASSERT_EQ(status->text(), notInserted("caratteri non ammessi: A, B"));
            text->setFocus();
            text->selectAll();
            way.bring(text, QStringLiteral("Filtro"));
            EXPECT_EQ(text->text(), QStringLiteral("Filtro"));
            EXPECT_EQ(status->text(), ready);
        }

        // A hint written after the refusal stays.
        code->clear();
        code->setFocus();
        way.bring(code, QStringLiteral("x1"));
        status->setText(QStringLiteral("Codice di avviamento postale."));
        way.bring(code, QStringLiteral("00184"));
        EXPECT_EQ(code->text(), QStringLiteral("00184"));
        EXPECT_EQ(status->text(), QStringLiteral("Codice di avviamento postale."));
    }

    // A window without a status line: the note goes.
    QWidget bare;
    auto* bareLayout = new QVBoxLayout(&bare);
    QLineEdit* bareCode = pastePostCode(bareLayout);
    ASSERT_TRUE(kvtest::showActive(&bare));
    for (const kvtest::PasteWay& way : kvtest::pasteWays()) {
        SCOPED_TRACE(way.name);
        bareCode->clear();
        bareCode->setFocus();
        way.bring(bareCode, QStringLiteral("AB123"));
        ASSERT_EQ(fieldNoticeText(bareCode), notInserted("caratteri non ammessi: A, B"));
        way.bring(bareCode, QStringLiteral("00184"));
        EXPECT_EQ(bareCode->text(), QStringLiteral("00184"));
        EXPECT_EQ(fieldNoticeOf(bareCode), nullptr);
    }
}

// A hint belongs to its field. The mouse over a field shows its hint; a paste
// refused there, then a paste that goes in whole into another field: the status
// text shows the hint of the field that has the focus, or nothing when it has
// none, never the hint of the field refused. Taken back in the field refused,
// its own hint comes back.
// The same when the mouse was over a button beside the refused field (its
// picker) rather than over the field: the button's hint is not the hint of the
// field with the focus either.
TEST_F(PasteRulesTest, ATakenBackRefusalShowsTheHintOfTheFieldWithTheFocus) {
    QLineEdit* code = pastePostCode(layout);
    auto* picker = new QPushButton(QStringLiteral("..."), form.get());
    layout->addWidget(picker);
    QLineEdit* text = pasteFreeText(layout);
    QLineEdit* address = pasteAddress(layout);
    const QString codeHint = QStringLiteral("Codice di avviamento postale.");
    const QString pickerHint = QStringLiteral("Seleziona il codice dall'elenco.");
    const QString textHint = QStringLiteral("Descrizione del bene.");
    addStatusHint(code, status, codeHint);
    addStatusHint(picker, status, pickerHint);
    addStatusHint(text, status, textHint);
    struct Case {
        QLineEdit* to;
        const char* pasted;
        QString shown;
    };
    const Case cases[] = {
        {text, "Olio", textHint},   // another field, with a hint of its own
        {address, "Via Roma", {}},  // another field, without one
        {code, "00184", codeHint},  // the field refused
    };
    for (const kvtest::PasteWay& way : kvtest::pasteWays()) {
        for (const Case& c : cases) {
            for (QWidget* hovered : {static_cast<QWidget*>(code), static_cast<QWidget*>(picker)}) {
                SCOPED_TRACE(std::string(way.name) + " into " + c.to->objectName().toStdString() +
                             (hovered == picker ? ", the mouse over the picker" : ""));
                for (QLineEdit* e : {code, text, address}) e->clear();
                QTest::mouseMove(address);  // the mouse comes to the control from elsewhere
                QTest::mouseMove(hovered);
                ASSERT_EQ(status->text(), hovered == picker ? pickerHint : codeHint);
                code->setFocus();
                way.bring(code, QStringLiteral("AB"));
                ASSERT_EQ(status->text(), notInserted("caratteri non ammessi: A, B"));
                c.to->setFocus(Qt::TabFocusReason);
                way.bring(c.to, QString::fromUtf8(c.pasted));
                EXPECT_EQ(c.to->text(), QString::fromUtf8(c.pasted));
                EXPECT_EQ(status->text(), c.shown);
            }
        }
    }
}

// The same on the equipment card, whose date of the next check has a hint and
// is picked from the calendar: a paste there is refused; one into the type,
// which has no hint, leaves the status text empty.
TEST_F(PasteRulesTest, OnACardTheRefusedFieldsHintDoesNotOutliveTheRefusal) {
    auto* card = Forms::get<TfrmAttrezzature>();
    card->show();
    ASSERT_TRUE(kvtest::showActive(card));
    auto* date = qobject_cast<QLineEdit*>(namedControl(card, QStringLiteral("txtDataSca")));
    auto* type = qobject_cast<QLineEdit*>(namedControl(card, QStringLiteral("txtTipologia")));
    ASSERT_NE(date, nullptr);
    ASSERT_NE(type, nullptr);
    QLabel* cardStatus = statusLabelOf(date);
    ASSERT_NE(cardStatus, nullptr);
    QTest::mouseMove(date);
    const QString dateHint = cardStatus->text();
    ASSERT_TRUE(dateHint.contains(QStringLiteral("calendario"))) << dateHint.toStdString();
    date->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("01/02/2026"));
    QTest::keyClick(date, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(cardStatus->text().startsWith(QStringLiteral("Il testo incollato")))
        << cardStatus->text().toStdString();
    type->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText(QStringLiteral(" Ponte sollevatore "));
    QTest::keyClick(type, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(type->text(), QStringLiteral("Ponte sollevatore"));
    EXPECT_EQ(cardStatus->text(), QString());
    EXPECT_TRUE(modal.opened.isEmpty()) << modal.opened.join(' ').toStdString();
}

// On the invoice the mouse was over the picker button of the document type, a
// paste into the type is refused, then one into the document number goes in
// whole: the status text never shows the button's hint again.
TEST_F(PasteRulesTest, OnTheInvoiceThePickerButtonsHintDoesNotComeBack) {
    auto* invoice = Forms::get<TfrmFattureXML>();
    invoice->show();
    ASSERT_TRUE(kvtest::showActive(invoice));
    invoice->showSection(1);
    auto* button = namedControl(invoice, QStringLiteral("impTipoDocumento"));
    auto* type = qobject_cast<QLineEdit*>(namedControl(invoice, QStringLiteral("txtTipoDocumento")));
    auto* number = qobject_cast<QLineEdit*>(namedControl(invoice, QStringLiteral("txtNumero")));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(type, nullptr);
    ASSERT_NE(number, nullptr);
    QLabel* invoiceStatus = statusLabelOf(type);
    ASSERT_NE(invoiceStatus, nullptr);
    QTest::mouseMove(number);
    QTest::mouseMove(button);
    const QString buttonHint = QString::fromUtf8("Seleziona il tipo di documento dall'elenco.");
    ASSERT_EQ(invoiceStatus->text(), buttonHint);
    type->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("TD01"));
    QTest::keyClick(type, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(invoiceStatus->text(), pastePickedText(PickedFrom::List));
    number->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText(QStringLiteral("FT12"));
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(number->text(), QStringLiteral("FT12"));
    EXPECT_EQ(invoiceStatus->text(), statusHintText(number));
    EXPECT_NE(invoiceStatus->text(), buttonHint);
    EXPECT_TRUE(modal.opened.isEmpty()) << modal.opened.join(' ').toStdString();
}

// A paste is told from typing by how it arrives (the paste keys, the context
// menu, a drop), never by what it brings: a whole paste of one character, or of
// a text that shares its start or its end with the text it replaces, is a paste
// that goes in whole and takes back an earlier refusal. (A middle click is
// tried where the system has a selection, below; an input method's one
// character is a composed key, typed.)
struct WholePasteCase {
    const char* name;
    const char* before;  // the field's text
    const char* pasted;
    const char* after;
    bool replaces;  // the paste replaces the whole text, selected (else it goes at the end)
};

const WholePasteCase kWholePastes[] = {
    {"one character into an empty field", "", "7", "7", false},
    {"one character after the text", "0018", "4", "00184", false},
    {"one character over the same one", "7", "7", "7", true},
    {"the same start", "00001", "00007", "00007", true},
    {"the same end", "10001", "20001", "20001", true},
    {"the same text", "00184", "00184", "00184", true},
};

void expectWholePastesTakeBackTheRefusal(QLineEdit* code, QLabel* status,
                                         const std::vector<const kvtest::EntryWay*>& ways) {
    const QString ready = QStringLiteral("Pronto.");
    for (const kvtest::EntryWay* way : ways) {
        for (const WholePasteCase& c : kWholePastes) {
            // A drop and a middle click put the text where the mouse is, replacing nothing.
            const QLatin1String name(way->name);
            if (c.replaces && (name == QLatin1String("drop") || name == QLatin1String("middle click"))) continue;
            SCOPED_TRACE(std::string(way->name) + ", " + c.name);
            status->setText(ready);
            code->setText(QString::fromUtf8(c.before));
            code->setFocus();
            QApplication::clipboard()->setText(QStringLiteral("AB"));
            QTest::keyClick(code, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(status->text(), notInserted("caratteri non ammessi: A, B"));
            if (c.replaces)
                code->selectAll();
            else
                code->end(false);
            ASSERT_TRUE(way->bring(code, code, QString::fromUtf8(c.pasted)));
            EXPECT_EQ(code->text(), QString::fromUtf8(c.after));
            EXPECT_EQ(status->text(), ready);
        }
    }
}

TEST_F(PasteRulesTest, AWholePasteIsToldByHowItArrivesNotByWhatItBrings) {
    QLineEdit* code = pastePostCode(layout);
    std::vector<const kvtest::EntryWay*> ways;
    for (const kvtest::EntryWay& way : kvtest::entryWays()) {
        const QLatin1String name(way.name);
        if (way.paste && name != QLatin1String("middle click") && name != QLatin1String("input method"))
            ways.push_back(&way);
    }
    ASSERT_EQ(ways.size(), 4u) << "Ctrl+V, Shift+Insert, the context menu, a drop";
    expectWholePastesTakeBackTheRefusal(code, status, ways);
    // Typing stays typing: a key typed after a refusal is no paste.
    status->setText(QStringLiteral("Pronto."));
    code->setText(QStringLiteral("0018"));
    code->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("AB"));
    QTest::keyClick(code, Qt::Key_V, Qt::ControlModifier);
    code->end(false);
    QTest::keyClick(code, Qt::Key_4);
    EXPECT_EQ(code->text(), QStringLiteral("00184"));
    EXPECT_EQ(status->text(), notInserted("caratteri non ammessi: A, B"));
}

// The same by a middle click with the selection, where the system has one
// (X11): run under an X server by the test entry ui.x11.MiddleClick; elsewhere
// said to be skipped, never passed.
TEST_F(PasteRulesTest, MiddleClickOfAWholeTextIsAPaste) {
    if (!QApplication::clipboard()->supportsSelection()) {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) FAIL() << "the X server offers no selection";
        GTEST_SKIP() << "the platform \"" << QGuiApplication::platformName().toStdString()
                     << "\" has no selection to paste: the test entry ui.x11.MiddleClick runs this under an X server";
    }
    QLineEdit* code = pastePostCode(layout);
    const kvtest::EntryWay* middle = nullptr;
    for (const kvtest::EntryWay& way : kvtest::entryWays())
        if (QLatin1String(way.name) == QLatin1String("middle click")) middle = &way;
    ASSERT_NE(middle, nullptr);
    expectWholePastesTakeBackTheRefusal(code, status, {middle});
}

// A value chosen from the calendar or from a list takes no paste: a text pasted
// there is refused, the status text saying why, and no calendar or list opens
// unasked. The keyboard does what it did: a digit opens the calendar or the
// list. A paste that then goes in whole elsewhere takes the refusal back.
struct PickedValueCase {
    const char* name;
    std::function<QWidget*()> open;
    const char* field;  // the value picked from the calendar or a list
    const char* typed;  // a field of the same form that takes typing
    bool date;          // picked from the calendar; otherwise from a list
    // The dialog a key opens (the calendar, a code list), or empty for a list
    // that drops down from the field.
    const char* picker;
};

void PrintTo(const PickedValueCase& c, std::ostream* os) { *os << c.name; }

template <class Form>
QWidget* formShown() {
    auto* f = Forms::get<Form>();
    f->show();
    return f;
}

class PickedValuePasteTest : public kvtest::UiTest, public ::testing::WithParamInterface<PickedValueCase> {};

TEST_P(PickedValuePasteTest, APasteIsRefusedNamingWhyAndOpensNoPicker) {
    const PickedValueCase& c = GetParam();
    QWidget* form = c.open();
    ASSERT_TRUE(kvtest::showActive(form));
    auto* picked = qobject_cast<QLineEdit*>(namedControl(form, QLatin1String(c.field)));
    auto* typed = qobject_cast<QLineEdit*>(namedControl(form, QLatin1String(c.typed)));
    ASSERT_NE(picked, nullptr) << c.field;
    ASSERT_NE(typed, nullptr) << c.typed;
    QLabel* status = statusLabelOf(picked);
    ASSERT_NE(status, nullptr);
    const QString shown = picked->text();
    const QString pasted = c.date ? QStringLiteral("01/02/2026") : QStringLiteral("22");
    const QString ready = QStringLiteral("Pronto.");
    const QString refused = QString::fromUtf8("Il testo incollato non \u00e8 stato inserito: ") +
                            (c.date ? QStringLiteral("la data si sceglie dal calendario.")
                                    : QStringLiteral("il valore si sceglie dall'elenco."));
    // No dialog was run and no list drops down.
    const auto nothingOpened = [this] {
        EXPECT_TRUE(modal.opened.isEmpty()) << modal.opened.join(' ').toStdString();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    };

    // The paste keys: refused, saying why.
    for (const Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::ShiftModifier}) {
        const Qt::Key key = modifier == Qt::ControlModifier ? Qt::Key_V : Qt::Key_Insert;
        SCOPED_TRACE(modifier == Qt::ControlModifier ? "Ctrl+V" : "Shift+Insert");
        status->setText(ready);
        picked->setFocus();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(picked, key, modifier);
        EXPECT_EQ(picked->text(), shown);
        EXPECT_EQ(status->text(), refused);
        nothingOpened();

        typed->setFocus();
        typed->clear();
        QApplication::clipboard()->setText(QStringLiteral(" Consegna "));
        QTest::keyClick(typed, key, modifier);
        EXPECT_EQ(typed->text(), QStringLiteral("Consegna"));
        EXPECT_EQ(status->text(), ready);
    }
    // The context menu offers no paste, and a drop brings nothing.
    const std::unique_ptr<QMenu> menu(picked->createStandardContextMenu());
    for (const QAction* a : menu->actions())
        EXPECT_FALSE(a->isEnabled() && QString(a->text()).remove(QLatin1Char('&')).startsWith(QLatin1String("Paste")))
            << a->text().toStdString();
    const kvtest::PasteWay& drop = kvtest::pasteWays().back();
    ASSERT_EQ(QLatin1String(drop.name), QLatin1String("drop"));
    drop.bring(picked, pasted);
    EXPECT_EQ(picked->text(), shown);
    nothingOpened();

    // A digit opens the calendar or the list.
    modal.scripts.push_back([](QDialog*) { return static_cast<int>(QDialog::Rejected); });
    picked->setFocus();
    QTest::keyClick(picked, Qt::Key_5);
    if (*c.picker) {
        EXPECT_EQ(modal.opened, QStringList{QLatin1String(c.picker)});
    } else {
        EXPECT_TRUE(modal.opened.isEmpty());
        QWidget* list = QApplication::activePopupWidget();
        EXPECT_NE(qobject_cast<QMenu*>(list), nullptr);
        if (list) list->close();
        modal.scripts.clear();
    }
    EXPECT_EQ(picked->text(), shown);
}

const PickedValueCase kPickedValues[] = {
    {"FattureXML", formShown<TfrmFattureXML>, "txtData", "txtCausale", true, "kv::TfrmCalendario"},
    {"FattureXMLDataDDT", formShown<TfrmFattureXML>, "txtDataDDT", "txtCausale", true, "kv::TfrmCalendario"},
    {"DDT", formShown<TfrmDDT>, "txtData", "txtNote", true, "kv::TfrmCalendario"},
    {"Preventivi", formShown<TfrmPreventivi>, "txtData", "txtNote", true, "kv::TfrmCalendario"},
    {"DDTBrevi", formShown<TfrmDDTBrevi>, "txtData", "txtNote", true, "kv::TfrmCalendario"},
    {"Attrezzature", formShown<TfrmAttrezzature>, "txtDataSca", "txtTipologia", true, "kv::TfrmCalendario"},
    // The invoice's codes, each from its table, and a line's nature and rate.
    {"FattureXMLTipoDocumento", formShown<TfrmFattureXML>, "txtTipoDocumento", "txtCausale", false, "kv::TfrmCodici"},
    {"FattureXMLDivisa", formShown<TfrmFattureXML>, "txtDivisa", "txtCausale", false, "kv::TfrmCodici"},
    {"FattureXMLRegimeFiscaleDitta", formShown<TfrmFattureXML>, "txtRegimeFiscaleDitta", "txtCausale", false,
     "kv::TfrmCodici"},
    {"FattureXMLProvDitta", formShown<TfrmFattureXML>, "txtProvDitta", "txtCausale", false, "kv::TfrmCodici"},
    {"FattureXMLUfficioDitta", formShown<TfrmFattureXML>, "txtUfficioDitta", "txtCausale", false, "kv::TfrmCodici"},
    {"FattureXMLSocioUnico", formShown<TfrmFattureXML>, "txtSocioUnico", "txtCausale", false, "kv::TfrmCodici"},
    {"FattureXMLStatoLiquidazioneDitta", formShown<TfrmFattureXML>, "txtStatoLiquidazioneDitta", "txtCausale", false,
     "kv::TfrmCodici"},
    {"FattureXMLPaeseCliente", formShown<TfrmFattureXML>, "txtPaeseCliente", "txtCausale", false, "kv::TfrmCodici"},
    {"FattureXMLNazioneCliente", formShown<TfrmFattureXML>, "txtNazioneCliente", "txtCausale", false, "kv::TfrmCodici"},
    {"FattureXMLCondizioniPagamento", formShown<TfrmFattureXML>, "txtCondizioniPagamento", "txtCausale", false,
     "kv::TfrmCodici"},
    {"FattureXMLModalitaPagamento", formShown<TfrmFattureXML>, "txtModalitaPagamento", "txtCausale", false,
     "kv::TfrmCodici"},
    {"FattureXMLEsenz", formShown<TfrmFattureXML>, "txtEsenz01", "txtCausale", false, "kv::TfrmEsenzioni"},
    {"FattureXMLPercIva", formShown<TfrmFattureXML>, "txtPercIva01", "txtCausale", false, ""},
    // The exemption code of a 50-line document's line.
    {"DDTEsenz", formShown<TfrmDDT>, "txtEsenz01", "txtNote", false, "kv::TfrmEsenzioni"},
    {"PreventiviEsenz", formShown<TfrmPreventivi>, "txtEsenz01", "txtNote", false, "kv::TfrmEsenzioni"},
};

INSTANTIATE_TEST_SUITE_P(PickedValues, PickedValuePasteTest, ::testing::ValuesIn(kPickedValues),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
