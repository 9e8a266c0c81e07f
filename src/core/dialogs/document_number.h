#pragma once
// The number of a new estimate, transport document or work card (the 50-line
// documents, the 30-line ones and the work cards number alike).
#include <QString>

namespace kv {

// The start value of the form's numbering (blank means 1) plus the documents its
// archive holds, in decimal digits without leading zeros: the count alone makes
// the number, whatever numbers or dates the stored documents carry. A start value
// that is not a whole number from 0 to the largest start value the numbering
// dialog keeps (NumerazioneDoc::maxInizio(); leading zeros allowed) is reported
// as such, naming the value: it is never the archive message. `stored` is the
// archive's record count; an archive that cannot be counted is the caller's
// archive failure. `documents` names the documents in the warning, with their
// article ("dei preventivi", "delle schede di lavoro"), or is empty where the
// form's numbering needs no name.
struct DocumentNumber {
    bool ok = false;
    QString text;     // "112" when ok
    QString message;  // the warning when not ok
};
DocumentNumber nextDocumentNumber(const QString& start, qint64 stored, const QString& documents = QString());

}  // namespace kv
