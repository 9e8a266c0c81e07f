#pragma once
// Shared pieces of the customer registry tests: the record table as the archive
// stores it (independent of the program's own layout table) and byte-built
// records.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <vector>

namespace clientitest {

struct StoredField {
    const char* name;
    int capacity;
    int offset;
};

// "Clienti.pro": 38 fields, 3011 bytes.
inline const std::vector<StoredField>& fieldTable() {
    static const std::vector<StoredField> t = {
        {"Cognome", 50, 0},         {"Nome", 50, 51},
        {"Ditta", 50, 102},         {"Sesso", 1, 153},
        {"Recapito", 50, 155},      {"IndirizzoRes", 50, 206},
        {"ProvRes", 2, 257},        {"ComuneRes", 50, 260},
        {"CapRes", 5, 311},         {"DataNasc", 30, 317},
        {"ComuneNasc", 50, 348},    {"ProvNasc", 2, 399},
        {"TelCasa", 30, 402},       {"TelUff", 30, 433},
        {"TelCel", 30, 464},        {"Pec", 60, 495},
        {"Email", 50, 556},         {"CodFisc", 16, 607},
        {"Carta", 30, 624},         {"ScadeCarta", 30, 655},
        {"PartitaIva", 11, 686},    {"Iban", 27, 698},
        {"Veicolo", 50, 726},       {"Marca", 50, 777},
        {"Colore", 50, 828},        {"Immatricolazione", 30, 879},
        {"Alimentazione", 50, 910}, {"Targa", 30, 961},
        {"Questioni", 250, 992},    {"Note", 250, 1243},
        {"CodiceDest", 7, 1494},    {"Ricontatta", 2, 1502},
        {"File01", 250, 1505},      {"File02", 250, 1756},
        {"File03", 250, 2007},      {"Desc01", 250, 2258},
        {"Desc02", 250, 2509},      {"Desc03", 250, 2760},
    };
    return t;
}

// The stored field of that name. A name the table lacks fails the test (a
// misspelt field must not quietly mean the first bytes of the record); the
// answer is then a field at offset -1, which RecordBytes::set and rawField leave
// alone.
inline const StoredField& fieldAt(const char* name) {
    for (const auto& f : fieldTable())
        if (qstrcmp(f.name, name) == 0) return f;
    ADD_FAILURE() << "unknown field of Clienti.pro: \"" << name << "\"";
    static const StoredField none{"", 0, -1};
    return none;
}

// A record built byte by byte: each value (Latin-1 text, which Windows-1252
// shares for these characters) at its offset, with garbage after the text that
// readers must ignore.
class RecordBytes {
public:
    // Every field empty (length byte 0), the bytes behind the texts garbage.
    RecordBytes() : bytes_(3011, '\x7f') {
        for (const auto& f : fieldTable()) bytes_[f.offset] = 0;
    }
    RecordBytes& set(const char* field, const QByteArray& cp1252) {
        const StoredField& f = fieldAt(field);
        if (f.offset < 0) return *this;
        bytes_[f.offset] = static_cast<char>(cp1252.size());
        for (int i = 0; i < cp1252.size(); ++i) bytes_[f.offset + 1 + i] = cp1252.at(i);
        return *this;
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// The raw field at its offset: the length byte and that many bytes.
inline QByteArray rawField(const QByteArray& record, const char* field) {
    const StoredField& f = fieldAt(field);
    if (f.offset < 0) return QByteArray();
    const int n = static_cast<unsigned char>(record.at(f.offset));
    return record.mid(f.offset + 1, n);
}

}  // namespace clientitest
