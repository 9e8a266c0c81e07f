#pragma once
// The card-form base: a form that shows one record of an archive at a time,
// built from tables.
//
//  - A table of sections (name, title, style) says where the fields go.
//  - A table of fields: the record field a control holds (the control is named
//    "txt" / "chk" / "lbl" + field, the rule of RecordBinding), its caption and
//    section, the kind of control, the key rule, the casing rules, the amount
//    rule, the required-field message and its place in the Enter cycle. The
//    capacity of every field and the typing limit of every control come from the
//    record layout: no control takes more than its record field keeps.
//  - A table of commands (name, caption, hint, handler, place). Without a
//    handler of its own a command runs the form's slot named after it plus
//    "Click" (cmdSalva -> cmdSalvaClick()).
//  - A line table: the columns of a grid of numbered lines, once; the base makes
//    one row of controls per line the layout holds (txtQuant01 .. txtQuant20).
//
// Binding is explicit and checked when the form is built: a table row naming no
// field of the layout, a layout field with no control (and not declared as shown
// nowhere), or a control named after no field throws std::logic_error at once.
//
// What every card form shares is done here once: the controls and their rules
// (typing limit, Windows-1252 only, program text cut to capacity, key filters,
// casing, amount fields, free-text combos that never complete, focus highlight,
// Enter cycle, tab order, status hints), the position label and the navigation
// commands, saving after the required-field and amount checks, clearing the card
// when the form is shown, the six hidden attachment labels, duplicating a card,
// and the status text with its clearing.
//
// Two frames are offered: the registry cards' command column (commands on the
// left, sections below each other, the arrows under them) and the toolbar frame
// of the work documents (commands in rows at the top, a strip of header fields,
// sections side by side, the lines on a details panel over them).
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/numbers.h"
#include "common/record_layout.h"
#include "ui/field_helpers.h"
#include "ui/modal.h"
#include "ui/section_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class CardNavigator;
class RecordBinding;
struct AmountRule;

