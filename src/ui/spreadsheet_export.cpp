#include "ui/spreadsheet_export.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

#include "common/fixed_field.h"
#include "common/program_folder.h"
#include "ui/field_helpers.h"
#include "ui/find_in_list.h"
#include "ui/messages.h"
#include "ui/shell.h"
#include "common/save_file.h"
#include "common/spreadsheet_document.h"
#include "ui/status_clear.h"

namespace kv {
namespace {
constexpr int kDesignRows = 10;

QPushButton* pictureButton(QWidget* parent, const char* name, const QString& text, int x) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, 14, 96, 48);
    b->setCursor(Qt::PointingHandCursor);
    enterClicks(b);
    return b;
}
}  // namespace

SpreadsheetExportDialog::SpreadsheetExportDialog(QWidget* owner, ExportSetup setup)
    : QDialog(owner), setup_(std::move(setup)) {
    setWindowTitle(setup_.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(862, 560);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEE, 0xED, 0xED));
    setPalette(pal);

    auto* panContainer = panContainer_ = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setGeometry(0, 0, 862, 560);

    auto* shpSfondo = new QLabel(panContainer);
    shpSfondo->setObjectName(QStringLiteral("shpSfondo"));
    shpSfondo->setGeometry(8, 8, 846, 62);
    shpSfondo->setAutoFillBackground(true);
    QPalette white = shpSfondo->palette();
    white.setColor(QPalette::Window, Qt::white);
    shpSfondo->setPalette(white);
    imgLogo = new QLabel(setup_.caption.trimmed(), shpSfondo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    // The title fills the band up to the buttons, whole: a long one is set
    // smaller, and one still too long goes onto two lines.
    imgLogo->setGeometry(12, 8, 516, 46);
    QFont lf = imgLogo->font();
    lf.setBold(true);
    for (int size = 13; size >= 10; --size) {
        lf.setPointSize(size);
        if (QFontMetrics(lf).horizontalAdvance(imgLogo->text()) <= imgLogo->width()) break;
    }
    imgLogo->setFont(lf);
    imgLogo->setWordWrap(QFontMetrics(lf).horizontalAdvance(imgLogo->text()) > imgLogo->width());
    QPalette slate = imgLogo->palette();
    slate.setColor(QPalette::WindowText, QColor(0x2F, 0x4F, 0x7F));
    imgLogo->setPalette(slate);
    imgLogo->setAttribute(Qt::WA_TransparentForMouseEvents);

    cmdEsporta = pictureButton(panContainer, "cmdEsporta", QStringLiteral("Excel"), 540);
    cmdGuida = pictureButton(panContainer, "cmdGuida", QStringLiteral("Guida"), 644);
    cmdEsci = pictureButton(panContainer, "cmdEsci", QStringLiteral("Esci"), 748);

    grdRecords = new QTableWidget(kDesignRows, static_cast<int>(setup_.columns.size()) + 1, panContainer);
    grdRecords->setObjectName(QStringLiteral("grdRecords"));
    grdRecords->setGeometry(8, 78, 846, 430);
    grdRecords->setAlternatingRowColors(true);
    grdRecords->verticalHeader()->hide();
    grdRecords->verticalHeader()->setDefaultSectionSize(21);
    grdRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList headers{QStringLiteral("N.")};
    grdRecords->setColumnWidth(0, 60);
    for (size_t i = 0; i < setup_.columns.size(); ++i) {
        headers << setup_.columns[i].gridHeader;
        grdRecords->setColumnWidth(static_cast<int>(i) + 1, setup_.columns[i].gridWidth);
    }
    grdRecords->setHorizontalHeaderLabels(headers);

    auto* shpInfo = new QLabel(panContainer);
    shpInfo_ = shpInfo;
    shpInfo->setObjectName(QStringLiteral("shpInfo"));
    shpInfo->setGeometry(0, 516, 862, 44);
    shpInfo->setAutoFillBackground(true);
    QPalette band = shpInfo->palette();
    band.setColor(QPalette::Window, QColor(0x6A, 0x5A, 0xCD));
    shpInfo->setPalette(band);
    panInfo = new QLabel(QStringLiteral("Esportazione archivio in Microsoft Excel."), shpInfo);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setGeometry(16, 8, 830, 28);
    QFont tf(QStringLiteral("Tahoma"));
    tf.setPointSize(12);
    panInfo->setFont(tf);
    QPalette wt = panInfo->palette();
    wt.setColor(QPalette::WindowText, Qt::white);
    panInfo->setPalette(wt);
    panInfo->setAttribute(Qt::WA_TransparentForMouseEvents);

    addStatusHint(cmdEsporta, panInfo, QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
    addStatusHint(cmdGuida, panInfo, QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    addStatusHint(cmdEsci, panInfo, QStringLiteral("Esci da questo ambiente di lavoro."));
    for (QWidget* w : {static_cast<QWidget*>(this), panContainer, grdRecords->viewport(),
                       static_cast<QWidget*>(shpInfo), static_cast<QWidget*>(shpSfondo)})
        clearStatusOnMouseMove(w, panInfo);

    connect(cmdEsporta, &QPushButton::clicked, this, &SpreadsheetExportDialog::cmdEsportaClick);
    connect(cmdGuida, &QPushButton::clicked, this, &SpreadsheetExportDialog::cmdGuidaClick);
    connect(cmdEsci, &QPushButton::clicked, this, &SpreadsheetExportDialog::cmdEsciClick);
}

QString SpreadsheetExportDialog::filePath() const { return ProgramFolder::file(setup_.fileName); }

void SpreadsheetExportDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    resultWindowShown(this);
}

bool SpreadsheetExportDialog::readResult() { return setup_.fillOnDemand || fill(); }

QWidget* SpreadsheetExportDialog::addControlBand(const QString& name, int height) {
    setFixedSize(width(), this->height() + height);
    panContainer_->resize(width(), this->height());
    const int top = grdRecords->y();
    grdRecords->move(grdRecords->x(), top + height);
    shpInfo_->move(shpInfo_->x(), shpInfo_->y() + height);
    auto* band = new QLabel(panContainer_);
    band->setObjectName(name);
    band->setGeometry(grdRecords->x(), top, grdRecords->width(), height - 8);
    band->setAutoFillBackground(true);
    clearStatusOnMouseMove(band, panInfo);
    band->show();
    return band;
}

bool SpreadsheetExportDialog::fill() {
    std::vector<QStringList> rows;
    ScanOutcome outcome;
    if (setup_.rows) {
        outcome = setup_.rows(rows);
    } else {
        outcome = scanArchive(setup_.archivePath(), *setup_.layout, [&](qint64 k, const Record& r) {
            QStringList row{QString::number(k)};
            for (const ExportColumn& c : setup_.columns) row << c.value(r);
            rows.push_back(row);
            return true;
        });
    }
    const QString refused = setup_.rows && setup_.refusal ? setup_.refusal() : QString();
    if (!outcome.complete() || !refused.isEmpty()) {
        QString text = refused;
        Messages::Kind kind = Messages::Kind::Refusal;
        if (!text.isEmpty())
            Messages::refusal(text, reportOver(this));
        else {
            kind = Messages::Kind::Plain;
            text = outcome.status == ScanOutcome::Status::OpenFailed
                       ? archiveErrorText(outcome.path)
                       : scanStoppedText(outcome, QString::fromUtf8("La griglia non \u00e8 stata compilata e "
                                                                    "nessun file di Excel \u00e8 stato scritto."));
            Messages::plain(text, reportOver(this));
        }
        if (setup_.fillOnDemand) {
            // The rows shown belong to an earlier listing: they go, and the
            // export writes nothing until a listing reads the archive whole.
            grdRecords->setRowCount(0);
            refusal_ = text;
            refusalKind_ = kind;
        }
        return false;
    }
    refusal_.clear();
    grdRecords->setUpdatesEnabled(false);
    grdRecords->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const QStringList& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < grdRecords->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(c < row.size() ? row.at(c) : QString());
            const bool editable = c > 0 && setup_.columns[static_cast<size_t>(c - 1)].editable;
            if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grdRecords->setItem(r, c, item);
        }
    }
    grdRecords->setUpdatesEnabled(true);
    return true;
}

