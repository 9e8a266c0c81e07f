#pragma once
#include <QString>

namespace kv {

// The installation's login password, kept in the password file "unins000.dll"
// (an INI file), section "Accesso", key "Valore". The stored value is either the
// old scrambled form or a salted Argon2id hash; both are accepted.
class PasswordStore {
public:
    enum class Result { Match, Mismatch, ReadError, WriteError, FileUnreadable };

    static QString filePath();

    // Compares a typed password (letters a-z capitalised, trimmed) with the stored one.
    // ReadError when the stored value cannot be read: a scrambled value that is not
    // hexadecimal, or a hash whose parameters, salt or digest do not decode.
    // FileUnreadable when the password file is there but cannot be read (an I/O
    // error, no permission, a folder in its place): no password is compared then.
    static Result check(const QString& typed);
    // The message of a password file that cannot be read, naming it.
    static QString unreadableText();
    // Stores a new password (letters a-z capitalised, trimmed) as an Argon2id hash.
    static Result store(const QString& password);

    // The form in which a typed password is compared and stored.
    static QString normalise(const QString& typed);
    static bool isHash(const QString& stored);
    static QString hash(const QString& normalised);
};

}  // namespace kv
