#include "workcards/menulavoro.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include "common/clock.h"
#include "common/fixed_field.h"
#include "common/text.h"
#include "dialogs/guida.h"
#include "ui/artwork.h"
#include "ui/centred_panel.h"
#include "ui/escape_button.h"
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

// The menu's large picture: the work card with a car in front of it.
QPixmap workPicture() {
    QPixmap pm(200, 170);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.drawPixmap(0, 0, artwork::icon(artwork::Icon::Lavoro, 150));
    p.drawPixmap(96, 84, artwork::icon(artwork::Icon::Automezzi, 100));
    return pm;
}
}  // namespace

TfrmMenuLavoro::TfrmMenuLavoro(QWidget* parent) : SectionForm(parent) {
    setObjectName(QStringLiteral("frmMenuLavoro"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Emissione Schede di Lavoro"));
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1280, 800);
    setWindowState(Qt::WindowMaximized);

    // A panel centred on the gradient, as in the main menu and the documents
    // menu: a title band, the module's picture, and one box per command.
    auto* outer = new QGridLayout(this);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setFixedSize(760, 520);
    outer->addWidget(panel, 0, 0, Qt::AlignCenter);

    rectangle(panel, "shpContainer01", QColor(0x2F, 0x6D, 0xA3), QRect(0, 0, 760, 520));
    QWidget* body = rectangle(panel, "shpContainer02", Qt::white, QRect(4, 4, 752, 512));
    QWidget* bkgTitle = rectangle(body, "bkgTitle", QColor(0xE3, 0xEE, 0xF8), QRect(0, 0, 752, 84));
    rectangle(bkgTitle, "shpTitle", QColor(0xF0, 0x8A, 0x1C), QRect(0, 80, 752, 4));
    rectangle(body, "bkgSelezione", QColor(0xF4, 0xF8, 0xFC), QRect(250, 100, 484, 392));
    QWidget* sfoLavoro = rectangle(body, "sfoLavoro", QColor(0xE8, 0xF0, 0xF8), QRect(270, 190, 444, 136));
    QWidget* sfoRiepilogo = rectangle(body, "sfoRiepilogo", QColor(0xFD, 0xF1, 0xE4), QRect(270, 340, 444, 136));

    auto* icoLogo01 = new Picture(artwork::icon(artwork::Icon::Lavoro, 56), bkgTitle);
    icoLogo01->setObjectName(QStringLiteral("icoLogo01"));
    icoLogo01->move(16, 12);
    auto* icoTitolo = new Picture(artwork::title(QStringLiteral("SCHEDE DI LAVORO"), QSize(520, 64)), bkgTitle);
    icoTitolo->setObjectName(QStringLiteral("icoTitolo"));
    icoTitolo->move(116, 10);
    auto* icoLogo02 = new Picture(artwork::icon(artwork::Icon::Automezzi, 56), bkgTitle);
    icoLogo02->setObjectName(QStringLiteral("icoLogo02"));
    icoLogo02->move(752 - 72, 12);
    auto* icoLavoro = new Picture(workPicture(), body);
    icoLavoro->setObjectName(QStringLiteral("icoLavoro"));
    icoLavoro->move(24, 150);

    auto* lblIstruzioni = new QLabel(QString::fromUtf8("In questo ambiente \u00e8 possibile emettere Schede di "
                                                       "Lavoro da utilizzarsi dall'accettazione dei veicoli in "
                                                       "officina alla loro riconsegna ai clienti."),
                                     body);
    lblIstruzioni->setObjectName(QStringLiteral("lblIstruzioni"));
    QFont bold = lblIstruzioni->font();
    bold.setBold(true);
    bold.setPointSize(10);
    lblIstruzioni->setFont(bold);
    lblIstruzioni->setWordWrap(true);
    lblIstruzioni->setAlignment(Qt::AlignCenter);
    lblIstruzioni->setGeometry(270, 108, 444, 72);

    // One box: its caption, then "Anno:", the year and "Apri" on one line.
    QFont big = font();
    big.setPointSize(12);
    auto box = [&](QWidget* holder, const QString& caption, const QString& yearName, const QString& openName,
                   QLineEdit*& year, QPushButton*& open) {
        auto* title = new QLabel(caption, holder);
        QFont tf = big;
        tf.setBold(true);
        title->setFont(tf);
        title->setAlignment(Qt::AlignCenter);
        title->setGeometry(0, 16, 444, 30);
        auto* anno = new QLabel(QStringLiteral("Anno:"), holder);
        anno->setFont(big);
        anno->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        anno->setGeometry(40, 66, 70, 48);
        year = new QLineEdit(holder);
        year->setObjectName(yearName);
        limitFieldLength(year, 4);
        year->setFont(big);
        year->setAlignment(Qt::AlignCenter);
        year->setGeometry(122, 66, 110, 48);
        addKeyFilter(year, KeyRule::Digits);
        open = new QPushButton(QStringLiteral("Apri"), holder);
        open->setObjectName(openName);
        QFont bf = big;
        bf.setBold(true);
        open->setFont(bf);
        open->setCursor(Qt::PointingHandCursor);
        open->setGeometry(252, 64, 152, 52);
        enterClicks(open);
    };
    box(sfoLavoro, QStringLiteral("Archivio Schede di Lavoro"), QStringLiteral("txtAnnoLavoro"),
        QStringLiteral("btnApriLavoro"), txtAnnoLavoro, btnApriLavoro);
    box(sfoRiepilogo, QStringLiteral("Riepilogo Schede di Lavoro emesse"), QStringLiteral("txtAnnoRiepLavoro"),
        QStringLiteral("btnApriRiepLavoro"), txtAnnoRiepLavoro, btnApriRiepLavoro);

    imgGuida = new PictureButton(artwork::icon(artwork::Icon::Guida, 44), body);
    imgGuida->setObjectName(QStringLiteral("imgGuida"));
    imgGuida->setToolTip(QStringLiteral("Guida"));
    imgGuida->move(24, 440);
    imgEsci = new PictureButton(artwork::icon(artwork::Icon::Esci, 44), body);
    imgEsci->setObjectName(QStringLiteral("imgEsci"));
    imgEsci->setToolTip(QStringLiteral("Esci"));
    imgEsci->move(80, 440);
    for (PictureButton* b : {imgGuida, imgEsci}) b->setFocusPolicy(Qt::ClickFocus);

    lblMemory = new QLabel(QStringLiteral("avvio"), body);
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
    // Escape leaves the menu as its "Esci" does.
    escapePresses(this, imgEsci);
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
