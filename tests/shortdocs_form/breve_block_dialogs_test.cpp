// The vehicle and transport dialogs of the 30-line forms, driven as the user
// drives them: opened by the form's button, pre-filled from the form's hidden
// labels, two columns of fields, the Enter ring, the carriage-terms drop-down,
// the plate in capitals, and what "Applica e chiudi" and "Annulla" leave in the form.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "shortdocs/breve_dialogs.h"
#include "shortdocs/breve_form.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/text_rules.h"

using namespace kv;

namespace {

// What differs between the two dialogs.
struct BlockDialogCase {
    BreveKind kind;
    const char* caption;
    QSize size;
    // The fields in Enter order with their captions and typing limits; the first
    // six stand in two columns of three (left, right, left, ...).
    std::vector<std::tuple<const char*, const char*, int>> fields;
};

const BlockDialogCase kCases[] = {
    {BreveKind::Preventivo,
     " Dati veicolo",
     {654, 363},
     {{"Veicolo", "Tipo veicolo:", 50},
      {"Marca", "Marca e modello:", 50},
      {"Colore", "Telaio:", 50},
      {"Immatricolazione", "Data immatricolazione:", 30},
      {"Alimentazione", "Alimentazione:", 50},
      {"Targa", "Targa:", 30}}},
    {BreveKind::DDT,
     " Dati trasporto",
     {766, 363},
     {{"Vettore", "Vettore:", 50},
      {"Destinazione", "Destinazione merce:", 50},
      {"Causale", "Causale del trasporto:", 50},
      {"Aspetto", "Aspetto esteriore dei beni:", 50},
      {"OraPartenza", "Ora e data inizio trasporto:", 50},
      {"OraConsegna", "Ora e data consegna:", 50},
      {"Porto", "Porto:", 30}}},
};

void PrintTo(const BlockDialogCase& c, std::ostream* os) { *os << '"' << c.caption << '"'; }

class BreveBlockDialogTest : public kvtest::UiTest, public ::testing::WithParamInterface<BlockDialogCase> {
protected:
    const BreveTwin& twin() const { return breveTwin(GetParam().kind); }
    TfrmBreve* open() {
        TfrmBreve* f = breveForm(GetParam().kind);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    // Opens the dialog with the form's button and runs `act` on it, shown.
    void withDialog(TfrmBreve* f, const std::function<void(TfrmDatiBlocco*)>& act) {
        modal.scripts.push_back([act](QDialog* d) {
            auto* b = qobject_cast<TfrmDatiBlocco*>(d);
            EXPECT_NE(b, nullptr);
            if (!b) return 0;
            b->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(b));
            kvtest::settle();
            act(b);
            return b->result();
        });
        QTest::mouseClick(f->cmdBlocco, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
    }
    static QLineEdit* editOf(QWidget* w) {
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
        return qobject_cast<QLineEdit*>(w);
    }
    static QString textOf(QWidget* w) { return editOf(w)->text(); }
    // The field that has the dialog's focus (a combo, not its edit).
    static bool hasFocus(QWidget* field) {
        return kvtest::focused(field) || (qobject_cast<QComboBox*>(field) && kvtest::focused(editOf(field)));
    }
    static QLabel* captionOf(TfrmDatiBlocco* d, const QString& text) {
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text() == text) return l;
        return nullptr;
    }
};

TEST_P(BreveBlockDialogTest, TwoColumnsOfCaptionedFieldsWithTheirLimitsAndNothingCut) {
    TfrmBreve* f = open();
    withDialog(f, [&](TfrmDatiBlocco* d) {
        EXPECT_EQ(d->windowTitle(), QLatin1String(GetParam().caption));
        EXPECT_EQ(d->size(), GetParam().size);
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        QLabel* info = d->findChild<QLabel*>(QStringLiteral("lblIstruzioni"));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->text(),
                  "Inserire i dati, fare clic su Applica e chiudi e poi sul pulsante Salva per salvare le "
                  "modifiche.");
        ASSERT_EQ(d->fields.size(), static_cast<int>(GetParam().fields.size()));
        const int middle = d->width() / 2;
        int index = 0;
        int previousRowY = -1;
        for (const auto& [field, caption, limit] : GetParam().fields) {
            SCOPED_TRACE(field);
            QWidget* w = d->fields.value(QLatin1String(field));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->objectName(), QStringLiteral("txt") + QLatin1String(field));
            EXPECT_EQ(typedLengthLimit(editOf(w)), limit);
            EXPECT_TRUE(w->isVisible());
            // The caption stands over its field, in the same column.
            QLabel* c = captionOf(d, QString::fromUtf8(caption));
            ASSERT_NE(c, nullptr);
            EXPECT_LE(c->geometry().bottom(), w->geometry().top());
            EXPECT_LT(std::abs(c->x() - w->x()), 8);
            if (index < 6) {
                // Left, right, left, ...; each pair on one row below the one before.
                EXPECT_EQ(w->geometry().center().x() < middle, index % 2 == 0);
                if (index % 2 == 0) {
                    EXPECT_GT(w->y(), previousRowY);
                    previousRowY = w->y();
                } else {
                    EXPECT_EQ(w->y(), previousRowY);
                }
            } else {
                // Below the columns, at the left.
                EXPECT_GT(w->y(), previousRowY);
                EXPECT_LT(w->geometry().right(), middle);
            }
            EXPECT_FALSE(d->findChild<QFrame*>(QStringLiteral("eff") + QLatin1String(field))->isVisible() &&
                         !hasFocus(w));
            ++index;
        }
        // "Applica e chiudi" at the bottom right, beside and right of "Annulla".
        EXPECT_GT(d->btnApplica->x(), d->btnAnnulla->x());
        EXPECT_EQ(d->btnApplica->y(), d->btnAnnulla->y());
        EXPECT_GT(d->btnAnnulla->x(), middle);
        for (QPushButton* b : {d->btnApplica, d->btnAnnulla})
            EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor) << b->text().toStdString();
        // Nothing cut: every caption shows its whole text, every control lies inside
        // the dialog, and no two fields overlap.
        for (QLabel* l : d->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->wordWrap() || l->text().isEmpty()) continue;
            EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
                << l->text().toStdString();
        }
        EXPECT_GE(info->height(), info->heightForWidth(info->width()));
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (!b->text().isEmpty())
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8) << b->text().toStdString();
        for (QWidget* w : d->findChildren<QWidget*>())
            if (w->isVisible() && w->parentWidget() == d)
                EXPECT_TRUE(d->rect().contains(w->geometry())) << w->objectName().toStdString();
        for (QWidget* a : d->fields) {
            EXPECT_GE(a->height(), a->sizeHint().height()) << a->objectName().toStdString();
            for (QWidget* b : d->fields)
                if (a != b) EXPECT_FALSE(a->geometry().intersects(b->geometry())) << a->objectName().toStdString();
        }
        QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
    });
}

