#pragma once
#include "dialogs/start_number_dialog.h"

namespace kv {

// The invoices' numbering dialog: the number from which the automatic numbering of
// electronic invoices starts ("Dorvessa.ini", section "Numerazione Fatture", key
// "Inizio"), a whole number from 0 to 99999. Only the caller token "fatture" reads
// and writes the key; the invoice form's numbering command opens it.
class TfrmNumerazioneXML : public StartNumberDialog {
    Q_OBJECT
public:
    explicit TfrmNumerazioneXML(QWidget* parent = nullptr);

    // The caller token of the invoice form.
    static QString token();  // "fatture"

    // Creates the dialog on `owner` with the caller token, runs it modally, frees it.
    static void open(QWidget* owner, const QString& token = TfrmNumerazioneXML::token());

protected:
    // A whole number from 0 to 99999 (rounded half up), "1" for anything else.
    QString normalised(const QString& text) const override;
    bool readStart(const QString& token, QString* start, QString* failure) const override;
    bool writeStart(const QString& token, const QString& start, QString* failure) override;
};

}  // namespace kv
