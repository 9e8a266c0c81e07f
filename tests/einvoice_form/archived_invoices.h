#pragma once
// Stored invoices for the tests of the invoice form's dialogs, written byte by
// byte at the offsets the invoice archive gives its fields (a length byte, the
// Windows-1252 text, zeros up to the next field).
#include <QByteArray>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "einvoice/fatturexml.h"
#include "einvoice_lists/fixture_bytes.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

namespace kvtest {

using Invoice = std::map<QString, QString>;

// The offset of each field a test writes, as the archive stores it.
inline int invoiceOffset(const QString& field) {
    static const std::map<QString, int> offsets = {
        {"TipoDocumento", 0},
        {"Numero", 251},
        {"Data", 262},
        {"Divisa", 273},
        {"DenominazioneDitta", 324},
        {"DenominazioneCliente", 1180},
        {"CognomeCliente", 1261},
        {"NomeCliente", 1322},
        {"IdCodiceCliente", 1383},
        {"CodFiscCliente", 1412},
        {"CodiceDest", 1480},
        {"PecDest", 1488},
        {"IndirizzoCliente", 1739},
        {"ComuneCliente", 1800},
        {"CapCliente", 1861},
        {"ProvCliente", 1867},
        {"NazioneCliente", 1870},
        {"Causale", 1921},
        {"Beneficiario", 2138},
        {"NumeroDDT", 2555},
        {"DataDDT", 2576},
        {"Annotazioni", 2587},
        {"Quant01", 2838},
        {"DescBene01", 3288},
        {"DescBene02", 3539},
        {"PercIva01", 17888},
        {"PrezzoTot01", 18438},
        {"AllImponibile", 19238},
        {"AllImposta", 19254},
        {"TotFattura", 19270},
        {"Saldata", 21881},
        {"File01", 21884},
    };
    const auto it = offsets.find(field);
    if (it == offsets.end()) {
        ADD_FAILURE() << "no offset for " << field.toStdString();
        return 0;
    }
    return it->second;
}

inline QByteArray invoiceBytes(const Invoice& fields) {
    QByteArray bytes(23390, '\0');
    for (const auto& [name, text] : fields) putField(bytes, invoiceOffset(name), text);
    return bytes;
}

inline void writeInvoices(const QString& path, const std::vector<Invoice>& invoices) {
    std::vector<QByteArray> records;
    for (const Invoice& i : invoices) records.push_back(invoiceBytes(i));
    writeArchive(path, records);
}

// The invoice form shown over a program folder, for the dialogs it opens.
class InvoiceFormTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = kv::Forms::get<kv::TfrmFattureXML>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    QString archive() const { return file(QStringLiteral("Archivio_Fatture.sdi")); }
    // Clicks `command` of the form; the dialog D it opens is shown and driven by `act`.
    template <class D>
    void openFrom(QPushButton* command, const std::function<void(D*)>& act) {
        answerDialog<D>(modal, [&act](D* d) { act(d); });
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
    }
    // The invoice numbers of list lines ("Doc. n. 00003 ..." -> "00003").
    static QStringList numbers(const QStringList& lines) {
        QStringList out;
        for (const QString& l : lines) out << l.mid(8, 10).trimmed();
        return out;
    }

    kv::TfrmFattureXML* form = nullptr;
};

}  // namespace kvtest
