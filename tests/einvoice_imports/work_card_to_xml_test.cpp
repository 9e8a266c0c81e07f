// From a stored work card to a FatturaPA file, as the user goes: the card imported
// through the dialog, a rate typed for each imported line, the data check and the
// XML command of the form.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "einvoice/importalav.h"
#include "einvoice/xml/invoice_check.h"
#include "einvoice/xml/invoice_xml.h"
#include "einvoice_form/invoice_form_fill.h"
#include "einvoice_xml/invoice_samples.h"
#include "import_fixtures.h"
#include "invoice_form_fixture.h"
#include "support/test_files.h"
#include "support/user_actions.h"
#include "ui/field_helpers.h"

using namespace kv;

namespace {

using WorkCardToXmlTest = kvtest::InvoiceFormTest;

TEST_F(WorkCardToXmlTest, AnImportedCardWithItsRatesGivesAValidFile) {
    kvtest::StoredCard card;
    card.number = QStringLiteral("31");
    card.date = QStringLiteral("10/12/2026");
    card.customer = QStringLiteral("ROSSI MARIO");
    card.total = QStringLiteral("71,25");
    card.lines = {{QStringLiteral("2,5"), QStringLiteral("Olio motore 5W30"), QStringLiteral("12,50"), QString()},
                  {QStringLiteral("1"), QStringLiteral("Manodopera"), QStringLiteral("40"), QStringLiteral("10")}};
    kvtest::writeArchive(file(QStringLiteral("2026.lav")), {kvtest::cardBytes(card)});

    einvoice::InvoiceData d = kvtest::baseInvoice();
    // A stale line with its amounts, which the card's lines replace.
    kvtest::setLine(d, 3, QStringLiteral("1,00"), QStringLiteral("Vecchia riga"), QStringLiteral("99,00"), QString(),
                    QStringLiteral("22,00"));
    kvtest::computeTotals(d);
    kvtest::fillInvoiceForm(form, d);
    const QString stale = d.line(1).descBene.text;

    kvtest::answerDialog<TfrmImportaLav>(modal, [](TfrmImportaLav* dlg) {
        QTest::mouseClick(dlg->btnApri, Qt::LeftButton);
        QTest::mouseClick(dlg->btnCerca, Qt::LeftButton);
        kvtest::doubleClickLine(dlg->lstRecords, 0);
    });
    QTest::mouseClick(form->cmdImportaLav, Qt::LeftButton);
    ASSERT_EQ(modal.unexpected, 0);
    kvtest::settle();
    ASSERT_EQ(form->txtDescBene[0]->text(), QStringLiteral("Olio motore 5W30"));

    // A rate for each imported line, chosen on the lines' page (as the rate list
    // writes it).
    form->sectionTabClick(3);
    for (const auto& [index, rate] : {std::pair<size_t, const char*>{0, "22,00"}, {1, "10,00"}})
        form->txtPercIva[index]->setText(QLatin1String(rate));

    form->sectionTabClick(5);
    messages.clear();
    QTest::mouseClick(form->btnControlloDati, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{einvoice::checkSuccessSaveFirstText(false)});
    ASSERT_TRUE(form->btnCreaXML->isEnabled());
    // The totals the check computed stand on the lines.
    EXPECT_EQ(form->txtImponibile[0]->text(), QStringLiteral("31,25"));
    EXPECT_EQ(form->txtImponibile[1]->text(), QStringLiteral("36,00"));
    EXPECT_EQ(form->txtImponibile[2]->text(), QString());

    // The file is written for the invoice stored as shown.
    messages.clear();
    QTest::mouseClick(form->cmdSalva, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u) << messages.last().toStdString();

    const QString path = file(QStringLiteral("fattura.xml"));
    fileDialogs.answers = {path};
    messages.clear();
    QTest::mouseClick(form->btnCreaXML, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{einvoice::xmlSavedText(path)});
    QString output;
    EXPECT_EQ(kvtest::validatingFiles({path}, &output), QStringList{path}) << output.toStdString();
    const QByteArray xml = kvtest::readFile(path);
    EXPECT_TRUE(xml.contains("<Descrizione>Olio motore 5W30</Descrizione>"));
    EXPECT_TRUE(xml.contains("<Descrizione>Manodopera</Descrizione>"));
    EXPECT_TRUE(xml.contains("<AliquotaIVA>10.00</AliquotaIVA>"));
    EXPECT_FALSE(xml.contains("Vecchia riga"));
    EXPECT_FALSE(xml.contains(stale.toUtf8()));
    // One summary row per rate, of the imported lines only.
    EXPECT_TRUE(
        xml.contains("<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>31.25</"
                     "ImponibileImporto><Imposta>6.88</Imposta></DatiRiepilogo>"));
    EXPECT_TRUE(
        xml.contains("<DatiRiepilogo><AliquotaIVA>10.00</AliquotaIVA><ImponibileImporto>36.00</"
                     "ImponibileImporto><Imposta>3.60</Imposta></DatiRiepilogo>"));
}

}  // namespace
