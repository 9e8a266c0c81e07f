#include "registries/registry_card_form.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/archive.h"
#include "common/fixed_field.h"
#include "common/text.h"
#include "dialogs/allegacartella.h"
#include "dialogs/codfisc.h"
#include "ui/reports/card_print.h"
#include "ui/amount_field.h"
#include "ui/field_helpers.h"
#include "ui/messages.h"
#include "ui/status_clear.h"
#include "ui/text_rules.h"

namespace kv {
namespace {

QFrame* framed(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF7, 0xFB));
    f->setPalette(pal);
    return f;
}

}  // namespace

RegistryCardForm::RegistryCardForm(const RecordLayout& layout, std::function<QString()> archivePath, QWidget* parent)
    : SectionForm(parent), binding_(this, layout), archivePath_(archivePath) {
    setWindowState(Qt::WindowMaximized);
    resize(1280, 800);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 4);
    auto* top = new QHBoxLayout;
    root->addLayout(top, 1);

    QFrame* panComandi = framed(this, QStringLiteral("panComandi"));
    panComandi->setFixedWidth(160);
    commands_ = new QVBoxLayout(panComandi);
    commands_->setSpacing(4);
    top->addWidget(panComandi);
    frames_.push_back(panComandi);

    auto* body = new QVBoxLayout;
    top->addLayout(body, 1);
    sections_ = new QVBoxLayout;
    sections_->setSpacing(8);
    body->addLayout(sections_);
    body->addStretch(1);

    // The status text comes first: every hint writes into it.
    QFrame* shpInfo = framed(this, QStringLiteral("shpInfo"));
    auto* status = new QHBoxLayout(shpInfo);
    status->setContentsMargins(8, 2, 8, 2);
    panInfo = new QLabel(QStringLiteral("Pronto per archiviare una nuova scheda..."), shpInfo);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    setStatusLabel(this, panInfo);
    status->addWidget(panInfo, 1);
    frames_.push_back(shpInfo);
    frames_.push_back(panInfo);

    QFrame* panFrecce = framed(this, QStringLiteral("panFrecce"));
    auto* nav = new QHBoxLayout(panFrecce);
    auto arrow = [&](QPushButton*& b, const char* name, const QString& caption, const QString& h) {
        b = new QPushButton(caption, panFrecce);
        b->setObjectName(QLatin1String(name));
        b->setFixedWidth(48);
        b->setFocusPolicy(Qt::NoFocus);
        nav->addWidget(b);
        hint(b, h);
    };
    nav->addStretch(1);
    arrow(cmdPrimo, "cmdPrimo", QString::fromUtf8("\u00ab"), QStringLiteral("Visualizza la prima scheda in archivio."));
    arrow(cmdIndietro, "cmdIndietro", QString::fromUtf8("\u2039"),
          QStringLiteral("Visualizza la scheda precedente in archivio."));
    lblPosizione = new QLabel(panFrecce);
    lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
    lblPosizione->setMinimumWidth(80);
    lblPosizione->setAlignment(Qt::AlignCenter);
    QFont bold = lblPosizione->font();
    bold.setBold(true);
    lblPosizione->setFont(bold);
    nav->addWidget(lblPosizione);
    arrow(cmdAvanti, "cmdAvanti", QString::fromUtf8("\u203a"),
          QStringLiteral("Visualizza la scheda successiva in archivio."));
    arrow(cmdUltimo, "cmdUltimo", QString::fromUtf8("\u00bb"), QStringLiteral("Visualizza l'ultima scheda in archivio."));
    nav->addStretch(1);
    body->addWidget(panFrecce);
    frames_.push_back(panFrecce);
    frames_.push_back(lblPosizione);


    root->addWidget(shpInfo);

    for (int i = 0; i < 3; ++i) {
        lblFile[static_cast<size_t>(i)] = new QLabel(QStringLiteral("File") + RecordLayout::lineNo(i + 1), this);
        lblFile[static_cast<size_t>(i)]->setObjectName(QStringLiteral("lblFile") + RecordLayout::lineNo(i + 1));
        lblFile[static_cast<size_t>(i)]->hide();
        lblDesc[static_cast<size_t>(i)] = new QLabel(QStringLiteral("Desc") + RecordLayout::lineNo(i + 1), this);
        lblDesc[static_cast<size_t>(i)]->setObjectName(QStringLiteral("lblDesc") + RecordLayout::lineNo(i + 1));
        lblDesc[static_cast<size_t>(i)]->hide();
    }

    navigator_ = std::make_unique<CardNavigator>(
        this, layout, lblPosizione,
        CardNavigator::Hooks{std::move(archivePath), [this](const Record& r) { binding_.fromRecord(r); },
                             [this](Record& r) { binding_.toRecord(r); }});

    connect(cmdPrimo, &QPushButton::clicked, this, &RegistryCardForm::cmdPrimoClick);
    connect(cmdIndietro, &QPushButton::clicked, this, &RegistryCardForm::cmdIndietroClick);
    connect(cmdAvanti, &QPushButton::clicked, this, &RegistryCardForm::cmdAvantiClick);
    connect(cmdUltimo, &QPushButton::clicked, this, &RegistryCardForm::cmdUltimoClick);
}

