#pragma once
// Stored invoices for the tests of the invoice form's dialogs, written byte by
// byte at the offsets the invoice archive gives its fields (a length byte, the
// Windows-1252 text, zeros up to the next field).
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "einvoice_lists/fixture_bytes.h"
#include "support/test_files.h"

namespace kvtest {

using Invoice = std::map<QString, QString>;

// The offset of each field a test writes, as the archive stores it.
inline int invoiceOffset(const QString& field) {
    static const std::map<QString, int> offsets = {
        {"TipoDocumento", 0},       {"Numero", 251},           {"Data", 262},
        {"Divisa", 273},            {"DenominazioneDitta", 324}, {"DenominazioneCliente", 1180},
        {"CognomeCliente", 1261},   {"NomeCliente", 1322},     {"IdCodiceCliente", 1383},
        {"CodFiscCliente", 1412},   {"CodiceDest", 1480},      {"PecDest", 1488},
        {"IndirizzoCliente", 1739}, {"ComuneCliente", 1800},   {"CapCliente", 1861},
        {"ProvCliente", 1867},      {"NazioneCliente", 1870},  {"Causale", 1921},
        {"Beneficiario", 2138},     {"NumeroDDT", 2555},       {"DataDDT", 2576},
        {"Annotazioni", 2587},      {"Quant01", 2838},         {"DescBene01", 3288},
        {"DescBene02", 3539},       {"PercIva01", 17888},      {"PrezzoTot01", 18438},
        {"AllImponibile", 19238},   {"AllImposta", 19254},     {"TotFattura", 19270},
        {"Saldata", 21881},         {"File01", 21884},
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

}  // namespace kvtest
