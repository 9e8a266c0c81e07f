#include "ui/card_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <set>

#include "common/archive.h"
#include "common/fixed_field.h"
#include "common/text.h"
#include "ui/amount_field.h"
#include "ui/card_navigator.h"
#include "ui/find_in_list.h"
#include "ui/messages.h"
#include "ui/record_binding.h"
#include "ui/status_clear.h"
#include "ui/text_rules.h"
#include "ui/wrapped_line_edit.h"

namespace kv {
namespace {

const QString kZero = QStringLiteral("0,00");
// Side by side, a field shows its whole text up to this many characters, and at
// least kShownAtLeast characters of a longer one.
constexpr int kShownWhole = 16;
constexpr int kShownAtLeast = 10;

[[noreturn]] void fail(const QWidget* form, const QString& what) {
    throw std::logic_error((form->objectName() + QStringLiteral(": ") + what).toStdString());
}

// The registry cards' framed panel.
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

// The narrowest width at which a caption wraps onto two lines at most.
int twoLineWidth(const QLabel* caption) {
    const QFontMetrics metrics = caption->fontMetrics();
    const QStringList words = caption->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString blank = QStringLiteral(" ");
    int width = metrics.horizontalAdvance(caption->text());
    for (int i = 1; i < words.size(); ++i)
        width = qMin(width, qMax(metrics.horizontalAdvance(words.mid(0, i).join(blank)),
                                 metrics.horizontalAdvance(words.mid(i).join(blank))));
    return width + 2;
}

void makeBold(QLabel* l) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
}

// A caption as amount warnings name the field: without its closing colon.
QString amountName(const QString& caption) {
    QString c = caption.trimmed();
    if (c.endsWith(QLatin1Char(':'))) c.chop(1);
    return c.trimmed();
}

// The name of a field's control, by RecordBinding's rule.
QString controlName(CardField::Kind kind, const QString& field) {
    switch (kind) {
    case CardField::Kind::Check:
        return QStringLiteral("chk") + field;
    case CardField::Kind::Hidden:
        return QStringLiteral("lbl") + field;
    default:
        return QStringLiteral("txt") + field;
    }
}

bool has(Casing set, Casing rule) { return (static_cast<unsigned>(set) & static_cast<unsigned>(rule)) != 0; }

bool isText(CardField::Kind kind) {
    return kind == CardField::Kind::Edit || kind == CardField::Kind::LongText || kind == CardField::Kind::Combo;
}

QLineEdit* editOf(QWidget* control) {
    if (auto* e = qobject_cast<QLineEdit*>(control)) return e;
    if (auto* c = qobject_cast<QComboBox*>(control)) return c->lineEdit();
    return nullptr;
}

// The painted focus look (FocusLook::Painted): alice blue within a sky-blue
// border, yellow while the field has the focus.
void paintFocusColours(QLineEdit* e) {
    e->setStyleSheet(
        QStringLiteral("QLineEdit { background-color: #F0F8FF; border: 1px solid #87CEEB; }"
                       "QLineEdit:focus { background-color: #FFFF00; }"));
}

// The number of lines of a column: prefix + "01", "02", ... as far as the layout goes.
int lineCount(const RecordLayout& layout, const QString& prefix) {
    int n = 0;
    while (layout.indexOf(prefix + RecordLayout::lineNo(n + 1)) >= 0) ++n;
    return n;
}

}  // namespace

QString widestTaxCode() { return QStringLiteral("MMMMMM00M00M000M"); }

// ---------------------------------------------------------------------------
// Table rows.

CardField CardField::edit(QLineEdit*& member, const QString& field, const QString& caption) {
    CardField f(Kind::Edit, field, caption);
    f.store_ = [&member](QWidget* w) { member = static_cast<QLineEdit*>(w); };
    return f;
}

CardField CardField::longText(QLineEdit*& member, const QString& field, const QString& caption, int lines) {
    CardField f(Kind::LongText, field, caption);
    f.lines_ = lines;
    f.store_ = [&member](QWidget* w) { member = static_cast<QLineEdit*>(w); };
    return f;
}

CardField CardField::combo(QComboBox*& member, const QString& field, const QString& caption, const QStringList& items) {
    CardField f(Kind::Combo, field, caption);
    f.items_ = items;
    f.store_ = [&member](QWidget* w) { member = static_cast<QComboBox*>(w); };
    return f;
}

CardField CardField::check(QCheckBox*& member, const QString& field, const QString& text) {
    CardField f(Kind::Check, field, text);
    f.store_ = [&member](QWidget* w) { member = static_cast<QCheckBox*>(w); };
    return f;
}

CardField CardField::edit(const QString& field, const QString& caption) {
    return CardField(Kind::Edit, field, caption);
}

CardField CardField::hidden(const QString& field) { return CardField(Kind::Hidden, field, QString()); }

CardField CardField::command(const QString& name) { return CardField(Kind::Command, name, QString()); }

// ---------------------------------------------------------------------------
// What the form is built into.

struct CardForm::Parts {
    struct Section {
        CardSection desc;
        QFrame* frame = nullptr;
        QGridLayout* grid = nullptr;
        QFormLayout* form = nullptr;
        QHBoxLayout* strip = nullptr;
    };
    struct Row {
        const CardField* desc;
        QWidget* control;  // the field's control, or the command's button
    };
    struct Check {
        QWidget* field;
        QString message;
        bool date;
    };

    Section* sectionNamed(const QString& name) {
        for (Section& s : sections)
            if (s.desc.name == name) return &s;
        return nullptr;
    }

    QVBoxLayout* root = nullptr;
    // Command-column frame.
    QVBoxLayout* commandColumn = nullptr;
    QHBoxLayout* arrows = nullptr;
    QVBoxLayout* sectionColumn = nullptr;
    // Toolbar frame.
    QFrame* toolbarFrame = nullptr;
    QGridLayout* toolbar = nullptr;
    QFrame* container = nullptr;
    QHBoxLayout* containerLayout = nullptr;
    QGridLayout* stack = nullptr;
    QGridLayout* lineGrid = nullptr;  // row 0 the headings, row n line n
    int strips = 0;
    QFrame* details = nullptr;

