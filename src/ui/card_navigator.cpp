#include "ui/card_navigator.h"

#include <QLabel>

#include "common/fixed_field.h"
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
    showAccessError(accessErrorKind ? accessErrorKind(c) : Messages::Kind::Error, archiveErrorText(), form_);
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
    const qint64 n = a.count();
    if (n < 0) return accessError(Command::First);
    if (n == 0) return Messages::information(emptyText, form_);
    if (!showRecord(a, 1)) accessError(Command::First);
}

void CardNavigator::previous() {
    if (trimBlanks(pos_->text()) == QLatin1String("1")) return;
    Archive a(hooks_.path(), *layout_);
    const qint64 n = a.count();
    if (n < 0) return accessError(Command::Previous);
    if (n == 0) return Messages::information(emptyText, form_);
    const qint64 p = position();
    if (!showRecord(a, p >= 3 ? p - 1 : 1)) accessError(Command::Previous);
}

void CardNavigator::next() {
    Archive a(hooks_.path(), *layout_);
    const qint64 n = a.count();
    if (n < 0) return accessError(Command::Next);
    if (n == 0) {
        pos_->clear();
        return Messages::information(emptyText, form_);
    }
    const qint64 p = position();
    if (p < n && !showRecord(a, p + 1)) accessError(Command::Next);
}

void CardNavigator::last() {
    Archive a(hooks_.path(), *layout_);
    const qint64 n = a.count();
    if (n < 0) return accessError(Command::Last);
    if (n == 0) return Messages::information(emptyText, form_);
    if (!showRecord(a, n)) accessError(Command::Last);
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