QPushButton* RegistryCardForm::addCommand(const QString& name, const QString& caption, const QString& h) {
    auto* b = new QPushButton(caption, commands_->parentWidget());
    b->setObjectName(name);
    b->setMinimumHeight(34);
    b->setFocusPolicy(Qt::NoFocus);
    commands_->addWidget(b);
    hint(b, h);
    return b;
}

QGridLayout* RegistryCardForm::addSection(const QString& name, const QString& title) {
    QFrame* f = framed(this, name);
    auto* v = new QVBoxLayout(f);
    v->setContentsMargins(10, 6, 10, 8);
    auto* t = new QLabel(title, f);
    QFont font = t->font();
    font.setBold(true);
    t->setFont(font);
    t->setStyleSheet(QStringLiteral("color: #1F4E79;"));
    v->addWidget(t);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(7);
    v->addLayout(grid);
    sections_->addWidget(f);
    frames_.push_back(f);
    return grid;
}

void RegistryCardForm::placeField(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field,
                                  const std::vector<QWidget*>& extras, bool wide) {
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, column * 2, Qt::AlignRight | Qt::AlignVCenter);
    const int span = wide ? 3 : 1;
    if (extras.empty()) {
        grid->addWidget(field, row, column * 2 + 1, 1, span);
        return;
    }
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(field, 1);
    for (QWidget* w : extras) line->addWidget(w);
    grid->addLayout(line, row, column * 2 + 1, 1, span);
}

void RegistryCardForm::placeFieldBelow(QGridLayout* grid, int row, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, 0, 1, 4, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(field, row + 1, 0, 1, 4);
}

QLineEdit* RegistryCardForm::makeEdit(const QString& name, int maxLength) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    limitTypedLength(e, maxLength);
    return e;
}

QComboBox* RegistryCardForm::makeCombo(const QString& name, const QStringList& items, int maxLength) {
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    makeFreeTextCombo(c);
    c->addItems(items);
    c->setCurrentIndex(-1);
    limitTypedLength(c->lineEdit(), maxLength);
    return c;
}

QPushButton* RegistryCardForm::makeSmallButton(const QString& name, const QString& caption, const QString& h) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(34);
    hint(b, h);
    return b;
}

void RegistryCardForm::hint(QWidget* control, const QString& text) { addStatusHint(control, panInfo, text); }

void RegistryCardForm::installEntryChain(const std::vector<QWidget*>& chain) {
    for (QWidget* f : chain) {
        QString base = f->objectName();
        if (base.startsWith(QLatin1String("txt"))) base = base.mid(3);
        addFocusHighlight(f, QStringLiteral("eff") + base);
    }
    enterChain(chain, true);
}

void RegistryCardForm::finishCard() {
    // Bind the fields now, while the form has no dialog of its own whose
    // like-named controls could be taken for them.
    binding_.control(binding_.layout().at(0).name);
    commands_->addStretch(1);
    for (QWidget* f : frames_) clearStatusOnMouseMove(f, panInfo);
    clearStatusOnMouseMove(this, panInfo);
}

