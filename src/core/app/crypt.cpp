#include "app/crypt.h"

#include <cstdint>

namespace kv {
namespace {
constexpr uint16_t kStartKey = 3917;
constexpr uint16_t kMultiplier = 40387;
constexpr uint16_t kIncrement = 26093;

uint16_t nextKey(uint8_t s, uint16_t key) {
    return static_cast<uint16_t>((static_cast<uint32_t>(s) + key) * kMultiplier + kIncrement);
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}
}  // namespace

QString CriptaPassword(const QString& password) {
    static const char* digits = "0123456789ABCDEF";
    QString out;
    out.reserve(password.size() * 2);
    uint16_t key = kStartKey;
    for (QChar ch : password) {
        const uint8_t c = static_cast<uint8_t>(ch.unicode() & 0xFF);
        const uint8_t s = static_cast<uint8_t>(c ^ (key >> 8));
        out.append(QLatin1Char(digits[s >> 4]));
        out.append(QLatin1Char(digits[s & 0x0F]));
        key = nextKey(s, key);
    }
    return out;
}

bool DecriptaPassword(const QString& scrambled, QString* out) {
    const int n = scrambled.size() / 2;
    QString result;
    result.reserve(n);
    uint16_t key = kStartKey;
    for (int i = 0; i < n; ++i) {
        const int hi = hexValue(scrambled.at(2 * i)), lo = hexValue(scrambled.at(2 * i + 1));
        if (hi < 0 || lo < 0) return false;
        const uint8_t s = static_cast<uint8_t>(hi * 16 + lo);
        result.append(QChar(static_cast<char16_t>(s ^ (key >> 8))));
        key = nextKey(s, key);
    }
    *out = result;
    return true;
}

}  // namespace kv
