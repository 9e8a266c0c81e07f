#include "einvoice/expfatturexml.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

#include "common/clock.h"
#include "common/help_page.h"
#include "common/text.h"
#include "dialogs/guida.h"
#include "einvoice/fattura_lists.h"
#include "einvoice/fattura_record.h"
#include "ui/field_helpers.h"
#include "ui/messages.h"

namespace kv {
namespace {

QLineEdit* dateField(QWidget* band, const char* name, int x) {
    auto* e = new QLineEdit(band);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, 10, 130, 32);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(12);
    f.setBold(true);
    e->setFont(f);
    e->setAlignment(Qt::AlignCenter);
    limitFieldLength(e, 10);
    addKeyFilter(e, KeyRule::Date);
    return e;
}

QLabel* caption(QWidget* band, const char* name, const char* text, int x) {
    auto* l = new QLabel(QString::fromUtf8(text), band);
    l->setObjectName(QLatin1String(name));
    l->setFont(QFont(QStringLiteral("Verdana")));
    l->move(x, 18);
    l->adjustSize();
    return l;
}

}  // namespace

ExportSetup TfrmExpFattureXML::exportSetup(TfrmExpFattureXML* self) {
    ExportSetup s;
    s.caption = QStringLiteral(" Esporta archivio fatture in Microsoft Excel");
    s.archivePath = [] { return fatturaArchivePath(); };
    s.layout = &fatturaLayout();
    // The cells come with the rows (periodRows), each taken by its column.
    s.columns = fatturaExportColumns();
    s.fileName = QLatin1String(kFatturaExportFile);
    s.worksheet = QStringLiteral("Riepilogo Fatture");
    s.helpTitle = QStringLiteral("Riepilogo fatture emesse ed esportazione dati in Microsoft Excel.");
    s.helpParagraphs = helpParagraphs(QStringLiteral("einvoice/expfatturexml"));
    s.help = helpViewer;
    s.fillOnDemand = true;
    s.rows = [self](std::vector<QStringList>& rows) { return self->periodRows(rows); };
    s.refusal = [self] { return self->refusal(); };
    return s;
}

TfrmExpFattureXML::TfrmExpFattureXML(QWidget* owner) : SpreadsheetExportDialog(owner, exportSetup(this)) {
    setObjectName(QStringLiteral("frmExpFattureXML"));
    bkgIntervallo = addControlBand(QStringLiteral("bkgIntervallo"), 60);
    QPalette blue = bkgIntervallo->palette();
    blue.setColor(QPalette::Window, QColor(0xAD, 0xD8, 0xE6));
    bkgIntervallo->setPalette(blue);
    lblCampo001 = caption(bkgIntervallo, "lblCampo001", "Data inizio intervallo:", 12);
    txtDataInizio = dateField(bkgIntervallo, "txtDataInizio", lblCampo001->x() + lblCampo001->width() + 8);
    lblCampo002 = caption(bkgIntervallo, "lblCampo002", "Data fine intervallo:", txtDataInizio->x() + 150);
    txtDataFine = dateField(bkgIntervallo, "txtDataFine", lblCampo002->x() + lblCampo002->width() + 8);
    btnAvanti = new QPushButton(QStringLiteral(">>  Visualizza riepilogo"), bkgIntervallo);
    btnAvanti->setObjectName(QStringLiteral("btnAvanti"));
    QFont bf(QStringLiteral("Verdana"));
    bf.setPointSize(14);
    btnAvanti->setFont(bf);
    const int x = txtDataFine->x() + txtDataFine->width() + 16;
    btnAvanti->setGeometry(x, 6, bkgIntervallo->width() - x - 8, 40);
    btnAvanti->setCursor(Qt::PointingHandCursor);
    addStatusHint(btnAvanti, panInfo,
                  QStringLiteral("Visualizza il riepilogo delle fatture emesse nell'intervallo di tempo selezionato."));
    // A refused character is named in the status text.
    setStatusLabel(this, panInfo);
    setTabOrder(txtDataInizio, txtDataFine);
    setTabOrder(txtDataFine, btnAvanti);
    connect(btnAvanti, &QPushButton::clicked, this, &TfrmExpFattureXML::btnAvantiClick);
}

void TfrmExpFattureXML::showEvent(QShowEvent* e) {
    SpreadsheetExportDialog::showEvent(e);
    if (e->spontaneous() || shown_) return;
    shown_ = true;
    txtDataInizio->setText(dateText(Clock::today()));
    txtDataFine->setText(dateText(Clock::today()));
    txtDataInizio->setFocus(Qt::OtherFocusReason);
}

void TfrmExpFattureXML::btnAvantiClick() {
    const PeriodCheck period = exportPeriod(txtDataInizio->text(), txtDataFine->text());
    if (!period.ok) {
        if (period.warning)
            Messages::warning(period.message, this);
        else
            Messages::plain(period.message, this);
        if (!period.focus.isEmpty())
            if (QWidget* w = findChild<QWidget*>(period.focus)) w->setFocus(Qt::OtherFocusReason);
        return;
    }
    from_ = period.from;
    to_ = period.to;
    // An archive that cannot be read whole, or an invoice whose date cannot be
    // read (it could belong to the period), lists nothing, and nothing is
    // exported.
    fill();
}

ScanOutcome TfrmExpFattureXML::periodRows(std::vector<QStringList>& rows) {
    FatturaExport found = fatturaExportRows(fatturaArchivePath(), from_, to_);
    unreadable_.clear();
    if (found.outcome.complete()) {
        rows = std::move(found.rows);
        unreadable_ = std::move(found.unreadable);
    }
    return found.outcome;
}

QString TfrmExpFattureXML::refusal() const {
    return unreadableValuesText(unreadable_,
                                QString::fromUtf8("Il riepilogo non \u00e8 stato compilato e nessun file di Excel "
                                                  "\u00e8 stato scritto. Correggere la data di emissione nelle "
                                                  "schede indicate e ripetere il riepilogo."),
                                fatturaArchivePath());
}

}  // namespace kv
