#include "einvoice/statistiche.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/fixed_field.h"
#include "common/numbers.h"
#include "dialogs/guida.h"
#include "einvoice/fattura_lists.h"
#include "einvoice/fattura_record.h"
#include "ui/artwork.h"
#include "ui/centred_panel.h"
#include "ui/chart_painter.h"
#include "ui/escape_button.h"
#include "ui/field_helpers.h"
#include "ui/find_in_list.h"
#include "ui/input_box.h"
#include "ui/messages.h"
#include "ui/picture_button.h"
#include "ui/reports/chart_print.h"
#include "ui/text_rules.h"

namespace kv {
namespace {

// The twelve months: the hidden label of each, its point's label and colour.
struct Month {
    const char* memo;
    const char* label;
    QRgb color;
};
const Month kMonths[12] = {
    {"memGennaio", "Gennaio", 0xFFFF0000},     {"memFebbraio", "Febbraio", 0xFF0000FF},
    {"memMarzo", "Marzo", 0xFFFFE4C4},         {"memAprile", "Aprile", 0xFFFF00FF},
    {"memMaggio", "Maggio", 0xFFC0DCC0},       {"memGiugno", "Giugno", 0xFFFFFF00},
    {"memLuglio", "Luglio", 0xFF00FF00},       {"memAgosto", "Agosto", 0xFFC0C0C0},
    {"memSettembre", "Settembre", 0xFFF0FBFF}, {"memOttobre", "Ottobre", 0xFF87CEEB},
    {"memNovembre", "Novembre", 0xFF800000},   {"memDicembre", "Dicembre", 0xFF008000},
};

ChartLook statisticsLook() {
    ChartLook look;
    look.title = QStringLiteral("Grafici statistici fatturato");
    look.titleColor = QColor::fromRgba(0xFFD04498);
    look.foot = QStringLiteral("Tutti gli importi sono arrotondati all'euro");
    look.footColor = QColor::fromRgba(0xFF7294F9);
    look.background = QColor::fromRgba(0xFFF3F7FB);
    look.legendTitle = QStringLiteral("Incassi mensili:");
    return look;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(32);
    enterClicks(b);
    return b;
}

}  // namespace

TfrmStatistiche::TfrmStatistiche(QWidget* parent) : SectionForm(parent) {
    setObjectName(QStringLiteral("frmStatistiche"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Grafici statistici fatturato"));
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1016, 713);
    setWindowState(Qt::WindowMaximized);

    QFrame* panel = centredPanel(this, QSize(1200, 860));
    // The two panels stand in one place; one of them is shown at a time.
    auto* stack = new QVBoxLayout(panel);

    // The year panel.
    panAvvio = new QWidget(panel);
    panAvvio->setObjectName(QStringLiteral("panAvvio"));
    auto* start = new QVBoxLayout(panAvvio);
    start->addStretch();
    lblApri = new QLabel(QStringLiteral("Indicare l'anno solare e premere Apri."), panAvvio);
    lblApri->setObjectName(QStringLiteral("lblApri"));
    lblApri->setAlignment(Qt::AlignCenter);
    start->addWidget(lblApri);
    auto* yearRow = new QHBoxLayout;
    txtAnno = new QLineEdit(panAvvio);
    txtAnno->setObjectName(QStringLiteral("txtAnno"));
    txtAnno->setMaximumWidth(90);
    limitTypedLength(txtAnno, 4);
    addKeyFilter(txtAnno, KeyRule::Digits);
    btnApri = button(panAvvio, "btnApri", QStringLiteral("Apri"));
    yearRow->addStretch();
    yearRow->addWidget(new QLabel(QStringLiteral("Anno:"), panAvvio));
    yearRow->addWidget(txtAnno);
    yearRow->addWidget(btnApri);
    yearRow->addStretch();
    start->addLayout(yearRow);
    auto* startIcons = new QHBoxLayout;
    imgGuida = new PictureButton(artwork::icon(artwork::Icon::Guida, 44), panAvvio);
    imgGuida->setObjectName(QStringLiteral("imgGuida"));
    imgGuida->setToolTip(QStringLiteral("Guida"));
    imgEsci = new PictureButton(artwork::icon(artwork::Icon::Esci, 44), panAvvio);
    imgEsci->setObjectName(QStringLiteral("imgEsci"));
    imgEsci->setToolTip(QStringLiteral("Esci"));
    startIcons->addStretch();
    startIcons->addWidget(imgGuida);
    startIcons->addWidget(imgEsci);
    startIcons->addStretch();
    start->addLayout(startIcons);
    start->addStretch();
    lblFile = new QLabel(panAvvio);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->hide();
    for (int m = 0; m < 12; ++m) {
        memMesi[size_t(m)] = new QLabel(QStringLiteral("0"), panAvvio);
        memMesi[size_t(m)]->setObjectName(QLatin1String(kMonths[m].memo));
        memMesi[size_t(m)]->hide();
    }
    stack->addWidget(panAvvio);

    // The chart panel.
    panContainer = new QWidget(panel);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    auto* body = new QVBoxLayout(panContainer);
    lblTitolo = new QLabel(panContainer);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setTextFormat(Qt::PlainText);
    QFont bold = lblTitolo->font();
    bold.setBold(true);
    bold.setPointSize(11);
    lblTitolo->setFont(bold);
    body->addWidget(lblTitolo);
    lblRigo04 = new QLabel(QStringLiteral("Il presente grafico statistico mostra gli incassi al lordo dell'IVA "
                                          "relativi a ciascun mese dell'anno in base alle fatture emesse."),
                           panContainer);
    lblRigo04->setObjectName(QStringLiteral("lblRigo04"));
    lblRigo05 = new QLabel(QStringLiteral("Servirsi dei pulsanti in calce per visualizzare il tipo di grafico "
                                          "desiderato e per mandarlo in stampa."),
                           panContainer);
    lblRigo05->setObjectName(QStringLiteral("lblRigo05"));
    for (QLabel* l : {lblRigo04, lblRigo05}) {
        l->setWordWrap(true);
        body->addWidget(l);
    }
    ChartStats = new ChartView(panContainer);
    ChartStats->setObjectName(QStringLiteral("ChartStats"));
    ChartStats->setLook(statisticsLook());
    body->addWidget(ChartStats, 1);
    auto* commands = new QHBoxLayout;
    btnTorta = button(panContainer, "btnTorta", QStringLiteral("Visualizza grafico a torta"));
    btnBarre = button(panContainer, "btnBarre", QStringLiteral("Visualizza grafico a barre"));
    btnStampa = button(panContainer, "btnStampa", QStringLiteral("Stampa grafico"));
    btnEsci = button(panContainer, "btnEsci", QStringLiteral("Esci"));
    cmdGuida = new PictureButton(artwork::icon(artwork::Icon::Guida, 36), panContainer);
    cmdGuida->setObjectName(QStringLiteral("cmdGuida"));
    cmdGuida->setToolTip(QStringLiteral("Guida"));
    commands->addWidget(cmdGuida);
    for (QPushButton* b : {btnTorta, btnBarre, btnStampa, btnEsci}) commands->addWidget(b);
    body->addLayout(commands);
    panInfo = new QLabel(QStringLiteral("Grafico statistico delle vendite annuali."), panContainer);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setFrameShape(QFrame::StyledPanel);
    body->addWidget(panInfo);
    setStatusLabel(this, panInfo);
    stack->addWidget(panContainer);

    // The hints of the status text; the chart and the panel clear it.
    const struct {
        QWidget* control;
        const char* hint;
    } hints[] = {
        {btnBarre, "Visualizza le statistiche degli incassi sotto forma di grafico a barre tridimensionali."},
        {btnTorta, "Visualizza le statistiche degli incassi sotto forma di grafico a torta tridimensionale."},
        {btnStampa, "Stampa il grafico corrente."},
        {btnEsci, "Esci da questo ambiente di lavoro."},
        {cmdGuida, "Visualizza la pagina della guida sensibile al contesto."},
        {ChartStats, ""},
        {panContainer, ""},
        {this, ""},
    };
    for (const auto& h : hints) addStatusHint(h.control, panInfo, QString::fromUtf8(h.hint));

    enterMovesTo(txtAnno, btnApri);
    connect(btnApri, &QPushButton::clicked, this, &TfrmStatistiche::btnApriClick);
    connect(btnBarre, &QPushButton::clicked, this, &TfrmStatistiche::btnBarreClick);
    connect(btnTorta, &QPushButton::clicked, this, &TfrmStatistiche::btnTortaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmStatistiche::btnStampaClick);
    connect(btnEsci, &QPushButton::clicked, this, &TfrmStatistiche::btnEsciClick);
    connect(imgEsci, &PictureButton::clicked, this, &TfrmStatistiche::btnEsciClick);
    // Escape leaves the window as its "Esci" does, on either of its pages
    // (the picture of the first and the button of the chart close alike).
    escapePresses(this, btnEsci);
    connect(imgGuida, &PictureButton::clicked, this, &TfrmStatistiche::imgGuidaClick);
    connect(cmdGuida, &PictureButton::clicked, this, &TfrmStatistiche::imgGuidaClick);
}

void TfrmStatistiche::showEvent(QShowEvent* e) {
    SectionForm::showEvent(e);
    if (e->spontaneous()) return;
    txtAnno->setText(Clock::today().toString(QStringLiteral("yyyy")));
    ChartStats->clearPoints();
    panContainer->hide();
    panAvvio->show();
    txtAnno->setFocus();
}

void TfrmStatistiche::btnApriClick() {
    if (!chartYearAccepted(txtAnno->text())) {
        Messages::warning(QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."), this);
        txtAnno->setFocus();
        return;
    }
    lblFile->setText(fatturaArchivePath());
    lblTitolo->setText(QStringLiteral("Rappresentazione grafica delle fatture emesse nell'anno ") +
                       trimBlanks(txtAnno->text()) + QLatin1Char('.'));
    for (QLabel* memo : memMesi) memo->setText(QStringLiteral("0"));
    const MonthlyIncome income = monthlyIncome(lblFile->text(), txtAnno->text());
    if (income.outcome.status == ScanOutcome::Status::OpenFailed) {
        Messages::plain(archiveErrorText(income.outcome.path), this);
        return;
    }
    if (!income.complete()) {
        // A chart that lacks invoices is not drawn: the year panel stays, and the
        // notice offers nothing to choose.
        Messages::refusal(incomeRefusalText(income.outcome, income.unreadable,
                                            QString::fromUtf8("Il grafico non \u00e8 stato disegnato.")),
                          this);
        return;
    }
    std::vector<ChartPoint> points;
    for (int m = 0; m < 12; ++m) {
        const double value = income.value(m + 1);
        memMesi[size_t(m)]->setText(numberText(value));
        points.push_back({QLatin1String(kMonths[m].label), value, QColor::fromRgba(kMonths[m].color)});
    }
    ChartStats->setPoints(std::move(points));
    panAvvio->hide();
    panContainer->show();
}

void TfrmStatistiche::btnBarreClick() { ChartStats->setKind(ChartKind::Bars); }

void TfrmStatistiche::btnTortaClick() { ChartStats->setKind(ChartKind::Pie); }

void TfrmStatistiche::btnStampaClick() {
    if (!Messages::question(QStringLiteral("Si vuole stampare il presente grafico statistico?"), this)) return;
    QString answer;
    if (!askText(this, QStringLiteral("Numero copie da stampare"), QStringLiteral("Copie:"), QStringLiteral("1"),
                 &answer))
        return;
    // The copies go to the print dialog, which prints the chart once: the
    // printer makes the copies.
    ChartPrint::print(QStringLiteral("Grafici statistici fatturato"), ChartStats->look(), ChartStats->kind(),
                      ChartStats->points(), chartCopies(answer), this);
}

void TfrmStatistiche::imgGuidaClick() {
    showHelpPage(this, QStringLiteral("Applicazione Grafici statistici fatturato."),
                 QStringLiteral("einvoice/statistiche"));
}

void TfrmStatistiche::btnEsciClick() { close(); }

}  // namespace kv
