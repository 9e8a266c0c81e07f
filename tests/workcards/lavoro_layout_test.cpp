// The work card as laid out on a 1366 x 768 screen: maximised, every field wide
// enough for the typical text of its kind, the long texts on several lines.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "lavoro_cards_support.h"
#include "ui/wrapped_line_edit.h"

using namespace kv;

namespace {

class LavoroLayoutTest : public kvtest::LavoroCardsTest {
protected:
    void SetUp() override {
        LavoroCardsTest::SetUp();
        form = openYear(QStringLiteral("2026"));
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);  // as the other module forms
        form->setWindowState(Qt::WindowNoState);
        form->resize(1366, 740);
        kvtest::settle();
    }
    // The text shows whole in the field: the field is at least as wide as a
    // field fitted to it.
    static void showsWhole(QWidget* field, const QString& text) {
        SCOPED_TRACE(field->objectName().toStdString() + ": " + text.toStdString());
        EXPECT_GE(field->width(), fieldWidthFor(field, text));
    }
    TfrmLavoro* form = nullptr;
};

TEST_F(LavoroLayoutTest, EveryFieldIsWideEnoughForItsTypicalText) {
    showsWhole(form->txtCodFisc, QStringLiteral("RSSMRA80A01H501U"));
    showsWhole(form->txtColore, QStringLiteral("WVWZZZ1KZAW000000"));
    showsWhole(form->txtTarga, QStringLiteral("AB 123 CD"));
    showsWhole(form->txtRecapito, QStringLiteral("+39 333 1234567"));
    showsWhole(form->txtCliente, QStringLiteral("Bianchi Maria Antonietta"));
    showsWhole(form->txtMarca, QStringLiteral("Volkswagen Golf 2.0 TDI"));
    showsWhole(form->txtTagliando, QStringLiteral("00/00/0000 - 000000 km"));
    showsWhole(form->txtFattura, QStringLiteral("Fattura 000 del 00/00/0000"));
    showsWhole(form->txtTotFattura, QStringLiteral("00000,00"));
    showsWhole(form->txtStato, QStringLiteral("Non riparabile"));
    for (QLineEdit* date : {form->txtData, form->txtImmatricolazione, form->txtDataAccetta, form->txtDataRiconsegna})
        showsWhole(date, QStringLiteral("00/00/0000"));
    for (QLineEdit* time : {form->txtOraAccetta, form->txtOraRiconsegna}) showsWhole(time, QStringLiteral("00:00"));
    // Nothing runs off the window.
    for (QWidget* w : form->findChildren<QLineEdit*>()) {
        if (!w->isVisible()) continue;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(form->rect().contains(QRect(w->mapTo(form, QPoint(0, 0)), w->size())));
    }
}

TEST_F(LavoroLayoutTest, LongTextsAreShownOnSeveralLines) {
    // A text as long as the longest fields keep (250 characters).
    const QString note = QStringLiteral(
                             "Sostituzione pastiglie e dischi freno anteriori, sostituzione olio motore e filtri, "
                             "controllo generale livelli, riparazione del faro anteriore sinistro, equilibratura e "
                             "convergenza delle ruote anteriori. ")
                             .repeated(2)
                             .left(250);
    struct Case {
        QLineEdit* field;
        int lines;
        int capacity;  // of its record field: a longer text is cut at once
    };
    const Case cases[] = {
        {form->txtAnomalie, 4, 250},        {form->txtControlli, 4, 250},
        {form->txtLavori, 4, 250},          {form->txtRicambi, 4, 250},
        {form->txtRaccomandazioni, 4, 250}, {form->txtAnnotazioni, 4, 250},
        {form->txtIndirizzoRes, 2, 120},    {form->txtOlio, 2, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        auto* wrapped = qobject_cast<WrappedLineEdit*>(c.field);
        ASSERT_NE(wrapped, nullptr);
        EXPECT_EQ(wrapped->lines(), c.lines);
        EXPECT_GE(c.field->height(), c.lines * c.field->fontMetrics().lineSpacing());
        c.field->setText(note.left(c.capacity));
        EXPECT_EQ(wrapped->shownLines().size(), c.lines);
        // Each long text has the width of its section, not only what a caption leaves.
        EXPECT_GE(c.field->width(), 380);
        EXPECT_EQ(c.field->text(), note.left(c.capacity));
    }
}

}  // namespace
