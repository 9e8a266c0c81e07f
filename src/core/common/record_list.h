#pragma once
// Lists and totals built by reading a whole archive, where the rule that picks
// the records has to read a number or a date from each of them (a stock, a
// revision date, a value). A record whose text cannot be read does not stop the
// reading: it is set aside, named by its position and field, and the reading
// goes on, so that one warning names every such record. A list or total with a
// record set aside is not shown: the record left out could be the one that
// matters (the revision overdue, the article to reorder).
#include <QString>
#include <functional>
#include <vector>

#include "common/record_layout.h"
#include "common/record_scan.h"

namespace kv {

// A line of a list and the record it was built from.
struct ListedRecord {
    QString line;
    qint64 position = 0;  // 1-based record position in the archive
};

// A record whose field could not be read as the list or total needs it.
struct UnreadableValue {
    qint64 position = 0;  // 1-based record position in the archive
    QString field;        // the field as the card names it ("Giacenza")
    QString value;        // the stored text, trimmed
    QString key;          // what identifies the record to the user (its code), may be empty
};

// What a list rule says of one record: left out, listed, left out because a
// field it needs cannot be read, or listed but with a value that cannot be read
// (a total then leaves that value out).
struct ListVerdict {
    enum Kind { Out, In, Unreadable, ListedUnreadable };
    Kind kind = Out;
    UnreadableValue bad;  // Unreadable: field, value and key (the position is
                          // filled in by the scan)

    static ListVerdict listed(bool in) { return ListVerdict{in ? In : Out, {}}; }
    static ListVerdict unreadable(const QString& field, const QString& value, const QString& key = QString(),
                                  bool listed = false) {
        return ListVerdict{listed ? ListedUnreadable : Unreadable, {0, field, value, key}};
    }
};

struct RecordList {
    ScanOutcome scan;                      // how far the archive was read
    std::vector<ListedRecord> entries;     // the listed records, in file order
    std::vector<UnreadableValue> skipped;  // records whose value could not be read, in file order

    // Every record was read and judged.
    bool complete() const { return scan.complete() && skipped.empty(); }
};

// Reads the archive at `path` (created empty when it does not exist), asks
// `rule` of every record and builds the line of each listed one. A record with
// a value the rule cannot read is noted in `skipped` and the reading goes on.
RecordList listRecords(const QString& path, const RecordLayout& layout,
                       const std::function<ListVerdict(const Record&)>& rule,
                       const std::function<QString(const Record&)>& line);

// The warning for records set aside: each named by its position (and key) in
// the archive at `path` (named by its file name when given) with the field and
// the text it holds (the first ten; then how many more), followed by a
// paragraph saying that the result was not made. Empty when none was set aside.
QString unreadableValuesText(const std::vector<UnreadableValue>& skipped, const QString& consequence,
                             const QString& path = QString());
// The same for the records that `list` set aside.
QString unreadableValuesText(const RecordList& list, const QString& consequence);

// What is said of a list that is not shown because its archive could not be
// read whole: "L'elenco non è stato compilato."
QString listNotMadeText();
// The same of a total: "Il valore totale non è stato calcolato."
QString totalNotMadeText();
// What is said of a list that is not shown because records were set aside.
QString listRefusedText();
// What is said of a total that is not given because values could not be read.
QString totalRefusedText();

}  // namespace kv
