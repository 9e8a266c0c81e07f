#include "workcards/menulavoro.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/fixed_field.h"
#include "common/text.h"
#include "dialogs/guida.h"
#include "ui/artwork.h"
#include "ui/field_helpers.h"
#include "ui/find_in_list.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/picture_button.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_record.h"
#include "workcards/lavoro_rules.h"
#include "workcards/menurieplavoro.h"

namespace kv {
namespace {
const QString kYearWarning = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");

// The year typed in `field`, checked here and not only by the key filter (a
// pasted text must not slip through): a wrong one is reported, the field takes
// the focus and the result is empty.
QString checkedYear(QWidget* menu, QLineEdit* field) {
    const QString text = field->text();
    if (!TfrmMenuLavoro::validYear(text)) {
        Messages::warning(kYearWarning, menu);
        field->setFocus();
        return QString();
    }
    return trimBlanks(text);
}
}  // namespace

TfrmMenuLavoro::TfrmMenuLavoro(QWidget* parent) : SectionForm(parent) {
    setObjectName(QStringLiteral("frmMenuLavoro"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Emissione Schede di Lavoro"));
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1024, 700);
    setWindowState(Qt::WindowMaximized);

    auto* root = new QVBoxLayout(this);
    auto* intro = new QLabel(QString::fromUtf8("In questo ambiente \u00e8 possibile emettere Schede di Lavoro da "
                                               "utilizzarsi dall'accettazione dei veicoli in officina alla loro "
                                               "riconsegna ai clienti."),
                             this);
    intro->setWordWrap(true);
    root->addWidget(intro);

    auto* grid = new QGridLayout;
    auto year = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(4);
        e->setMaximumWidth(80);
        addKeyFilter(e, KeyRule::Digits);
        return e;
    };
    auto open = [this](const QString& name) {
        auto* b = new QPushButton(QStringLiteral("Apri"), this);
        b->setObjectName(name);
        enterClicks(b);
        return b;
    };
    txtAnnoLavoro = year(QStringLiteral("txtAnnoLavoro"));
    btnApriLavoro = open(QStringLiteral("btnApriLavoro"));
    txtAnnoRiepLavoro = year(QStringLiteral("txtAnnoRiepLavoro"));
    btnApriRiepLavoro = open(QStringLiteral("btnApriRiepLavoro"));
    grid->addWidget(new QLabel(QStringLiteral("Archivio Schede di Lavoro:"), this), 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Anno:"), this), 1, 0);
    grid->addWidget(txtAnnoLavoro, 1, 1);
    grid->addWidget(btnApriLavoro, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Riepilogo Schede di Lavoro emesse:"), this), 2, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Anno:"), this), 3, 0);
    grid->addWidget(txtAnnoRiepLavoro, 3, 1);
    grid->addWidget(btnApriRiepLavoro, 3, 2);
    grid->setColumnStretch(3, 1);
    root->addLayout(grid);
    root->addStretch();

    auto* bottom = new QHBoxLayout;
    imgGuida = new PictureButton(artwork::icon(artwork::Icon::Guida, 44), this);
    imgGuida->setObjectName(QStringLiteral("imgGuida"));
    imgGuida->setToolTip(QStringLiteral("Guida"));
    imgEsci = new PictureButton(artwork::icon(artwork::Icon::Esci, 44), this);
    imgEsci->setObjectName(QStringLiteral("imgEsci"));
    imgEsci->setToolTip(QStringLiteral("Esci"));
    for (PictureButton* b : {imgGuida, imgEsci}) b->setFocusPolicy(Qt::ClickFocus);
    bottom->addStretch();
    bottom->addWidget(imgGuida);
    bottom->addWidget(imgEsci);
    root->addLayout(bottom);

    lblMemory = new QLabel(QStringLiteral("avvio"), this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    enterMovesTo(txtAnnoLavoro, btnApriLavoro);
    enterMovesTo(txtAnnoRiepLavoro, btnApriRiepLavoro);
    setTabOrder(txtAnnoLavoro, btnApriLavoro);
    setTabOrder(btnApriLavoro, txtAnnoRiepLavoro);
    setTabOrder(txtAnnoRiepLavoro, btnApriRiepLavoro);

    connect(btnApriLavoro, &QPushButton::clicked, this, &TfrmMenuLavoro::btnApriLavoroClick);
    connect(btnApriRiepLavoro, &QPushButton::clicked, this, &TfrmMenuLavoro::btnApriRiepLavoroClick);
    connect(imgEsci, &PictureButton::clicked, this, &TfrmMenuLavoro::imgEsciClick);
    connect(imgGuida, &PictureButton::clicked, this, &TfrmMenuLavoro::imgGuidaClick);
}

bool TfrmMenuLavoro::validYear(const QString& text) { return text.size() == 4 && IsNumeric(text); }

void TfrmMenuLavoro::showEvent(QShowEvent* e) {
    SectionForm::showEvent(e);
    if (e->spontaneous()) return;
    const QString year = QStringLiteral("%1").arg(Clock::today().year(), 4, 10, QLatin1Char('0'));
    txtAnnoLavoro->setText(year);
    txtAnnoRiepLavoro->setText(year);
    lblMemory->setText(QStringLiteral("avvio"));
    txtAnnoLavoro->setFocus();
}

void TfrmMenuLavoro::btnApriLavoroClick() {
    const QString year = checkedYear(this, txtAnnoLavoro);
    if (year.isEmpty()) return;
    TfrmLavoro* card = Forms::get<TfrmLavoro>();
    card->lblFile->setText(lavoroArchivePath(year));
    card->lblAnno->setText(year);
    card->setWindowTitle(QStringLiteral(" Kavelto 9.0 - Archivio Schede di Lavoro anno ") + year);
    lblMemory->setText(QStringLiteral("lavoro"));
    close();
}

void TfrmMenuLavoro::btnApriRiepLavoroClick() {
    const QString year = checkedYear(this, txtAnnoRiepLavoro);
    if (year.isEmpty()) return;
    TfrmMenuRiepLavoro* summary = Forms::get<TfrmMenuRiepLavoro>();
    summary->lblFile->setText(lavoroArchivePath(year));
    summary->setWindowTitle(QStringLiteral(" Kavelto 9.0 - Riepilogo Schede di Lavoro anno ") + year);
    summary->txtAnno->setText(year);  // the interval's year labels follow it
    lblMemory->setText(QStringLiteral("rieplavoro"));
    close();
}

void TfrmMenuLavoro::imgEsciClick() { close(); }

void TfrmMenuLavoro::imgGuidaClick() { showHelp(this, lavoroHelpTitle(), lavoroHelpText()); }

void TfrmMenuLavoro::closeEvent(QCloseEvent* e) {
    e->accept();
    const QString token = trimBlanks(lblMemory->text());
    if (token == QLatin1String("lavoro"))
        Forms::get<TfrmLavoro>()->show();
    else if (token == QLatin1String("rieplavoro"))
        Forms::get<TfrmMenuRiepLavoro>()->show();
    else
        showMainMenu();  // "avvio", and any token that names no form
}

}  // namespace kv
