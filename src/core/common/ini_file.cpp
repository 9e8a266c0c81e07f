#include "common/ini_file.h"

#include <QSet>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>

#include "common/cp1252.h"
#include "common/save_file.h"

namespace kv {
namespace {

std::function<int(const QString&)>& readFault() {
    static std::function<int(const QString&)> f;
    return f;
}

// The settings files, by full path, whose last write stopped because the file
// could not be read first.
QSet<QString>& unreadableAtWrite() {
    static QSet<QString> files;
    return files;
}

QString fileKey(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString trimIni(const QString& s) {
    int b = 0, e = s.size();
    while (b < e && isBlank(s.at(b))) ++b;
    while (e > b && (isBlank(s.at(e - 1)) || s.at(e - 1) == QLatin1Char('\r'))) --e;
    return s.mid(b, e - b);
}

// Splits the file into lines, remembering the line ending used.
QStringList splitLines(const QString& text, QString* eol) {
    *eol = text.contains(QLatin1String("\r\n")) || !text.contains(QLatin1Char('\n')) ? QStringLiteral("\r\n")
                                                                                     : QStringLiteral("\n");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Section name of a "[name]" line, or a null string.
QString sectionOf(const QString& line) {
    const QString t = trimIni(line);
    if (t.startsWith(QLatin1Char('['))) {
        const int close = t.indexOf(QLatin1Char(']'));
        if (close > 0) return trimIni(t.mid(1, close - 1));
    }
    return QString();
}

bool keyOf(const QString& line, QString* key, QString* value) {
    const QString t = trimIni(line);
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('['))) return false;
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) return false;
    *key = trimIni(t.left(eq));
    if (value) *value = trimIni(t.mid(eq + 1));
    return true;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The encoding a file was read in: a Unicode one, with or without a byte-order
// mark, or none for Windows-1252.
struct FileEncoding {
    std::optional<QStringConverter::Encoding> unicode;
    bool bom = false;
};

// Bytes that hold characters beyond ASCII and are valid UTF-8 throughout: what an
// editor that saves in UTF-8 without a mark writes. Windows-1252 text beyond ASCII
// is almost never valid UTF-8 (an accented letter is not followed by the bytes
// UTF-8 would need), so such a file is not taken for one.
bool isUtf8BeyondAscii(const QByteArray& bytes, QString* text) {
    const bool beyondAscii =
        std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!beyondAscii) return false;
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString decoded = decode(bytes);
    if (decode.hasError()) return false;
    *text = std::move(decoded);
    return true;
}

bool readText(const QString& path, QString* text, bool* exists, QString* error, FileEncoding* encoding = nullptr) {
    // Only "no such file" is a file to be created: a file the system cannot tell
    // about (an I/O error, a loop of links) is not written over as a new one.
    const QByteArray name = QFile::encodeName(path);
    struct ::stat st {};
    const int injected = readFault() ? readFault()(path) : 0;
    if (injected != 0 || ::stat(name.constData(), &st) != 0) {
        const int why = injected != 0 ? injected : errno;
        if (why != ENOENT && why != ENOTDIR) {
            *error = qt_error_string(why);
            return false;
        }
        // A link whose target is missing is there all the same: what it stands
        // for is not known, and a new file made through it would take its place.
        struct ::stat link {};
        if (injected == 0 && ::lstat(name.constData(), &link) == 0) {
            *error = QStringLiteral("a symbolic link to a missing file");
            return false;
        }
        *exists = false;
        text->clear();
        return true;
    }
    // A folder (or a device, a pipe) in the file's place holds no settings.
    if (!S_ISREG(st.st_mode)) {
        *error = S_ISDIR(st.st_mode) ? qt_error_string(EISDIR) : QStringLiteral("not a regular file");
        return false;
    }
    *exists = true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        *error = f.errorString();
        return false;
    }
    // A file that an editor saved with a byte-order mark (UTF-8 or UTF-16) is read in
    // that encoding, without the mark; one in UTF-8 without a mark is read as UTF-8;
    // any other file (pure ASCII too) is Windows-1252.
    FileEncoding found;
    found.unicode = QStringConverter::encodingForData(bytes);
    found.bom = found.unicode.has_value();
    if (found.unicode) {
        QStringDecoder decode(*found.unicode);
        *text = decode(bytes);
    } else if (isUtf8BeyondAscii(bytes, text)) {
        found.unicode = QStringConverter::Utf8;
    } else {
        *text = fromCp1252(bytes);
    }
    if (encoding) *encoding = found;
    return true;
}

// Whether the file's encoding can hold every character of `text`: Unicode ones
// hold any, Windows-1252 only its own.
bool holds(const FileEncoding& encoding, const QString& text) {
    if (encoding.unicode) return true;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return unicodeToCp1252(c.unicode()) >= 0; });
}

// The text in the encoding its file was read in, with the file's byte-order mark
// if it had one.
QByteArray encoded(const QString& text, const FileEncoding& encoding) {
    if (!encoding.unicode) return toCp1252(text);
    QStringEncoder encode(*encoding.unicode,
                          encoding.bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encode(text);
}

QString cleanValue(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (QChar c : v)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F) out.append(c);
    return out;
}