void RegistryCardForm::requireField(QWidget* field, const QString& warning) { required_.emplace_back(field, warning); }

void RegistryCardForm::showEvent(QShowEvent* e) {
    SectionForm::showEvent(e);
    // Every showing by the program starts from an empty card; a window that comes
    // back from the task bar keeps its card.
    if (!e->spontaneous()) clearCard();
}

void RegistryCardForm::clearCard() {
    binding_.clear();
    for (QComboBox* c : findChildren<QComboBox*>()) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    lblPosizione->clear();
    if (firstField_) firstField_->setFocus(Qt::OtherFocusReason);
}

void RegistryCardForm::showRecord(const Record& record, qint64 position) { navigator_->show(record, position); }

namespace {
QVector<CardRow> cardRows(const std::vector<std::pair<QString, QString>>& rows) {
    QVector<CardRow> out;
    for (const auto& [caption, value] : rows) out.push_back({caption, value});
    return out;
}
}  // namespace

void RegistryCardForm::cmdStampaClick() {
    const CardContent c = cardPrint();
    CardPrint::print(c.title, cardRows(c.rows), this);
}

void RegistryCardForm::cmdAnteprimaClick() {
    const CardContent c = cardPrint();
    CardPrint::preview(c.title, cardRows(c.rows), this);
}

void RegistryCardForm::cmdPDFClick() {
    const CardContent c = cardPrint();
    CardPrint::exportPdf(c.title, cardRows(c.rows), c.pdfName, this);
}

void RegistryCardForm::cmdNuovoClick() { clearCard(); }
void RegistryCardForm::cmdPrimoClick() { navigator_->first(); }
void RegistryCardForm::cmdIndietroClick() { navigator_->previous(); }
void RegistryCardForm::cmdAvantiClick() { navigator_->next(); }
void RegistryCardForm::cmdUltimoClick() { navigator_->last(); }

void RegistryCardForm::cmdSalvaClick() {
    for (const auto& [field, warning] : required_) {
        if (trimBlanks(RecordBinding::text(field)).isEmpty()) {
            Messages::warning(warning, this);
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (!amountFieldsReady(this)) return;
    navigator_->save();
}

void RegistryCardForm::cmdDuplicaClick() {
    duplicateCard(this, lblPosizione, lblFile, lblDesc, archivePath_(), binding_.layout(), firstField_);
}

void RegistryCardForm::btnCodFiscClick() { checkTaxCode(this, taxCode_ ? taxCode_->text() : QString()); }

void duplicateCard(QWidget* form, QLabel* lblPosizione, const std::array<QLabel*, 3>& lblFile,
                   const std::array<QLabel*, 3>& lblDesc, const QString& archivePath, const RecordLayout& layout,
                   QWidget* focus) {
    if (trimBlanks(lblPosizione->text()).isEmpty()) {
        Messages::warning(QString::fromUtf8("Attenzione: la duplicazione di una scheda pu\u00f2 avvenire soltanto dopo "
                                            "che questa \u00e8 stata inserita in archivio."),
                          form);
        return;
    }
    // The archive is checked before the card changes, so a failure leaves the
    // stored card on screen as it was.
    if (Archive(archivePath, layout).count() < 0) {
        Messages::error(archiveErrorText(), form);
        return;
    }
    for (size_t i = 0; i < 3; ++i) {
        lblFile[i]->clear();
        lblDesc[i]->clear();
    }
    lblPosizione->clear();
    if (focus) focus->setFocus(Qt::OtherFocusReason);
    Messages::information(QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                                         "Al termine premere Salva per inserire la scheda in archivio."),
                          form);
}

void RegistryCardForm::cmdEsciClick() { close(); }

void RegistryCardForm::setAttachments(const AttachmentTexts& attachments) {
    for (size_t i = 0; i < 3; ++i) {
        lblFile[i]->setText(attachments.file[i]);
        lblDesc[i]->setText(attachments.desc[i]);
    }
}

}  // namespace kv
