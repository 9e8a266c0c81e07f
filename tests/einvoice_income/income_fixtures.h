#pragma once
// Invoices of a year for the income summary and the monthly chart, written to
// the invoice archive of the test's program folder.
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "app/avvio.h"
#include "app/menufatturexml.h"
#include "ui/forms.h"
#include "ui/picture_button.h"

#include "common/record_layout.h"
#include "einvoice/fattura_record.h"
#include "support/test_files.h"

namespace kvtest {

struct IncomeInvoice {
    const char* numero;
    const char* data;
    const char* cliente;
    const char* codFisc;
    const char* desc1;
    const char* tot;
};

inline kv::Record incomeRecord(const IncomeInvoice& in) {
    kv::Record r(kv::fatturaLayout());
    r.set(QStringLiteral("Numero"), QString::fromUtf8(in.numero));
    r.set(QStringLiteral("Data"), QString::fromUtf8(in.data));
    r.set(QStringLiteral("DenominazioneCliente"), QString::fromUtf8(in.cliente));
    r.set(QStringLiteral("CodFiscCliente"), QString::fromUtf8(in.codFisc));
    r.set(QStringLiteral("DescBene01"), QString::fromUtf8(in.desc1));
    r.set(QStringLiteral("TotFattura"), QString::fromUtf8(in.tot));
    return r;
}

inline void writeInvoices(const QString& path, const std::vector<IncomeInvoice>& invoices) {
    std::vector<kv::Record> records;
    for (const IncomeInvoice& i : invoices) records.push_back(incomeRecord(i));
    writeArchive(path, records);
}

// From the main menu, opens the invoice section's menu and presses its control
// `command`; returns the form F that it shows (nullptr, and a failure, if none).
template <class F>
F* openFromInvoiceMenu(const char* command) {
    auto* avvio = kv::Forms::get<kv::TfrmAvvio>();
    avvio->show();
    QTest::mouseClick(avvio->findChild<kv::PictureButton*>(QStringLiteral("imgFatture")), Qt::LeftButton);
    auto* menu = kv::Forms::existing<kv::TfrmMenuFattureXML>();
    EXPECT_NE(menu, nullptr);
    QWidget* control = menu ? menu->findChild<QWidget*>(QLatin1String(command)) : nullptr;
    EXPECT_NE(control, nullptr) << command;
    if (!control) return nullptr;
    QTest::mouseClick(control, Qt::LeftButton);
    F* form = kv::Forms::existing<F>();
    EXPECT_NE(form, nullptr);
    if (form) EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    return form;
}

}  // namespace kvtest