// Puts `entry` ("key=value") in place of the key's line of the section, or at
// the end of the section, or in a new section at the end of the file.
void setEntry(QStringList* lines, const QString& section, const QString& key, const QString& entry) {
    int sectionLine = -1;    // the section header
    int lastInSection = -1;  // last non-blank line of the section
    int keyLine = -1;
    for (int i = 0; i < lines->size(); ++i) {
        const QString s = sectionOf(lines->at(i));
        if (!s.isNull()) {
            if (sectionLine >= 0) break;  // past the end of our section
            if (sameName(s, section)) {
                sectionLine = i;
                lastInSection = i;
            }
            continue;
        }
        if (sectionLine < 0) continue;
        if (!trimIni(lines->at(i)).isEmpty()) lastInSection = i;
        QString k;
        if (keyOf(lines->at(i), &k, nullptr) && sameName(k, key)) {
            keyLine = i;
            break;
        }
    }
    if (keyLine >= 0) {
        (*lines)[keyLine] = entry;
    } else if (sectionLine >= 0) {
        lines->insert(lastInSection + 1, entry);
    } else {
        if (!lines->isEmpty() && !trimIni(lines->last()).isEmpty()) lines->append(QString());
        lines->append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines->append(entry);
    }
}

}  // namespace

QString IniValues::value(const QString& section, const QString& key, const QString& def) const {
    bool inSection = false;
    for (const QString& line : lines_) {
        const QString s = sectionOf(line);
        if (!s.isNull()) {
            inSection = sameName(s, section);
            continue;
        }
        if (!inSection) continue;
        QString k, v;
        if (keyOf(line, &k, &v) && sameName(k, key)) {
            if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
                v.back() == v.front())
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return def;
}

IniFile::IniFile(const QString& path) : path_(path) {}

std::optional<IniValues> IniFile::read() const {
    QString text;
    bool exists = false;
    if (!readText(path_, &text, &exists, &error_)) return std::nullopt;
    IniValues values;
    QString eol;
    if (exists) values.lines_ = splitLines(text, &eol);
    return values;
}

std::optional<QString> IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const std::optional<IniValues> values = read();
    if (!values) return std::nullopt;
    return values->value(section, key, def);
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    return writeStrings(section, {{key, value}});
}

bool IniFile::writeStrings(const QString& section, const QList<QPair<QString, QString>>& values) {
    QString text;
    bool exists = false;
    FileEncoding encoding;
    if (!readText(path_, &text, &exists, &error_, &encoding)) {
        unreadableAtWrite().insert(fileKey(path_));
        return false;
    }
    unreadableAtWrite().remove(fileKey(path_));
    QString eol;
    QStringList lines = splitLines(text, &eol);
    // A character the file cannot hold would be stored as another one: the values
    // are refused and the file left as it is.
    if (!holds(encoding, section)) {
        error_ = QStringLiteral("the section holds characters that Windows-1252 cannot represent");
        return false;
    }
    for (const auto& [key, value] : values) {
        const QString entry = key + QLatin1Char('=') + cleanValue(value);
        if (!holds(encoding, entry)) {
            error_ = QStringLiteral("the value holds characters that Windows-1252 cannot represent");
            return false;
        }
        setEntry(&lines, section, key, entry);
    }
    const QString out = lines.join(eol) + eol;
    return saveWholeFile(path_, encoded(out, encoding), &error_);
}

QString readFailedText(const QString& lead, const QString& path) {
    const QFileInfo file(path);
    return lead +
           QString::fromUtf8(
               "\n\r\n\rIl file \"%1\" non pu\u00f2 essere letto. Possibili cause: il file o la cartella \"%2\" non "
               "consentono la lettura, al posto del file c'\u00e8 una cartella o un collegamento non valido, oppure si "
               "\u00e8 verificato un errore del disco.\n\r\n\rIl file non \u00e8 stato modificato.")
               .arg(QDir::toNativeSeparators(file.absoluteFilePath()), QDir::toNativeSeparators(file.absolutePath()));
}

QString notReadText(const QString& what, const QString& path) {
    return readFailedText(QString::fromUtf8("Attenzione: non \u00e8 stato possibile leggere %1 dal file \"%2\".")
                              .arg(what, QFileInfo(path).fileName()),
                          path);
}

QString settingsNotSavedText(const QString& what, const QString& path) {
    if (!unreadableAtWrite().contains(fileKey(path))) return notSavedText(what, path);
    return readFailedText(QString::fromUtf8("Attenzione: non \u00e8 stato possibile salvare %1 nel file \"%2\".")
                              .arg(what, QFileInfo(path).fileName()),
                          path);
}

void setIniReadFault(std::function<int(const QString& path)> fault) { readFault() = std::move(fault); }

void setIniReadFault(std::nullptr_t) { readFault() = nullptr; }

}  // namespace kv
