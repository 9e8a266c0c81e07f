#include "shortdocs/breve_dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include "common/clock.h"
#include "common/text.h"
#include "shortdocs/breve_form.h"
#include "shortdocs/breve_rules.h"
#include "ui/field_helpers.h"
#include "ui/text_rules.h"
#include "ui/wrapped_line_edit.h"
#include "ui/messages.h"
#include "ui/modal.h"

namespace kv {

const BreveTwin* breveTwinOfToken(const QString& token) {
    for (BreveKind k : {BreveKind::Preventivo, BreveKind::DDT})
        if (breveTwin(k).token == trimmed(token)) return &breveTwin(k);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Numbering.

TfrmNumerazione_PB::TfrmNumerazione_PB(QWidget* parent) : SmallDialog(parent, QColor(0x42, 0x7A, 0xA8)) {
    setObjectName(QStringLiteral("frmNumerazione_PB"));
    setWindowTitle(QStringLiteral(" Impostazione inizio numerazione"));
    setFixedSize(500, 200);
    auto* caption = new QLabel(QStringLiteral("Inizia numerazione da:"), this);
    caption->setGeometry(20, 20, 200, 24);
    txtInizio = new QLineEdit(QStringLiteral("1"), this);
    txtInizio->setObjectName(QStringLiteral("txtInizio"));
    txtInizio->setGeometry(20, 50, 140, 30);
    txtInizio->setAlignment(Qt::AlignCenter);
    limitTypedLength(txtInizio, 5);
    addKeyFilter(txtInizio, KeyRule::Digits);
    auto* note = new QLabel(QStringLiteral("Attenzione: la numerazione automatica richiede che il pulsante "
                                           "\"Nuovo\" sia premuto prima di compilare il documento."),
                            this);
    note->setWordWrap(true);
    note->setGeometry(180, 20, 300, 80);
    btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), this);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setGeometry(190, 140, 140, 32);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(340, 140, 140, 32);
    lblMemory = new QLabel(this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();
    enterMovesTo(txtInizio, btnApplica);
    onFocusOut(txtInizio, [this] { txtInizioExit(); });
    connect(btnApplica, &QPushButton::clicked, this, &TfrmNumerazione_PB::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmNumerazione_PB::btnAnnullaClick);
}

void TfrmNumerazione_PB::showEvent(QShowEvent* e) {
    SmallDialog::showEvent(e);
    if (e->spontaneous()) return;
    if (const BreveTwin* t = breveTwinOfToken(lblMemory->text())) txtInizio->setText(readBreveInizio(*t));
    txtInizioExit();
    txtInizio->setFocus(Qt::OtherFocusReason);
}

void TfrmNumerazione_PB::txtInizioExit() { txtInizio->setText(normalizzaBreveInizio(txtInizio->text())); }

void TfrmNumerazione_PB::btnApplicaClick() {
    txtInizioExit();
    if (const BreveTwin* t = breveTwinOfToken(lblMemory->text())) {
        if (!writeBreveInizio(*t, txtInizio->text())) {
            Messages::warning(breveInizioWriteFailure(), this);
            return;
        }
    }
    accept();
}

void TfrmNumerazione_PB::open(QWidget* owner, const QString& token) {
    runDialog<TfrmNumerazione_PB>(owner, [&](TfrmNumerazione_PB* d) {
        d->lblMemory->setText(token);
        if (const BreveTwin* t = breveTwinOfToken(token)) d->setWindowTitle(t->numberingCaption);
    });
}

// ---------------------------------------------------------------------------
// Vehicle and transport data.

QString breveOraText(const QDateTime& at) {
    return QStringLiteral("Ore ") + at.time().toString(QStringLiteral("HH:mm")) + QStringLiteral(" del ") +
           dateText(at.date());
}

TfrmDatiBlocco::TfrmDatiBlocco(BreveKind kind, QWidget* parent)
    : SmallDialog(parent, QColor(0x42, 0x7A, 0xA8)), twin_(&breveTwin(kind)) {
    const BreveTwin& tw = *twin_;
    setObjectName(QStringLiteral("frm") + tw.blockDialogClass.mid(4));
    setWindowTitle(tw.blockDialogCaption);
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const BreveBlockField& b : tw.block) {
        grid->addWidget(new QLabel(b.caption, this), row, 0);
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txt") + b.field);
        const RecordLayout& l = tw.layout();
        limitTypedLength(e, l.at(l.require(b.field)).capacity);
        // Wide enough for a time and date as the buttons below write them.
        fitFieldTo(e, QStringLiteral("Ore 00:00 del 00/00/0000 "));
        grid->addWidget(e, row, 1);
        edits[b.field] = e;
        // The start and delivery of a transport take the time and date of now.
        if (b.field.startsWith(QLatin1String("Ora"))) {
            auto* now = new QPushButton(this);
            now->setObjectName(QStringLiteral("imp") + b.field);
            now->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
            now->setToolTip(QStringLiteral("Indica l'ora e la data correnti."));
            now->setFixedSize(26, 24);
            now->setFocusPolicy(Qt::NoFocus);
            now->setCursor(Qt::PointingHandCursor);
            connect(now, &QPushButton::clicked, this, [e] { e->setText(breveOraText(Clock::now())); });
            grid->addWidget(now, row, 2);
        }
        ++row;
    }
    btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), this);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    grid->addWidget(btnApplica, row, 0);
    grid->addWidget(btnAnnulla, row, 1, Qt::AlignRight);
    lblMemory = new QLabel(this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();
    connect(btnApplica, &QPushButton::clicked, this, &TfrmDatiBlocco::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmDatiBlocco::btnAnnullaClick);
}

void TfrmDatiBlocco::btnApplicaClick() {
    const auto writes = breveBlockWrites(*twin_, lblMemory->text(), [this](const QString& field) {
        QLineEdit* e = edits.value(field);
        return e ? e->text() : QString();
    });
    if (!writes.isEmpty()) breveForm(twin_->kind)->setBlock(writes);
    accept();
}

template <class D>
void TfrmDatiBlocco::openDialog(QWidget* owner, const QString& token) {
    runDialog<D>(owner, [&](D* d) {
        d->lblMemory->setText(token);
        TfrmBreve* form = breveForm(d->twin().kind);
        for (const BreveBlockField& b : d->twin().block) d->edits.value(b.field)->setText(form->controlText(b.control));
    });
}

void TfrmDatiVeicolo_PB::open(QWidget* owner, const QString& token) { openDialog<TfrmDatiVeicolo_PB>(owner, token); }
void TfrmDatiTrasporto_PB::open(QWidget* owner, const QString& token) {
    openDialog<TfrmDatiTrasporto_PB>(owner, token);
}

}  // namespace kv
