#include "workcards/lavoro_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "common/clock.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_record.h"
#include "reports/print_file_name.h"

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

namespace {

PrintCommandDialog::Design commandDesign(const LavoroPrintDialog::Design& d) {
    const int w = d.size.width(), h = d.size.height();
    return {d.caption,
            d.size,
            QRect(16, 16, w - 32, h - 88),
            QRect(16, h - 56, 140, 36),
            QRect(w - 156, h - 56, 140, 36),
            d.heading,
            QStringLiteral("Premere il pulsante \"%1\" per proseguire.\n\n"
                           "Premere il pulsante \"Annulla\" per tornare alla Scheda di Lavoro.")
                .arg(d.command),
            d.command};
}

}  // namespace

LavoroPrintDialog::LavoroPrintDialog(QWidget* owner, const Design& design)
    : PrintCommandDialog(owner, commandDesign(design)), modello_(design.modello) {}

PageModel LavoroPrintDialog::pages() const {
    const SchedaStampa scheda = schedaSulloSchermo(Forms::get<TfrmLavoro>());
    PageModel pages = reportLavoro(modello_, scheda, logo(), Clock::now()).layout();
    pages.fileName = documentPrintName(QStringLiteral("Scheda di lavoro"), scheda.value(QStringLiteral("NumScheda")),
                                       scheda.value(QStringLiteral("Data")));
    return pages;
}

}  // namespace kv
