#include "workcards/rieplavoro.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/fixed_field.h"
#include "common/text.h"
#include "dialogs/guida.h"
#include "ui/reports/list_print.h"
#include "ui/field_helpers.h"
#include "ui/centred_panel.h"
#include "ui/find_in_list.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "workcards/lavoro_lists.h"
#include "workcards/menurieplavoro.h"

namespace kv {

QString& TfrmRiepLavoro::lastFindText() {
    static QString text;
    return text;
}

TfrmRiepLavoro::TfrmRiepLavoro(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmRiepLavoro"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Riepilogo Schede di Lavoro"));
    setWindowState(Qt::WindowMaximized);

    // The controls on one centred panel.
    QFrame* panel = centredPanel(this, QSize(900, 640));

    auto* root = new QVBoxLayout(panel);
    auto pair = [panel](const QString& caption, QLabel** value, const char* name, const QString& design) {
        auto* row = new QHBoxLayout;
        auto* c = new QLabel(caption, panel);
        QFont f = c->font();
        f.setBold(true);
        c->setFont(f);
        *value = new QLabel(design, panel);
        (*value)->setObjectName(QLatin1String(name));
        row->addWidget(c);
        row->addWidget(*value, 1);
        return row;
    };
    root->addLayout(
        pair(QStringLiteral("Cliente selezionato:"), &titTipologia, "titTipologia", QStringLiteral("- - -")));
    root->addLayout(pair(QStringLiteral("Intervallo selezionato:"), &lblIntervallo, "lblIntervallo",
                         QStringLiteral("Dal gg/mm/aaaa al gg/mm/aaaa")));

    root->addWidget(new QLabel(QString::fromUtf8("Immettere una o pi\u00f9 parole consecutive presenti nella scheda in "
                                                 "elenco da cercare e premere il pulsante Trova."),
                               panel));
    root->addWidget(new QLabel(QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di "
                                              "ricerca, fare di nuovo clic su Trova."),
                               panel));
    auto* find = new QHBoxLayout;
    txtTrova = new QLineEdit(panel);
    txtTrova->setObjectName(QStringLiteral("txtTrova"));
    QFont tf(QStringLiteral("Verdana"));
    tf.setPointSize(12);
    tf.setBold(true);
    txtTrova->setFont(tf);
    btnTrova = new QPushButton(QStringLiteral("Trova"), panel);
    btnTrova->setObjectName(QStringLiteral("btnTrova"));
    find->addWidget(txtTrova, 1);
    find->addWidget(btnTrova);
    root->addLayout(find);

    lstRecords = new QListWidget(panel);
    lstRecords->setObjectName(QStringLiteral("lstRecords"));
    applyListLook(lstRecords);
    root->addWidget(lstRecords, 1);

    root->addLayout(
        pair(QStringLiteral("Totale importi fatturati:"), &lblTotCosti, "lblTotCosti", QStringLiteral("0,00")));

    auto* buttons = new QHBoxLayout;
    btnEsci = new QPushButton(QStringLiteral("Esci"), panel);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    imgGuida = new QPushButton(QStringLiteral("Guida"), panel);
    imgGuida->setObjectName(QStringLiteral("imgGuida"));
    btnStampa = new QPushButton(QStringLiteral("Stampa riepilogo"), panel);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    for (QPushButton* b : {btnTrova, btnEsci, imgGuida, btnStampa}) enterClicks(b);
    buttons->addWidget(btnEsci);
    buttons->addWidget(imgGuida);
    buttons->addStretch();
    buttons->addWidget(btnStampa);
    root->addLayout(buttons);

    lblConta = new QLabel(QStringLiteral("0"), panel);
    lblConta->setObjectName(QStringLiteral("lblConta"));
    lblConta->hide();

    enterMovesTo(txtTrova, btnTrova);
    connect(btnTrova, &QPushButton::clicked, this, &TfrmRiepLavoro::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmRiepLavoro::btnStampaClick);
    connect(btnEsci, &QPushButton::clicked, this, &TfrmRiepLavoro::btnEsciClick);
    connect(imgGuida, &QPushButton::clicked, this, &TfrmRiepLavoro::imgGuidaClick);
}

void TfrmRiepLavoro::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous() || filled_) return;
    filled_ = true;
    fill();
}

void TfrmRiepLavoro::fill() {
    const TfrmMenuRiepLavoro* menu = Forms::get<TfrmMenuRiepLavoro>();
    RiepilogoCriteri criteri;
    criteri.cliente = menu->txtCliente->text();
    criteri.targa = menu->txtTarga->text();
    const QString inizio = trimBlanks(menu->lblDataInizio->text());
    const QString fine = trimBlanks(menu->lblDataFine->text());
    criteri.inizio = readDate(inizio);
    criteri.fine = readDate(fine);
    lblConta->setText(QString::number(criteri.count()));
    const QString cliente = trimBlanks(criteri.cliente);
    titTipologia->setText(cliente.isEmpty() ? QStringLiteral("- - -") : cliente);

    lstRecords->clear();
    lblTotCosti->setText(QStringLiteral("0,00"));
    const RiepilogoLavoro r = riepilogoLavoro(trimBlanks(menu->lblFile->text()), criteri);
    if (r.status == RiepilogoLavoro::Status::OpenFailed) {
        Messages::plain(archiveErrorText(), this);
        return;
    }
    if (!r.complete()) {
        // Nothing of a summary that could not be completed is shown.
        Messages::warning(riepilogoFailureText(r), this);
        return;
    }
    std::vector<ListEntry> entries;
    entries.reserve(r.voci.size());
    for (const RiepilogoVoce& v : r.voci) entries.push_back({v.line, v.position});
    fillRecordList(lstRecords, std::move(entries));
    lblTotCosti->setText(r.totale);
    lblIntervallo->setText(QStringLiteral("Dal   ") + inizio + QStringLiteral("   al   ") + fine);
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void TfrmRiepLavoro::btnTrovaClick() { findNextLine(this, lstRecords, txtTrova->text(), lastFindText()); }

void TfrmRiepLavoro::btnStampaClick() {
    if (lstRecords->count() == 0) {
        Messages::warning(
            QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."), this);
        return;
    }
    if (!Messages::question(QStringLiteral("Si vuole stampare il presente riepilogo?"), this)) return;
    QStringList lines = listLines(lstRecords);
    lines << QStringLiteral("- - - - - - - - - - - - - - - -")
          << QStringLiteral("INTERVALLO SELEZIONATO:    ") + trimBlanks(lblIntervallo->text())
          << QString::fromUtf8("TOTALE IMPORTI FATTURATI:  \u20ac ") + trimBlanks(lblTotCosti->text());
    ListPrint::print(QStringLiteral("Riepilogo Schede di Lavoro - Cliente: ") + trimBlanks(titTipologia->text()), lines,
                     this);
}

void TfrmRiepLavoro::btnEsciClick() { reject(); }

void TfrmRiepLavoro::imgGuidaClick() {
    showHelpPage(this, QStringLiteral("Riepilogo Schede di Lavoro."), QStringLiteral("workcards/rieplavoro"));
}

void TfrmRiepLavoro::done(int result) {
    lstRecords->clear();
    if (TfrmMenuRiepLavoro* menu = Forms::existing<TfrmMenuRiepLavoro>()) menu->lblAttendere->hide();
    QDialog::done(result);
}

}  // namespace kv
