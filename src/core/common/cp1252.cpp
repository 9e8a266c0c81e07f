#include "common/cp1252.h"

#include <array>

namespace kv {
namespace {

// 0x80..0x9F; the five undefined positions map to the C1 control of the same value,
// as Windows does when it converts them.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

struct Tables {
    std::array<char16_t, 256> toUni{};
    Tables() {
        for (int i = 0; i < 256; ++i) toUni[i] = static_cast<char16_t>(i);
        for (int i = 0; i < 32; ++i) toUni[0x80 + i] = kHigh[i];
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

int unicodeToCp1252(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch) return 0x80 + i;
    return -1;
}

QByteArray toCp1252(const QString& text) {
    QByteArray out;
    out.resize(text.size());
    char* p = out.data();
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A character outside the basic plane is one '?', not two.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) ++i;
        const int b = unicodeToCp1252(c.unicode());
        *p++ = static_cast<char>(b < 0 ? '?' : b);
    }
    out.resize(p - out.data());
    return out;
}

QString fromCp1252(const char* data, int size) {
    QString out(size, Qt::Uninitialized);
    QChar* q = out.data();
    const auto& t = tables().toUni;
    for (int i = 0; i < size; ++i) q[i] = QChar(t[static_cast<unsigned char>(data[i])]);
    return out;
}

}  // namespace kv
