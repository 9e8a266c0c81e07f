#include "workcards/lavoro_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/clock.h"
#include "ui/field_helpers.h"
#include "dialogs/logo_image.h"
#include "ui/forms.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_record.h"

// The print templates of the work cards live in this library's resources.
static void initLavoroReports() { Q_INIT_RESOURCE(lavoro_reports); }

namespace kv {

SchedaStampa schedaSulloSchermo(const TfrmLavoro* form) {
    SchedaStampa s;
    auto* f = const_cast<TfrmLavoro*>(form);
    for (const RecordLayout::Field& field : lavoroLayout().fields()) {
        QWidget* w = namedControl(f, QStringLiteral("txt") + field.name);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            s.campi.insert(field.name, edit->text());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            s.campi.insert(field.name, combo->currentText());
    }
    s.garanzia = form->chkGaranzia->isChecked();
    s.riconsegnato = form->chkRiconsegnato->isChecked();
    return s;
}

Report reportLavoro(ModelloLavoro modello, const SchedaStampa& scheda, const QImage& logo, const QDateTime& now) {
    static const bool registered = (initLavoroReports(), true);
    Q_UNUSED(registered);
    const bool dettaglio = modello == ModelloLavoro::Dettaglio;
    Report r = reportTemplate(dettaglio ? QStringLiteral("scheda_lavoro_dettaglio.json")
                                        : QStringLiteral("scheda_lavoro.json"));
    r.setOrientation(QPageLayout::Portrait);
    r.setPicture(QStringLiteral("imgLogo"), logo);
    const TestiStampa testi = dettaglio ? testiSchedaDettaglio(scheda, now) : testiSchedaLavoro(scheda, now);
    for (const auto& t : testi) r.setText(t.first, t.second);
    return r;
}

LavoroPrintDialog::LavoroPrintDialog(QWidget* owner, const Design& design)
    : GradientDialog(owner, QColor(0x42, 0x7A, 0xA8), Qt::white), design_(design) {
    setWindowTitle(design.caption);
    setFixedSize(design.size);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panIstruzioni"));
    panel->setGeometry(16, 16, design.size.width() - 32, design.size.height() - 88);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* heading = new QLabel(design.heading, panel);
    heading->setObjectName(QStringLiteral("lblTitolo"));
    QFont hf = heading->font();
    hf.setPointSize(13);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(8, 10, panel->width() - 16, 30);
    auto* text = new QLabel(QStringLiteral("Premere il pulsante \"%1\" per proseguire.\n\n"
                                           "Premere il pulsante \"Annulla\" per tornare alla Scheda di Lavoro.")
                                .arg(design.command),
                            panel);
    text->setObjectName(QStringLiteral("lblIstruzioni"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(12, 48, panel->width() - 24, panel->height() - 60);

    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(16, design.size.height() - 56, 140, 36);
    btnStampa = new QPushButton(design.command, this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnStampa->setGeometry(design.size.width() - 156, design.size.height() - 56, 140, 36);
    btnStampa->setDefault(true);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->hide();
    imgTemp = new QLabel(this);
    imgTemp->setObjectName(QStringLiteral("imgTemp"));
    imgTemp->setPixmap(QPixmap::fromImage(defaultLogo()));
    imgTemp->hide();

    connect(btnAnnulla, &QPushButton::clicked, this, &LavoroPrintDialog::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &LavoroPrintDialog::btnStampaClick);
}

void LavoroPrintDialog::showEvent(QShowEvent* e) {
    GradientDialog::showEvent(e);
    if (e->spontaneous()) return;
    // "Logo.bmp" of the program folder, or the built-in logo when it is missing
    // or cannot be read.
    logo_ = workshopLogo();
    imgLogo->setPixmap(QPixmap::fromImage(logo_));
}

PageModel LavoroPrintDialog::pages() const {
    const QImage logo = logo_.isNull() ? workshopLogo() : logo_;
    return reportLavoro(design_.modello, schedaSulloSchermo(Forms::get<TfrmLavoro>()), logo, Clock::now()).layout();
}

void LavoroPrintDialog::btnAnnullaClick() { reject(); }

}  // namespace kv
