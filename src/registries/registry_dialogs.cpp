#include "registries/registry_dialogs.h"

#include "dialogs/guida.h"

namespace kv {

QStringList registryExportHelp() {
    return {
        QString::fromUtf8("Il pulsante Esporta archivio consente di esportare tutte le schede dell'archivio in un "
                          "foglio di lavoro di Microsoft Excel, che potr\u00e0 essere aperto con qualsiasi software in "
                          "grado di gestire i file in formato XLS."),
        QString::fromUtf8(
            "Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di "
            "Excel. Questa operazione crea in tempo reale un file in formato XLS contenente le schede in "
            "archivio, che potr\u00e0 essere aperto immediatamente rispondendo affermativamente al "
            "messaggio di domanda che appare."),
        QString::fromUtf8("A questo punto \u00e8 sufficiente salvare il file sul proprio disco fisso assegnandogli un "
                          "nome qualsiasi."),
    };
}

ExportSetup registryExportSetup(const RegistryExport& e, std::function<QString()> archivePath,
                                const RecordLayout& layout) {
    ExportSetup s;
    s.caption = e.caption;
    s.archivePath = std::move(archivePath);
    s.layout = &layout;
    s.columns = e.columns;
    s.fileName = e.fileName;
    s.worksheet = e.worksheet;
    s.helpTitle = e.helpTitle;
    s.helpParagraphs = registryExportHelp();
    s.help = helpViewer;
    return s;
}

}  // namespace kv