TEST_P(BreveBlockDialogTest, EnterWalksTheRingAndNeverConfirms) {
    TfrmBreve* f = open();
    for (const BreveBlockField& b : twin().block) f->setControlText(b.control, "before");
    withDialog(f, [&](TfrmDatiBlocco* d) {
        std::vector<QWidget*> ring;
        for (const auto& entry : GetParam().fields) ring.push_back(d->fields.value(QLatin1String(std::get<0>(entry))));
        // The dialog opens in its first field, highlighted.
        ASSERT_TRUE(hasFocus(ring[0]));
        for (size_t i = 0; i < ring.size(); ++i) {
            QWidget* cur = ring[i];
            SCOPED_TRACE(cur->objectName().toStdString());
            ASSERT_TRUE(hasFocus(cur));
            QFrame* eff = d->findChild<QFrame*>(QStringLiteral("eff") + cur->objectName().mid(3));
            ASSERT_NE(eff, nullptr);
            EXPECT_TRUE(eff->isVisible());
            editOf(cur)->setText("changed");
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(eff->isVisible());
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->result(), 0);
        }
        EXPECT_TRUE(hasFocus(ring[0]));
        // Tab follows the same ring, then confirms, then cancels.
        ring.push_back(d->btnApplica);
        ring.push_back(d->btnAnnulla);
        for (size_t i = 0; i + 1 < ring.size(); ++i) {
            ring[i]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(hasFocus(ring[i + 1])) << ring[i]->objectName().toStdString();
        }
        QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
    });
    for (const BreveBlockField& b : twin().block)
        EXPECT_EQ(f->controlText(b.control), "before") << b.control.toStdString();
}

TEST_P(BreveBlockDialogTest, OpensWithTheTrimmedLabelsAndWritesBackWhatIsShownOrNothingOnCancel) {
    TfrmBreve* f = open();
    for (const BreveBlockField& b : twin().block) f->setControlText(b.control, "  " + b.field.left(5).toLower() + " ");
    // Opened on the form's labels: each field shows its label trimmed.
    withDialog(f, [&](TfrmDatiBlocco* d) {
        for (const BreveBlockField& b : twin().block)
            EXPECT_EQ(d->fieldText(b.field), b.field.left(5).toLower()) << b.field.toStdString();
        for (const BreveBlockField& b : twin().block) editOf(d->fields.value(b.field))->setText("not kept");
        QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
    });
    for (const BreveBlockField& b : twin().block)
        EXPECT_EQ(f->controlText(b.control), "  " + b.field.left(5).toLower() + " ") << b.control.toStdString();
    // Emptied fields empty the labels; blanks typed around a value are not kept.
    withDialog(f, [&](TfrmDatiBlocco* d) {
        for (const BreveBlockField& b : twin().block) editOf(d->fields.value(b.field))->clear();
        QWidget* first = d->fields.value(twin().block.first().field);
        kvtest::typeText(editOf(first), "  Rossi ");
        QTest::mouseClick(d->btnApplica, Qt::LeftButton);
    });
    for (const BreveBlockField& b : twin().block)
        EXPECT_EQ(f->controlText(b.control), b.control == twin().block.first().control ? "Rossi" : "")
            << b.control.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothDialogs, BreveBlockDialogTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.kind == BreveKind::Preventivo ? "DatiVeicolo" : "DatiTrasporto");
});

