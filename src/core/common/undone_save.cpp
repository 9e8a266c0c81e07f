#include "common/undone_save.h"

#include <QDir>
#include <QFileInfo>

namespace kv {
namespace {

std::function<void(const UndoneSave&)>& listener() {
    static std::function<void(const UndoneSave&)> l;
    return l;
}

}  // namespace

void setUndoneSaveListener(std::function<void(const UndoneSave&)> l) { listener() = std::move(l); }

void tellUndoneSave(const UndoneSave& save) {
    if (listener()) listener()(save);
}

QString undoneSaveText(const UndoneSave& save) {
    const QString archive = QDir::toNativeSeparators(QFileInfo(save.path).absoluteFilePath());
    const QString what = save.appended ? QString::fromUtf8("della nuova scheda in posizione %1 dell'archivio \"%2\"")
                                       : QString::fromUtf8("della scheda in posizione %1 dell'archivio \"%2\"");
    const QString now =
        save.appended
            ? QString::fromUtf8("la scheda non \u00e8 nell'archivio. Se serve, inserirla di nuovo e salvarla.")
            : QString::fromUtf8(
                  "la scheda \u00e8 com'era prima di quel salvataggio, senza le modifiche che vi erano state "
                  "apportate. Controllarla e, se serve, apportare di nuovo le modifiche e salvarla.");
    return QString::fromUtf8(
               "Attenzione: l'ultimo salvataggio %1 non si era concluso (il programma o il computer si \u00e8 fermato "
               "mentre salvava) ed \u00e8 stato annullato.\n\r\n\rOra %2")
        .arg(what.arg(save.record).arg(archive), now);
}

}  // namespace kv
