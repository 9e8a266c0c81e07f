#include "einvoice/importalav.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/clock.h"
#include "common/text.h"
#include "ui/field_helpers.h"
#include "ui/messages.h"
#include "workcards/lavoro_record.h"
#include "workcards/trovalavoro.h"

namespace kv {
namespace {

SearchSetup importSetup(const std::shared_ptr<QString>& archive) {
    SearchSetup s = lavoroSearchSetup();
    s.caption = QStringLiteral(" Importa dati da Scheda di Lavoro");
    s.archivePath = [archive] { return *archive; };
    s.criteria.front().caption = QStringLiteral("Scheda di Lavoro:");
    s.pick = pickInto(TfrmImportaLav::targets());
    return s;
}

QLabel* text(QWidget* parent, const char* name, const QString& value, int x, int y, int width) {
    auto* l = new QLabel(value, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setGeometry(x, y, width, 40);
    return l;
}

}  // namespace

TfrmImportaLav::TfrmImportaLav(QWidget* owner) : TfrmImportaLav(owner, std::make_shared<QString>()) {}

TfrmImportaLav::TfrmImportaLav(QWidget* owner, std::shared_ptr<QString> archive)
    : SearchDialog(owner, importSetup(archive)), archive_(std::move(archive)) {
    setObjectName(QStringLiteral("frmImportaLav"));

    // The year panel stands where the criteria will stand.
    panAnno = new QFrame(this);
    panAnno->setObjectName(QStringLiteral("panAnno"));
    panAnno->setGeometry(panAvvio->geometry());
    panAnno->setAutoFillBackground(true);
    panAnno->setPalette(panAvvio->palette());
    panAnno->setFrameShape(QFrame::StyledPanel);
    const int w = panAnno->width() - 32;
    auto* title =
        text(panAnno, "lblTitolo", QStringLiteral("Importa dati da archivio annuale Schede di Lavoro."), 16, 16, w);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    text(panAnno, "lblInfoAnno", QStringLiteral("Indicare l'anno solare e premere Apri."), 16, 70, w);
    txtAnno = new QLineEdit(panAnno);
    txtAnno->setObjectName(QStringLiteral("txtAnno"));
    limitFieldLength(txtAnno, 4);
    txtAnno->setAlignment(Qt::AlignCenter);
    txtAnno->setGeometry(16, 112, 90, 26);
    btnApri = new QPushButton(QStringLiteral("Apri"), panAnno);
    btnApri->setObjectName(QStringLiteral("btnApri"));
    btnApri->setGeometry(120, 110, 110, 30);
    text(panAnno, "lblInfo01",
         QStringLiteral("Utilizzare questo ambiente per compilare il documento attingendo i dati da una Scheda di "
                        "Lavoro."),
         16, 170, w);
    text(panAnno, "lblInfo02",
         QString::fromUtf8("N.B. Ciascun documento pu\u00f2 importare i dati da una sola Scheda di Lavoro."), 16, 210,
         w);
    btnClose = new QPushButton(QStringLiteral("Chiudi"), panAnno);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(btnAnnulla->geometry());
    auto* btnNoCerca = new QPushButton(QStringLiteral("Cerca"), panAnno);
    btnNoCerca->setObjectName(QStringLiteral("btnNoCerca"));
    btnNoCerca->setGeometry(btnCerca->geometry());
    btnNoCerca->setEnabled(false);
    lblFile = new QLabel(panAnno);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setTextFormat(Qt::PlainText);  // a path, never markup
    lblFile->hide();

    addKeyFilter(txtAnno, KeyRule::Digits);
    enterMovesTo(txtAnno, btnApri);
    for (QPushButton* b : {btnApri, btnClose}) enterClicks(b);
    connect(btnApri, &QPushButton::clicked, this, &TfrmImportaLav::btnApriClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    panAvvio->hide();
    panAnno->raise();
}

PickTargets<const Record&, qint64>& TfrmImportaLav::targets() {
    static PickTargets<const Record&, qint64> table;
    return table;
}

void TfrmImportaLav::showEvent(QShowEvent* e) {
    SearchDialog::showEvent(e);
    if (e->spontaneous() || !panAnno->isVisibleTo(this)) return;
    txtAnno->setText(QStringLiteral("%1").arg(Clock::today().year(), 4, 10, QLatin1Char('0')));
    txtAnno->setFocus(Qt::OtherFocusReason);
}

void TfrmImportaLav::btnApriClick() {
    // Exactly four digits, checked here too: a pasted text does not pass the key filter.
    const QString year = txtAnno->text();
    if (year.size() != 4 || !IsNumeric(year)) {
        Messages::warning(QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."), this);
        txtAnno->setFocus(Qt::OtherFocusReason);
        return;
    }
    *archive_ = lavoroArchivePath(year);
    lblFile->setText(*archive_);
    panAvvio->show();
    panContainer->hide();
    panAnno->hide();
    criteria.front()->setFocus(Qt::OtherFocusReason);
}

}  // namespace kv
