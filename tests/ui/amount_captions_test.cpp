// The warning about a number that cannot be taken, "Attenzione: il valore
// indicato nel campo %1 ...", names the field by its caption: "nel campo Quant.
// della linea 1", never "nel campo la quantità della linea 1". Checked over the
// captions the program gives it: every amount and quantity field of every form
// and dialog that has them, each made to hold a text that is no number, and the
// warnings of the rules behind the cards (articles, stock, equipment, schedule).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>

#include "dialogs/aliquoteiva.h"
#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "einvoice/fatturexml.h"
#include "registries/attrezzature.h"
#include "registries/attrezzature_record.h"
#include "registries/flotta.h"
#include "registries/giacenza.h"
#include "registries/magazzino.h"
#include "registries/magazzino_prices.h"
#include "registries/magazzino_record.h"
#include "schedule/scadenza_rules.h"
#include "schedule/scadenzario.h"
#include "shortdocs/breve_form.h"
#include "support/test_support.h"
#include "ui/amount_field.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "workcards/importamagazzinodoc.h"
#include "workcards/lavoro.h"

using namespace kv;

namespace {

// What follows "nel campo " in `warning` when it is an article, or empty.
QString articleAfterNelCampo(const QString& warning) {
    static const QRegularExpression article(
        QStringLiteral("nel campo ((?:il|lo|la|i|gli|le|un|uno|una)\\s|l'|un')"),
        QRegularExpression::CaseInsensitiveOption);
    return article.match(warning).captured(1);
}

::testing::AssertionResult namesTheFieldByItsCaption(const QString& warning) {
    static const QRegularExpression caption(QStringLiteral("nel campo \\S"));
    if (!caption.match(warning).hasMatch())
        return ::testing::AssertionFailure() << "no field named: " << warning.toStdString();
    const QString article = articleAfterNelCampo(warning);
    if (!article.isEmpty())
        return ::testing::AssertionFailure() << "an article after \"nel campo\": " << warning.toStdString();
    return ::testing::AssertionSuccess();
}

TEST(AmountCaptions, TheArticleCheckCatchesAnArticle) {
    EXPECT_FALSE(namesTheFieldByItsCaption(
        QString::fromUtf8("Attenzione: il valore indicato nel campo la quantit\u00e0 della linea 1 non \u00e8 un numero")));
    EXPECT_FALSE(namesTheFieldByItsCaption(QStringLiteral("il valore indicato nel campo l'aliquota IVA non")));
    EXPECT_TRUE(namesTheFieldByItsCaption(QStringLiteral("il valore indicato nel campo Quant. della linea 1 non")));
    EXPECT_TRUE(namesTheFieldByItsCaption(QStringLiteral("il valore indicato nel campo Importo totale non")));
}

// ---- The amount fields of the forms and dialogs ---------------------------

struct AmountWindow {
    const char* name;
    // Shows the window; a dialog is owned by the pointer, a section form by Forms.
    std::function<std::shared_ptr<QWidget>()> open;
    int fields;  // how many amount fields it has, its lines made
};

void PrintTo(const AmountWindow& w, std::ostream* os) { *os << w.name; }

template <class Form>
std::shared_ptr<QWidget> formShown() {
    Form* f = Forms::get<Form>();
    f->show();
    return std::shared_ptr<QWidget>(f, [](QWidget*) {});
}

std::shared_ptr<QWidget> scheduleShown() {
    std::shared_ptr<QWidget> w = formShown<TfrmScadenzario>();
    auto* f = static_cast<TfrmScadenzario*>(w.get());
    f->txtAnno->setText(QStringLiteral("2026"));
    QTest::mouseClick(f->btnApri, Qt::LeftButton);
    return w;
}

template <class Dialog>
std::shared_ptr<QWidget> dialogShown() {
    auto d = std::make_shared<Dialog>(nullptr);
    d->show();
    return d;
}

std::shared_ptr<QWidget> stockShown(StockChange change) {
    auto d = std::make_shared<TfrmGiacenza>(nullptr, change);
    d->show();
    return d;
}

class AmountCaptionsTest : public kvtest::UiTest, public ::testing::WithParamInterface<AmountWindow> {};

TEST_P(AmountCaptionsTest, EveryAmountFieldsWarningNamesItByItsCaption) {
    const AmountWindow& c = GetParam();
    const std::shared_ptr<QWidget> window = c.open();
    ASSERT_TRUE(kvtest::showActive(window.get()));
    // The rows of lines made on demand are made first.
    namedControl(window.get(), QStringLiteral("txtQuant01"));
    int fields = 0;
    QStringList wrong;  // the warnings that name a field otherwise, each once
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (!isAmountField(e) || e->window() != window.get()) continue;
        SCOPED_TRACE(e->objectName().toStdString());
        ++fields;
        const QString before = e->text();
        e->setText(QStringLiteral("1,,5"));
        messages.clear();
        EXPECT_FALSE(amountFieldsReady(std::vector<QLineEdit*>{e}, window.get()));
        ASSERT_EQ(messages.shown.size(), 1u);
        const QString warning = messages.last();
        EXPECT_TRUE(warning.startsWith(QStringLiteral("Attenzione: il valore indicato nel campo ")))
            << warning.toStdString();
        if (!namesTheFieldByItsCaption(warning))
            wrong << e->objectName() + QStringLiteral(": ") + warning.section(QLatin1Char('\n'), 0, 0);
        e->setText(before);
    }
    EXPECT_EQ(fields, c.fields);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " fields:\n" << wrong.join(QLatin1Char('\n')).toStdString();
}

