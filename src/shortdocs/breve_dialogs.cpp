#include "shortdocs/breve_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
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
    resultWindowShown(this);
    txtInizio->setFocus(Qt::OtherFocusReason);
}

bool TfrmNumerazione_PB::readResult() {
    if (const BreveTwin* t = breveTwinOfToken(lblMemory->text())) {
        const std::optional<QString> start = readBreveInizio(*t);
        if (!start) {
            Messages::refusal(breveSettingsReadFailure(QStringLiteral("il numero iniziale")), reportOver(this));
            return false;
        }
        txtInizio->setText(*start);
    }
    txtInizioExit();
    return true;
}

void TfrmNumerazione_PB::txtInizioExit() { txtInizio->setText(normalizzaBreveInizio(txtInizio->text())); }

void TfrmNumerazione_PB::btnApplicaClick() {
    // A start that was never read is not stored.
    if (!resultReady()) return;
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

namespace {

QFont blockCaptionFont() { return QFont(QStringLiteral("Verdana")); }

QFont blockFieldFont() {
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(12);
    f.setBold(true);
    return f;
}

// A caption of the dialog: Verdana in dark blue.
QLabel* blockCaption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(blockCaptionFont());
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    l->setPalette(pal);
    return l;
}

}  // namespace

TfrmDatiBlocco::TfrmDatiBlocco(BreveKind kind, QWidget* parent, const QMap<QString, QStringList>& choices)
    : SmallDialog(parent, QColor(0x46, 0x82, 0xB4)), twin_(&breveTwin(kind)) {
    const BreveTwin& tw = *twin_;
    setObjectName(QStringLiteral("frm") + tw.blockDialogClass.mid(4));
    setWindowTitle(tw.blockDialogCaption);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 14);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // The instruction bar across the top: nothing is stored until the form saves.
    auto* info = new QLabel(QStringLiteral("Inserire i dati, fare clic su Applica e chiudi e poi sul pulsante "
                                           "Salva per salvare le modifiche."),
                            this);
    info->setObjectName(QStringLiteral("lblIstruzioni"));
    info->setWordWrap(true);
    info->setFont(blockCaptionFont());
    info->setMargin(6);
    info->setFrameShape(QFrame::StyledPanel);
    info->setAutoFillBackground(true);
    QPalette infoPal = info->palette();
    infoPal.setColor(QPalette::Window, QColor(0xE8, 0xF0, 0xF8));
    infoPal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    info->setPalette(infoPal);
    grid->addWidget(info, 0, 0, 1, 2);

    // A neutral picture at the bottom left, over the field that stands there.
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgDecorazione"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(40, 40));
    picture->setFixedSize(44, 44);
    auto* bottomLeft = new QVBoxLayout;
    bottomLeft->setSpacing(8);
    bottomLeft->addWidget(picture, 0, Qt::AlignLeft);

    const RecordLayout& l = tw.layout();
    std::vector<QWidget*> ring;
    int index = 0;
    for (const BreveBlockField& b : tw.block) {
        const int capacity = l.at(l.require(b.field)).capacity;
        QWidget* field = nullptr;
        QLineEdit* edit = nullptr;
        if (choices.contains(b.field)) {
            auto* c = new QComboBox(this);
            makeFreeTextCombo(c);
            c->addItems(choices.value(b.field));
            c->setCurrentIndex(-1);
            // Each time it takes the focus the combo forgets its item; the text stays.
            clearSelectionOnFocus(c);
            field = c;
            edit = c->lineEdit();
        } else {
            edit = new QLineEdit(this);
            field = edit;
            edits[b.field] = edit;
        }
        field->setObjectName(QStringLiteral("txt") + b.field);
        field->setFont(blockFieldFont());
        limitTypedLength(edit, capacity);
        refuseOutsideCp1252(field);
        fields[b.field] = field;
        ring.push_back(field);

        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(field, 1);
        // The start and delivery of a transport take the time and date of now.
        if (b.field.startsWith(QLatin1String("Ora"))) {
            // Wide enough for a time and date as the buttons write them.
            fitFieldTo(field, QStringLiteral("Ore 00:00 del 00/00/0000 "));
            auto* now = new QPushButton(this);
            now->setObjectName(QStringLiteral("imp") + b.field);
            now->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
            now->setToolTip(QStringLiteral("Indica l'ora e la data correnti."));
            now->setFixedSize(30, 30);
            now->setFocusPolicy(Qt::NoFocus);
            now->setCursor(Qt::PointingHandCursor);
            connect(now, &QPushButton::clicked, this, [edit] { edit->setText(breveOraText(Clock::now())); });
            row->addWidget(now);
        }
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(blockCaption(b.caption, this));
        cell->addLayout(row);
        if (index < 6) {
            // Two columns of three: the rows read first / second, third / fourth, ...
            grid->addLayout(cell, 1 + index / 2, index % 2);
        } else {
            bottomLeft->addLayout(cell);
        }
        addFocusHighlight(field, QStringLiteral("eff") + b.field);
        ++index;
    }
    // What is left of the height lies between the columns and the bottom row.
    grid->setRowStretch(4, 1);
    grid->addLayout(bottomLeft, 5, 0, Qt::AlignBottom);

    // Enter walks the fields in a ring; Tab follows it, then confirms, then cancels.
    enterChain(ring, true);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), this);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnAnnulla, btnApplica}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumSize(b->fontMetrics().horizontalAdvance(b->text()) + 32, 32);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 5, 1, Qt::AlignBottom);
    ring.push_back(btnApplica);
    ring.push_back(btnAnnulla);
    for (size_t i = 0; i + 1 < ring.size(); ++i) setTabOrder(ring[i], ring[i + 1]);

    lblMemory = new QLabel(this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();
    connect(btnApplica, &QPushButton::clicked, this, &TfrmDatiBlocco::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmDatiBlocco::btnAnnullaClick);
}

