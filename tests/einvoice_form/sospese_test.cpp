// The unpaid invoices, opened from the invoice form as the user opens them,
// over archives written byte by byte.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "archived_invoices.h"
#include "einvoice/fatturexml.h"
#include "einvoice/sospese.h"
#include "support/print_recorder.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

using namespace kv;
using kvtest::Invoice;

namespace {

class SospeseTest : public kvtest::InvoiceFormTest {
protected:
    // Opens the list from the form and runs `then` on it (by default: closes).
    // Returns the lines listed when it was shown.
    QStringList openList(const std::function<void(TfrmSospese*)>& then = {}) {
        QStringList lines;
        openFrom<TfrmSospese>(form->cmdDaSaldare, [&](TfrmSospese* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral(" Riepilogo fatture non saldate"));
            lines = kvtest::listedLines(d->lstRecords);
            if (then)
                then(d);
            else
                QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
        });
        return lines;
    }
};

TEST_F(SospeseTest, OnlyInvoicesMarkedUnpaidAreListedInArchiveOrder) {
    kvtest::writeInvoices(archive(), {
                                         {{"Numero", "00005"}, {"Saldata", "No"}},
                                         {{"Numero", "00001"}, {"Saldata", "S\u00ec"}},
                                         {{"Numero", "00002"}, {"Saldata", ""}},
                                         {{"Numero", "00003"}, {"Saldata", "no"}},
                                         {{"Numero", "00004"}, {"Saldata", "No"}},
                                         {{"Numero", "00007"}, {"Saldata", "NO"}},
                                         {{"Numero", "00006"},
                                          {"Data", "05/06/2026"},
                                          {"DenominazioneCliente", ""},
                                          {"CognomeCliente", "Rossi"},
                                          {"CodFiscCliente", "RSSMRA80A01H501U"},
                                          {"DescBene01", QString(60, 'x')},
                                          {"TotFattura", "1234,56"},
                                          {"Saldata", "No"}},
                                     });
    const QStringList lines = openList();
    // Not sorted: the archive's order.
    EXPECT_EQ(numbers(lines), (QStringList{"00005", "00004", "00006"}));
    ASSERT_EQ(lines.size(), 3);
    // A customer kept by surname shows blanks in the name column; a long first
    // line shows its first 38 characters; the total shows whole.
    EXPECT_EQ(lines[2], QStringLiteral("Doc. n. 00006       Data: 05/06/2026  ") + QString(35, ' ') +
                            QStringLiteral("  C.F. RSSMRA80A01H501U  ") + QString(38, 'x') +
                            QStringLiteral("  Tot. 1234,56"));
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
}

TEST_F(SospeseTest, AMissingArchiveIsCreatedEmptyAndFindAndPrintWorkOnTheEmptyList) {
    kvtest::PrintRecorder printer;
    const QStringList lines = openList([](TfrmSospese* d) {
        QTest::keyClicks(d->txtTrova, QStringLiteral("freni"));
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
    });
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(QFile::exists(archive()));
    EXPECT_EQ(QFile(archive()).size(), 0);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].pages.pages.value(0).text(QStringLiteral("txtTitolo")),
              QStringLiteral("Riepilogo fatture non saldate"));
}

TEST_F(SospeseTest, ADoubleClickLoadsThatUnpaidInvoiceNotALaterOneWithTheSameLine) {
    const Invoice unpaid{{"Numero", "00009"},    {"Data", "01/04/2026"},  {"DenominazioneCliente", "Officina Blu"},
                         {"Causale", "Sospesa"}, {"TotFattura", "50,00"}, {"Saldata", "No"}};
    Invoice paid = unpaid;
    paid["Causale"] = "Saldata dopo";
    paid["Saldata"] = "S\u00ec";
    Invoice twin = unpaid;
    twin["Causale"] = "Gemella";
    kvtest::writeInvoices(archive(), {unpaid, {{"Numero", "00010"}, {"Saldata", "No"}}, twin, paid});

    const QStringList lines = openList([](TfrmSospese* d) {
        kvtest::doubleClickLine(d->lstRecords, 0);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], lines[2]);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(form->txtCausale->text(), QStringLiteral("Sospesa"));
    EXPECT_FALSE(form->chkSaldata->isChecked());
    EXPECT_EQ(form->lblTotFattura->text(), QStringLiteral("50,00"));

    openList([](TfrmSospese* d) { kvtest::doubleClickLine(d->lstRecords, 2); });
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    EXPECT_EQ(form->txtCausale->text(), QStringLiteral("Gemella"));
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
}

}  // namespace
