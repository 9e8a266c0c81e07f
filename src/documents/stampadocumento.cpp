#include "documents/stampadocumento.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/clock.h"
#include "common/fixed_field.h"
#include "common/text.h"
#include "dialogs/logo_image.h"
#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "ui/forms.h"
#include "ui/record_binding.h"
#include "ui/reports/report_output.h"

namespace kv {
namespace {

// The template with the print job's name of this document.
Report documentoTemplate(const QString& file, const QString& name) {
    Report r = reportTemplate(file);
    QFile f(QStringLiteral(":/reports/") + file);
    if (f.open(QIODevice::ReadOnly)) {
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        o.insert(QStringLiteral("name"), name);
        Report named;
        if (named.loadJson(QJsonDocument(o).toJson())) r = named;
    }
    r.setOrientation(QPageLayout::Portrait);
    return r;
}

bool isDdt(const TfrmDocumento* form) { return form->twin().kind == DocumentoKind::DDT; }

// The text of the control that shows a record field, trimmed.
QString shown(const TfrmDocumento* form, const QString& field) {
    QWidget* w = form->findChild<QWidget*>(form->twin().controlName(field));
    return w ? trimBlanks(RecordBinding::text(w)) : QString();
}

// A caption of the form as the front prints it: capitals, no closing colon.
QString printedCaption(const DocumentoTwin& twin, const QString& field) {
    for (const DocumentoHeaderField& h : twin.header)
        if (h.field == field) {
            QString c = h.caption.toUpper();
            if (c.endsWith(QLatin1Char(':'))) c.chop(1);
            return c + QLatin1Char(':');
        }
    return QString();
}

}  // namespace

Report documentoFronte(const TfrmDocumento* form, const QImage& logo, const QDateTime& now) {
    const bool ddt = isDdt(form);
    Report r = documentoTemplate(QStringLiteral("documento_fronte.json"),
                                 ddt ? QStringLiteral("DDT FRONTE") : QStringLiteral("Preventivo di vendita FRONTE"));
    r.setPicture(QStringLiteral("imgLogo"), logo);
    if (ddt) {
        // The transport document's own captions: its title and the conditions of
        // transport in place of the estimate's offer conditions.
        r.setText(QStringLiteral("txtTipoDocumento"), QStringLiteral("DOCUMENTO DI TRASPORTO"));
        r.setText(QStringLiteral("titNumero"), QStringLiteral("DDT N."));
        r.setText(QStringLiteral("titCondizioni"), QStringLiteral("CONDIZIONI DI TRASPORTO"));
        for (const char* f : {"Aspetto", "Peso", "Bordo", "Colli", "Luogo", "Causale", "Riferimenti", "Porto", "Cura",
                              "InizioTrasporto", "Consegna"})
            r.setText(QStringLiteral("tit") + QLatin1String(f), printedCaption(form->twin(), QLatin1String(f)));
    }
    for (const char* f : {"Numero", "Data", "Venditore", "IndirizzoVen", "TelVen"})
        r.setText(QStringLiteral("txt") + QLatin1String(f), shown(form, QLatin1String(f)));
    r.setText(QStringLiteral("txtOraStampa"), QStringLiteral("Stampato e sottoscritto in data ") +
                                                  dateText(now.date()) + QStringLiteral(" alle ore ") +
                                                  now.time().toString(QStringLiteral("HH:mm:ss")));
    r.setText(QStringLiteral("txtCliente"),
              shown(form, QStringLiteral("Cognome")) + QLatin1Char(' ') + shown(form, QStringLiteral("Nome")));
    for (const char* f :
         {"Ditta", "CodFisc",   "Recapito", "IndirizzoRes", "ComuneRes", "CapRes", "ProvRes",         "Aspetto",
          "Note",  "Pagamento", "Colli",    "Vettore",      "Peso",      "Bordo",  "Luogo",           "Interno",
          "Piano", "Scala",     "Causale",  "Riferimenti",  "Porto",     "Cura",   "InizioTrasporto", "Consegna"})
        r.setText(QStringLiteral("txt") + QLatin1String(f), shown(form, QLatin1String(f)));
    for (const char* f : {"Prezzo", "Acconto", "Saldo"})
        r.setText(QStringLiteral("txt") + QLatin1String(f), shown(form, QLatin1String(f)) + QLatin1Char(' '));
    return r;
}

Report documentoRetro(const TfrmDocumento* form) {
    Report r =
        documentoTemplate(QStringLiteral("documento_retro.json"),
                          isDdt(form) ? QStringLiteral("DDT RETRO") : QStringLiteral("Preventivo di vendita RETRO"));
    // The exemption code has no column.
    for (const QString& column : documentoLineColumns()) {
        if (column == QLatin1String("Esenz")) continue;
        const bool amount = column == QLatin1String("PrezzoUni") || column == QLatin1String("Imponibile") ||
                            column == QLatin1String("PrezzoTot");
        for (int line = 1; line <= kDocumentoLines; ++line) {
            const QString field = documentoLineField(column, line);
            r.setText(QStringLiteral("txt") + field, shown(form, field) + (amount ? QStringLiteral(" ") : QString()));
        }
    }
    for (const QString& total : documentoTotalFields())
        r.setText(QStringLiteral("txt") + total, shown(form, total) + QLatin1Char(' '));
    return r;
}

TfrmStampaDocumento::TfrmStampaDocumento(QWidget* owner, DocumentoKind kind, bool front)
    : GradientDialog(owner, QColor(0x42, 0x7A, 0xA8), Qt::white), kind_(kind), front_(front) {
    const DocumentoTwin& twin = documentoTwin(kind);
    setWindowTitle(front ? twin.printFrontCaption : twin.printBackCaption);
    setFixedSize(364, 287);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("shpSfondo"));
    panel->setGeometry(18, 18, 326, 215);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto* heading = new QLabel(
        front ? QStringLiteral("Stampa del documento (fronte)") : QStringLiteral("Stampa del documento (retro)"),
        panel);
    heading->setObjectName(QStringLiteral("lblTitolo"));
    QFont hf = heading->font();
    hf.setPointSize(12);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(8, 10, panel->width() - 16, 30);
    auto* text =
        new QLabel(QStringLiteral("L'operazione stampa su carta il documento con i dati digitati nei campi.\n\n"
                                  "Premere il pulsante \"Stampa\" per avviare la stampa oppure \"Annulla\" per "
                                  "annullare l'operazione."),
                   panel);
    text->setObjectName(QStringLiteral("lblIstruzioni"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(12, 48, panel->width() - 24, panel->height() - 60);

    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(18, 243, 137, 28);
    btnStampa = new QPushButton(QStringLiteral("Stampa"), this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnStampa->setGeometry(208, 243, 137, 28);
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->hide();

    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmStampaDocumento::btnAnnullaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmStampaDocumento::btnStampaClick);
}

TfrmDocumento* TfrmStampaDocumento::form() const {
    return kind_ == DocumentoKind::DDT ? static_cast<TfrmDocumento*>(Forms::get<TfrmDDT>())
                                       : Forms::get<TfrmPreventivi>();
}

void TfrmStampaDocumento::showEvent(QShowEvent* e) {
    GradientDialog::showEvent(e);
    if (e->spontaneous() || !front_) return;
    // "Logo.bmp" of the program folder, or the built-in logo.
    logo_ = workshopLogo();
    imgLogo->setPixmap(QPixmap::fromImage(logo_));
}

PageModel TfrmStampaDocumento::pages() const {
    if (!front_) return documentoRetro(form()).layout();
    return documentoFronte(form(), logo_.isNull() ? workshopLogo() : logo_, Clock::now()).layout();
}

void TfrmStampaDocumento::btnStampaClick() {
    // The back never prints totals that are stale: they are computed first, and
    // a value that cannot be read is named by the form and nothing is printed.
    if (!front_ && !form()->btnCalcolaTotFatturaClick()) {
        reject();
        return;
    }
    ReportOutput::print(pages(), this);
    accept();
}

TfrmStampaDDT_Fronte::TfrmStampaDDT_Fronte(QWidget* owner) : TfrmStampaDocumento(owner, DocumentoKind::DDT, true) {
    setObjectName(QStringLiteral("frmStampaDDT_Fronte"));
}
TfrmStampaDDT_Retro::TfrmStampaDDT_Retro(QWidget* owner) : TfrmStampaDocumento(owner, DocumentoKind::DDT, false) {
    setObjectName(QStringLiteral("frmStampaDDT_Retro"));
}
TfrmStampaPreventivo_Fronte::TfrmStampaPreventivo_Fronte(QWidget* owner)
    : TfrmStampaDocumento(owner, DocumentoKind::Preventivi, true) {
    setObjectName(QStringLiteral("frmStampaPreventivo_Fronte"));
}
TfrmStampaPreventivo_Retro::TfrmStampaPreventivo_Retro(QWidget* owner)
    : TfrmStampaDocumento(owner, DocumentoKind::Preventivi, false) {
    setObjectName(QStringLiteral("frmStampaPreventivo_Retro"));
}

}  // namespace kv