    std::vector<Section> sections;
    std::vector<QWidget*> statusAreas;
    std::map<QString, QPushButton*> commands;
    std::map<QString, const CardCommand*> commandSpecs;
    std::map<QString, QWidget*> controls;      // record field -> control
    std::vector<Row> rows;                     // the field table's rows, in order
    std::vector<std::vector<QWidget*>> lines;  // per line, its field controls in column order
    std::vector<QPushButton*> panelCommands;
    std::vector<QComboBox*> combos;
    std::vector<QLineEdit*> zeroAmounts;
    std::vector<QLineEdit*> dates;
    std::vector<Check> checks;
    std::set<QString> stateNames;
    std::set<QString> ownNames;  // fields whose control the form names itself
    QWidget* firstField = nullptr;

    // The line grid: its columns, its rows made or still to make, and the lines on view.
    std::optional<CardLines> lineDesc;
    int lineCount = 0;
    QWidget* lineHost = nullptr;
    bool rowsMade = false;
    int firstShown = 0, lastShown = 0;  // 0: every line
    QWidget* lastHeaderTab = nullptr;
    std::set<QString> lineNames;  // the names of the controls of every line, made or not

    bool waitingRows() const { return lineDesc && lineDesc->onDemand && !rowsMade; }
    bool isLineField(const QString& field) const {
        return lineNames.count(QStringLiteral("txt") + field) || lineNames.count(QStringLiteral("chk") + field);
    }
    // The record fields of the lines, line by line in column order.
    QStringList lineFields() const {
        QStringList out;
        for (int i = 0; i < lineCount; ++i)
            for (const CardField& col : lineDesc->columns)
                if (col.kind_ != CardField::Kind::Command) out << col.field_ + RecordLayout::lineNo(i + 1);
        return out;
    }
};

CardForm::CardForm(const RecordLayout& layout, std::function<QString()> archivePath, Frame frame, QWidget* parent)
    : SectionForm(parent),
      layout_(&layout),
      frame_(frame),
      archivePath_(std::move(archivePath)),
      p_(std::make_unique<Parts>()) {}

CardForm::~CardForm() = default;

void CardForm::build(const CardTables& t) {
    buildFrame(t);
    buildSections(t);
    buildCommands(t);
    buildFields(t);
    placeFields(t);
    buildLines(t);
    installRules(t);
    bindAll(t);

    navigator_ = std::make_unique<CardNavigator>(this, *layout_, lblPosizione,
                                                 CardNavigator::Hooks{archivePath_,
                                                                      [this](const Record& r) {
                                                                          if (p_->waitingRows() && hasLines(r))
                                                                              makeLines();
                                                                          binding_->fromRecord(r);
                                                                          showOwnFields(r);
                                                                      },
                                                                      [this](Record& r) {
                                                                          binding_->toRecord(r);
                                                                          if (p_->waitingRows())
                                                                              for (const QString& f : p_->lineFields())
                                                                                  r.set(f, QString());
                                                                          fillOwnFields(r);
                                                                      }});
    if (!t.cardName.isEmpty()) navigator_->cardName = t.cardName;
    if (p_->commandColumn) p_->commandColumn->addStretch(1);
    if (p_->arrows) p_->arrows->addStretch(1);
    // The tables were read; what stays is what the commands use.
    p_->rows.clear();
    p_->commandSpecs.clear();
    for (QWidget* area : p_->statusAreas) clearStatusOnMouseMove(area, panInfo);
    clearStatusOnMouseMove(this, panInfo);
}

// ---------------------------------------------------------------------------
// Frames.

void CardForm::buildFrame(const CardTables& t) {
    Parts& p = *p_;
    p.stateNames.insert(QStringLiteral("lblPosizione"));
    const QString ready = QStringLiteral("Pronto per archiviare una nuova scheda...");
    if (frame_ == Frame::CommandColumn) {
        p.root = new QVBoxLayout(this);
        p.root->setContentsMargins(8, 8, 8, 4);
        auto* top = new QHBoxLayout;
        p.root->addLayout(top, 1);

        QFrame* panComandi = framed(this, QStringLiteral("panComandi"));
        panComandi->setFixedWidth(160);
        p.commandColumn = new QVBoxLayout(panComandi);
        p.commandColumn->setSpacing(4);
        top->addWidget(panComandi);

        auto* body = new QVBoxLayout;
        top->addLayout(body, 1);
        p.sectionColumn = new QVBoxLayout;
        p.sectionColumn->setSpacing(8);
        body->addLayout(p.sectionColumn);
        body->addStretch(1);

        // The status text comes first: every hint writes into it.
        QFrame* shpInfo = framed(this, QStringLiteral("shpInfo"));
        auto* status = new QHBoxLayout(shpInfo);
        status->setContentsMargins(8, 2, 8, 2);
        panInfo = new QLabel(ready, shpInfo);
        panInfo->setObjectName(QStringLiteral("panInfo"));
        status->addWidget(panInfo, 1);

        QFrame* panFrecce = framed(this, QStringLiteral("panFrecce"));
        p.arrows = new QHBoxLayout(panFrecce);
        p.arrows->addStretch(1);
        lblPosizione = new QLabel(panFrecce);
        lblPosizione->setMinimumWidth(80);
        body->addWidget(panFrecce);
        p.root->addWidget(shpInfo);
        p.statusAreas = {panComandi, shpInfo, panInfo, panFrecce, lblPosizione};
    } else {
        p.root = new QVBoxLayout(this);
        p.root->setContentsMargins(6, 6, 6, 4);
        p.root->setSpacing(4);
        // The commands in rows, the record position between the arrows.
        p.toolbarFrame = new QFrame(this);
        p.toolbarFrame->setObjectName(QStringLiteral("shpRecord"));
        p.toolbar = new QGridLayout(p.toolbarFrame);
        p.toolbar->setContentsMargins(0, 0, 0, 0);
        p.toolbar->setHorizontalSpacing(3);
        p.toolbar->setVerticalSpacing(3);
        p.root->addWidget(p.toolbarFrame);
        lblPosizione = new QLabel(p.toolbarFrame);
        lblPosizione->setMinimumWidth(60);

        // The sections side by side; the details panel lies over them.
        p.container = new QFrame(this);
        p.container->setObjectName(QStringLiteral("panContainer"));
        p.containerLayout = new QHBoxLayout(p.container);
        p.containerLayout->setContentsMargins(0, 0, 0, 0);
        auto* area = new QWidget(this);
        p.stack = new QGridLayout(area);
        p.stack->setContentsMargins(0, 0, 0, 0);
        p.stack->addWidget(p.container, 0, 0);
        p.root->addWidget(area, 1);

        p.statusAreas = {p.toolbarFrame, p.container};
        if (t.statusBand) {
            // A blue band across the foot of the form, the status text on it in white.
            auto* shpInfo = new QFrame(this);
            shpInfo->setObjectName(QStringLiteral("shpInfo"));
            shpInfo->setFixedHeight(32);
            shpInfo->setAutoFillBackground(true);
            QPalette band = shpInfo->palette();
            band.setColor(QPalette::Window, QColor(0x30, 0x30, 0xDD));
            shpInfo->setPalette(band);
            auto* line = new QHBoxLayout(shpInfo);
            line->setContentsMargins(10, 0, 10, 0);
            panInfo = new QLabel(ready, shpInfo);
            QPalette white = panInfo->palette();
            white.setColor(QPalette::WindowText, Qt::white);
            panInfo->setPalette(white);
            panInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(panInfo, 1);
            p.root->addWidget(shpInfo);
            p.statusAreas.push_back(shpInfo);
        } else {
            panInfo = new QLabel(ready, this);
            panInfo->setFrameShape(QFrame::StyledPanel);
            p.root->addWidget(panInfo);
        }
        panInfo->setObjectName(QStringLiteral("panInfo"));
        panInfo->setWordWrap(false);
    }
    lblPosizione->setObjectName(QStringLiteral("lblPosizione"));
    lblPosizione->setAlignment(Qt::AlignCenter);
    makeBold(lblPosizione);
    // Refused characters are named in the status text as well.
    setStatusLabel(this, panInfo);
}

