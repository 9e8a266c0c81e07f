#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "common/archive.h"
#include "ui/messages.h"

class QLabel;
class QWidget;

namespace kv {

// The archive commands of a card form: first, previous, next, last and save, on
// the record position shown in the form's `lblPosizione` (empty for a card not
// stored yet). Loading is all or nothing: the record is read whole before the
// form is touched, and a failed command leaves the form and its position as they
// were. Messages are the card forms' own. An archive that ends with a partial
// record is named as damaged: in place of the empty archive's notice when it holds
// no whole record, and once, after the card is shown, when a command first meets
// it otherwise.
class CardNavigator {
public:
    struct Hooks {
        std::function<QString()> path;            // the archive file
        std::function<void(const Record&)> show;  // record -> controls
        std::function<void(Record&)> fill;        // controls -> record
    };
    CardNavigator(QWidget* form, const RecordLayout& layout, QLabel* lblPosizione, Hooks hooks);

    void first();
    void previous();
    void next();
    void last();
    // Stores the card (the caller has checked its required fields). Returns false
    // when the archive could not be written.
    bool save();
    // Shows a record already read from position k (a pick from a list) as the
    // stored card at k.
    void show(const Record& record, qint64 k);

    // 0 for a card not stored yet.
    qint64 position() const;

    // Whether the card on view is stored exactly as shown: the record that a save
    // would write now equals the record at the shown position, read afresh from the
    // archive (so a change made there by another writer counts too).
    enum class Stored {
        AsShown,     // stored, and equal to what is shown
        NotStored,   // a new card: no position
        Changed,     // the card or the stored record changed since it was shown or saved
        Unreadable,  // the archive or the record cannot be read
    };
    // `changed`, when given, receives for Changed the fields in which the two
    // records differ, in stored order (none when the record is no longer there).
    Stored stored(QStringList* changed = nullptr) const;

    // The box that reports an archive failure of each command: an error box
    // unless the form says otherwise.
    enum class Command { First, Previous, Next, Last, Save };
    std::function<Messages::Kind(Command)> accessErrorKind;

    // What a failed save says was not saved, in the form's words.
    QString cardName = QStringLiteral("la scheda corrente");

    QString emptyText = QStringLiteral("L'archivio non contiene nessuna scheda.");
    QString insertedText = QString::fromUtf8("La scheda corrente \u00e8 stata inserita in archivio.");
    QString updatedText = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

    // What a browse command that found `count` whole records says of the archive:
    // nothing for a sound one; that it is damaged when it ends with a partial
    // record (`damaged`), once for each archive and size. The form's own browse
    // commands call it too.
    void tellDamage(bool damaged, qint64 count);
    // The notice of an archive with no whole record: empty, or damaged.
    void tellEmpty(bool damaged);

private:
    bool showRecord(Archive& a, qint64 k);
    void accessError(Command c);
    // A save that failed: the archive message, then what was not saved and where.
    void saveError();
    QWidget* form_;
    const RecordLayout* layout_;
    QLabel* pos_;
    Hooks hooks_;
    // The damaged archive last named, and its count of whole records then.
    QString damageTold_;
    qint64 damageToldCount_ = -1;
};

}  // namespace kv