const AmountWindow kAmountWindows[] = {
    {"Flotta", formShown<TfrmFlotta>, 1},
    {"Magazzino", formShown<TfrmMagazzino>, 6},
    {"Attrezzature", formShown<TfrmAttrezzature>, 2},
    {"Scadenzario", scheduleShown, 2},
    {"Lavoro", formShown<TfrmLavoro>, 1 + 3 * 20},
    {"FattureXML", formShown<TfrmFattureXML>, 3 + 3 * 50},
    {"DDT", formShown<TfrmDDT>, 3 + 3 * 50},
    {"Preventivi", formShown<TfrmPreventivi>, 3 + 3 * 50},
    {"PreventiviBrevi", formShown<TfrmPreventiviBrevi>, 1 + 3 * 30},
    {"DDTBrevi", formShown<TfrmDDTBrevi>, 1 + 3 * 30},
    {"AliquoteIva", dialogShown<TfrmAliquoteIva>, 3},
    {"GiacenzaAggiungi", [] { return stockShown(StockChange::Add); }, 2},
    {"GiacenzaSottrai", [] { return stockShown(StockChange::Subtract); }, 2},
    {"ImportaMagazzinoDoc", dialogShown<TfrmImportaMagazzinoDoc>, 1},
};

INSTANTIATE_TEST_SUITE_P(EveryWindow, AmountCaptionsTest, ::testing::ValuesIn(kAmountWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The rules behind the cards ------------------------------------------

TEST(AmountCaptions, TheRulesWarningsNameTheirFieldsByTheirCaptions) {
    struct Row {
        std::string what;
        QString warning;
    };
    std::vector<Row> rows;
    // An article's amount that a command cannot read, for every field of the record.
    for (const RecordLayout::Field& f : magazzinoLayout().fields()) {
        ArticleRuleResult r;
        r.status = ArticleRuleResult::Unreadable;
        r.field = f.name;
        for (ArticleCommand command : {ArticleCommand::Valore, ArticleCommand::Salva})
            rows.push_back({"article " + f.name.toStdString(), articleRuleWarning(command, r)});
    }
    // The stock dialog's total over a stock, then a quantity, that is no number.
    for (StockChange change : {StockChange::Add, StockChange::Subtract}) {
        rows.push_back({"stock", stockTotalWarning(change, stockTotal(change, QStringLiteral("x"), QStringLiteral("1"),
                                                                      QString()))});
        rows.push_back({"stock change", stockTotalWarning(change, stockTotal(change, QStringLiteral("1"),
                                                                             QStringLiteral("x"), QString()))});
    }
    // The cost of a deadline.
    rows.push_back({"deadline cost", costoWarning(AmountCheck::Unreadable)});
    rows.push_back({"deadline cost too long", costoWarning(AmountCheck::TooLarge)});
    // The value of a piece of equipment that is no number.
    Record card(attrezzatureLayout());
    card.set(QStringLiteral("Codice"), QStringLiteral("PNT-01"));
    card.set(QStringLiteral("Marca"), QStringLiteral("Ponte"));
    card.set(QStringLiteral("Euro"), QStringLiteral("1,,5"));
    card.set(QStringLiteral("DataSca"), QStringLiteral("01/02/2026"));
    card.set(QStringLiteral("Preavviso"), QStringLiteral("10"));
    rows.push_back({"equipment value", checkAttrezzaturaSave(card).message});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(row.warning.contains(QStringLiteral("nel campo "))) << row.warning.toStdString();
        EXPECT_TRUE(namesTheFieldByItsCaption(row.warning));
    }
}

}  // namespace