void CardForm::buildSections(const CardTables& t) {
    Parts& p = *p_;
    for (const CardSection& desc : t.sections) {
        if (p.sectionNamed(desc.name)) fail(this, QStringLiteral("section named twice: ") + desc.name);
        Parts::Section s{desc};
        switch (desc.style) {
        case CardSection::Style::Grid: {
            s.frame = framed(this, desc.name);
            auto* v = new QVBoxLayout(s.frame);
            v->setContentsMargins(10, 6, 10, 8);
            auto* title = new QLabel(desc.title, s.frame);
            makeBold(title);
            title->setStyleSheet(QStringLiteral("color: #1F4E79;"));
            v->addWidget(title);
            s.grid = new QGridLayout;
            s.grid->setColumnStretch(1, 1);
            // Side by side, the second column of fields stretches only where the
            // section has one (placeFields): an empty column takes no width.
            if (!p.container) s.grid->setColumnStretch(3, 1);
            s.grid->setHorizontalSpacing(10);
            s.grid->setVerticalSpacing(7);
            v->addLayout(s.grid);
            // Side by side under a toolbar, a section keeps its fields under its title.
            if (p.container) v->addStretch(1);
            break;
        }
        case CardSection::Style::Column: {
            s.frame = new QFrame(p.container ? static_cast<QWidget*>(p.container) : this);
            s.frame->setObjectName(desc.name);
            s.frame->setFrameShape(QFrame::StyledPanel);
            s.form = new QFormLayout(s.frame);
            s.form->setLabelAlignment(Qt::AlignRight);
            s.form->setRowWrapPolicy(QFormLayout::DontWrapRows);
            auto* title = new QLabel(desc.title, s.frame);
            makeBold(title);
            s.form->addRow(title);
            break;
        }
        case CardSection::Style::Strip:
            s.frame = new QFrame(this);
            s.frame->setObjectName(desc.name);
            s.strip = new QHBoxLayout(s.frame);
            s.strip->setContentsMargins(4, 2, 4, 2);
            break;
        }
        if (p.sectionColumn)
            p.sectionColumn->addWidget(s.frame);
        else if (desc.style == CardSection::Style::Strip)
            p.root->insertWidget(1 + p.strips++, s.frame);  // under the toolbar
        else
            p.containerLayout->addWidget(s.frame, 1);
        p.statusAreas.push_back(s.frame);
        p.sections.push_back(s);
    }
}

// ---------------------------------------------------------------------------
// Commands.

void CardForm::buildCommands(const CardTables& t) {
    Parts& p = *p_;
    const std::pair<const char*, QPushButton**> own[] = {
        {"cmdNuovo", &cmdNuovo},       {"cmdSalva", &cmdSalva},   {"cmdDuplica", &cmdDuplica}, {"cmdPrimo", &cmdPrimo},
        {"cmdIndietro", &cmdIndietro}, {"cmdAvanti", &cmdAvanti}, {"cmdUltimo", &cmdUltimo},   {"cmdEsci", &cmdEsci},
    };
    std::map<int, int> nextColumn;                    // toolbar row -> next column
    std::vector<std::pair<int, QPushButton*>> right;  // toolbar commands after the stretch
    const bool toolbar = frame_ == Frame::Toolbar;
    for (const CardCommand& c : t.commands) {
        if (p.commands.count(c.name_)) fail(this, QStringLiteral("command named twice: ") + c.name_);
        auto* b = new QPushButton(c.caption_, this);
        b->setObjectName(c.name_);
        using Place = CardCommand::Place;
        const Place place = toolbar && c.place_ == Place::Navigation ? Place::Bar : c.place_;
        switch (place) {
        case Place::Bar:
        case Place::Navigation:
        case Place::Beside:
            if (toolbar) {
                b->setFocusPolicy(Qt::ClickFocus);
                b->setAutoDefault(false);
            } else {
                b->setFocusPolicy(Qt::NoFocus);
                if (place == Place::Bar) b->setMinimumHeight(34);
                if (place == Place::Navigation) b->setFixedWidth(48);
                if (place == Place::Beside) b->setFixedWidth(34);
            }
            break;
        case Place::Table:
        case Place::Panel:
            enterClicks(b);
            break;
        }
        // The position label stands right after the command that goes back a card.
        const bool positionAfter = c.name_ == QLatin1String("cmdIndietro");
        if (place == Place::Bar && toolbar) {
            // However narrow the form, a command shows its whole caption.
            b->setMinimumWidth(b->fontMetrics().horizontalAdvance(c.caption_) + 14);
            if (c.right_) {
                right.emplace_back(c.row_, b);
            } else {
                p.toolbar->addWidget(b, c.row_, nextColumn[c.row_]++);
                if (positionAfter) p.toolbar->addWidget(lblPosizione, c.row_, nextColumn[c.row_]++);
            }
        } else if (place == Place::Bar) {
            p.commandColumn->addWidget(b);
        } else if (place == Place::Navigation) {
            p.arrows->addWidget(b);
            if (positionAfter) p.arrows->addWidget(lblPosizione);
        } else if (place == Place::Panel) {
            p.panelCommands.push_back(b);
        }
        if (!c.hint_.isEmpty()) hint(b, c.hint_);
        if (c.member_) *c.member_ = b;
        for (const auto& [name, member] : own)
            if (c.name_ == QLatin1String(name)) *member = b;
        connectCommand(c, b);
        p.commands[c.name_] = b;
        p.commandSpecs[c.name_] = &c;
    }
    if (toolbar) {
        int stretch = 0;
        for (const auto& [row, columns] : nextColumn) stretch = std::max(stretch, columns);
        p.toolbar->setColumnStretch(stretch, 1);
        std::map<int, int> rightColumn;
        for (const auto& [row, b] : right) p.toolbar->addWidget(b, row, stretch + 1 + rightColumn[row]++);
    }
}

