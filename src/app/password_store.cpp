#include "app/password_store.h"

#include <sodium.h>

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
    const QString value = IniFile(filePath()).readString(kSection, kKey, QString());
    const QString given = normalise(typed);
    if (isHash(value)) {
        if (!sodiumReady()) return Result::ReadError;
        const QByteArray h = value.toLatin1();
        const QByteArray utf8 = given.toUtf8();
        const int rc = crypto_pwhash_str_verify(h.constData(), utf8.constData(),
                                                static_cast<unsigned long long>(utf8.size()));
        return rc == 0 ? Result::Match : Result::Mismatch;
    }
    QString plain;
    if (!DecriptaPassword(value, &plain)) return Result::ReadError;
    return trimBlanks(plain) == given ? Result::Match : Result::Mismatch;
}

PasswordStore::Result PasswordStore::store(const QString& password) {
    const QString h = hash(normalise(password));
    if (h.isEmpty()) return Result::WriteError;
    IniFile ini(filePath());
    return ini.writeString(kSection, kKey, h) ? Result::Match : Result::WriteError;
}

}  // namespace kv
