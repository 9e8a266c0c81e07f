#include "registries/expflotta.h"

#include "dialogs/guida.h"
#include "registries/flotta_record.h"

namespace kv {
namespace {

ExportSetup exportSetup() {
    ExportSetup s;
    s.caption = QStringLiteral(" Esporta archivio parco automezzi in Microsoft Excel");
    s.archivePath = [] { return flottaArchivePath(); };
    s.layout = &flottaLayout();
    for (const FlottaExportColumn& c : flottaExportColumns())
        s.columns.push_back({QLatin1String(c.name), c.header, c.width, c.editable, c.header, c.exportWidth, c.value});
    s.fileName = QStringLiteral("Flotta_Automezzi.xls");
    s.worksheet = QStringLiteral("Flotta Automezzi");
    s.helpTitle = QStringLiteral("Esportazione archivio Parco Automezzi in Microsoft Excel.");
    s.helpParagraphs = {
        QString::fromUtf8("Il pulsante Esporta archivio consente di esportare tutte le schede del parco automezzi in un "
                          "foglio di lavoro di Microsoft Excel, che potr\u00e0 essere aperto con qualsiasi software in "
                          "grado di gestire i file in formato XLS (ad esempio, con Open Office o Microsoft Office)."),
        QString::fromUtf8("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di "
                          "Excel. Questa operazione crea in tempo reale un file in formato XLS contenente le schede in "
                          "archivio, che potr\u00e0 essere aperto immediatamente rispondendo affermativamente al "
                          "messaggio di domanda che appare."),
        QString::fromUtf8("A questo punto \u00e8 sufficiente salvare il file sul proprio disco fisso assegnandogli un "
                          "nome qualsiasi."),
    };
    s.help = [](QWidget* owner, const QString& title, const QStringList& paragraphs) {
        showHelp(owner, title, paragraphs);
    };
    return s;
}

}  // namespace

TfrmExpFlotta::TfrmExpFlotta(QWidget* owner) : SpreadsheetExportDialog(owner, exportSetup()) {
    setObjectName(QStringLiteral("frmExpFlotta"));
}

}  // namespace kv
