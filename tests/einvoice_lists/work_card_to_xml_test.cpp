#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "einvoice/fattura_imports.h"
#include "einvoice/xml/invoice_check.h"
#include "einvoice/xml/invoice_xml.h"
#include "einvoice_xml/invoice_samples.h"
#include "fixture_bytes.h"
#include "support/test_files.h"
#include "workcards/lavoro_record.h"

using namespace kv;
using namespace kv::einvoice;

// A work card imported over an invoice that already had lines, a rate chosen for
// each imported line, the totals, the data check and the writer: the file
// validates against the schema and holds the card's lines only.
TEST(WorkCardToXml, AnImportedCardGivesAValidFile) {
    QByteArray b(kLavoroRecordSize, '\0');
    const RecordLayout& l = lavoroLayout();
    kvtest::putNamed(b, l, QStringLiteral("Quant01"), QStringLiteral("2,00"));
    kvtest::putNamed(b, l, QStringLiteral("Descrizione01"), QStringLiteral("Filtro olio"));
    kvtest::putNamed(b, l, QStringLiteral("Prezzo01"), QStringLiteral("12,50"));
    kvtest::putNamed(b, l, QStringLiteral("Quant02"), QStringLiteral("1,00"));
    kvtest::putNamed(b, l, QStringLiteral("Descrizione02"), QStringLiteral("Manodopera"));
    kvtest::putNamed(b, l, QStringLiteral("Prezzo02"), QStringLiteral("40,00"));
    kvtest::putNamed(b, l, QStringLiteral("PercSconto02"), QStringLiteral("10,00"));

    InvoiceData d = kvtest::baseInvoice();
    // A stale line 3 with its amounts: the import must not leave it counting.
    kvtest::setLine(d, 3, QStringLiteral("1,00"), QStringLiteral("Vecchia riga"), QStringLiteral("99,00"), QString(),
                    QStringLiteral("22,00"));
    kvtest::computeTotals(d);

    const InvoiceFill fill = workCardImport(Record(l, b));
    ASSERT_TRUE(fill.ok);
    for (const auto& [name, text] : fill.fields) {
        Field* f = kvtest::invoiceField(d, QStringLiteral("txt") + name);
        ASSERT_NE(f, nullptr) << name.toStdString();
        f->text = text;
    }
    EXPECT_TRUE(d.line(3).prezzoTot.text.isEmpty());
    d.line(1).percIva.text = QStringLiteral("22,00");
    d.line(2).percIva.text = QStringLiteral("10,00");
    kvtest::computeTotals(d);

    const VatRates rates;
    const CheckResult check = checkInvoice(d, rates);
    ASSERT_TRUE(check.ok) << check.message.toStdString();
    const QByteArray xml = writeInvoiceXml(d, check.summary);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fattura.xml"));
    kvtest::writeFile(path, xml);
    QString output;
    EXPECT_EQ(kvtest::validatingFiles({path}, &output), QStringList{path}) << output.toStdString();
    EXPECT_TRUE(xml.contains("Filtro olio"));
    EXPECT_TRUE(xml.contains("Manodopera"));
    EXPECT_FALSE(xml.contains("Vecchia riga"));
    EXPECT_FALSE(xml.contains("Tagliando completo"));
}
