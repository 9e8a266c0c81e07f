// Nothing typed is lost at a save. Over every form that stores a record, each
// field that takes typing is typed one character past the width of its record
// field, and then once more at its start, as a user correcting the text would;
// the form is saved, emptied and its record loaded back from the archive. The
// field must show, before the save and after the reload, what was typed up to
// its width: the extra character is refused as it is typed, never taken in and
// then cut off the end (where the save would drop it with no word). A paste one
// character past the width is cut first, and the status text names what was
// left out.
//
// Amount fields are left out: a number is never cut, and the save refuses one
// that does not fit its field, naming it (amount_field.h). So are the fields
// that take no typing (a date or a code picked from a list, a computed amount).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <vector>

#include "common/record_layout.h"
#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "einvoice/fatturexml.h"
#include "registries/attrezzature.h"
#include "registries/clienti.h"
#include "registries/flotta.h"
#include "registries/fornitori.h"
#include "registries/magazzino.h"
#include "schedule/scadenzario.h"
#include "shortdocs/breve_form.h"
#include "support/test_support.h"
#include "ui/amount_field.h"
#include "ui/card_form.h"
#include "ui/card_navigator.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "ui/record_binding.h"
#include "ui/text_rules.h"
#include "workcards/lavoro.h"

using namespace kv;

namespace {

struct StoredFormCase {
    const char* name;
    // Shows the form ready for a new card, its archive in `folder`.
    std::function<CardForm*(const QString& folder)> open;
    // Values the program writes before the save, not typed: the amounts, dates
    // and choices that the save requires and checks.
    std::map<QString, QString> set = {};
};

void PrintTo(const StoredFormCase& c, std::ostream* os) { *os << c.name; }

template <class Form>
CardForm* shown(const QString&) {
    auto* f = Forms::get<Form>();
    f->show();
    return f;
}

CardForm* shownLavoro(const QString& folder) {
    auto* f = Forms::get<TfrmLavoro>();
    f->lblFile->setText(folder + QStringLiteral("/2026.lav"));
    f->show();
    return f;
}

CardForm* shownScadenzario(const QString&) {
    auto* f = Forms::get<TfrmScadenzario>();
    f->show();
    f->txtAnno->setText(QStringLiteral("2026"));
    QTest::mouseClick(f->btnApri, Qt::LeftButton);
    return f;
}

// The invoice with its summary of VAT made (made when first shown).
CardForm* shownFattura(const QString& folder) {
    auto* f = static_cast<TfrmFattureXML*>(shown<TfrmFattureXML>(folder));
    f->ensureSummary();
    return f;
}

const QString kDate = QStringLiteral("01/02/2026");

const StoredFormCase kForms[] = {
    {"Clienti", shown<TfrmClienti>},
    {"Flotta", shown<TfrmFlotta>},
    {"Fornitori", shown<TfrmFornitori>},
    {"Magazzino", shown<TfrmMagazzino>},
    {"Attrezzature", shown<TfrmAttrezzature>, {{"DataSca", kDate}}},
    {"Scadenzario",
     shownScadenzario,
     {{"Giorno", "07"}, {"Mese", "Marzo"}, {"OreApp", "09"}, {"MinutiApp", "30"}, {"Avviso", "10"}}},
    {"Lavoro", shownLavoro, {{"Data", kDate}}},
    {"FattureXML", shownFattura, {{"Data", kDate}, {"Quant01", "1"}, {"PrezzoUni01", "10"}}},
    {"DDT", shown<TfrmDDT>, {{"Data", kDate}, {"Quant01", "1"}, {"PrezzoUni01", "10"}}},
    {"Preventivi", shown<TfrmPreventivi>, {{"Data", kDate}, {"Quant01", "1"}, {"PrezzoUni01", "10"}}},
    {"DDTBrevi", shown<TfrmDDTBrevi>, {{"Data", kDate}}},
    {"PreventiviBrevi", shown<TfrmPreventiviBrevi>, {{"Data", kDate}}},
};

// The line edit that takes the typing of a field's control (a line edit, or an
// editable drop-down), or nullptr.
QLineEdit* typedEdit(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->isEditable() ? combo->lineEdit() : nullptr;
    return qobject_cast<QLineEdit*>(control);
}

// The character that typing puts into the field as it is: a capital letter, or
// a digit where the field takes none; a null character where it takes neither.
QChar typedFill(QWidget* control, QLineEdit* edit) {
    for (const QChar c : QStringLiteral("W8")) {
        edit->clear();
        QTest::keyClick(control, c.toLatin1());
        const bool taken = edit->text() == QString(c);
        edit->clear();
        if (taken) return c;
    }
    return QChar();
}

struct TypedField {
    QString field;
    QWidget* control;
    QLineEdit* edit;
    QString shown;  // what the field showed once typed
};

class StoredWidthTest : public kvtest::UiTest, public ::testing::WithParamInterface<StoredFormCase> {};

}  // namespace

