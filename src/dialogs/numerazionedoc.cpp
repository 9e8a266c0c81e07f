#include "dialogs/numerazionedoc.h"

#include <QLabel>

#include "common/ini_file.h"
#include "common/save_file.h"
#include "dialogs/settings_files.h"
#include "ui/modal.h"

namespace kv {

TfrmNumerazioneDoc::TfrmNumerazioneDoc(QWidget* parent)
    : StartNumberDialog(parent,
                        {QStringLiteral("frmNumerazioneDoc"), QStringLiteral(" Impostazione inizio numerazione"),
                         QColor(0x42, 0x7A, 0xA8), QStringLiteral("shpSezione01"),
                         QStringLiteral("Questa funzione permette di avviare la numerazione automatica "
                                        "dei documenti da un numero superiore a 1."),
                         QStringLiteral("shpSezione02"),
                         QStringLiteral("Attenzione: la numerazione automatica richiede che il pulsante "
                                        "\"Nuovo\" sia premuto prima di compilare il documento.")}) {}

QString TfrmNumerazioneDoc::normalised(const QString& text) const { return NumerazioneDoc::normalizza(text); }

bool TfrmNumerazioneDoc::readStart(const QString& token, QString* start, QString* failure) const {
    const NumerazioneKind* k = NumerazioneDoc::find(token);
    if (!k) return true;
    const std::optional<QString> stored = NumerazioneDoc::read(k->section);
    if (!stored) {
        *failure = notReadText(QStringLiteral("l'inizio della numerazione"), NumerazioneDoc::file());
        return false;
    }
    *start = *stored;
    return true;
}

bool TfrmNumerazioneDoc::writeStart(const QString& token, const QString& start, QString* failure) {
    const NumerazioneKind* k = NumerazioneDoc::find(token);
    if (!k || IniFile(NumerazioneDoc::file()).writeString(k->section, NumerazioneDoc::key(), start)) return true;
    *failure = settingsNotSavedText(QStringLiteral("l'inizio della numerazione"), NumerazioneDoc::file());
    return false;
}

void TfrmNumerazioneDoc::open(QWidget* owner, const QString& token) {
    runDialog<TfrmNumerazioneDoc>(owner, [&](TfrmNumerazioneDoc* d) {
        d->lblMemory->setText(token);
        if (const NumerazioneKind* k = NumerazioneDoc::find(token)) d->setWindowTitle(k->caption);
    });
}

}  // namespace kv
