#pragma once
#include <QString>

namespace kv {

// Reads a password scrambled as the older program stored it in the password
// file: a 16-bit running key (start 3917, multiplier 40387, increment 26093),
// run on each scrambled byte, XORed into each character's low byte, written as
// hexadecimal, two digits per character. The program never writes this form:
// a password it stores is a salted hash (password_store.h). Returns false (and
// leaves *out alone) when a digit pair is not hexadecimal; a trailing odd digit
// is ignored.
bool DecriptaPassword(const QString& scrambled, QString* out);

}  // namespace kv
