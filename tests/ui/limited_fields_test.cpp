// A length limit never cuts a paste before it is trimmed. Over every form and
// dialog that has text fields, each field with a length limit (a typing limit,
// or a maximum length of the line edit, which would cut first) is found by
// walking the window's widgets, editable drop-downs included; a text at the
// limit pasted with a blank on each side (by Ctrl+V, Shift+Insert, the context
// menu and a drop) must give that text whole. Fields that take no paste, read-only
// ones (a date or a code picked from a list, a computed amount), are left out,
// and so are disabled ones, which take nothing until the program enables them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "app/cambiapassword.h"
#include "app/password.h"
#include "dialogs/aliquoteiva.h"
#include "dialogs/allegacartella.h"
#include "dialogs/carta.h"
#include "dialogs/codfisc.h"
#include "dialogs/codici.h"
#include "dialogs/esenzioni.h"
#include "dialogs/iban.h"
#include "dialogs/numerazionedoc.h"
#include "dialogs/numerazionexml.h"
#include "dialogs/partitaiva.h"
#include "documents/ddt.h"
#include "documents/importamagazzinodocumento.h"
#include "documents/preventivi.h"
#include "documents/trovadocumento.h"
#include "einvoice/expfatturexml.h"
#include "einvoice/fatturexml.h"
#include "einvoice/importadocumento.h"
#include "einvoice/importalav.h"
#include "einvoice/importamagazzino.h"
#include "einvoice/menuriepcosti.h"
#include "einvoice/statistiche.h"
#include "einvoice/trovafatturexml.h"
#include "registries/attrezzature.h"
#include "registries/clienti.h"
#include "registries/datipneumatici.h"
#include "registries/flotta.h"
#include "registries/fornitori.h"
#include "registries/giacenza.h"
#include "registries/magazzino.h"
#include "registries/menuriepilogo.h"
#include "registries/trovaattrezzature.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "registries/trovafornitori.h"
#include "registries/trovamagazzino.h"
#include "schedule/scadenzario.h"
#include "schedule/trovascadenzario.h"
#include "shortdocs/breve_dialogs.h"
#include "shortdocs/breve_form.h"
#include "shortdocs/importamagazzino_pb.h"
#include "shortdocs/trovabreve.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/amount_field.h"
#include "ui/forms.h"
#include "ui/text_rules.h"
#include "workcards/importamagazzinodoc.h"
#include "workcards/lavoro.h"
#include "workcards/menulavoro.h"
#include "workcards/menurieplavoro.h"
#include "workcards/trovalavoro.h"

using namespace kv;

