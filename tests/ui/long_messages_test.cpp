// A long status text never reshapes its window: over every form and dialog with
// a status line, a paste cut to its field quotes what was cut in the status
// line; the window keeps its width and its narrowest width, with that text and
// with the next one, and the line shows the text shortened with "…", the whole
// of it in the line's tooltip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <memory>

#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "einvoice/expfatturexml.h"
#include "einvoice/fatturexml.h"
#include "einvoice/statistiche.h"
#include "registries/attrezzature.h"
#include "registries/clienti.h"
#include "registries/flotta.h"
#include "registries/fornitori.h"
#include "registries/magazzino.h"
#include "schedule/scadenzario.h"
#include "shortdocs/breve_form.h"
#include "support/test_support.h"
#include "ui/card_form.h"
#include "ui/field_notice.h"
#include "ui/forms.h"
#include "ui/status_line.h"
#include "ui/text_rules.h"
#include "workcards/lavoro.h"

using namespace kv;

namespace {

// A form or dialog with a status line, shown; `window` is kept alive by `owned`
// when the test made it.
struct Shown {
    QWidget* window = nullptr;
    QLabel* status = nullptr;
    std::shared_ptr<QWidget> owned;
};

struct LongMessageCase {
    const char* name;
    std::function<Shown()> open;
    const char* field;  // the field pasted into
    QChar fill;         // what the paste is made of (a character the field takes)
};

void PrintTo(const LongMessageCase& c, std::ostream* os) { *os << c.name; }

template <class Form>
Shown cardForm() {
    auto* f = Forms::get<Form>();
    f->show();
    return {f, f->panInfo, nullptr};
}

// The schedule's card, past its start panel.
Shown scadenzario() {
    auto* f = Forms::get<TfrmScadenzario>();
    f->show();
    QTest::mouseClick(f->btnApri, Qt::LeftButton);
    EXPECT_TRUE(f->cardShown());
    return {f, f->panInfo, nullptr};
}

Shown expFatture() {
    auto d = std::make_shared<TfrmExpFattureXML>(nullptr);
    d->show();
    return {d.get(), d->panInfo, d};
}

const QChar kWide = QLatin1Char('W');
const QChar kDigit = QLatin1Char('8');

const LongMessageCase kCases[] = {
    {"Clienti", cardForm<TfrmClienti>, "txtRecapito", kWide},
    {"Flotta", cardForm<TfrmFlotta>, "txtRecapito", kWide},
    {"Magazzino", cardForm<TfrmMagazzino>, "txtRecapiti", kWide},
    {"Fornitori", cardForm<TfrmFornitori>, "txtRecapito", kWide},
    {"Attrezzature", cardForm<TfrmAttrezzature>, "txtTipologia", kWide},
    {"Scadenzario", scadenzario, "txtRecapito", kWide},
    {"Lavoro", cardForm<TfrmLavoro>, "txtVeicolo", kWide},
    {"PreventiviBrevi", cardForm<TfrmPreventiviBrevi>, "txtNote", kWide},
    {"DDTBrevi", cardForm<TfrmDDTBrevi>, "txtNote", kWide},
    {"Preventivi", cardForm<TfrmPreventivi>, "txtNote", kWide},
    {"DDT", cardForm<TfrmDDT>, "txtNote", kWide},
    {"FattureXML", cardForm<TfrmFattureXML>, "txtCausale", kWide},
    {"ExpFattureXML", expFatture, "txtDataInizio", kDigit},
};

class LongMessageTest : public kvtest::UiTest, public ::testing::WithParamInterface<LongMessageCase> {};

// The tooltip shown where the mouse rests on the middle of the status line:
// that of the widget under the mouse, or of the nearest one holding it.
QString tooltipOf(QLabel* status) {
    kvtest::settle();
    QWidget* window = status->window();
    const QPoint at = window->mapFromGlobal(status->mapToGlobal(status->rect().center()));
    for (QWidget* w = window->childAt(at); w; w = w->parentWidget()) {
        if (!w->toolTip().isEmpty()) return w->toolTip();
        if (w->isWindow()) break;
    }
    return QString();
}

}  // namespace