// The carriage terms are a drop-down of two items that takes any text; the text
// the form hands in shows with no item selected, and only choosing an item
// replaces it.
class BreveBlockFieldTest : public kvtest::UiTest {};

TEST_F(BreveBlockFieldTest, TheCarriageTermsOfferFrancoAndAssegnatoAndTakeAnyText) {
    TfrmBreve* f = breveForm(BreveKind::DDT);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    f->setControlText("memPorto", "Assegnato");
    modal.scripts.push_back([](QDialog* dlg) {
        auto* d = qobject_cast<TfrmDatiTrasporto_PB*>(dlg);
        EXPECT_NE(d, nullptr);
        if (!d) return 0;
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        kvtest::settle();
        QComboBox* porto = d->txtPorto;
        EXPECT_EQ(porto, d->fields.value("Porto"));
        EXPECT_TRUE(porto->isEditable());
        EXPECT_EQ(porto->count(), 2);
        if (porto->count() != 2) return 0;
        EXPECT_EQ(porto->itemText(0), "Franco");
        EXPECT_EQ(porto->itemText(1), "Assegnato");
        EXPECT_EQ(porto->currentIndex(), -1);
        EXPECT_EQ(porto->currentText(), "Assegnato");
        // Choosing an item replaces the text; taking the focus again forgets the item.
        porto->setCurrentIndex(0);
        EXPECT_EQ(porto->currentText(), "Franco");
        d->fields.value("OraConsegna")->setFocus();
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(porto->currentIndex(), -1);
        EXPECT_EQ(porto->currentText(), "Franco");
        // Any text may be typed, up to thirty characters, and nothing completes it.
        porto->lineEdit()->clear();
        kvtest::typeText(porto->lineEdit(), "Fr");
        EXPECT_EQ(porto->currentText(), "Fr");
        porto->lineEdit()->clear();
        kvtest::typeText(porto->lineEdit(), " a carico del destinatario, franco ");
        EXPECT_EQ(porto->currentText(), QString(" a carico del destinatario, franco ").left(30));
        // Enter in the last field goes back to the first and does not close.
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(kvtest::focused(d->fields.value("Vettore")));
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->btnApplica, Qt::LeftButton);
        return d->result();
    });
    QTest::mouseClick(f->cmdBlocco, Qt::LeftButton);
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_EQ(f->controlText("memPorto"), QString("a carico del destinatario, fr"));
}

// The plate turns to capitals as it is typed (a-z only); a plate handed in by the
// form stays as it is until the user types into it.
TEST_F(BreveBlockFieldTest, ThePlateIsTypedInCapitals) {
    TfrmBreve* f = breveForm(BreveKind::Preventivo);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    f->setControlText("memTarga", "ab12cd");
    modal.scripts.push_back([](QDialog* dlg) {
        auto* d = qobject_cast<TfrmDatiVeicolo_PB*>(dlg);
        EXPECT_NE(d, nullptr);
        if (!d) return 0;
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        QLineEdit* targa = d->edits.value("Targa");
        EXPECT_EQ(targa->text(), "ab12cd");
        targa->setFocus();
        targa->end(false);
        kvtest::typeText(targa, QString::fromUtf8(" \u00e0x"));
        EXPECT_EQ(targa->text(), QString::fromUtf8("AB12CD \u00e0X"));
        // Typing in the middle keeps the cursor where the user is.
        targa->setCursorPosition(2);
        kvtest::typeText(targa, "z");
        EXPECT_EQ(targa->text(), QString::fromUtf8("ABZ12CD \u00e0X"));
        EXPECT_EQ(targa->cursorPosition(), 3);
        // Other fields keep their case.
        QLineEdit* marca = d->edits.value("Marca");
        kvtest::typeText(marca, "fiat");
        EXPECT_EQ(marca->text(), "fiat");
        QTest::mouseClick(d->btnApplica, Qt::LeftButton);
        return d->result();
    });
    QTest::mouseClick(f->cmdBlocco, Qt::LeftButton);
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_EQ(f->controlText("memTarga"), QString::fromUtf8("ABZ12CD \u00e0X"));
    EXPECT_EQ(f->controlText("memMarca"), "fiat");
}

}  // namespace
