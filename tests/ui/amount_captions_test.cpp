// The warning about a number that cannot be taken, "Attenzione: il valore
// indicato nel campo %1 ...", names the field by its caption: "nel campo Quant.
// della linea 1", never "nel campo la quantità della linea 1". Checked over the
// captions the program gives it: every amount and quantity field of every form
// and dialog that has them, each made to hold a text that is no number, and the
// warnings of the rules behind the cards (articles, stock, equipment, schedule).
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <map>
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
#include "ui/text_rules.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "workcards/importamagazzinodoc.h"
#include "workcards/lavoro.h"

using namespace kv;

namespace {

// What follows "nel campo " in `warning` when it is an article, or empty.
QString articleAfterNelCampo(const QString& warning) {
    static const QRegularExpression article(QStringLiteral("nel campo ((?:il|lo|la|i|gli|le|un|uno|una)\\s|l'|un')"),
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
    EXPECT_FALSE(namesTheFieldByItsCaption(QString::fromUtf8(
        "Attenzione: il valore indicato nel campo la quantit\u00e0 della linea 1 non \u00e8 un numero")));
    EXPECT_FALSE(namesTheFieldByItsCaption(QStringLiteral("il valore indicato nel campo l'aliquota IVA non")));
    EXPECT_TRUE(namesTheFieldByItsCaption(QStringLiteral("il valore indicato nel campo Quant. della linea 1 non")));
    EXPECT_TRUE(namesTheFieldByItsCaption(QStringLiteral("il valore indicato nel campo Importo totale non")));
}

// ---- The amount fields of the forms and dialogs ---------------------------

// The layout that holds `w` itself, among those of its parent (nested ones
// searched), and its index there.
QLayout* layoutHolding(QLayout* in, QWidget* w, int* index) {
    if (!in) return nullptr;
    for (int i = 0; i < in->count(); ++i) {
        QLayoutItem* item = in->itemAt(i);
        if (item->widget() == w) {
            *index = i;
            return in;
        }
        if (QLayout* found = layoutHolding(item->layout(), w, index)) return found;
    }
    return nullptr;
}

QString labelText(const QWidget* w) {
    auto* l = qobject_cast<const QLabel*>(w);
    return l ? l->text() : QString();
}
QString labelText(QLayoutItem* item) { return item ? labelText(item->widget()) : QString(); }

// The number of a numbered line's label ("7."), or 0.
int lineNumber(const QString& label) {
    static const QRegularExpression number(QStringLiteral("^([0-9]+)\\.$"));
    const QRegularExpressionMatch m = number.match(label.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// What the window shows for a field: its caption and, for a field on a
// numbered line, that line's number.
struct ShownCaption {
    QString caption;
    int line = 0;
};

// Among the labels placed beside `w` by position (a form without layouts): the
// label before it on its row; when that is a line's number, the heading of its
// column (the nearest label above it that spans its middle).
ShownCaption placedCaption(QWidget* w) {
    const QRect at = w->geometry();
    const QLabel* before = nullptr;
    const QLabel* above = nullptr;
    for (QLabel* l : w->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect g = l->geometry();
        if (g.center().y() >= at.top() && g.center().y() <= at.bottom() && g.right() <= at.left() + 2 &&
            (!before || g.right() > before->geometry().right()))
            before = l;
        if (g.left() <= at.center().x() && g.right() >= at.center().x() && g.bottom() <= at.top() &&
            (!above || g.bottom() > above->geometry().bottom()))
            above = l;
    }
    const int line = before ? lineNumber(before->text()) : 0;
    if (line > 0) return {above ? above->text() : QString(), line};
    return {before ? before->text() : QString(), 0};
}

// The caption the window shows for `w`: the label naming it as its buddy; its
// row's label in a form layout; on a numbered line of a grid ("7." first on its
// row), the heading of its column above the first line; otherwise the label
// before it on its row (in a layout, or by position). A field that stands in a
// box with its buttons takes the caption of the box.
ShownCaption shownCaption(QWidget* w) {
    for (QWidget* at = w; at && !at->isWindow(); at = at->parentWidget()) {
        for (QLabel* l : at->window()->findChildren<QLabel*>())
            if (l->buddy() == at) return {l->text(), 0};
        QWidget* parent = at->parentWidget();
        int index = -1;
        QLayout* holder = layoutHolding(parent->layout(), at, &index);
        if (!holder) {
            const ShownCaption placed = placedCaption(at);
            if (!placed.caption.isEmpty()) return placed;
        } else if (auto* form = qobject_cast<QFormLayout*>(holder)) {
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(at))) return {label->text(), 0};
        } else if (auto* grid = qobject_cast<QGridLayout*>(holder)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            const int line = row > 0 ? lineNumber(labelText(grid->itemAtPosition(row, 0))) : 0;
            if (line > 0) return {labelText(grid->itemAtPosition(0, column)), line};
            if (column > 0 && !labelText(grid->itemAtPosition(row, column - 1)).isEmpty())
                return {labelText(grid->itemAtPosition(row, column - 1)), 0};
        } else if (auto* box = qobject_cast<QBoxLayout*>(holder)) {
            if (index > 0 && !labelText(box->itemAt(index - 1)).isEmpty())
                return {labelText(box->itemAt(index - 1)), 0};
        }
    }
    return {};
}

// A caption as a warning names it: without a closing colon.
QString captionAsName(const QString& caption) {
    QString c = caption.trimmed();
    if (c.endsWith(QLatin1Char(':'))) c.chop(1);
    return c.trimmed();
}

// The fields whose warnings give them a name of their own, where the caption
// shown does not read as a name: "Avviso sottoscorta n.", "Avvisa n. giorni
// prima della scadenza:", and the rates numbered "1.", "2.", "3." under
// "Aliquote IVA".
const std::map<QString, QString>& ownNames() {
    static const std::map<QString, QString> names = {
        {QStringLiteral("txtSottoscorta"), QStringLiteral("Avviso sottoscorta")},
        {QStringLiteral("txtAvviso"), QStringLiteral("Giorni preavviso")},
        {QStringLiteral("txtIva01"), QStringLiteral("Aliquota IVA n. 1")},
        {QStringLiteral("txtIva02"), QStringLiteral("Aliquota IVA n. 2")},
        {QStringLiteral("txtIva03"), QStringLiteral("Aliquota IVA n. 3")},
    };
    return names;
}

// Where the warning names the field by the caption the window shows for it (on
// its line: "<caption> della <lineWord> <n>", the word the window calls its
// lines by), the empty text; otherwise what is wrong.
QString nameAgainstScreen(QLineEdit* e, const QString& warning, const char* lineWord) {
    static const QRegularExpression named(QString::fromUtf8("nel campo (.+) non \u00e8 un numero valido"));
    const QString name = named.match(warning).captured(1);
    if (name.isEmpty()) return QStringLiteral("no field named");
    const auto own = ownNames().find(e->objectName());
    if (own != ownNames().end()) return name == own->second ? QString() : QStringLiteral("named \"%1\"").arg(name);
    const ShownCaption shown = shownCaption(e);
    if (shown.caption.isEmpty()) return QStringLiteral("no caption found on screen");
    const QString caption = captionAsName(shown.caption);
    if (shown.line == 0)
        return name == caption ? QString() : QStringLiteral("named \"%1\", shown \"%2\"").arg(name, shown.caption);
    if (!lineWord) return QStringLiteral("on line %1 of a window with no word for its lines").arg(shown.line);
    const QString expected = QStringLiteral("%1 della %2 %3").arg(caption, QLatin1String(lineWord)).arg(shown.line);
    return name == expected ? QString()
                            : QStringLiteral("named \"%1\", shown \"%2\" on line %3, expected \"%4\"")
                                  .arg(name, shown.caption)
                                  .arg(shown.line)
                                  .arg(expected);
}

struct AmountWindow {
    const char* name;
    // Shows the window; a dialog is owned by the pointer, a section form by Forms.
    std::function<std::shared_ptr<QWidget>()> open;
    int fields;  // how many amount fields it has, its lines made
    // The word its warnings call a line by ("Quant. della linea 3"): each window
    // has its own, and no other is taken. Null for a window without lines.
    const char* lineWord = nullptr;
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
    QStringList wrong;     // the warnings that name a field otherwise, each once
    QStringList notShown;  // the fields named otherwise than the window shows them
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        // The amount fields: those whose text is kept whole.
        if (!keepsTextWhole(e) || e->window() != window.get()) continue;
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
        // The name is the caption the window shows for the field.
        const QString against = nameAgainstScreen(e, warning, c.lineWord);
        if (!against.isEmpty()) notShown << e->objectName() + QStringLiteral(": ") + against;
        e->setText(before);
    }
    EXPECT_EQ(fields, c.fields);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " fields:\n" << wrong.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notShown.isEmpty()) << notShown.size() << " fields:\n"
                                    << notShown.join(QLatin1Char('\n')).toStdString();
}

const AmountWindow kAmountWindows[] = {
    {"Flotta", formShown<TfrmFlotta>, 1},
    {"Magazzino", formShown<TfrmMagazzino>, 6},
    {"Attrezzature", formShown<TfrmAttrezzature>, 2},
    {"Scadenzario", scheduleShown, 2},
    {"Lavoro", formShown<TfrmLavoro>, 1 + 3 * 20, "riga"},
    {"FattureXML", formShown<TfrmFattureXML>, 3 + 3 * 50, "linea"},
    {"DDT", formShown<TfrmDDT>, 3 + 3 * 50, "linea"},
    {"Preventivi", formShown<TfrmPreventivi>, 3 + 3 * 50, "linea"},
    {"PreventiviBrevi", formShown<TfrmPreventiviBrevi>, 1 + 3 * 30, "linea"},
    {"DDTBrevi", formShown<TfrmDDTBrevi>, 1 + 3 * 30, "linea"},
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
        rows.push_back({"stock", stockTotalWarning(
                                     change, stockTotal(change, QStringLiteral("x"), QStringLiteral("1"), QString()))});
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
