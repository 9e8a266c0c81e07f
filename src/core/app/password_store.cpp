#include "app/password_store.h"

#include <sodium.h>

#include <QStringList>

#include "app/crypt.h"
#include "common/fixed_field.h"
#include "common/ini_file.h"
#include "common/program_folder.h"
#include "common/text.h"

namespace kv {
namespace {
const QString kSection = QStringLiteral("Accesso");
const QString kKey = QStringLiteral("Valore");

bool sodiumReady() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// True when the stored hash can be read as an Argon2 hash at all (its parameters,
// salt and digest decode); a damaged one is a reading error, not a wrong password.
bool readableHash(const QString& value) {
    // The encoded form holds only these characters; libsodium's decoder stops at
    // any other and may take the part before it.
    for (QChar c : value) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '$' ||
                        u == '=' || u == ',' || u == '+' || u == '/';
        if (!ok) return false;
    }
    // "$argon2id$v=19$m=...,t=...,p=...$salt$digest": the hashes this program writes
    // (crypto_pwhash_str) have a 16-byte salt and a 32-byte digest in unpadded base64.
    const QStringList parts = value.split(QLatin1Char('$'));
    if (parts.size() != 6 || parts.at(4).size() != 22 || parts.at(5).size() != 43) return false;
    const QByteArray h = value.toLatin1();
    if (h.startsWith("$argon2id$"))
        return crypto_pwhash_argon2id_str_needs_rehash(h.constData(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                                       crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != -1;
    if (h.startsWith("$argon2i$"))
        return crypto_pwhash_argon2i_str_needs_rehash(h.constData(), crypto_pwhash_argon2i_OPSLIMIT_INTERACTIVE,
                                                      crypto_pwhash_argon2i_MEMLIMIT_INTERACTIVE) != -1;
    return false;
}
}  // namespace

QString PasswordStore::filePath() { return ProgramFolder::file(QStringLiteral("unins000.dll")); }

QString PasswordStore::normalise(const QString& typed) { return trimBlanks(upperAZ(typed)); }

bool PasswordStore::isHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

QString PasswordStore::hash(const QString& normalised) {
    if (!sodiumReady()) return QString();
    const QByteArray utf8 = normalised.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

PasswordStore::Result PasswordStore::check(const QString& typed) {
    const std::optional<QString> stored = IniFile(filePath()).readString(kSection, kKey, QString());
    if (!stored) return Result::FileUnreadable;
    const QString& value = *stored;
    const QString given = normalise(typed);
    if (isHash(value)) {
        if (!sodiumReady()) return Result::ReadError;
        if (!readableHash(value)) return Result::ReadError;
        const QByteArray h = value.toLatin1();
        const QByteArray utf8 = given.toUtf8();
        const int rc =
            crypto_pwhash_str_verify(h.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()));
        return rc == 0 ? Result::Match : Result::Mismatch;
    }
    QString plain;
    if (!DecriptaPassword(value, &plain)) return Result::ReadError;
    return trimBlanks(plain) == given ? Result::Match : Result::Mismatch;
}

QString PasswordStore::unreadableText() { return notReadText(QStringLiteral("la password di accesso"), filePath()); }

PasswordStore::Result PasswordStore::store(const QString& password) {
    const QString h = hash(normalise(password));
    if (h.isEmpty()) return Result::WriteError;
    IniFile ini(filePath());
    return ini.writeString(kSection, kKey, h) ? Result::Match : Result::WriteError;
}

}  // namespace kv
