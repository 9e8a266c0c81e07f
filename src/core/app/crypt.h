#pragma once
#include <QString>

namespace kv {

// The password scrambling of the password file: a 16-bit running key (start 3917,
// multiplier 40387, increment 26093) XORed into each character's low byte; the
// result is upper-case hexadecimal, two digits per character.
QString CriptaPassword(const QString& password);
// The inverse. Returns false (and leaves *out alone) when a digit pair is not
// hexadecimal; a trailing odd digit is ignored.
bool DecriptaPassword(const QString& scrambled, QString* out);

}  // namespace kv
