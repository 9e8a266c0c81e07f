#pragma once
#include <QColor>
#include <QString>

#include "dialogs/dialog_support.h"
#include "ui/modal.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

// The dialog of a numbering start: the number from which the automatic numbering of
// a kind of document starts. The caller token in `lblMemory` says which setting it
// reads and writes; the kinds of document differ only in their texts, their setting
// and the largest start they take. The start is read before the dialog opens: a
// settings file that cannot be read opens no dialog (the user is told, naming the
// file), so that "1" is never offered, and stored, in place of the file's start.
class StartNumberDialog : public SmallDialog, public ResultWindow {
    Q_OBJECT
public:
    QGroupBox* grpNumerazione = nullptr;
    QLineEdit* txtInizio = nullptr;
    QFrame* effInizio = nullptr;
    QPushButton* btnApplica = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QLabel* lblMemory = nullptr;

public slots:
    // Leaving the field: the start as the kind of document keeps it.
    void txtInizioExit();
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    struct Texts {
        QString objectName;
        QString title;
        QColor color;
        QString noteName, note;        // the explanation beside the field
        QString warningName, warning;  // the reminder in red below it
    };
    StartNumberDialog(QWidget* parent, const Texts& texts);

    // The start as it leaves the field.
    virtual QString normalised(const QString& text) const = 0;
    // The stored start for the caller token into `start`, left as it is when the
    // token names no setting. False, with the message to show in `failure`, when the
    // settings file cannot be read.
    virtual bool readStart(const QString& token, QString* start, QString* failure) const = 0;
    // Stores the start for the caller token. Returns false with the warning to show
    // when it could not be written; a token that names no setting writes nothing.
    virtual bool writeStart(const QString& token, const QString& start, QString* failure) = 0;

    void showEvent(QShowEvent* e) override;
    bool readResult() override;
};

}  // namespace kv