QString TfrmDatiBlocco::fieldText(const QString& field) const {
    QWidget* w = fields.value(field);
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return QString();
}

void TfrmDatiBlocco::setFieldText(const QString& field, const QString& text) {
    QWidget* w = fields.value(field);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(-1);
        c->setEditText(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    }
}

void TfrmDatiBlocco::showEvent(QShowEvent* e) {
    SmallDialog::showEvent(e);
    if (e->spontaneous()) return;
    // The combos show the text the opener wrote with no item selected.
    for (QWidget* w : fields)
        if (auto* c = qobject_cast<QComboBox*>(w)) setFieldText(w->objectName().mid(3), c->currentText());
    fields.value(twin_->block.first().field)->setFocus(Qt::OtherFocusReason);
}

void TfrmDatiBlocco::btnApplicaClick() {
    const auto writes =
        breveBlockWrites(*twin_, lblMemory->text(), [this](const QString& field) { return fieldText(field); });
    if (!writes.isEmpty()) breveForm(twin_->kind)->setBlock(writes);
    accept();
}

template <class D>
void TfrmDatiBlocco::openDialog(QWidget* owner, const QString& token) {
    runDialog<D>(owner, [&](D* d) {
        d->lblMemory->setText(token);
        TfrmBreve* form = breveForm(d->twin().kind);
        for (const BreveBlockField& b : d->twin().block)
            d->setFieldText(b.field, trimmed(form->controlText(b.control)));
    });
}

TfrmDatiVeicolo_PB::TfrmDatiVeicolo_PB(QWidget* parent) : TfrmDatiBlocco(BreveKind::Preventivo, parent) {
    setFixedSize(654, 363);
    // The plate is written in capitals as it is typed; a plate the form hands in
    // stays as it is until the user types into it.
    upperWhileTyping(edits.value(QStringLiteral("Targa")));
}

TfrmDatiTrasporto_PB::TfrmDatiTrasporto_PB(QWidget* parent)
    : TfrmDatiBlocco(BreveKind::DDT, parent,
                     {{QStringLiteral("Porto"), {QStringLiteral("Franco"), QStringLiteral("Assegnato")}}}) {
    setFixedSize(766, 363);
    txtPorto = qobject_cast<QComboBox*>(fields.value(QStringLiteral("Porto")));
}

void TfrmDatiVeicolo_PB::open(QWidget* owner, const QString& token) { openDialog<TfrmDatiVeicolo_PB>(owner, token); }
void TfrmDatiTrasporto_PB::open(QWidget* owner, const QString& token) {
    openDialog<TfrmDatiTrasporto_PB>(owner, token);
}

}  // namespace kv