void CardForm::connectCommand(const CardCommand& c, QPushButton* b) {
    if (c.handler_) {
        connect(b, &QPushButton::clicked, this, [f = c.handler_] { f(); });
        return;
    }
    // The form's slot named after the command.
    const QByteArray slot = (c.name_ + QStringLiteral("Click()")).toLatin1();
    const int index = metaObject()->indexOfSlot(slot.constData());
    if (index < 0) fail(this, QStringLiteral("no handler for command ") + c.name_);
    connect(b, QMetaMethod::fromSignal(&QPushButton::clicked), this, metaObject()->method(index));
}

// ---------------------------------------------------------------------------
// Fields.

void CardForm::buildFields(const CardTables& t) {
    Parts& p = *p_;
    for (const CardField& f : t.fields) {
        if (f.isLineColumn()) fail(this, QStringLiteral("a line column in the field table: ") + f.field_);
        if (f.kind_ == CardField::Kind::Command) {
            const auto c = p.commandSpecs.find(f.field_);
            if (c == p.commandSpecs.end() || c->second->place_ != CardCommand::Place::Table)
                fail(this, QStringLiteral("no command to place in the table: ") + f.field_);
            p.rows.push_back({&f, p.commands[f.field_]});
            continue;
        }
        const int index = layout_->indexOf(f.field_);
        if (index < 0) fail(this, QStringLiteral("no record field ") + f.field_);
        if (p.controls.count(f.field_)) fail(this, QStringLiteral("record field in the table twice: ") + f.field_);
        const int capacity = layout_->at(index).capacity;
        QWidget* control = nullptr;
        switch (f.kind_) {
        case CardField::Kind::Edit:
            control = new QLineEdit(this);
            break;
        case CardField::Kind::LongText:
            control = new WrappedLineEdit(f.lines_, this);
            break;
        case CardField::Kind::Combo: {
            auto* c = new QComboBox(this);
            // Free text: what the user types stays as typed, never completed to an item.
            makeFreeTextCombo(c);
            c->addItems(f.items_);
            c->setCurrentIndex(-1);
            p.combos.push_back(c);
            control = c;
            break;
        }
        case CardField::Kind::Check:
            control = new QCheckBox(f.caption_, this);
            break;
        case CardField::Kind::Hidden:
            control = new QLabel(this);
            control->hide();
            break;
        case CardField::Kind::Command:
            break;
        }
        control->setObjectName(f.control_.isEmpty() ? controlName(f.kind_, f.field_) : f.control_);
        if (QLineEdit* e = editOf(control)) limitTypedLength(e, capacity);
        // Painted before the fields are placed, so that their widths are taken with the border.
        if (QLineEdit* e = editOf(control); e && t.focusLook == FocusLook::Painted) paintFocusColours(e);
        if (f.amount_) {
            auto* e = qobject_cast<QLineEdit*>(control);
            if (!e) fail(this, QStringLiteral("an amount needs a line edit: ") + f.field_);
            e->setAlignment(Qt::AlignRight);
            if (f.emptyAsZero_) {
                e->setText(kZero);
                p.zeroAmounts.push_back(e);
            }
        }
        if (!f.dateMessage_.isEmpty()) {
            auto* e = qobject_cast<QLineEdit*>(control);
            if (!e) fail(this, QStringLiteral("a date needs a line edit: ") + f.field_);
            p.dates.push_back(e);
        }
        if (f.store_) f.store_(control);
        if (!f.control_.isEmpty()) p.ownNames.insert(f.field_);
        p.controls[f.field_] = control;
        p.rows.push_back({&f, control});
    }
}

