// The estimate and transport-document imports of the invoice, opened by the
// form's estimate command and by the button beside the transport-document number.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "einvoice/importadocumento.h"
#include "import_fixtures.h"
#include "invoice_form_fixture.h"
#include "support/test_files.h"
#include "support/user_actions.h"
#include "ui/field_helpers.h"

using namespace kv;

namespace {

class ImportaDocumentoTest : public kvtest::InvoiceFormTest, public ::testing::WithParamInterface<DocumentoKind> {
protected:
    bool ddt() const { return GetParam() == DocumentoKind::DDT; }
    QString archive() const {
        return file(ddt() ? QStringLiteral("Archivio_DDT.pro") : QStringLiteral("Archivio_Preventivi.pro"));
    }
    void writeDocuments(const std::vector<kvtest::StoredDocument>& documents) {
        std::vector<QByteArray> records;
        for (const kvtest::StoredDocument& d : documents) records.push_back(kvtest::documentBytes(d));
        kvtest::writeArchive(archive(), records);
    }
    // Opens the import as the user does and lets `act` drive it.
    void importDocument(const std::function<void(TfrmImportaDocumento*)>& act) {
        kvtest::answerDialog<TfrmImportaDocumento>(modal, [&](TfrmImportaDocumento* d) {
            EXPECT_EQ(QString::fromLatin1(d->metaObject()->className()),
                      ddt() ? QStringLiteral("kv::TfrmImportaDDT") : QStringLiteral("kv::TfrmImportaPreventivi"));
            EXPECT_EQ(d->lblMemory->text(), QStringLiteral("fattureXML"));
            EXPECT_EQ(d->windowTitle(), ddt() ? QStringLiteral(" Importa dati da DDT in archivio")
                                              : QStringLiteral(" Importa dati da un preventivo in archivio"));
            act(d);
        });
        QTest::mouseClick(ddt() ? namedControl(form, QStringLiteral("impDDT")) : form->cmdImportaPrev, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
        kvtest::settle();
    }
    static kvtest::StoredDocument document() {
        kvtest::StoredDocument d;
        d.number = QStringLiteral("DDT-0007");
        d.date = QStringLiteral("05/11/2026");
        d.surname = QStringLiteral("VERDI");
        d.name = QStringLiteral("Luca");
        d.phone = QStringLiteral("0612345678");
        d.taxCode = QStringLiteral("VRDLCU80A01H501U");
        d.subject = QStringLiteral("Scatole");
        d.reason = QStringLiteral("Vendita");
        d.allImponibile = QStringLiteral("150,00");
        d.allImposta = QStringLiteral("25,30");
        d.total = QStringLiteral("175,30");
        d.lines = {
            {"2", "Filtro aria", "25,00", "", "50,00", "22,00", "", "61,00"},
            // A rate of zero is no rate: the line keeps its nature only.
            {"1", "Revisione", "66,90", "", "66,90", "0", "N1", "66,90"},
            // A rate beside a nature, and a rate that is not configured: kept, and flagged.
            {"1", "Lavaggio", "20,00", "", "20,00", "10,00", "N4", "22,00"},
            {"1", "Tappetini", "13,10", "", "13,10", "7", "", "14,02"},
        };
        return d;
    }
};

TEST_P(ImportaDocumentoTest, TheDocumentGivesAllFiftyLinesAndItsTotals) {
    kvtest::StoredDocument other = document();
    other.number = QStringLiteral("DDT-0008");
    other.surname = QStringLiteral("NERI");
    writeDocuments({other, document()});
    for (int k = 1; k <= 12; ++k) setLine(k, staleLine(k));
    setLine(50, staleLine(50));
    form->txtNumeroDDT->setText(QStringLiteral("OLD-1"));
    form->txtDataDDT->setText(QStringLiteral("01/01/2026"));

    QStringList listed;
    importDocument([&](TfrmImportaDocumento* d) {
        // A criterion in small letters finds the capitals of the stored surname.
        kvtest::typeText(d->criterion(QStringLiteral("txtCognome")), QStringLiteral("verdi"));
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        listed = kvtest::listedLines(d->lstRecords);
        EXPECT_EQ(d->lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 1 schede."));
        if (!listed.isEmpty()) kvtest::doubleClickLine(d->lstRecords, 0);
    });
    ASSERT_EQ(listed.size(), 1);
    // The transport document shows its reason, the estimate its subject.
    const auto pad = [](const QString& t, int n) { return t.leftJustified(n, QLatin1Char(' '), true); };
    EXPECT_EQ(listed[0], QStringLiteral("N. ") + pad(QStringLiteral("DDT-0007"), 10) + QStringLiteral("  Data: ") +
                             pad(QStringLiteral("05/11/2026"), 10) + QStringLiteral("  ") +
                             pad(ddt() ? QStringLiteral("Vendita") : QStringLiteral("Scatole"), 34) +
                             QStringLiteral("  Cliente: ") + pad(QStringLiteral("VERDI Luca"), 30) +
                             QStringLiteral("  CF: ") + QStringLiteral("VRDLCU80A01H501U") + QStringLiteral("  Tel. ") +
                             QStringLiteral("0612345678"));

    const QString none;
    EXPECT_EQ(line(1), (QStringList{"2", "Filtro aria", "25,00", none, "50,00", "22,00", none, "61,00"}));
    EXPECT_EQ(line(2), (QStringList{"1", "Revisione", "66,90", none, "66,90", none, "N1", "66,90"}));
    EXPECT_EQ(line(3), (QStringList{"1", "Lavaggio", "20,00", none, "20,00", "10,00", "N4", "22,00"}));
    EXPECT_EQ(line(4), (QStringList{"1", "Tappetini", "13,10", none, "13,10", "7", none, "14,02"}));
    for (int k : {5, 12, 50}) EXPECT_EQ(line(k), emptyLine()) << k;
    EXPECT_EQ(form->lblAllImponibile->text(), QStringLiteral("150,00"));
    EXPECT_EQ(form->lblAllImposta->text(), QStringLiteral("25,30"));
    EXPECT_EQ(form->lblTotFattura->text(), QStringLiteral("175,30"));
    EXPECT_EQ(form->txtNumeroDDT->text(), ddt() ? QStringLiteral("DDT-0007") : QStringLiteral("OLD-1"));
    EXPECT_EQ(form->txtDataDDT->text(), ddt() ? QStringLiteral("05/11/2026") : QStringLiteral("01/01/2026"));

    // The two lines the data check will refuse are named at once.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("riga 03"))) << messages.last().toStdString();
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("\"7\" della riga 04")))
        << messages.last().toStdString();
    EXPECT_FALSE(messages.shown[0].text.contains(QStringLiteral("riga 01")));
    EXPECT_FALSE(messages.shown[0].text.contains(QStringLiteral("riga 02")));
    EXPECT_FALSE(form->btnCreaXML->isEnabled());
}

// Without a criterion every document is listed; a criterion of blanks takes no
// part, and one in capitals finds the surname stored in small letters.
TEST_P(ImportaDocumentoTest, EveryDocumentWithoutCriteriaAndBlanksTakeNoPart) {
    kvtest::StoredDocument rossi = document();
    rossi.number = QStringLiteral("DDT-0009");
    rossi.surname = QStringLiteral("Rossi");
    writeDocuments({rossi, document()});
    struct Case {
        std::vector<std::pair<const char*, const char*>> criteria;
        QStringList numbers;
        const char* given;
    };
    const Case cases[] = {
        {{}, {"DDT-0007", "DDT-0009"}, "0"},
        {{{"txtCognome", "ROSSI"}, {"txtNote", "  "}}, {"DDT-0009"}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        QStringList listed;
        QString given;
        importDocument([&](TfrmImportaDocumento* d) {
            for (const auto& [edit, text] : c.criteria)
                kvtest::typeText(d->criterion(QLatin1String(edit)), QLatin1String(text));
            QTest::mouseClick(d->btnCerca, Qt::LeftButton);
            listed = kvtest::listedLines(d->lstRecords);
            given = d->lblConta->text();
            QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
        });
        QStringList numbers;
        for (const QString& l : listed) numbers << l.mid(3, 10).trimmed();
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(given, QLatin1String(c.given));
    }
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
}

TEST_P(ImportaDocumentoTest, ADocumentNumberTheInvoiceCannotHoldIsReportedNotCut) {
    kvtest::StoredDocument d = document();
    d.number = QStringLiteral("DDT-2026-000000000007");  // 21 characters
    writeDocuments({d});
    setLine(1, staleLine(1));
    const QStringList before = line(1);
    importDocument([&](TfrmImportaDocumento* dlg) {
        QTest::mouseClick(dlg->btnCerca, Qt::LeftButton);
        kvtest::doubleClickLine(dlg->lstRecords, 0);
    });
    if (ddt()) {
        // Nothing is written: the user learns why.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.last().contains(QStringLiteral("DDT-2026-000000000007")));
        EXPECT_EQ(line(1), before);
        EXPECT_EQ(form->txtNumeroDDT->text(), QString());
    } else {
        // An estimate's number does not go into the invoice.
        EXPECT_EQ(line(1)[1], QStringLiteral("Filtro aria"));
    }
}

TEST_P(ImportaDocumentoTest, OfTwoDocumentsWithTheSameLineTheOneDoubleClickedIsImported) {
    kvtest::StoredDocument first = document(), second = document();
    first.lines = {{"1", "Prima", "1,00", "", "1,00", "22,00", "", "1,22"}};
    second.lines = {{"1", "Seconda", "2,00", "", "2,00", "22,00", "", "2,44"}};
    writeDocuments({first, second});
    for (int row : {1, 0}) {
        importDocument([&](TfrmImportaDocumento* d) {
            QTest::mouseClick(d->btnCerca, Qt::LeftButton);
            ASSERT_EQ(d->lstRecords->count(), 2);
            ASSERT_EQ(d->lstRecords->item(0)->text(), d->lstRecords->item(1)->text());
            kvtest::doubleClickLine(d->lstRecords, row);
        });
        EXPECT_EQ(form->txtDescBene[0]->text(), row == 0 ? QStringLiteral("Prima") : QStringLiteral("Seconda"));
    }
}

INSTANTIATE_TEST_SUITE_P(BothDocuments, ImportaDocumentoTest,
                         ::testing::Values(DocumentoKind::DDT, DocumentoKind::Preventivi),
                         [](const ::testing::TestParamInfo<DocumentoKind>& info) {
                             return std::string(info.param == DocumentoKind::DDT ? "DDT" : "Preventivi");
                         });

}  // namespace
