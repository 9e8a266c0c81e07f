#pragma once
#include "dialogs/dialog_support.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

// The numbering dialog: the number from which the automatic numbering of work cards,
// estimates or transport documents starts ("Kavelto.ini", key "Inizio" of the
// section that the caller token names).
class TfrmNumerazioneDoc : public SmallDialog {
    Q_OBJECT
public:
    explicit TfrmNumerazioneDoc(QWidget* parent = nullptr);

    QGroupBox* grpNumerazione = nullptr;
    QLineEdit* txtInizio = nullptr;
    QFrame* effInizio = nullptr;
    QPushButton* btnApplica = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QLabel* lblMemory = nullptr;

    // Creates the dialog on `owner` with the caller token ("lavoro", "preventivi",
    // "ddt") and its caption, runs it modally and frees it.
    static void open(QWidget* owner, const QString& token);

public slots:
    void txtInizioExit();
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace kv