void CardForm::placeFields(const CardTables& t) {
    Parts& p = *p_;
    // What stands beside a field: fields (with their captions) and commands.
    std::map<QString, std::vector<QWidget*>> extras;
    auto besideOf = [&](const QString& field, const QString& what) -> std::vector<QWidget*>& {
        if (!p.controls.count(field)) fail(this, what + QStringLiteral(" beside a field the table lacks: ") + field);
        return extras[field];
    };
    for (const Parts::Row& r : p.rows) {
        if (r.desc->beside_.isEmpty()) continue;
        auto* caption = new QLabel(r.desc->caption_, this);
        caption->setBuddy(r.control);
        std::vector<QWidget*>& e = besideOf(r.desc->beside_, r.desc->field_);
        e.push_back(caption);
        e.push_back(r.control);
    }
    for (const Parts::Row& r : p.rows) {
        if (r.desc->unit_.isEmpty()) continue;
        std::vector<QWidget*>& e = besideOf(r.desc->field_, r.desc->field_);
        e.insert(e.begin(), new QLabel(r.desc->unit_, this));  // right after the control
    }
    for (const CardCommand& c : t.commands)
        if (c.place_ == CardCommand::Place::Beside) besideOf(c.field_, c.name_).push_back(p.commands[c.name_]);

    // What a field of a section standing beside others shows whole at least: the
    // whole text of a short field (a code, a postcode, a tax code), ten characters
    // of a longer one.
    const auto shownWhole = [this](const QString& field) {
        const int capacity = layout_->at(layout_->require(field)).capacity;
        return QString(capacity <= kShownWhole ? capacity : kShownAtLeast, QLatin1Char('0'));
    };
    // The width that shows a field's typical text, before the fields are placed.
    for (const Parts::Row& r : p.rows)
        if (r.desc->typical_ == widestTaxCode()) {
            // A tax code is measured with the widest code in the field's own font,
            // as the field will be shown (its style sheet applied).
            r.control->ensurePolished();
            const int width = wholeTextFieldWidth(r.control, widestTaxCode(r.control->fontMetrics()));
            r.control->setMinimumWidth(qMax(r.control->minimumWidth(), width));
        } else if (!r.desc->typical_.isEmpty()) {
            fitFieldTo(r.control, r.desc->typical_);
        }
    for (Parts::Section& s : p.sections) {
        std::vector<const Parts::Row*> rows;
        for (const Parts::Row& r : p.rows)
            if (r.desc->section_ == s.desc.name && r.desc->beside_.isEmpty()) rows.push_back(&r);
        for (size_t i = 0; i < rows.size(); ++i) {
            const CardField& f = *rows[i]->desc;
            QWidget* control = rows[i]->control;
            const std::vector<QWidget*>& more = extras[f.field_];
            const bool plain = f.kind_ == CardField::Kind::Check || f.kind_ == CardField::Kind::Command;
            if (s.grid) {
                if (f.row_ < 0)
                    fail(this, QStringLiteral("no cell for ") + f.field_ + QStringLiteral(" in ") + s.desc.name);
                // Side by side, a section has a share of the form's width only. So
                // that its fields still show their text, a long caption wraps
                // instead of taking the width of the fields, every field column
                // keeps the width of what its fields must show whole, and a field
                // with something beside it keeps that width for itself.
                const bool sideBySide = p.container != nullptr;
                const int fieldColumn = f.column_ * 2 + 1;
                const int shortText = sideBySide && !plain
                                          ? qMax(fieldWidthFor(control, shownWhole(f.field_)), control->minimumWidth())
                                          : 0;
                auto* label = plain ? nullptr : new QLabel(f.caption_, this);
                if (label) label->setBuddy(control);
                if (plain) {
                    s.grid->addWidget(control, f.row_, fieldColumn);
                } else if (f.below_) {
                    s.grid->addWidget(label, f.row_, 0, 1, 4, Qt::AlignLeft | Qt::AlignBottom);
                    s.grid->addWidget(control, f.row_ + 1, 0, 1, 4);
                } else {
                    if (sideBySide) {
                        // The caption fills its cell, so that it wraps only where the cell is narrower.
                        label->setWordWrap(true);
                        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                        s.grid->addWidget(label, f.row_, fieldColumn - 1);
                        if (s.desc.twoLineCaptions)
                            s.grid->setColumnMinimumWidth(
                                fieldColumn - 1,
                                qMax(s.grid->columnMinimumWidth(fieldColumn - 1), twoLineWidth(label)));
                        s.grid->setColumnMinimumWidth(fieldColumn,
                                                      qMax(s.grid->columnMinimumWidth(fieldColumn), shortText));
                        s.grid->setColumnStretch(fieldColumn, 1);
                    } else {
                        s.grid->addWidget(label, f.row_, fieldColumn - 1, Qt::AlignRight | Qt::AlignVCenter);
                    }
                    const int span = f.wide_ ? 3 : 1;
                    if (more.empty()) {
                        s.grid->addWidget(control, f.row_, fieldColumn, 1, span);
                    } else {
                        auto* line = new QHBoxLayout;
                        line->setSpacing(6);
                        line->addWidget(control, 1);
                        for (QWidget* w : more) line->addWidget(w);
                        if (sideBySide) {
                            // The field and what stands beside it share one cell:
                            // the cell is wide enough for the field's short text.
                            auto* holder = new QWidget(s.frame);
                            line->setContentsMargins(0, 0, 0, 0);
                            holder->setLayout(line);
                            int width = shortText;
                            for (QWidget* w : more) width += line->spacing() + w->sizeHint().width();
                            holder->setMinimumWidth(width);
                            s.grid->addWidget(holder, f.row_, fieldColumn, 1, span);
                        } else {
                            s.grid->addLayout(line, f.row_, fieldColumn, 1, span);
                        }
                    }
                }
            } else if (s.form) {
                if (plain) {
                    s.form->addRow(QString(), control);
                } else if (f.kind_ == CardField::Kind::LongText) {
                    // The caption above its field: a long text has the whole width of its section.
                    auto* label = new QLabel(f.caption_, s.frame);
                    label->setBuddy(control);
                    s.form->addRow(label);
                    s.form->addRow(control);
                } else if (more.empty()) {
                    s.form->addRow(f.caption_, control);
                } else {
                    auto* box = new QHBoxLayout;
                    box->setContentsMargins(0, 0, 0, 0);
                    box->addWidget(control, 1);
                    for (QWidget* w : more) box->addWidget(w);
                    auto* holder = new QWidget(s.frame);
                    holder->setLayout(box);
                    s.form->addRow(f.caption_, holder);
                }
            } else {
                if (i > 0) s.strip->addSpacing(8);
                if (!plain) {
                    auto* label = new QLabel(f.caption_, s.frame);
                    label->setBuddy(control);
                    s.strip->addWidget(label);
                    // A strip shares the form's width too: its fields keep what they must show.
                    fitFieldTo(control, shownWhole(f.field_));
                }
                s.strip->addWidget(control, i + 1 == rows.size() ? 1 : 0);
                for (QWidget* w : more) {
                    // The buttons beside the fields of a strip are as narrow as their captions.
                    if (auto* b = qobject_cast<QPushButton*>(w))
                        b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
                    s.strip->addWidget(w);
                }
            }
        }
    }
    for (const Parts::Row& r : p.rows) {
        const CardField& f = *r.desc;
        if (f.kind_ != CardField::Kind::Hidden && f.beside_.isEmpty() && !p.sectionNamed(f.section_))
            fail(this, f.field_ + QStringLiteral(" is placed in no section of the table"));
    }
}

// ---------------------------------------------------------------------------
// Lines.

