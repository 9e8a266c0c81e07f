#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class IniValues;

// The VAT rates offered wherever a line or an article takes a rate: "Dorvessa.ini",
// section "Aliquote IVA", keys "Aliquota 1" to "Aliquota 3".
namespace AliquoteIva {
QString file();              // program folder + "Dorvessa.ini"
QString section();           // "Aliquote IVA"
QString key(int n);          // n = 1..3: "Aliquota n"
QString defaultRate(int n);  // "22,00", "10,00", "5,00"
// The rate as the forms show it: the stored text, or the default when it is
// missing, empty or "0,00" (after trimming). Any other text is kept as stored.
QString shown(int n, const QString& stored);
// The three rates of the file's values with their defaults applied.
QStringList of(const IniValues& ini);
// The three rates read from the file with their defaults applied; nothing when the
// file cannot be read (a missing file gives the defaults).
std::optional<QStringList> read();
}  // namespace AliquoteIva

// The start values of the automatic numbering in "Kavelto.ini", key "Inizio" of one
// section per kind of document, and the caller token that names each kind.
struct NumerazioneKind {
    QString token;    // caller token ("lavoro", "preventivi", "ddt")
    QString caption;  // caption of the numbering dialog
    QString section;  // section of "Kavelto.ini"
};
namespace NumerazioneDoc {
QString file();  // program folder + "Kavelto.ini"
QString key();   // "Inizio"
const QList<NumerazioneKind>& kinds();
// The kind of a token (compared after trimming, case-sensitively), or nullptr.
const NumerazioneKind* find(const QString& token);
// The start stored in a section, as it stands (empty when the file, the section or
// the key is missing); nothing when the file cannot be read.
std::optional<QString> read(const QString& section);
// The largest start value: the new-document command reads the start as a 32-bit
// whole number.
qint64 maxInizio();
// A start value as the dialog leaves it: a whole number (rounded half up) from 0 to
// maxInizio(); "1" for empty or unreadable text and for any other value.
QString normalizza(const QString& text);
// The same rule with another largest start value (the invoices' 99999).
QString normalizza(const QString& text, qint64 max);
}  // namespace NumerazioneDoc

// Writes several keys of one section of an INI file as a single replacement of the
// file, made beside it: either every key is written or the file is left exactly as
// it was. A file that cannot be read is not written.
bool writeIniValues(const QString& path, const QString& section, const QList<QPair<QString, QString>>& values,
                    QString* error = nullptr);

}  // namespace kv
