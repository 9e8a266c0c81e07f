#pragma once
#include <QDate>
#include <QString>

namespace kv {

// True when every character is one of "0".."9"; also for the empty text.
bool IsNumeric(const QString& text);
// The first n characters (the whole text when n reaches its length).
QString Left(const QString& text, int n);
// The last n characters (the whole text when n reaches its length).
QString Right(const QString& text, int n);
// n characters from the 1-based position `start`.
QString Mid(const QString& text, int start, int n);

// Case changes that touch only the letters a-z / A-Z; accented letters keep their case.
QString upperAZ(const QString& text);
QString lowerAZ(const QString& text);

// Order of sorted lists: character by character by code after a-z -> A-Z, a line
// that is the beginning of another first.
bool sortedListLess(const QString& a, const QString& b);
int sortedListCompare(const QString& a, const QString& b);

// Date text "dd/mm/yyyy".
QString dateText(const QDate& d);
// Reads a date in the program's format: day, month and optionally year, separated
// by "/", blanks allowed before each number, before each "/" and at the end; a
// missing year is the current year, a one- or two-digit year falls in the hundred
// years that begin fifty years before the current year.
QDate readDate(const QString& text);
// True when readDate gives a valid calendar date.
bool IsDate(const QString& text);

// Removes characters <= U+0020 at both ends (the trim of stored fields).
QString trimmed(const QString& text);

}  // namespace kv