void CardForm::buildLines(const CardTables& t) {
    Parts& p = *p_;
    if (!t.lines) {
        if (!p.panelCommands.empty()) fail(this, QStringLiteral("panel commands without lines"));
        return;
    }
    if (frame_ != Frame::Toolbar) fail(this, QStringLiteral("lines need the toolbar frame"));
    const CardLines& desc = *t.lines;
    int count = -1;
    for (const CardField& c : desc.columns) {
        if (c.kind_ == CardField::Kind::Command) continue;
        const int n = lineCount(*layout_, c.field_);
        if (n == 0) fail(this, QStringLiteral("no record fields for the line column ") + c.field_);
        if (count >= 0 && n != count) fail(this, QStringLiteral("line columns of different lengths: ") + c.field_);
        count = n;
    }
    if (count < 0) fail(this, QStringLiteral("a line grid without fields"));
    for (const CardField& c : desc.columns)
        if (!c.isLineColumn() || c.lines_ != count)
            fail(this, QStringLiteral("the form keeps a different number of lines: ") + c.field_);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panDettagli"));
    panel->setAutoFillBackground(true);
    panel->setFrameShape(QFrame::StyledPanel);
    p.details = panel;
    auto* outer = new QVBoxLayout(panel);
    auto* title = new QLabel(desc.title, panel);
    title->setObjectName(QStringLiteral("titDettagli"));
    makeBold(title);
    outer->addWidget(title);

    auto* scroll = new QScrollArea(panel);
    scroll->setObjectName(QStringLiteral("bkgDettagli"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* lines = new QWidget(scroll);
    lines->setObjectName(QStringLiteral("panRighe"));
    auto* grid = new QGridLayout(lines);
    p_->lineGrid = grid;
    grid->setVerticalSpacing(2);
    const int columns = static_cast<int>(desc.columns.size());
    for (int c = 0; c < columns; ++c)
        if (desc.columns[c].kind_ != CardField::Kind::Command)
            grid->addWidget(new QLabel(desc.columns[c].caption_, lines), 0, c + 1);
    p.lineDesc = desc;
    p.lineCount = count;
    p.lineHost = lines;
    for (int i = 0; i < count; ++i)
        for (const CardField& col : desc.columns) {
            const QString nn = RecordLayout::lineNo(i + 1);
            if (col.kind_ == CardField::Kind::Command)
                p.lineNames.insert(col.field_ + nn);
            else
                p.lineNames.insert(
                    (col.kind_ == CardField::Kind::Check ? QStringLiteral("chk") : QStringLiteral("txt")) + col.field_ +
                    nn);
        }
    if (desc.onDemand) {
        for (const CardField& col : desc.columns) {
            if (!col.setMaker_)
                fail(this, QStringLiteral("a line column made on demand outside LineControls: ") + col.field_);
            col.setMaker_([this] { makeLines(); });
        }
    } else {
        makeRows();
    }
    for (int c = 0; c < columns; ++c)
        if (desc.columns[c].stretch_) grid->setColumnStretch(c + 1, 1);
    grid->setRowStretch(count + 1, 1);
    scroll->setWidget(lines);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : p.panelCommands) buttons->addWidget(b);
    outer->addLayout(buttons);
    panel->hide();
    p.stack->addWidget(panel, 0, 0);
    p.statusAreas.insert(p.statusAreas.end(), {panel, lines, title});
}

// ---------------------------------------------------------------------------
// Rules, checks and binding.

void CardForm::makeRows() {
    Parts& p = *p_;
    p.rowsMade = true;
    const CardLines& desc = *p.lineDesc;
    QWidget* lines = p.lineHost;
    QGridLayout* grid = p.lineGrid;
    const int count = p.lineCount;
    const int columns = static_cast<int>(desc.columns.size());
    p.lines.assign(static_cast<size_t>(count), {});
    for (int i = 0; i < count; ++i) {
        const QString nn = RecordLayout::lineNo(i + 1);
        grid->addWidget(new QLabel(QString::number(i + 1) + QLatin1Char('.'), lines), i + 1, 0);
        for (int c = 0; c < columns; ++c) {
            const CardField& col = desc.columns[c];
            const QString field = col.field_ + nn;
            QWidget* control = nullptr;
            switch (col.kind_) {
            case CardField::Kind::Edit: {
                auto* e = new QLineEdit(lines);
                e->setObjectName(QStringLiteral("txt") + field);
                limitTypedLength(e, layout_->at(layout_->require(field)).capacity);
                if (col.amount_) e->setAlignment(Qt::AlignRight);
                control = e;
                break;
            }
            case CardField::Kind::Combo: {
                auto* c = new QComboBox(lines);
                makeFreeTextCombo(c);
                c->addItems(col.items_);
                c->setCurrentIndex(-1);
                c->setObjectName(QStringLiteral("txt") + field);
                limitTypedLength(c->lineEdit(), layout_->at(layout_->require(field)).capacity);
                p.combos.push_back(c);
                control = c;
                break;
            }
            case CardField::Kind::Check:
                control = new QCheckBox(lines);
                control->setObjectName(QStringLiteral("chk") + field);
                break;
            case CardField::Kind::Command: {
                auto* b = new QPushButton(col.caption_, lines);
                b->setObjectName(field);
                b->setFocusPolicy(Qt::ClickFocus);
                b->setAutoDefault(false);
                connect(b, &QPushButton::clicked, this, [f = col.lineHandler_, n = i + 1] { f(n); });
                control = b;
                break;
            }
            default:  // the line factories make no other kind
                break;
            }
            if (col.maxWidth_ > 0) control->setMaximumWidth(col.maxWidth_);
            if (!col.hint_.isEmpty()) hint(control, col.hint_);
            grid->addWidget(control, i + 1, c + 1);
            col.storeLine_(i, control);
            if (col.kind_ != CardField::Kind::Command) {
                p.controls[field] = control;
                p.lines[static_cast<size_t>(i)].push_back(control);
            }
        }
    }
}

void CardForm::makeLines() {
    Parts& p = *p_;
    if (!p.waitingRows()) return;
    makeRows();
    for (const QString& field : p.lineFields()) binding_->bind(field, p.controls.at(field));
    installLineRules();
    std::vector<QWidget*> tab;
    if (p.lastHeaderTab) tab.push_back(p.lastHeaderTab);
    for (const auto& line : p.lines) tab.insert(tab.end(), line.begin(), line.end());
    tab.insert(tab.end(), p.panelCommands.begin(), p.panelCommands.end());
    for (size_t i = 0; i + 1 < tab.size(); ++i) setTabOrder(tab[i], tab[i + 1]);
    if (p.firstShown > 0) showLines(p.firstShown, p.lastShown);
    setUpLines();
}

bool CardForm::hasLines(const Record& record) const {
    for (const QString& field : p_->lineFields())
        if (!trimBlanks(record.get(field)).isEmpty()) return true;
    return false;
}

void CardForm::makeControlNamed(const QString& name) {
    if (p_->waitingRows() && p_->lineNames.count(name)) makeLines();
}

void CardForm::installLineRules() {
    Parts& p = *p_;
    if (!p.lineDesc) return;
    // The lines: Enter moves along a line and stops at its end.
    for (size_t i = 0; i < p.lines.size(); ++i) {
        const std::vector<QWidget*>& line = p.lines[i];
        if (p.lineDesc->enterAlongLines) {
            enterChain(line);
            enterRuns(line.back(), [] {});
        }
        size_t k = 0;
        for (const CardField& col : p.lineDesc->columns) {
            if (col.kind_ == CardField::Kind::Command) continue;
            QWidget* c = line[k++];
            if (col.keys_) addKeyFilter(c, *col.keys_);
            if (col.amount_ || col.quantity_) {
                AmountRule rule = amountRule(col, col.field_ + RecordLayout::lineNo(static_cast<int>(i) + 1));
                const int line = static_cast<int>(i) + 1;
                rule.caption = col.lineWarnsAs_ ? col.lineWarnsAs_(line)
                                                : QStringLiteral("%1 della riga %2").arg(rule.caption).arg(line);
                if (col.quantity_)
                    installQuantityField(static_cast<QLineEdit*>(c), rule);
                else
                    installAmountField(static_cast<QLineEdit*>(c), rule);
            }
        }
    }
}

AmountRule CardForm::amountRule(const CardField& f, const QString& field) const {
    AmountRule rule;
    rule.caption = f.warnsAs_.isEmpty() ? amountName(f.caption_) : f.warnsAs_;
    rule.decimals = f.decimals_;
    rule.capacity = layout_->at(layout_->require(field)).capacity;
    rule.emptyAsZero = f.emptyAsZero_;
    if (f.quantity_) {
        rule.normalise = f.leave_;
        rule.emptyAsZero = !f.blank_.isEmpty();
        rule.zero = f.blank_;
    }
    return rule;
}

void CardForm::installRules(const CardTables& t) {
    Parts& p = *p_;
    auto rankOf = [&](const CardField& f) {
        const CardField* home = &f;
        for (const Parts::Row& r : p.rows)
            if (!f.beside_.isEmpty() && r.desc->field_ == f.beside_) home = r.desc;
        const Parts::Section* s = p.sectionNamed(home->section_);
        return s ? s->desc.enterRank : 0;
    };

    // The Enter cycle of the header, each of its fields highlighted while it has the focus.
    std::vector<std::pair<int, QWidget*>> cycle;
    for (const Parts::Row& r : p.rows)
        if (isText(r.desc->kind_)) cycle.emplace_back(rankOf(*r.desc), r.control);
    std::stable_sort(cycle.begin(), cycle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    enterCycle_.clear();
    for (const auto& c : cycle) enterCycle_.push_back(c.second);
    if (t.focusLook == FocusLook::Frame)
        for (QWidget* f : enterCycle_) {
            QString base = f->objectName();
            if (base.startsWith(QLatin1String("txt"))) base = base.mid(3);
            addFocusHighlight(f, QStringLiteral("eff") + base);
        }
    if (t.enterMoves) enterChain(enterCycle_, true);

    for (const Parts::Row& r : p.rows) {
        const CardField& f = *r.desc;
        QWidget* c = r.control;
        if (f.kind_ == CardField::Kind::Command) continue;
        if (f.keys_) addKeyFilter(c, *f.keys_);
        auto* edit = qobject_cast<QLineEdit*>(c);
        if (has(f.casing_, Casing::UpperTrimWhileTyping)) upperTrimWhileTyping(c);
        if (edit && has(f.casing_, Casing::UpperOnKeyRelease)) upperOnKeyRelease(edit);
        if (edit && has(f.casing_, Casing::UpperTrimOnKeyRelease)) upperTrimOnKeyRelease(edit);
        if (edit && has(f.casing_, Casing::TrimOnKeyReleaseAndLeave)) trimOnKeyReleaseAndLeave(edit);
        if (has(f.casing_, Casing::UpperTrimOnLeave)) upperTrimOnLeave(c);
        if (auto* combo = qobject_cast<QComboBox*>(c)) clearSelectionOnFocus(combo);
        if (f.quantity_) {
            if (!edit) fail(this, QStringLiteral("a quantity needs a line edit: ") + f.field_);
            installQuantityField(edit, amountRule(f, f.field_));
        }
        if (f.amount_) installAmountField(edit, amountRule(f, f.field_));
        if (!f.hint_.isEmpty()) hint(c, f.hint_);
    }

    installLineRules();

    // Tab order: the table's order, then the lines, then the panel's commands.
    std::vector<QWidget*> tab;
    for (const Parts::Row& r : p.rows)
        if (r.desc->kind_ != CardField::Kind::Hidden) tab.push_back(r.control);
    p.lastHeaderTab = tab.empty() ? nullptr : tab.back();
    for (const auto& line : p.lines) tab.insert(tab.end(), line.begin(), line.end());
    tab.insert(tab.end(), p.panelCommands.begin(), p.panelCommands.end());
    for (size_t i = 0; i + 1 < tab.size(); ++i) setTabOrder(tab[i], tab[i + 1]);

    // The checks of a save, in order.
    std::vector<std::pair<int, const Parts::Row*>> required;
    for (size_t i = 0; i < p.rows.size(); ++i)
        if (!p.rows[i].desc->required_.isEmpty())
            required.emplace_back(
                p.rows[i].desc->requiredRank_ >= 0 ? p.rows[i].desc->requiredRank_ : 100000 + static_cast<int>(i),
                &p.rows[i]);
    std::stable_sort(required.begin(), required.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [rank, r] : required) {
        p.checks.push_back({r->control, r->desc->required_, false});
        if (!r->desc->dateMessage_.isEmpty()) p.checks.push_back({r->control, r->desc->dateMessage_, true});
    }
    for (const Parts::Row& r : p.rows)
        if (r.desc->required_.isEmpty() && !r.desc->dateMessage_.isEmpty())
            p.checks.push_back({r.control, r.desc->dateMessage_, true});

    if (!t.firstField.isEmpty()) {
        p.firstField = control(t.firstField);
        if (!p.firstField) fail(this, QStringLiteral("no first field ") + t.firstField);
    } else if (!enterCycle_.empty()) {
        p.firstField = enterCycle_.front();
    }
}

void CardForm::bindAll(const CardTables& t) {
    Parts& p = *p_;
    // The attachment labels, when the layout keeps attachments and the table
    // does not place them itself.
    bool attachments = !p.controls.count(QStringLiteral("File01"));
    for (int i = 1; i <= 3; ++i)
        for (const char* prefix : {"File", "Desc"})
            attachments = attachments && layout_->indexOf(QLatin1String(prefix) + RecordLayout::lineNo(i)) >= 0;
    if (attachments) {
        for (size_t i = 0; i < 3; ++i) {
            const QString nn = RecordLayout::lineNo(static_cast<int>(i) + 1);
            for (auto [labels, prefix] : {std::make_pair(&lblFiles, "File"), std::make_pair(&lblDescs, "Desc")}) {
                auto* l = new QLabel(this);
                l->setObjectName(QStringLiteral("lbl") + QLatin1String(prefix) + nn);
                l->hide();
                (*labels)[i] = l;
                p.controls[QLatin1String(prefix) + nn] = l;
            }
        }
    }

    binding_ = std::make_unique<RecordBinding>(*layout_);
    for (const auto& [field, control] : p.controls) binding_->bind(field, control, p.ownNames.count(field) > 0);
    for (const QString& field : t.notShown)
        if (layout_->indexOf(field) < 0) fail(this, QStringLiteral("no record field ") + field);
    QStringList missing;
    for (const QString& field : binding_->unbound())
        if (!t.notShown.contains(field) && !(p.waitingRows() && p.isLineField(field))) missing << field;
    if (!missing.isEmpty())
        fail(this, QStringLiteral("record fields without a control: ") + missing.join(QStringLiteral(", ")));

    // Every control named as a record field's control is one.
    std::set<const QWidget*> bound;
    for (const auto& [field, control] : p.controls) bound.insert(control);
    static const QRegularExpression fieldName(QStringLiteral("^(txt|mem|chk|lbl)[A-Z0-9]"));
    for (const QWidget* w : findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (!fieldName.match(name).hasMatch() || bound.count(w) || p.stateNames.count(name)) continue;
        fail(this, QStringLiteral("control named after no record field: ") + name);
    }
}

QLabel* CardForm::addStateLabel(const QString& name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->hide();
    p_->stateNames.insert(name);
    return l;
}

void CardForm::addOwnControl(const QString& name) { p_->stateNames.insert(name); }

// ---------------------------------------------------------------------------
// Commands of every card.

QWidget* CardForm::control(const QString& field) const {
    if (p_->waitingRows() && p_->isLineField(field)) const_cast<CardForm*>(this)->makeLines();
    const auto i = p_->controls.find(field);
    return i == p_->controls.end() ? nullptr : i->second;
}

QWidget* CardForm::section(const QString& name) const {
    for (const Parts::Section& s : p_->sections)
        if (s.desc.name == name) return s.frame;
    return nullptr;
}

QWidget* CardForm::sectionsArea() const { return p_->container; }
QWidget* CardForm::detailsPanel() const { return p_->details; }

void CardForm::showLines(int first, int last) {
    QGridLayout* grid = p_->lineGrid;
    if (!grid) return;
    p_->firstShown = first;
    p_->lastShown = last;
    if (p_->waitingRows()) return;
    for (int k = 0; k < grid->count(); ++k) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(k, &row, &column, &rows, &columns);
        QWidget* w = grid->itemAt(k)->widget();
        if (!w || row == 0) continue;  // the column headings
        w->setVisible(row >= first && row <= last);
    }
}

void CardForm::showDetails() {
    if (!p_->details) return;
    makeLines();
    p_->details->show();
    p_->details->raise();
}

void CardForm::hideDetails() {
    if (p_->details) p_->details->hide();
}

void CardForm::reveal(QWidget* field) {
    if (!p_->details) return;
    if (p_->details->isAncestorOf(field))
        p_->details->show();
    else
        hideDetails();
}

void CardForm::hint(QWidget* control, const QString& text) { addStatusHint(control, panInfo, text); }

void CardForm::showEvent(QShowEvent* e) {
    SectionForm::showEvent(e);
    // Every showing by the program starts from an empty card; a window that comes
    // back from the task bar keeps its card.
    if (!e->spontaneous()) clearCard();
}

void CardForm::clearCard() {
    hideDetails();
    binding_->clear();
    clearOwnFields();
    for (QLineEdit* e : p_->zeroAmounts) e->setText(kZero);
    for (QComboBox* c : p_->combos) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    lblPosizione->clear();
    if (p_->firstField) p_->firstField->setFocus(Qt::OtherFocusReason);
}

void CardForm::showRecord(const Record& record, qint64 position) { navigator_->show(record, position); }

void CardForm::setAttachments(const std::array<QString, 3>& files, const std::array<QString, 3>& descriptions) {
    for (size_t i = 0; i < 3; ++i) {
        if (lblFiles[i]) lblFiles[i]->setText(files[i]);
        if (lblDescs[i]) lblDescs[i]->setText(descriptions[i]);
    }
}

void CardForm::cmdNuovoClick() { clearCard(); }
void CardForm::cmdPrimoClick() { navigator_->first(); }
void CardForm::cmdIndietroClick() { navigator_->previous(); }
void CardForm::cmdAvantiClick() { navigator_->next(); }
void CardForm::cmdUltimoClick() { navigator_->last(); }
void CardForm::cmdEsciClick() { close(); }

void CardForm::cmdSalvaClick() {
    if (focusTaker_) focusTaker_->setFocus(Qt::OtherFocusReason);
    for (const Parts::Check& c : p_->checks) {
        const QString text = RecordBinding::text(c.field);
        const bool blank = trimBlanks(text).isEmpty();
        if (c.date ? blank || IsDate(text) : !blank) continue;
        Messages::warning(c.message, this);
        reveal(c.field);
        c.field->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Every amount must be a number that its record field holds.
    if (!amountFieldsReady(this, [this](QLineEdit* f) { reveal(f); })) return;
    for (QLineEdit* d : p_->dates) d->setText(normalisedDate(d->text()));
    for (QLineEdit* e : p_->zeroAmounts)
        if (trimBlanks(e->text()).isEmpty()) e->setText(kZero);
    navigator_->save();
}

void CardForm::cmdDuplicaClick() {
    if (trimBlanks(lblPosizione->text()).isEmpty()) {
        Messages::warning(QString::fromUtf8("Attenzione: la duplicazione di una scheda pu\u00f2 avvenire soltanto dopo "
                                            "che questa \u00e8 stata inserita in archivio."),
                          this);
        return;
    }
    // The archive is checked before the card changes, so a failure leaves the
    // stored card on screen as it was.
    if (Archive(archivePath_(), *layout_).count() < 0) {
        Messages::error(archiveErrorText(archivePath_()), this);
        return;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (lblFiles[i]) lblFiles[i]->clear();
        if (lblDescs[i]) lblDescs[i]->clear();
    }
    lblPosizione->clear();
    if (p_->firstField) p_->firstField->setFocus(Qt::OtherFocusReason);
    Messages::information(QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                                         "Al termine premere Salva per inserire la scheda in archivio."),
                          this);
}

}  // namespace kv