std::vector<QStringList> SpreadsheetExportDialog::exportedRows() const {
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(grdRecords->rowCount()));
    for (int r = 0; r < grdRecords->rowCount(); ++r) {
        QStringList row;
        for (int c = 1; c < grdRecords->columnCount(); ++c) {
            const QTableWidgetItem* item = grdRecords->item(r, c);
            row << (item ? item->text() : QString());
        }
        rows.push_back(row);
    }
    return rows;
}

void SpreadsheetExportDialog::cmdEsportaClick() {
    if (!refusal_.isEmpty()) {
        if (refusalKind_ == Messages::Kind::Refusal)
            Messages::refusal(refusal_, this);
        else
            Messages::plain(refusal_, this);
        return;
    }
    if (!Messages::question(QString::fromUtf8("L'esportazione dei dati in Excel pu\u00f2 richiedere diversi minuti a "
                                              "seconda del numero di schede presenti in archivio.\r\n\r\n"
                                              "Si vuole esportare i dati adesso?"),
                            this))
        return;
    std::vector<SpreadsheetColumn> columns;
    for (const ExportColumn& c : setup_.columns) columns.push_back({c.fileHeader, c.fileWidth, c.alignRight});
    const QString path = filePath();
    if (!writeSpreadsheet(path, setup_.worksheet, columns, exportedRows())) {
        Messages::plain(
            saveFailedText(QString::fromUtf8("Attenzione: il sistema non permette di esportare i dati.\n\r"
                                             "\n\rAccertarsi che il file di Excel non sia gi\u00e0 aperto."),
                           path),
            this);
        return;
    }
    Shell::offerFile(QStringLiteral("Le schede in archivio sono state esportate con successo."), path,
                     QStringLiteral("Si vuole aprire il file di Excel?"), this);
}

void SpreadsheetExportDialog::cmdGuidaClick() {
    if (setup_.help) setup_.help(this, setup_.helpTitle, setup_.helpParagraphs);
}

void SpreadsheetExportDialog::cmdEsciClick() { reject(); }

}  // namespace kv
