#include "dialogs/numerazionexml.h"

#include <QLabel>

#include "common/ini_file.h"
#include "common/save_file.h"
#include "common/text.h"
#include "dialogs/settings_files.h"
#include "einvoice/fattura_record.h"
#include "einvoice/fattura_settings.h"
#include "ui/modal.h"

namespace kv {

TfrmNumerazioneXML::TfrmNumerazioneXML(QWidget* parent)
    : StartNumberDialog(
          parent, {QStringLiteral("frmNumerazioneXML"), QStringLiteral(" Impostazione inizio numerazione fatture"),
                   QColor(0x46, 0x82, 0xB4), QStringLiteral("icoIstruzioni01"),
                   QStringLiteral("Questa funzione permette di avviare la numerazione automatica "
                                  "delle fatture da un numero superiore a 1."),
                   QStringLiteral("icoIstruzioni02"),
                   QStringLiteral("Attenzione: la numerazione automatica ha effetto solo se il "
                                  "pulsante \"Nuovo\" viene premuto prima di compilare la fattura.")}) {}

QString TfrmNumerazioneXML::token() { return QStringLiteral("fatture"); }

QString TfrmNumerazioneXML::normalised(const QString& text) const {
    return NumerazioneDoc::normalizza(text, kMaxFatturaNumber);
}

bool TfrmNumerazioneXML::readStart(const QString& t, QString* start, QString* failure) const {
    if (trimmed(t) != token()) return true;
    const std::optional<QString> stored = NumerazioneFatture::read();
    if (!stored) {
        *failure = NumerazioneFatture::readFailure();
        return false;
    }
    *start = *stored;
    return true;
}

bool TfrmNumerazioneXML::writeStart(const QString& t, const QString& start, QString* failure) {
    if (trimmed(t) != token() || NumerazioneFatture::write(start)) return true;
    *failure = settingsNotSavedText(QStringLiteral("l'inizio della numerazione delle fatture"), Dorvessa::file());
    return false;
}

void TfrmNumerazioneXML::open(QWidget* owner, const QString& token) {
    runDialog<TfrmNumerazioneXML>(owner, [&](TfrmNumerazioneXML* d) { d->lblMemory->setText(token); });
}

}  // namespace kv