TEST_P(StoredWidthTest, EveryFieldShowsAfterTheReloadWhatWasTypedUpToItsWidth) {
    const StoredFormCase& c = GetParam();
    CardForm* form = c.open(dir.path());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    kvtest::settle();
    const RecordLayout& layout = form->binding().layout();

    std::vector<TypedField> typed;
    for (const RecordLayout::Field& f : layout.fields()) {
        // Line controls made on demand are made when first asked for by name; the
        // invoice's summary names its controls as the record names its fields.
        namedControl(form, QStringLiteral("txt") + f.name);
        QWidget* control = form->binding().control(f.name);
        if (!control) control = namedControl(form, f.name);
        QLineEdit* edit = control ? typedEdit(control) : nullptr;
        if (!edit || edit->isReadOnly() || !edit->isEnabled() || keepsTextWhole(edit)) continue;
        if (c.set.count(f.name)) continue;
        SCOPED_TRACE(f.name.toStdString() + " (width " + std::to_string(f.capacity) + ")");
        control->setFocus();
        const QChar fill = typedFill(control, edit);
        ASSERT_FALSE(fill.isNull()) << "neither a letter nor a digit can be typed";
        const QString text(f.capacity, fill);
        // The character past the width: another one of the same kind.
        const QChar extra = fill.isDigit() ? QLatin1Char('7') : QLatin1Char('X');
        const QString past = text + extra;
        // A paste one character past the width.
        QApplication::clipboard()->setText(past);
        QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
        const int kept = static_cast<int>(edit->text().size());
        EXPECT_EQ(edit->text(), text.left(kept));
        EXPECT_LE(kept, f.capacity);
        QLabel* status = statusLabelOf(edit);
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->text(), QString::fromUtf8("Il campo accetta al massimo %1 caratteri: \"%2\" non \u00e8 stato "
                                                    "inserito.")
                                      .arg(kept)
                                      .arg(past.mid(kept)));
        edit->clear();
        // One character past the width at the end, then one at the start.
        QTest::keyClicks(control, past);
        QTest::keyClick(control, Qt::Key_Home);
        QTest::keyClick(control, extra.toLatin1());
        // What typing stops at (a form may take fewer characters than the record
        // keeps): the start of what was typed, never beyond the width.
        EXPECT_EQ(edit->text(), text.left(edit->text().size()));
        EXPECT_GT(edit->text().size(), 0);
        EXPECT_LE(edit->text().size(), f.capacity);
        typed.push_back({f.name, control, edit, edit->text()});
    }
    ASSERT_FALSE(typed.empty());
    for (const auto& [field, value] : c.set)
        RecordBinding::setText(namedControl(form, QStringLiteral("txt") + field), value);

    auto* save = qobject_cast<QPushButton*>(namedControl(form, QStringLiteral("cmdSalva")));
    ASSERT_NE(save, nullptr);
    messages.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{form->navigator().insertedText});

    // Emptied, and loaded back from the archive.
    for (const TypedField& t : typed) t.edit->clear();
    messages.clear();
    QTest::mouseClick(namedControl(form, QStringLiteral("cmdPrimo")), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    for (const TypedField& t : typed) EXPECT_EQ(t.edit->text(), t.shown) << t.field.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryForm, StoredWidthTest, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });
