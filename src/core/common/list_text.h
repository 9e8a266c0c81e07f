#pragma once
// Widget-free pieces of the list and search dialogs: the fixed-width column
// rule of list lines, the find-in-list walk, and the masking of payment-card
// numbers for anything shown outside the card form.
#include <QString>
#include <QStringList>

namespace kv {

// A column of a fixed-width list line: the text padded with blanks and cut to
// exactly `width` characters (Left(text + width blanks, width)). Callers pass
// fields trimmed; two joined fields keep their joining blank.
QString listColumn(const QString& text, int width);

// A search criterion against a field: a criterion whose trimmed text is empty takes
// no part and matches; otherwise its text as typed (blanks included) must occur
// in the field with only A-Z folded.
bool criterionMatches(const QString& criterion, const QString& field);

// Find-in-list over the lines in the order shown.
//  - `selected` is the selected line (-1 for none: the walk then starts at line 0);
//  - the key is `typed` with A-Z lowered, not trimmed; an empty key matches nothing;
//  - a key that differs from `lastKey` tests line 0 first and walks from there;
//    the same key again starts after the selected line and wraps round once;
//  - `lastKey` becomes the key, match or not.
// Returns the line to select, or -1 when nothing matched (the selection stays).
int findInList(const QStringList& lines, int selected, const QString& typed, QString& lastKey);

// A payment-card number as shown in exports and prints: every character but the
// last four replaced by '*'. Blanks at both ends are dropped first; a number of
// four characters or fewer is shown as it is.
QString maskCardNumber(const QString& number);

}  // namespace kv
