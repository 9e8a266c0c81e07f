#pragma once
// Invoices of a year for the income summary and the monthly chart, written to
// the invoice archive of the test's program folder.
#include <QString>
#include <vector>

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

}  // namespace kvtest