TEST_P(LongMessageTest, ACutPasteQuotedInTheStatusLineLeavesTheWindowAsWideAsItWas) {
    const LongMessageCase& c = GetParam();
    const Shown s = c.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.window));
    kvtest::settle();
    const int before = s.window->width();
    const int narrowest = s.window->minimumWidth();

    auto* field = s.window->findChild<QLineEdit*>(QLatin1String(c.field));
    ASSERT_NE(field, nullptr) << c.field;
    const int limit = typedLengthLimit(field);
    ASSERT_GT(limit, 0) << c.field;
    field->setFocus();
    field->clear();
    // What goes beyond the field is cut and quoted: 250 characters.
    QApplication::clipboard()->setText(QString(limit + 250, c.fill));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    kvtest::settle();
    const QString notice = s.status->text();
    ASSERT_TRUE(notice.contains(QString(250, c.fill))) << notice.toStdString();

    EXPECT_EQ(s.window->width(), before);
    EXPECT_EQ(s.window->minimumWidth(), narrowest);
    // The line shows what fits, ending in "…"; its tooltip the whole text.
    const QString shown = shownStatusText(s.status);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(s.status->fontMetrics().horizontalAdvance(shown), s.status->width());
    EXPECT_EQ(tooltipOf(s.status), notice);

    // The next text finds the window as it was.
    s.status->setText(QStringLiteral("Pronto."));
    kvtest::settle();
    EXPECT_EQ(s.window->width(), before);
    EXPECT_EQ(s.window->minimumWidth(), narrowest);
    EXPECT_EQ(shownStatusText(s.status), QStringLiteral("Pronto."));
    EXPECT_EQ(tooltipOf(s.status), QString());
}

INSTANTIATE_TEST_SUITE_P(FormsWithAStatusLine, LongMessageTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Moving the mouse over the form's background empties a status text that fits
// its line; a text shown shortened stays, so that its tooltip can be read, until
// another text replaces it.
class StatusLineTest : public kvtest::UiTest {};

TEST_F(StatusLineTest, AShortenedTextStaysUntilAnotherReplacesIt) {
    auto* f = Forms::get<TfrmClienti>();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    kvtest::settle();
    auto moveOverBackground = [f] {
        const QPoint at(2, 2);  // the form's margin, outside every panel
        ASSERT_EQ(f->childAt(at), nullptr);
        QMouseEvent move(QEvent::MouseMove, at, f->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f, &move);
    };
    const QString longText =
        QStringLiteral("Il campo accetta al massimo 50 caratteri: \"%1\" non \u00e8 stato inserito.")
            .arg(QString(250, QLatin1Char('W')));
    showFieldNotice(f->txtRecapito, longText);
    ASSERT_TRUE(statusTextShortened(f->panInfo));
    moveOverBackground();
    EXPECT_EQ(f->panInfo->text(), longText);
    showFieldNotice(f->txtRecapito, QStringLiteral("Carattere non ammesso: /"));
    moveOverBackground();
    EXPECT_EQ(f->panInfo->text(), QString());
}

// The statistics' year panel has no status line in view (the form's line is on
// the chart panel): a refused key there is named at the field.
TEST_F(StatusLineTest, ANoticeWhoseStatusLineIsOutOfViewShowsAtTheField) {
    auto* f = Forms::get<TfrmStatistiche>();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    ASSERT_TRUE(f->txtAnno->isVisible());
    ASSERT_FALSE(f->panInfo->isVisible());
    f->txtAnno->setFocus();
    f->txtAnno->clear();
    QTest::keyClicks(f->txtAnno, QStringLiteral("2x"));
    EXPECT_EQ(f->txtAnno->text(), QStringLiteral("2"));
    EXPECT_EQ(fieldNoticeText(f->txtAnno), QStringLiteral("Carattere non ammesso: x"));
}
