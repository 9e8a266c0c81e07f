#include "common/fixed_field.h"

#include <cstring>

#include "common/cp1252.h"

namespace kv {

QString trimBlanks(const QString& text) {
    int b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 0x20) ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20) --e;
    if (b == 0 && e == text.size()) return text;
    return text.mid(b, e - b);
}

void encodeField(char* dest, int capacity, const QString& text) {
    QByteArray bytes = toCp1252(trimBlanks(text));
    int n = bytes.size();
    if (n > capacity) n = capacity;
    if (n > 255) n = 255;
    dest[0] = static_cast<char>(n);
    std::memcpy(dest + 1, bytes.constData(), static_cast<size_t>(n));
    std::memset(dest + 1 + n, 0, static_cast<size_t>(capacity - n));
}

QString decodeField(const char* src, int capacity) {
    int n = static_cast<unsigned char>(src[0]);
    if (n > capacity) n = capacity;
    return fromCp1252(src + 1, n);
}

}  // namespace kv
