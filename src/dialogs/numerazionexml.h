#pragma once
#include "dialogs/dialog_support.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

// The invoices' numbering dialog: the number from which the automatic numbering of
// electronic invoices starts ("Dorvessa.ini", section "Numerazione Fatture", key
// "Inizio"), a whole number from 0 to 99999. Only the caller token "fatture" reads
// and writes the key; the invoice form's numbering command opens it.
class TfrmNumerazioneXML : public SmallDialog {
    Q_OBJECT
public:
    explicit TfrmNumerazioneXML(QWidget* parent = nullptr);

    QGroupBox* grpNumerazione = nullptr;
    QLineEdit* txtInizio = nullptr;
    QFrame* effInizio = nullptr;
    QPushButton* btnApplica = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QLabel* lblMemory = nullptr;

    // The caller token of the invoice form.
    static QString token();  // "fatture"

    // Creates the dialog on `owner` with the caller token, runs it modally, frees it.
    static void open(QWidget* owner, const QString& token = TfrmNumerazioneXML::token());

public slots:
    // Leaving the field: a whole number from 0 to 99999 (rounded half up), "1" for
    // anything else.
    void txtInizioExit();
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace kv
