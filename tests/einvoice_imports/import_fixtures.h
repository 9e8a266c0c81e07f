#pragma once
// The archives the invoice imports read, written byte by byte at the offsets of
// their stored formats (a length byte, the Windows-1252 text, zeros up to the
// capacity), so that the tests do not lean on the program's own layouts.
#include <QByteArray>
#include <QString>
#include <vector>

#include "einvoice_lists/fixture_bytes.h"

namespace kvtest {

constexpr int kCardBytes = 6230;
constexpr int kDocumentBytes = 20710;
constexpr int kArticleBytes = 4805;

// Member k (1..) of a column stored line by line: base + (k - 1) x (capacity + 1).
constexpr int columnOffset(int base, int capacity, int k) { return base + (k - 1) * (capacity + 1); }

// One line of a work card or a document, as stored.
struct StoredLine {
    QString quant, desc, price, discount;
    QString imponibile = {}, rate = {}, nature = {}, total = {};  // documents only
};

// A work card of a year's archive.
struct StoredCard {
    QString number, date, customer, phone, make, plate, total;
    std::vector<StoredLine> lines;  // lines 1, 2, ...
};
inline QByteArray cardBytes(const StoredCard& c) {
    QByteArray b(kCardBytes, '\0');
    putField(b, 0, c.number);
    putField(b, 31, c.date);
    putField(b, 154, c.make);
    putField(b, 338, c.plate);
    putField(b, 603, c.customer);
    putField(b, 671, c.phone);
    putField(b, 2580, c.total);
    for (int k = 1; k <= static_cast<int>(c.lines.size()); ++k) {
        const StoredLine& l = c.lines[static_cast<size_t>(k - 1)];
        putField(b, columnOffset(2624, 6, k), l.quant);
        putField(b, columnOffset(3184, 55, k), l.desc);
        putField(b, columnOffset(4304, 10, k), l.price);
        putField(b, columnOffset(4524, 6, k), l.discount);
    }
    return b;
}

// An estimate or a transport document.
struct StoredDocument {
    QString number, date, surname, name, phone, taxCode, subject, reason;
    QString allImponibile, allImposta, total;
    std::vector<StoredLine> lines;
};
inline QByteArray documentBytes(const StoredDocument& d) {
    QByteArray b(kDocumentBytes, '\0');
    putField(b, 0, d.number);
    putField(b, 31, d.date);
    putField(b, 405, d.surname);
    putField(b, 456, d.name);
    putField(b, 558, d.phone);
    putField(b, 720, d.taxCode);
    putField(b, 737, d.subject);
    putField(b, 2254, d.reason);
    putField(b, 20662, d.allImponibile);
    putField(b, 20678, d.allImposta);
    putField(b, 20694, d.total);
    for (int k = 1; k <= static_cast<int>(d.lines.size()); ++k) {
        const StoredLine& l = d.lines[static_cast<size_t>(k - 1)];
        putField(b, columnOffset(4262, 8, k), l.quant);
        putField(b, columnOffset(4712, 250, k), l.desc);
        putField(b, columnOffset(17262, 15, k), l.price);
        putField(b, columnOffset(18062, 8, k), l.discount);
        putField(b, columnOffset(18512, 15, k), l.imponibile);
        putField(b, columnOffset(19312, 5, k), l.rate);
        putField(b, columnOffset(19612, 4, k), l.nature);
        putField(b, columnOffset(19862, 15, k), l.total);
    }
    return b;
}

// A warehouse article.
struct StoredArticle {
    QString code, desc, cost, value, price, rate, stock;
};
inline QByteArray articleBytes(const StoredArticle& a) {
    QByteArray b(kArticleBytes, '\0');
    putField(b, 0, a.code);
    putField(b, 1035, a.desc);
    putField(b, 1639, a.cost);
    putField(b, 1655, a.value);
    putField(b, 2173, a.price);
    putField(b, 2189, a.rate);
    putField(b, 2462, a.stock);
    return b;
}

// The text of the field at `offset` of record `k` (1..) of an archive's bytes.
inline QString storedText(const QByteArray& archive, int recordSize, int k, int offset) {
    const int at = (k - 1) * recordSize + offset;
    const int length = static_cast<unsigned char>(archive.at(at));
    QStringDecoder dec("windows-1252");
    return dec.decode(archive.mid(at + 1, length));
}

}  // namespace kvtest