// The casing and trimming rules of a field (text_rules.h), installed in this order.
enum class Casing : unsigned {
    None = 0,
    UpperTrimWhileTyping = 1,      // upperTrimWhileTyping
    UpperOnKeyRelease = 2,         // upperOnKeyRelease
    UpperTrimOnKeyRelease = 4,     // upperTrimOnKeyRelease
    TrimOnKeyReleaseAndLeave = 8,  // trimOnKeyReleaseAndLeave
    UpperTrimOnLeave = 16,         // upperTrimOnLeave
};
constexpr Casing operator|(Casing a, Casing b) {
    return static_cast<Casing>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Where a group of fields stands and how it lays them out.
struct CardSection {
    enum class Style {
        Grid,    // a framed box with a title; pairs of caption and field in a grid, two pairs a row
        Column,  // a framed column with a title; one field a row, captions on the left
        Strip,   // a line of captions and fields, without a title
    };
    QString name;
    QString title;
    Style style = Style::Grid;
    // Sections of a lower rank come first in the Enter cycle; fields of sections
    // of the same rank keep the table's order.
    int enterRank = 0;
    // Side by side, a grid's captions wrap onto two lines at most: for sections
    // whose rows have no height to spare for a third.
    bool twoLineCaptions = false;

    static CardSection grid(const QString& name, const QString& title) { return {name, title, Style::Grid}; }
    static CardSection column(const QString& name, const QString& title) { return {name, title, Style::Column}; }
    static CardSection strip(const QString& name) { return {name, QString(), Style::Strip}; }
    CardSection& enterAt(int rank) {
        enterRank = rank;
        return *this;
    }
    CardSection& captionsOnTwoLines() {
        twoLineCaptions = true;
        return *this;
    }
};

// The controls of one line column (index 0 = line 01) of a grid whose rows are
// made on demand (CardLines::onDemand): any use of a control, or of the whole
// column, makes every row first. Until then every line is empty.
template <class W, size_t N>
class LineControls {
public:
    W* operator[](size_t i) const {
        make();
        return items_[i];
    }
    typename std::array<W*, N>::const_iterator begin() const {
        make();
        return items_.begin();
    }
    typename std::array<W*, N>::const_iterator end() const {
        make();
        return items_.end();
    }
    static constexpr size_t size() { return N; }
    // Whether the rows are made; asking makes nothing.
    bool made() const { return items_[0] != nullptr; }

private:
    friend class CardField;
    void make() const {
        if (!items_[0] && maker_) maker_();
    }
    std::array<W*, N> items_{};
    std::function<void()> maker_;
};

// One row of the field table, or one column of a line table. The field table's
// order is the tab order; the text controls in it form the Enter cycle (see
// CardSection::enterRank).
class CardField {
public:
    enum class Kind {
        Edit,      // a line edit
        LongText,  // a line edit that shows its text over a few lines (WrappedLineEdit)
        Combo,     // a free-text combo with a list of items
        Check,     // a check box holding a "Sì"/"No" flag
        Hidden,    // a hidden label
        Command,   // not a field: a command of the command table placed here, or a
                   // button on every line
    };

    static CardField edit(QLineEdit*& member, const QString& field, const QString& caption);
    static CardField longText(QLineEdit*& member, const QString& field, const QString& caption, int lines);
    static CardField combo(QComboBox*& member, const QString& field, const QString& caption, const QStringList& items);
    static CardField check(QCheckBox*& member, const QString& field, const QString& text);
    static CardField edit(const QString& field, const QString& caption);
    static CardField hidden(const QString& field);
    static CardField command(const QString& name);

    // Line columns: the record fields prefix + "01" .. prefix + "NN" (N from the
    // layout) under `heading`, kept in `members` (index 0 = line 01); or a button
    // named prefix + line number on every line, running handler(line).
    template <size_t N>
    static CardField lineEdit(std::array<QLineEdit*, N>& members, const QString& prefix, const QString& heading) {
        return CardField(Kind::Edit, prefix, heading, members.data(), N);
    }
    template <size_t N>
    static CardField lineCombo(std::array<QComboBox*, N>& members, const QString& prefix, const QString& heading) {
        return CardField(Kind::Combo, prefix, heading, members.data(), N);
    }
    template <size_t N>
    static CardField lineCheck(std::array<QCheckBox*, N>& members, const QString& prefix, const QString& heading) {
        return CardField(Kind::Check, prefix, heading, members.data(), N);
    }
    template <size_t N>
    static CardField lineEdit(LineControls<QLineEdit, N>& members, const QString& prefix, const QString& heading) {
        return onDemand(CardField(Kind::Edit, prefix, heading, members.items_.data(), N), members);
    }
    template <size_t N>
    static CardField lineCombo(LineControls<QComboBox, N>& members, const QString& prefix, const QString& heading) {
        return onDemand(CardField(Kind::Combo, prefix, heading, members.items_.data(), N), members);
    }
    template <size_t N>
    static CardField lineCheck(LineControls<QCheckBox, N>& members, const QString& prefix, const QString& heading) {
        return onDemand(CardField(Kind::Check, prefix, heading, members.items_.data(), N), members);
    }
    template <size_t N>
    static CardField lineCommand(LineControls<QPushButton, N>& members, const QString& prefix, const QString& caption,
                                 std::function<void(int)> handler) {
        CardField c = onDemand(CardField(Kind::Command, prefix, caption, members.items_.data(), N), members);
        c.lineHandler_ = std::move(handler);
        return c;
    }
    template <size_t N>
    static CardField lineCommand(std::array<QPushButton*, N>& members, const QString& prefix, const QString& caption,
                                 std::function<void(int)> handler) {
        CardField c(Kind::Command, prefix, caption, members.data(), N);
        c.lineHandler_ = std::move(handler);
        return c;
    }

    // The control's name where the form gives it one of its own ("txtOggetto" for
    // the field "Aspetto"); otherwise the binding's rule ("txt" + field).
    CardField& named(const QString& control) { return set(control_, control); }

    // Placement: the section, and in a grid section the row and the pair column (0 or 1).
    CardField& in(const QString& section) { return set(section_, section); }
    CardField& at(const QString& section, int row, int column) {
        return set(column_, column).set(row_, row).in(section);
    }
    // Grid: the field takes the whole row; or its caption stands on the row and the
    // field across the next.
    CardField& wide() { return set(wide_, true); }
    CardField& below() { return set(below_, true); }
    // Stands after the control of `field`, its caption before it.
    CardField& beside(const QString& field) { return set(beside_, field); }
    // The width that shows `sample` whole (fitFieldTo); a line column's largest width,
    // or the column that takes the spare width.
    CardField& typical(const QString& sample) { return set(typical_, sample); }
    // A text right after the control: its unit ("%", "pezzi rimasti.").
    CardField& unit(const QString& text) { return set(unit_, text); }
    CardField& maxWidth(int width) { return set(maxWidth_, width); }
    CardField& stretch() { return set(stretch_, true); }

    // Entry rules: the key filter and the casing rules.
    CardField& keys(KeyRule rule) { return set(keys_, std::optional<KeyRule>(rule)); }
    CardField& casing(Casing rules) { return set(casing_, rules); }
    // An amount field (amount_field.h) of `decimals` decimals, named in its
    // warnings by its caption without a closing colon (on a line: "<heading> della
    // riga <n>", or as lineWarnsAs says). A blank amount becomes "0,00" when
    // `emptyAsZero`: on leaving, on a new card and when the card is stored.
    CardField& amount(int decimals, bool emptyAsZero = false) {
        return set(amount_, true).set(decimals_, decimals).set(emptyAsZero_, emptyAsZero);
    }
    // A quantity or a count typed in digits (amount_field.h,
    // installQuantityField): an amount field of whole numbers. Leaving it gives
    // `leave`(text) (by default a text of digits only stays, see checkCount); a
    // blank field becomes `blank`. A text that `leave` cannot take stays as
    // typed, and saving refuses it naming the field.
    CardField& quantity(std::function<AmountCheck(const QString&)> leave = {}, const QString& blank = QString()) {
        return set(quantity_, true).set(leave_, std::move(leave)).set(blank_, blank);
    }
    // The name of an amount or quantity field in its warnings, where its caption
    // does not serve ("Avviso sottoscorta" for "Avviso sottoscorta n.").
    CardField& warnsAs(const QString& name) { return set(warnsAs_, name); }
    // The name of a line column's amount on line `line` (1..N) in its warnings,
    // where the form names its lines otherwise ("Quant. della linea 3").
    CardField& lineWarnsAs(std::function<QString(int line)> name) { return set(lineWarnsAs_, std::move(name)); }
    // Saving refuses a blank field with `message`. Required fields are checked in
    // the table's order, or in the order of their ranks where the form gives them.
    CardField& required(const QString& message, int rank = -1) {
        return set(required_, message).set(requiredRank_, rank);
    }
    // A date: saving refuses a text that is no date with `message` (checked right
    // after the field's required check) and stores it as "dd/mm/yyyy".
    CardField& date(const QString& message) { return set(dateMessage_, message); }
    // The status text shown while the mouse is over the control.
    CardField& hint(const QString& text) { return set(hint_, text); }

private:
    friend class CardForm;
    CardField(Kind kind, const QString& field, const QString& caption)
        : kind_(kind), field_(field), caption_(caption) {}
    template <class W>
    CardField(Kind kind, const QString& prefix, const QString& heading, W** members, size_t count)
        : kind_(kind),
          field_(prefix),
          caption_(heading),
          storeLine_([members](int i, QWidget* w) { members[i] = static_cast<W*>(w); }),
          lines_(static_cast<int>(count)) {}
    template <class T, class V>
    CardField& set(T& member, V&& value) {
        member = std::forward<V>(value);
        return *this;
    }
    bool isLineColumn() const { return static_cast<bool>(storeLine_); }
    template <class W, size_t N>
    static CardField onDemand(CardField c, LineControls<W, N>& members) {
        c.setMaker_ = [&members](std::function<void()> maker) { members.maker_ = std::move(maker); };
        return c;
    }

    Kind kind_;
    QString field_;  // the record field; a command's name; a line column's prefix
    QString control_;
    QString caption_;
    QStringList items_;
    std::function<void(QWidget*)> store_;           // into the form's member
    std::function<void(int, QWidget*)> storeLine_;  // line index, control
    std::function<void(int)> lineHandler_;
    std::function<void(std::function<void()>)> setMaker_;  // of a column kept in LineControls
    int lines_ = 1;                                        // of a long text; of a line column, the lines the form keeps
    QString section_;
    int row_ = -1;
    int column_ = 0;
    bool wide_ = false;
    bool below_ = false;
    QString beside_;
    QString typical_;
    QString unit_;
    int maxWidth_ = 0;
    bool stretch_ = false;
    std::optional<KeyRule> keys_;
    Casing casing_ = Casing::None;
    bool amount_ = false;
    int decimals_ = 2;
    bool emptyAsZero_ = false;
    bool quantity_ = false;
    std::function<AmountCheck(const QString&)> leave_;
    QString blank_;
    QString warnsAs_;
    std::function<QString(int)> lineWarnsAs_;
    QString required_;
    int requiredRank_ = -1;
    QString dateMessage_;
    QString hint_;
};

// One row of the command table.
class CardCommand {
public:
    enum class Place {
        Bar,         // the frame's commands: the column, or a row of the toolbar
        Navigation,  // the arrows around the position label
        Beside,      // a small button after a field's control
        Table,       // where a CardField::command row puts it
        Panel,       // the buttons of the details panel
    };
    CardCommand(const QString& name, const QString& caption, const QString& hint)
        : name_(name), caption_(caption), hint_(hint) {}

    // The member that keeps the button.
    CardCommand& into(QPushButton*& member) { return set(member_, &member); }
    // Toolbar frame: the row of the toolbar (0 or 1); `right` puts it after the stretch.
    CardCommand& bar(int row, bool right = false) { return set(place_, Place::Bar).set(row_, row).set(right_, right); }
    CardCommand& navigation() { return set(place_, Place::Navigation); }
    CardCommand& beside(const QString& field) { return set(place_, Place::Beside).set(field_, field); }
    CardCommand& inTable() { return set(place_, Place::Table); }
    CardCommand& onPanel() { return set(place_, Place::Panel); }
    // Runs `handler` instead of the form's slot named after the command.
    CardCommand& handler(std::function<void()> handler) { return set(handler_, std::move(handler)); }
    const QString& name() const { return name_; }

private:
    friend class CardForm;
    template <class T, class V>
    CardCommand& set(T& member, V&& value) {
        member = std::forward<V>(value);
        return *this;
    }
    QString name_;
    QString caption_;
    QString hint_;
    QPushButton** member_ = nullptr;
    Place place_ = Place::Bar;
    int row_ = 0;
    bool right_ = false;
    QString field_;
    std::function<void()> handler_;
};

// A grid of numbered lines on the details panel, from a table of line columns
// (CardField::lineEdit, lineCheck, lineCommand). On a line, Enter moves along its
// fields and does nothing on the last one.
struct CardLines {
    QString title;
    std::vector<CardField> columns;
    // The rows are made the first time the lines are used (the panel shown, a
    // control of a line asked for by the program or by name, a record with lines
    // shown), so that the form opens quickly; the columns must be kept in
    // LineControls. The form's own set-up of the rows goes in setUpLines().
    bool onDemand = false;
    // Enter moves along a line; a form whose Enter never moves the focus says false.
    bool enterAlongLines = true;
};

// What a tax-code field must show whole (CardField::typical): sixteen letters and
// digits, the letters among the widest that a code holds.
QString widestTaxCode();

// How a form shows the header field that has the focus.
enum class FocusLook {
    // A yellow frame (eff + the field's name) behind the field while it has the focus.
    Frame,
    // Every header text field alice blue within a sky-blue border, and yellow while
    // it has the focus; the line fields keep the standard look.
    Painted,
};

// Everything a card form is built from.
struct CardTables {
    std::vector<CardSection> sections;
    std::vector<CardCommand> commands;
    std::vector<CardField> fields;
    std::optional<CardLines> lines;
    // Record fields that the form deliberately shows nowhere.
    QStringList notShown;
    // The field a new card starts in; the first of the Enter cycle unless given.
    QString firstField;
    // What a failed save says was not saved ("la scheda cliente"); "la scheda
    // corrente" unless given.
    QString cardName;
    FocusLook focusLook = FocusLook::Frame;
    // Enter moves along the header's Enter cycle; a form whose Enter never moves
    // the focus says false (and CardLines::enterAlongLines false for its lines).
    bool enterMoves = true;
    // The status text in white on a blue band along the foot of the form.
    bool statusBand = false;
};

class CardForm : public SectionForm, public ControlsOnDemand {
    Q_OBJECT
public:
    enum class Frame { CommandColumn, Toolbar };
    ~CardForm() override;

    QLabel* lblPosizione = nullptr;
    QLabel* panInfo = nullptr;
    // The attachment labels lblFile01..03 and lblDesc01..03 (hidden), when the
    // layout has the fields File01..03 and Desc01..03.
    std::array<QLabel*, 3> lblFiles{};
    std::array<QLabel*, 3> lblDescs{};
    // The commands whose handlers the base gives, when the command table has them.
    QPushButton* cmdNuovo = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdDuplica = nullptr;
    QPushButton* cmdPrimo = nullptr;
    QPushButton* cmdIndietro = nullptr;
    QPushButton* cmdAvanti = nullptr;
    QPushButton* cmdUltimo = nullptr;
    QPushButton* cmdEsci = nullptr;

    CardNavigator& navigator() { return *navigator_; }
    const RecordBinding& binding() const { return *binding_; }
    // The text controls of the header (not the lines) in the Enter cycle's order.
    const std::vector<QWidget*>& entryFields() const { return enterCycle_; }
    // Shows a record that a search or list dialog has read, as the stored card at
    // `position`.
    void showRecord(const Record& record, qint64 position);
    // Puts what the attachments dialog returned into the six attachment labels.
    void setAttachments(const std::array<QString, 3>& files, const std::array<QString, 3>& descriptions);

public slots:
    // Clears the card for a new one.
    virtual void cmdNuovoClick();
    // Stores the card: the field being edited is left first (see setFocusTaker),
    // then the required fields and dates are checked in order, then the amounts
    // (amountFieldsReady); dates are stored as "dd/mm/yyyy" and blank amounts that
    // are empty-as-zero as "0,00".
    virtual void cmdSalvaClick();
    // Duplicate: a card that is not stored yet gets the warning; otherwise, once the
    // archive is known to be reachable, the position and the six attachment labels
    // are emptied (the other fields stay), the focus goes to the first field and the
    // notice says that the next save stores a new card. On an archive failure the
    // error is shown and the card stays as it was.
    void cmdDuplicaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdEsciClick();

protected:
    CardForm(const RecordLayout& layout, std::function<QString()> archivePath, Frame frame, QWidget* parent = nullptr);

    // Builds the form from its tables (see above); throws std::logic_error when
    // the tables and the layout do not match.
    void build(const CardTables& tables);

    // Empties the card: details panel closed, every bound control empty, the
    // empty-as-zero amounts "0,00", no item chosen in the combos, no position,
    // the focus on the first field.
    void clearCard();
    // A hidden label that holds the form's own state, not a record field.
    QLabel* addStateLabel(const QString& name, const QString& text = QString());
    // A control of the form's own, named like a record field's control but not
    // bound by the base (a field the form holds itself, or a text that is no
    // record field): registered before build().
    void addOwnControl(const QString& name);
    // The record fields the form shows itself (declared in CardTables::notShown):
    // the base calls these when a record is shown, when the card is stored and
    // when the card is cleared.
    virtual void showOwnFields(const Record&) {}
    virtual void fillOwnFields(Record&) const {}
    virtual void clearOwnFields() {}
    // A control that takes the focus before a save, so that the field being
    // edited runs its leave rules first.
    void setFocusTaker(QWidget* taker) { focusTaker_ = taker; }
    // The control of a field, or nullptr.
    QWidget* control(const QString& field) const;
    // A section's frame by name, the frame holding the side-by-side sections, and
    // the details panel with the lines (toolbar frame).
    QWidget* section(const QString& name) const;
    QWidget* sectionsArea() const;
    QWidget* detailsPanel() const;
    void showDetails();
    void hideDetails();
    // Shows lines first..last of the line grid, with their numbers, and hides the
    // others: the page of lines on view.
    void showLines(int first, int last);
    // Makes the rows of a grid made on demand, once; then calls setUpLines().
    void makeLines();
    // The form's own set-up of the rows of a grid made on demand.
    virtual void setUpLines() {}
    void makeControlNamed(const QString& name) override;
    void hint(QWidget* control, const QString& text);
    // Runs the dialog D on the form with the caller token `token` in its
    // lblMemory: what the dialog picks comes back through the token's writer.
    template <class D>
    void runWithToken(const QString& token) {
        runDialog<D>(this, [&token](D* d) { d->lblMemory->setText(token); });
    }

    void showEvent(QShowEvent* e) override;

private:
    struct Parts;
    void buildFrame(const CardTables& t);
    void buildSections(const CardTables& t);
    void buildCommands(const CardTables& t);
    void buildFields(const CardTables& t);
    void placeFields(const CardTables& t);
    void buildLines(const CardTables& t);
    void makeRows();
    void installLineRules();
    // The amount rule of the amount or quantity field `f`, stored in `field`.
    AmountRule amountRule(const CardField& f, const QString& field) const;
    bool hasLines(const Record& record) const;
    void installRules(const CardTables& t);
    void bindAll(const CardTables& t);
    void connectCommand(const CardCommand& c, QPushButton* b);
    void reveal(QWidget* field);

    const RecordLayout* layout_;
    Frame frame_;
    std::unique_ptr<RecordBinding> binding_;
    std::unique_ptr<CardNavigator> navigator_;
    std::function<QString()> archivePath_;
    std::vector<QWidget*> enterCycle_;
    QWidget* focusTaker_ = nullptr;
    std::unique_ptr<Parts> p_;
};

}  // namespace kv
