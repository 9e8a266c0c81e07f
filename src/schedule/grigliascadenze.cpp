#include "schedule/grigliascadenze.h"

#include <QTableWidget>

#include "dialogs/guida.h"
#include "schedule/scadenza_record.h"
#include "schedule/scadenzario.h"
#include "ui/forms.h"

namespace kv {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QStringList deadlineHelp() {
    return {
        u("L'elenco delle scadenze imminenti si ottiene premendo il pulsante OK "
          "dello Scadenzario, che \u00e8 attivo "
          "soltanto quando esistono scadenze imminenti."),
        u("L'elenco tiene conto dei giorni di preavviso indicati per ciascuna "
          "scadenza: se il preavviso \u00e8 "
          "lungo, possono comparire anche scadenze ancora lontane."),
        u("I due pulsanti sotto il calendario mostrano le scadenze del giorno o "
          "del mese scelti."),
        u("Le scadenze elencate sono in ordine di data e ora, qualunque sia "
          "l'ordine in cui sono state inserite in "
          "archivio."),
        u("L'elenco pu\u00f2 essere esportato in un foglio di Microsoft Excel "
          "facendo clic sulla relativa icona; il "
          "file creato va salvato subito sul proprio disco fisso."),
    };
}

QStringList archiveHelp() {
    return {
        u("Il pulsante Esporta consente di esportare tutte le schede dello "
          "Scadenzario Manutenzioni registrate per "
          "un anno solare in un foglio di lavoro di Microsoft Excel, che "
          "potr\u00e0 essere aperto con qualsiasi "
          "software in grado di gestire i file in formato XLS (ad esempio, con "
          "Open Office o Microsoft Office)."),
        u("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna "
          "fare clic sull'icona di Excel. Questa "
          "operazione crea in tempo reale un file in formato XLS contenente le "
          "schede in archivio, che potr\u00e0 "
          "essere aperto immediatamente rispondendo affermativamente al "
          "messaggio di domanda che appare."),
        u("A questo punto \u00e8 sufficiente salvare il file sul proprio disco "
          "fisso assegnandogli un nome "
          "qualsiasi."),
    };
}

ExportSetup exportSetup(ScadenzeGriglia griglia, TfrmGrigliaScadenze* dialog,
                        std::function<ScanOutcome(TfrmGrigliaScadenze*, std::vector<QStringList>&)> rows) {
    const ScadenzeGrigliaInfo& info = scadenzeGrigliaInfo(griglia);
    ExportSetup s;
    s.caption = info.caption;
    s.layout = &scadenzaLayout();
    s.archivePath = [] { return Forms::get<TfrmScadenzario>()->archivePath(); };
    const auto column = [](const ScadenzaColumn& c) {
        const QString field = c.field;
        return ExportColumn{QString(), c.header, c.width, false, c.header, c.width, [field](const Record& r) {
                                return scadenzaField(r, field.toLatin1().constData());
                            }};
    };
    for (const ScadenzaColumn& c : scadenzaFieldColumns()) s.columns.push_back(column(c));
    const bool deadlines = griglia != ScadenzeGriglia::Archivio;
    if (deadlines) {
        ExportColumn code = column(scadenzaCodeColumn());
        code.value = [](const Record& r) { return scadenzaSortCode(r); };
        s.columns.push_back(code);
    }
    s.fileName = info.fileName;
    s.worksheet = info.worksheet;
    s.helpTitle = deadlines ? QStringLiteral("Visualizzazione scadenze.")
                            : QStringLiteral(
                                  "Esportazione archivio scadenzario "
                                  "manutenzioni in Microsoft Excel.");
    s.helpParagraphs = deadlines ? deadlineHelp() : archiveHelp();
    s.help = helpViewer;
    s.rows = [dialog, rows](std::vector<QStringList>& out) { return rows(dialog, out); };
    // A card a deadline grid could not examine could be the deadline due: the
    // grid is not made without it.
    s.refusal = [dialog] {
        return scadenzeProblemsText(dialog->problems(),
                                    QString::fromUtf8("L'elenco non \u00e8 stato compilato e nessun file di Excel "
                                                      "\u00e8 stato scritto. Correggere le schede indicate e "
                                                      "riaprire l'elenco."));
    };
    return s;
}

}  // namespace

TfrmGrigliaScadenze::TfrmGrigliaScadenze(QWidget* owner, ScadenzeGriglia griglia)
    : SpreadsheetExportDialog(
          owner, exportSetup(griglia, this,
                             [](TfrmGrigliaScadenze* d, std::vector<QStringList>& out) { return d->rows(out); })),
      griglia_(griglia) {}

ScanOutcome TfrmGrigliaScadenze::rows(std::vector<QStringList>& out) {
    problems_.clear();
    switch (griglia_) {
    case ScadenzeGriglia::Imminenti: {
        // Every year's archive was read as far as it could be: what could not be
        // examined (an archive, a card, a date or a notice) is in the problems,
        // which refuse the grid.
        ScadenzeImminenti found = scadenzeImminenti();
        out = std::move(found.rows);
        problems_ = std::move(found.problems);
        return ScanOutcome{};
    }
    case ScadenzeGriglia::Giornaliere:
    case ScadenzeGriglia::Mensili: {
        const QDate date = Forms::get<TfrmScadenzario>()->calendarDate();
        ScadenzeRighe r = griglia_ == ScadenzeGriglia::Giornaliere ? scadenzeDelGiorno(date) : scadenzeDelMese(date);
        out = std::move(r.rows);
        // A card whose date cannot be read refuses the grid; an archive that
        // could not be read whole is reported from the outcome.
        if (r.outcome.complete()) problems_ = std::move(r.problems);
        return r.outcome;
    }
    case ScadenzeGriglia::Archivio: {
        ScadenzeRighe r = scadenzeArchivio(Forms::get<TfrmScadenzario>()->archivePath());
        out = std::move(r.rows);
        return r.outcome;
    }
    }
    return ScanOutcome{};
}

TfrmExpImminenti::TfrmExpImminenti(QWidget* owner) : TfrmGrigliaScadenze(owner, ScadenzeGriglia::Imminenti) {
    setObjectName(QStringLiteral("frmExpImminenti"));
}
TfrmExpGiornaliere::TfrmExpGiornaliere(QWidget* owner) : TfrmGrigliaScadenze(owner, ScadenzeGriglia::Giornaliere) {
    setObjectName(QStringLiteral("frmExpGiornaliere"));
}
TfrmExpMensili::TfrmExpMensili(QWidget* owner) : TfrmGrigliaScadenze(owner, ScadenzeGriglia::Mensili) {
    setObjectName(QStringLiteral("frmExpMensili"));
}
TfrmExpScadenzario::TfrmExpScadenzario(QWidget* owner) : TfrmGrigliaScadenze(owner, ScadenzeGriglia::Archivio) {
    setObjectName(QStringLiteral("frmExpScadenzario"));
}

}  // namespace kv