namespace {

// A window shown for the walk: a module form (kept by Forms) or a dialog made
// for the test, which the pointer owns.
using WalkedWindow = std::shared_ptr<QWidget>;

struct WindowCase {
    const char* name;
    std::function<WalkedWindow()> open;
    // Fields the walk must reach (fields whose limit was once a maximum length).
    QStringList reaches = {};
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

template <class Form>
WalkedWindow walkedForm() {
    Form* f = Forms::get<Form>();
    f->show();
    return WalkedWindow(f, [](QWidget*) {});
}

template <class D>
WalkedWindow walkedDialog() {
    auto d = std::make_shared<D>(nullptr);
    d->show();
    return d;
}

// The invoice with its rows of goods and its summary made (they are made when
// first needed).
WalkedWindow walkedFattureXML() {
    WalkedWindow f = walkedForm<TfrmFattureXML>();
    auto* form = static_cast<TfrmFattureXML*>(f.get());
    (void)form->txtQuant[0];
    form->ensureSummary();
    return f;
}

template <class Form>
WalkedWindow walkedWithLines() {
    WalkedWindow f = walkedForm<Form>();
    (void)static_cast<Form*>(f.get())->txtQuant[0];
    return f;
}

WalkedWindow walkedCodici() {
    auto d = std::make_shared<TfrmCodici>(nullptr, CodeList::Provincia);
    d->show();
    return d;
}

WalkedWindow walkedEsenzioni() {
    auto d = std::make_shared<TfrmEsenzioni>(nullptr, TfrmEsenzioni::Member::Fatture);
    d->show();
    return d;
}

WalkedWindow walkedGiacenza() {
    auto d = std::make_shared<TfrmGiacenza>(nullptr, StockChange::Add);
    d->show();
    return d;
}

const WindowCase kWindows[] = {
    // The module forms.
    {"Clienti", walkedForm<TfrmClienti>},
    {"Flotta", walkedForm<TfrmFlotta>},
    {"Fornitori", walkedForm<TfrmFornitori>},
    {"Magazzino", walkedForm<TfrmMagazzino>},
    {"Attrezzature", walkedForm<TfrmAttrezzature>},
    {"Scadenzario", walkedForm<TfrmScadenzario>, {"txtAnno"}},
    {"Lavoro", walkedForm<TfrmLavoro>},
    {"MenuLavoro", walkedForm<TfrmMenuLavoro>, {"txtAnnoLavoro", "txtAnnoRiepLavoro"}},
    {"FattureXML", walkedFattureXML, {"txtCodFiscTra", "txtProgressivo", "RepRife01", "RepRife00N1"}},
    {"DDT", walkedWithLines<TfrmDDT>},
    {"Preventivi", walkedWithLines<TfrmPreventivi>},
    {"DDTBrevi", walkedWithLines<TfrmDDTBrevi>},
    {"PreventiviBrevi", walkedWithLines<TfrmPreventiviBrevi>},
    {"Statistiche", walkedForm<TfrmStatistiche>},
    {"MenuRiepCosti", walkedForm<TfrmMenuRiepCosti>},
    {"MenuRiepLavoro", walkedForm<TfrmMenuRiepLavoro>},
    {"MenuRiepilogo", walkedForm<TfrmMenuRiepilogo>},
    {"Password", walkedForm<TfrmPassword>},
    {"CambiaPassword", walkedForm<TfrmCambiaPassword>},
    // The dialogs.
    {"AliquoteIva", walkedDialog<TfrmAliquoteIva>},
    {"AllegaCartella", walkedDialog<TfrmAllegaCartella>},
    {"Carta", walkedDialog<TfrmCarta>},
    {"CodFisc", walkedDialog<TfrmCodFisc>},
    {"Iban", walkedDialog<TfrmIban>},
    {"PartitaIva", walkedDialog<TfrmPartitaIva>},
    {"Codici", walkedCodici},
    {"Esenzioni", walkedEsenzioni},
    {"NumerazioneDoc", walkedDialog<TfrmNumerazioneDoc>},
    {"NumerazioneXML", walkedDialog<TfrmNumerazioneXML>},
    {"Numerazione_PB", walkedDialog<TfrmNumerazione_PB>},
    {"DatiTrasporto_PB", walkedDialog<TfrmDatiTrasporto_PB>},
    {"DatiVeicolo_PB", walkedDialog<TfrmDatiVeicolo_PB>},
    {"DatiPneumatici", walkedDialog<TfrmDatiPneumatici>},
    {"Giacenza", walkedGiacenza},
    {"ExpFattureXML", walkedDialog<TfrmExpFattureXML>, {"txtDataInizio", "txtDataFine"}},
    {"ImportaLav", walkedDialog<TfrmImportaLav>, {"txtAnno"}},
    {"ImportaDDT", walkedDialog<TfrmImportaDDT>},
    {"ImportaPreventivi", walkedDialog<TfrmImportaPreventivi>},
    {"ImportaMagazzinoDoc", walkedDialog<TfrmImportaMagazzinoDoc>, {"txtQuant"}},
    {"ImportaMagazzino", walkedDialog<TfrmImportaMagazzino>, {"txtQuant"}},
    {"ImportaMagazzinoDDT", walkedDialog<TfrmImportaMagazzinoDDT>, {"txtQuant"}},
    {"ImportaMagazzinoPre", walkedDialog<TfrmImportaMagazzinoPre>, {"txtQuant"}},
    {"ImportaMagazzino_PB", walkedDialog<TfrmImportaMagazzino_PB>, {"txtQuant"}},
    {"TrovaClienti", walkedDialog<TfrmTrovaClienti>},
    {"TrovaFlotta", walkedDialog<TfrmTrovaFlotta>},
    {"TrovaFornitori", walkedDialog<TfrmTrovaFornitori>},
    {"TrovaMagazzino", walkedDialog<TfrmTrovaMagazzino>},
    {"TrovaAttrezzature", walkedDialog<TfrmTrovaAttrezzature>},
    {"TrovaScadenzario", walkedDialog<TfrmTrovaScadenzario>},
    {"TrovaLavoro", walkedDialog<TfrmTrovaLavoro>},
    {"TrovaFattureXML", walkedDialog<TfrmTrovaFattureXML>},
    {"TrovaDDT", walkedDialog<TfrmTrovaDDT>},
    {"TrovaPreventivi", walkedDialog<TfrmTrovaPreventivi>},
    {"TrovaDDT_PB", walkedDialog<TfrmTrovaDDT_PB>},
    {"TrovaPreventivi_PB", walkedDialog<TfrmTrovaPreventivi_PB>},
};

// The field's length limit: the smaller of its typing limit and its maximum
// length, -1 for none.
int walkedLimit(const QLineEdit* e) {
    int limit = typedLengthLimit(e);
    if (e->maxLength() < 32767 && (limit < 0 || e->maxLength() < limit)) limit = e->maxLength();
    return limit;
}

// A character that typing puts into the field as it is: a digit first in a
// field of a number, a date or a code, a capital letter first in the others.
QChar walkedFill(QLineEdit* e) {
    const bool number = holdsCode(e) || keepsTextWhole(e) || isNumberEntry(e);
    const QString candidates = number ? QStringLiteral("8W") : QStringLiteral("W8");
    for (const QChar c : candidates) {
        e->clear();
        QTest::keyClick(e, c.toLatin1());
        const bool taken = e->text() == QString(c);
        e->clear();
        if (taken) return c;
    }
    return QChar();
}

class LimitedFieldsTest : public kvtest::UiTest, public ::testing::WithParamInterface<WindowCase> {};

}  // namespace

TEST_P(LimitedFieldsTest, APasteAtTheLimitWithBlanksAroundGoesInWhole) {
    const WindowCase& c = GetParam();
    const WalkedWindow window = c.open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    kvtest::settle();

    QStringList walked;
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        const int limit = walkedLimit(e);
        if (limit <= 0) continue;
        const QString name = e->objectName().isEmpty() && qobject_cast<QComboBox*>(e->parentWidget())
                                 ? e->parentWidget()->objectName()
                                 : e->objectName();
        // Read-only: picked or computed, it takes no paste. Disabled: it takes
        // nothing until the program enables it.
        if (e->isReadOnly() || !e->isEnabled()) continue;
        walked << name;
        SCOPED_TRACE(name.toStdString() + " (limit " + std::to_string(limit) + ")");
        e->setFocus();
        const QChar fill = walkedFill(e);
        ASSERT_FALSE(fill.isNull()) << "neither a digit nor a letter can be typed";
        const QString whole(limit, fill);
        for (const kvtest::PasteWay& way : kvtest::pasteWays()) {
            SCOPED_TRACE(way.name);
            e->clear();
            e->setFocus();
            way.bring(e, QLatin1Char(' ') + whole + QLatin1Char(' '));
            EXPECT_EQ(e->text(), whole);
        }
        // Left empty, so that leaving it asks nothing.
        e->clear();
    }
    for (const QString& field : c.reaches) EXPECT_TRUE(walked.contains(field)) << field.toStdString() << " not walked";
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, LimitedFieldsTest, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });
