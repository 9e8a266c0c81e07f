#pragma once
#include "dialogs/start_number_dialog.h"

namespace kv {

// The numbering dialog: the number from which the automatic numbering of work cards,
// estimates or transport documents starts ("Kavelto.ini", key "Inizio" of the
// section that the caller token names).
class TfrmNumerazioneDoc : public StartNumberDialog {
    Q_OBJECT
public:
    explicit TfrmNumerazioneDoc(QWidget* parent = nullptr);

    // Creates the dialog on `owner` with the caller token ("lavoro", "preventivi",
    // "ddt") and its caption, runs it modally and frees it.
    static void open(QWidget* owner, const QString& token);

protected:
    QString normalised(const QString& text) const override;
    bool readStart(const QString& token, QString* start, QString* failure) const override;
    bool writeStart(const QString& token, const QString& start, QString* failure) override;
};

}  // namespace kv
