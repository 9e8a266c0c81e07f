#pragma once
#include <QLineEdit>
#include <functional>

#include "common/text.h"
#include "dialogs/checks.h"
#include "dialogs/dialog_support.h"
#include "ui/modal.h"

class QLabel;
class QPushButton;

namespace kv {

// The shape that the tax-code, VAT-number, card-number and IBAN checks share: a
// title, one edit in a monospaced bold font, "Controlla" and "Chiudi". The check
// reports in a box and writes nothing back. A verdict that asks for it (input of the
// wrong length) keeps the dialog open with the focus in the edit; any other closes
// it after the box.
class CheckDialog : public SmallDialog {
    Q_OBJECT
public:
    QLabel* lblTitolo = nullptr;
    QPushButton* btnControlla = nullptr;
    QPushButton* btnChiudi = nullptr;

    QLineEdit* field() const { return field_; }

public slots:
    void btnControllaClick();
    void btnChiudiClick();

protected:
    struct Setup {
        QString caption;
        QString title;
        QString fieldName;
        int maxLength = 0;
        bool digitsOnly = false;  // typed characters: digits and the editing keys only
        bool upperTrim = false;   // each change trims the text and capitalises a-z
        std::function<CheckVerdict(const QString&)> check;
    };
    CheckDialog(QWidget* parent, const Setup& setup);
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* field_ = nullptr;
    std::function<CheckVerdict(const QString&)> check_;
};

// Creates the check dialog T on `owner`, puts the trimmed text of the caller's field
// into its edit, runs it modally and frees it.
template <class T>
void runCheck(QWidget* owner, const QString& text) {
    runDialog<T>(owner, [&](T* d) { d->field()->setText(trimmed(text)); });
}

}  // namespace kv
