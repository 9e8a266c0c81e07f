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
// Reads a date in the program's format "d/m/yyyy": a day and a month of one or two
// digits and a year of four, separated by "/", with nothing else (no blanks, no
// missing or short year). Any other text, or a day that the calendar does not
// have, gives an invalid date.
QDate readDate(const QString& text);
// True when readDate gives a valid calendar date.
bool IsDate(const QString& text);
// The date as it is stored, "dd/mm/yyyy" ("5/3/2024" -> "05/03/2024"); the empty
// text when the text is not a date.
QString normalisedDate(const QString& text);

// Removes characters <= U+0020 at both ends (the trim of stored fields).
QString trimmed(const QString& text);

}  // namespace kv
