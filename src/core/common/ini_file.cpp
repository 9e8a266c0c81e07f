#include "common/ini_file.h"

#include <QFile>
#include <QStringDecoder>
#include <optional>

#include "common/cp1252.h"
#include "common/save_file.h"

namespace kv {
namespace {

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

// The encoding a file was read in: one named by its byte-order mark, or none for
// Windows-1252.
using FileEncoding = std::optional<QStringConverter::Encoding>;

bool readText(const QString& path, QString* text, bool* exists, QString* error, FileEncoding* encoding = nullptr) {
    QFile f(path);
    *exists = f.exists();
    if (!*exists) {
        text->clear();
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    // A file that an editor saved with a byte-order mark (UTF-8 or UTF-16) is read in
    // that encoding, without the mark; any other file is Windows-1252.
    const FileEncoding bom = QStringConverter::encodingForData(bytes);
    if (encoding) *encoding = bom;
    if (bom) {
        QStringDecoder decode(*bom);
        *text = decode(bytes);
        return true;
    }
    *text = fromCp1252(bytes);
    return true;
}

// The text in the encoding its file was read in, with the file's byte-order mark.
QByteArray encoded(const QString& text, const FileEncoding& encoding) {
    if (!encoding) return toCp1252(text);
    QStringEncoder encode(*encoding, QStringConverter::Flag::WriteBom);
    return encode(text);
}

QString cleanValue(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (QChar c : v)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F) out.append(c);
    return out;
}

}  // namespace

IniFile::IniFile(const QString& path) : path_(path) {}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    QString text;
    bool exists = false;
    if (!readText(path_, &text, &exists, &error_) || !exists) return def;
    QString eol;
    bool inSection = false;
    for (const QString& line : splitLines(text, &eol)) {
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

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    QString text;
    bool exists = false;
    FileEncoding encoding;
    if (!readText(path_, &text, &exists, &error_, &encoding)) return false;
    QString eol;
    QStringList lines = splitLines(text, &eol);
    const QString entry = key + QLatin1Char('=') + cleanValue(value);

    int sectionLine = -1;    // the section header
    int lastInSection = -1;  // last non-blank line of the section
    int keyLine = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString s = sectionOf(lines[i]);
        if (!s.isNull()) {
            if (sectionLine >= 0) break;  // past the end of our section
            if (sameName(s, section)) {
                sectionLine = i;
                lastInSection = i;
            }
            continue;
        }
        if (sectionLine < 0) continue;
        if (!trimIni(lines[i]).isEmpty()) lastInSection = i;
        QString k;
        if (keyOf(lines[i], &k, nullptr) && sameName(k, key)) {
            keyLine = i;
            break;
        }
    }
    if (keyLine >= 0) {
        lines[keyLine] = entry;
    } else if (sectionLine >= 0) {
        lines.insert(lastInSection + 1, entry);
    } else {
        if (!lines.isEmpty() && !trimIni(lines.last()).isEmpty()) lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    }
    QString out = lines.join(eol) + eol;
    return saveWholeFile(path_, encoded(out, encoding), &error_);
}

}  // namespace kv
