#include "ui/card_navigator.h"

#include <QLabel>

#include "common/fixed_field.h"
#include "common/record_scan.h"
#include "ui/messages.h"

namespace kv {

CardNavigator::CardNavigator(QWidget* form, const RecordLayout& layout, QLabel* lblPosizione, Hooks hooks)
    : form_(form), layout_(&layout), pos_(lblPosizione), hooks_(std::move(hooks)) {}

qint64 CardNavigator::position() const {
    bool ok = false;
    const qint64 p = trimBlanks(pos_->text()).toLongLong(&ok);
    return ok && p > 0 ? p : 0;
}

CardNavigator::Stored CardNavigator::stored(QStringList* changed) const {
    const qint64 p = position();
    if (p <= 0) return Stored::NotStored;
    Archive a(hooks_.path(), *layout_);
    const qint64 n = a.count();
    if (n < 0) return Stored::Unreadable;
    if (p > n) return Stored::Changed;  // the record is no longer there
    Record storedRecord(*layout_);
    if (!a.read(p, storedRecord)) return Stored::Unreadable;
    // What a save would write: the stored record with the form's fields over it.
    Record shown = storedRecord;
    hooks_.fill(shown);
    if (shown.values() == storedRecord.values()) return Stored::AsShown;
    if (changed)
        for (int i = 0; i < layout_->fieldCount(); ++i)
            if (shown.get(i) != storedRecord.get(i)) *changed << layout_->at(i).name;
    return Stored::Changed;
}

namespace {
void showAccessError(Messages::Kind kind, const QString& text, QWidget* form) {
    if (kind == Messages::Kind::Warning)
        Messages::warning(text, form);
    else
        Messages::error(text, form);
}
}  // namespace

void CardNavigator::accessError(Command c) {
    showAccessError(accessErrorKind ? accessErrorKind(c) : Messages::Kind::Error, archiveErrorText(hooks_.path()),
                    form_);
}

void CardNavigator::tellDamage(bool damaged, qint64 count) {
    const QString path = hooks_.path();
    if (!damaged) {
        if (path == damageTold_) damageTold_.clear();
        return;
    }
    if (count == 0) return Messages::notice(damagedArchiveText(path, 0), form_);
    if (path == damageTold_ && count == damageToldCount_) return;
    damageTold_ = path;
    damageToldCount_ = count;
    Messages::notice(damagedArchiveText(path, count), form_);
}

void CardNavigator::tellEmpty(bool damaged) {
    if (damaged)
        tellDamage(true, 0);
    else
        Messages::information(emptyText, form_);
}

void CardNavigator::saveError() {
    showAccessError(accessErrorKind ? accessErrorKind(Command::Save) : Messages::Kind::Error,
                    recordNotSavedText(cardName, hooks_.path()), form_);
}

bool CardNavigator::showRecord(Archive& a, qint64 k) {
    Record r(*layout_);
    if (!a.read(k, r)) return false;
    show(r, k);
    return true;
}

void CardNavigator::show(const Record& record, qint64 k) {
    hooks_.show(record);
    pos_->setText(QString::number(k));
}

void CardNavigator::first() {
    Archive a(hooks_.path(), *layout_);
    bool damaged = false;
    const qint64 n = a.count(&damaged);
    if (n < 0) return accessError(Command::First);
    if (n == 0) return tellEmpty(damaged);
    if (!showRecord(a, 1)) return accessError(Command::First);
    tellDamage(damaged, n);
}

void CardNavigator::previous() {
    if (trimBlanks(pos_->text()) == QLatin1String("1")) return;
    Archive a(hooks_.path(), *layout_);
    bool damaged = false;
    const qint64 n = a.count(&damaged);
    if (n < 0) return accessError(Command::Previous);
    if (n == 0) return tellEmpty(damaged);
    const qint64 p = position();
    if (!showRecord(a, p >= 3 ? p - 1 : 1)) return accessError(Command::Previous);
    tellDamage(damaged, n);
}

void CardNavigator::next() {
    Archive a(hooks_.path(), *layout_);
    bool damaged = false;
    const qint64 n = a.count(&damaged);
    if (n < 0) return accessError(Command::Next);
    if (n == 0) {
        pos_->clear();
        return tellEmpty(damaged);
    }
    const qint64 p = position();
    if (p < n && !showRecord(a, p + 1)) return accessError(Command::Next);
    tellDamage(damaged, n);
}

void CardNavigator::last() {
    Archive a(hooks_.path(), *layout_);
    bool damaged = false;
    const qint64 n = a.count(&damaged);
    if (n < 0) return accessError(Command::Last);
    if (n == 0) return tellEmpty(damaged);
    if (!showRecord(a, n)) return accessError(Command::Last);
    tellDamage(damaged, n);
}

bool CardNavigator::save() {
    Archive a(hooks_.path(), *layout_);
    const qint64 p = position();
    Record r(*layout_);
    // An update starts from the stored record, so fields the form does not show survive.
    if (p > 0 && !a.read(p, r)) {
        saveError();
        return false;
    }
    hooks_.fill(r);
    const qint64 at = a.save(p, r);
    if (at == 0) {
        saveError();
        return false;
    }
    pos_->setText(QString::number(at));
    Messages::information(p > 0 ? updatedText : insertedText, form_);
    return true;
}

}  // namespace kv
