// Escape closes every dialog of the program as its "Annulla", "Chiudi" or
// "Esci" button does, wherever the focus is in it: the same questions, the
// same messages, the same result, the same windows left on screen. Each
// window is opened once and closed by its button, then opened again for
// every widget that takes the focus and closed by Escape pressed there; no
// field may keep the key for itself (the keys typed next would go into a
// dialog that should have closed).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/cambiapassword.h"
#include "app/menufatturexml.h"
#include "app/menupreventivi.h"
#include "app/password.h"
#include "dialogs/aliquoteiva.h"
#include "dialogs/allegacartella.h"
#include "dialogs/calendario.h"
#include "dialogs/carta.h"
#include "dialogs/codfisc.h"
#include "dialogs/codici.h"
#include "dialogs/esenzioni.h"
#include "dialogs/guida.h"
#include "dialogs/iban.h"
#include "dialogs/info.h"
#include "dialogs/logo.h"
#include "dialogs/numerazionedoc.h"
#include "dialogs/numerazionexml.h"
#include "dialogs/partitaiva.h"
#include "dialogs/splash.h"
#include "documents/expdocumento.h"
#include "documents/importamagazzinodocumento.h"
#include "documents/stampadocumento.h"
#include "documents/trovadocumento.h"
#include "einvoice/expfatturexml.h"
#include "einvoice/importadocumento.h"
#include "einvoice/importalav.h"
#include "einvoice/importamagazzino.h"
#include "einvoice/istruzioni.h"
#include "einvoice/menuriepcosti.h"
#include "einvoice/riepcosti.h"
#include "einvoice/sospese.h"
#include "einvoice/statistiche.h"
#include "einvoice/stampafat.h"
#include "einvoice/trovafatturexml.h"
#include "registries/datipneumatici.h"
#include "registries/disponibili.h"
#include "registries/expattrezzature.h"
#include "registries/expclienti.h"
#include "registries/expflotta.h"
#include "registries/expfornitori.h"
#include "registries/expmagazzino.h"
#include "registries/giacenza.h"
#include "registries/menuriepilogo.h"
#include "registries/ricontatta.h"
#include "registries/ricontattafor.h"
#include "registries/riepilogo.h"
#include "registries/scadenze.h"
#include "registries/sottoscorta.h"
#include "registries/trovaattrezzature.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "registries/trovafornitori.h"
#include "registries/trovamagazzino.h"
#include "registries/valoretotale.h"
#include "schedule/confermati.h"
#include "schedule/grigliascadenze.h"
#include "schedule/scadenza_record.h"
#include "schedule/scadenzario.h"
#include "schedule/trovascadenzario.h"
#include "shortdocs/breve_dialogs.h"
#include "shortdocs/expbreve.h"
#include "shortdocs/importamagazzino_pb.h"
#include "shortdocs/sospesibreve.h"
#include "shortdocs/stampa_pb.h"
#include "shortdocs/trovabreve.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "workcards/anteprimalav.h"
#include "workcards/crea_pdf_lav.h"
#include "workcards/dariconsegnare.h"
#include "workcards/explavoro.h"
#include "workcards/importamagazzinodoc.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_record.h"
#include "workcards/menulavoro.h"
#include "workcards/menurieplavoro.h"
#include "workcards/rieplavoro.h"
#include "workcards/stampadet.h"
#include "workcards/stampalav.h"
#include "workcards/trovalavoro.h"
#include "window_inputs.h"

using namespace kv;
using kvtest::incomePeriod;
using kvtest::openScheduleYear;
using kvtest::openWorkCardYear;
using kvtest::workCardPeriod;

namespace {
namespace escape_closes {

// What must hold once the window has closed, by its button or by Escape.
enum class After {
    Rejected,     // a dialog: hidden, its result "rejected"
    Quits,        // the login window: the program is asked to end
    BackToLogin,  // the password change: hidden, the login window shown again
    Closed,       // a full-screen window of a section: hidden (its close shows the main menu)
};

struct Case {
    const char* name;
    std::function<QWidget*()> make;  // the window, not shown yet
    const char* button;              // object name of the button Escape acts as
    After after = After::Rejected;
    std::function<void()> prepare = [] {};  // what the window reads from other forms
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

template <class D>
std::function<QWidget*()> made() {
    return [] { return new D(nullptr); };
}

const Case kCases[] = {
    // The checks, settings and pickers.
    {"CodFisc", made<TfrmCodFisc>(), "btnChiudi"},
    {"PartitaIva", made<TfrmPartitaIva>(), "btnChiudi"},
    {"Carta", made<TfrmCarta>(), "btnChiudi"},
    {"Iban", made<TfrmIban>(), "btnChiudi"},
    {"AliquoteIva", made<TfrmAliquoteIva>(), "btnAnnulla"},
    {"AllegaCartella", made<TfrmAllegaCartella>(), "btnAnnulla"},
    {"Calendario", made<TfrmCalendario>(), "btnAnnulla"},
    {"Logo", made<TfrmLogo>(), "btnAnnulla"},
    {"NumerazioneDoc", made<TfrmNumerazioneDoc>(), "btnAnnulla"},
    {"NumerazioneXML", made<TfrmNumerazioneXML>(), "btnAnnulla"},
    {"Numerazione_PB", made<TfrmNumerazione_PB>(), "btnAnnulla"},
    {"DatiTrasporto_PB", made<TfrmDatiTrasporto_PB>(), "btnAnnulla"},
    {"DatiVeicolo_PB", made<TfrmDatiVeicolo_PB>(), "btnAnnulla"},
    {"DatiPneumatici", made<TfrmDatiPneumatici>(), "btnAnnulla"},
    {"Giacenza", [] { return new TfrmGiacenza(nullptr, StockChange::Add); }, "btnChiudi"},
    {"Codici", [] { return new TfrmCodici(nullptr, CodeList::Provincia); }, "btnChiudi"},
    {"Esenzioni", [] { return new TfrmEsenzioni(nullptr, TfrmEsenzioni::Member::Fatture); }, "btnChiudi"},
    // The about, credits and help boxes.
    {"Info", made<TfrmInfo>(), "btnChiudi"},
    {"Splash", made<TfrmSplash>(), "btnChiudi"},
    {"Guida", made<TfrmGuida>(), "btnChiudi"},
    {"Istruzioni", made<TfrmIstruzioni>(), "btnChiudi"},
    // The searches and the imports.
    {"TrovaClienti", made<TfrmTrovaClienti>(), "btnAnnulla"},
    {"TrovaFlotta", made<TfrmTrovaFlotta>(), "btnAnnulla"},
    {"TrovaFornitori", made<TfrmTrovaFornitori>(), "btnAnnulla"},
    {"TrovaMagazzino", made<TfrmTrovaMagazzino>(), "btnAnnulla"},
    {"TrovaAttrezzature", made<TfrmTrovaAttrezzature>(), "btnAnnulla"},
    {"TrovaScadenzario", made<TfrmTrovaScadenzario>(), "btnAnnulla"},
    {"TrovaLavoro", made<TfrmTrovaLavoro>(), "btnAnnulla"},
    {"TrovaFattureXML", made<TfrmTrovaFattureXML>(), "btnAnnulla"},
    {"TrovaDDT", made<TfrmTrovaDDT>(), "btnAnnulla"},
    {"TrovaPreventivi", made<TfrmTrovaPreventivi>(), "btnAnnulla"},
    {"TrovaDDT_PB", made<TfrmTrovaDDT_PB>(), "btnAnnulla"},
    {"TrovaPreventivi_PB", made<TfrmTrovaPreventivi_PB>(), "btnAnnulla"},
    {"ImportaLav", made<TfrmImportaLav>(), "btnClose"},
    {"ImportaDDT", made<TfrmImportaDDT>(), "btnAnnulla"},
    {"ImportaPreventivi", made<TfrmImportaPreventivi>(), "btnAnnulla"},
    {"ImportaMagazzinoDoc", made<TfrmImportaMagazzinoDoc>(), "btnAnnulla"},
    {"ImportaMagazzino", made<TfrmImportaMagazzino>(), "btnAnnulla"},
    {"ImportaMagazzinoDDT", made<TfrmImportaMagazzinoDDT>(), "btnAnnulla"},
    {"ImportaMagazzinoPre", made<TfrmImportaMagazzinoPre>(), "btnAnnulla"},
    {"ImportaMagazzino_PB", made<TfrmImportaMagazzino_PB>(), "btnAnnulla"},
    // The prints.
    {"StampaDDT_Fronte", made<TfrmStampaDDT_Fronte>(), "btnAnnulla"},
    {"StampaDDT_Retro", made<TfrmStampaDDT_Retro>(), "btnAnnulla"},
    {"StampaPreventivo_Fronte", made<TfrmStampaPreventivo_Fronte>(), "btnAnnulla"},
    {"StampaPreventivo_Retro", made<TfrmStampaPreventivo_Retro>(), "btnAnnulla"},
    {"StampaFat", made<TfrmStampaFat>(), "btnAnnulla"},
    {"StampaLav", made<TfrmStampaLav>(), "btnAnnulla"},
    {"StampaDet", made<TfrmStampaDet>(), "btnAnnulla"},
    {"AnteprimaLav", made<TfrmAnteprimaLav>(), "btnAnnulla"},
    {"Crea_PDF_Lav", made<TfrmCrea_PDF_Lav>(), "btnAnnulla"},
    {"StampaPrev_PB", made<TfrmStampaPrev_PB>(), "btnAnnulla"},
    {"StampaDDT_PB", made<TfrmStampaDDT_PB>(), "btnAnnulla"},
    {"AnteprimaPrev_PB", made<TfrmAnteprimaPrev_PB>(), "btnAnnulla"},
    {"AnteprimaDDT_PB", made<TfrmAnteprimaDDT_PB>(), "btnAnnulla"},
    {"Crea_PDF_Prev_PB", made<TfrmCrea_PDF_Prev_PB>(), "btnAnnulla"},
    {"Crea_PDF_DDT_PB", made<TfrmCrea_PDF_DDT_PB>(), "btnAnnulla"},
    // The lists and summaries.
    {"Ricontatta", made<TfrmRicontatta>(), "btnChiudi"},
    {"Disponibili", made<TfrmDisponibili>(), "btnChiudi"},
    {"RicontattaFor", made<TfrmRicontattaFor>(), "btnChiudi"},
    {"Sottoscorta", made<TfrmSottoscorta>(), "btnChiudi"},
    {"Scadenze", made<TfrmScadenze>(), "btnChiudi"},
    {"Scadute", made<TfrmScadute>(), "btnChiudi"},
    {"ValoreTotale", made<TfrmValoreTotale>(), "btnChiudi"},
    {"Inventario", made<TfrmRiepilogo>(), "btnEsci"},
    {"DaRiconsegnare", made<TfrmDaRiconsegnare>(), "btnChiudi", After::Rejected, openWorkCardYear},
    {"RiepLavoro", made<TfrmRiepLavoro>(), "btnEsci", After::Rejected, workCardPeriod},
    {"Confermati", made<TfrmConfermati>(), "btnChiudi", After::Rejected, openScheduleYear},
    {"NonConfermati", made<TfrmNonConfermati>(), "btnChiudi", After::Rejected, openScheduleYear},
    {"DaConfermare", made<TfrmDaConfermare>(), "btnChiudi", After::Rejected, openScheduleYear},
    {"Sospese", made<TfrmSospese>(), "btnChiudi"},
    {"RiepCosti", made<TfrmRiepCosti>(), "btnEsci", After::Rejected, incomePeriod},
    {"Sospesi_PB", made<TfrmSospesi_PB>(), "btnChiudi"},
    {"SospesiDDT_PB", made<TfrmSospesiDDT_PB>(), "btnChiudi"},
    // The exports.
    {"ExpClienti", made<TfrmExpClienti>(), "cmdEsci"},
    {"ExpFlotta", made<TfrmExpFlotta>(), "cmdEsci"},
    {"ExpFornitori", made<TfrmExpFornitori>(), "cmdEsci"},
    {"ExpMagazzino", made<TfrmExpMagazzino>(), "cmdEsci"},
    {"ExpAttrezzature", made<TfrmExpAttrezzature>(), "cmdEsci"},
    {"ExpLavoro", made<TfrmExpLavoro>(), "cmdEsci", After::Rejected, openWorkCardYear},
    {"ExpDDT", made<TfrmExpDDT>(), "cmdEsci"},
    {"ExpPreventivi", made<TfrmExpPreventivi>(), "cmdEsci"},
    {"ExpDDT_PB", made<TfrmExpDDT_PB>(), "cmdEsci"},
    {"ExpPreventivi_PB", made<TfrmExpPreventivi_PB>(), "cmdEsci"},
    {"ExpFattureXML", made<TfrmExpFattureXML>(), "cmdEsci"},
    {"ExpImminenti", made<TfrmExpImminenti>(), "cmdEsci", After::Rejected, openScheduleYear},
    {"ExpGiornaliere", made<TfrmExpGiornaliere>(), "cmdEsci", After::Rejected, openScheduleYear},
    {"ExpMensili", made<TfrmExpMensili>(), "cmdEsci", After::Rejected, openScheduleYear},
    {"ExpScadenzario", made<TfrmExpScadenzario>(), "cmdEsci", After::Rejected, openScheduleYear},
    // The windows of the login, which are no dialogs.
    {"Password", made<TfrmPassword>(), "cmdEsci", After::Quits},
    {"CambiaPassword", made<TfrmCambiaPassword>(), "cmdEsci", After::BackToLogin},
    // The full-screen windows of the sections that hold no card: their "Esci".
    {"MenuRiepCosti", made<TfrmMenuRiepCosti>(), "btnEsci", After::Closed},
    {"MenuRiepLavoro", made<TfrmMenuRiepLavoro>(), "btnEsci", After::Closed},
    {"MenuRiepilogo", made<TfrmMenuRiepilogo>(), "imgEsci", After::Closed},
    {"Statistiche", made<TfrmStatistiche>(), "imgEsci", After::Closed},
    {"MenuLavoro", made<TfrmMenuLavoro>(), "imgEsci", After::Closed},
    {"MenuPreventivi", made<TfrmMenuPreventivi>(), "imgEsci", After::Closed},
    {"MenuFattureXML", made<TfrmMenuFattureXML>(), "imgEsci", After::Closed},
};

// How a closing left things: the window, what it said and opened, and the
// windows on screen.
struct Closing {
    bool visible = false;
    int result = -1;  // a dialog's result; -1 for a window that is no dialog
    QStringList messages;
    QStringList dialogs;
    int quits = 0;
    QStringList windows;
};

bool operator==(const Closing& a, const Closing& b) {
    return a.visible == b.visible && a.result == b.result && a.messages == b.messages && a.dialogs == b.dialogs &&
           a.quits == b.quits && a.windows == b.windows;
}

void PrintTo(const Closing& c, std::ostream* os) {
    *os << "{visible " << c.visible << ", result " << c.result << ", messages [" << c.messages.join('|').toStdString()
        << "], dialogs [" << c.dialogs.join(' ').toStdString() << "], quits " << c.quits << ", windows ["
        << c.windows.join(' ').toStdString() << "]}";
}

// The widgets of `window` that take the focus as the user moves through it.
QList<QWidget*> focusStops(QWidget* window) {
    QList<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window) && !w->focusProxy())
            stops << w;
    return stops;
}

QString stopName(QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
}

class EscapeClosesTest : public kvtest::UiTest, public ::testing::WithParamInterface<Case> {
protected:
    // Opens a new window of the case, with no other window on screen.
    std::unique_ptr<QWidget> open() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->hide();
        kvtest::settle();
        std::unique_ptr<QWidget> window(GetParam().make());
        EXPECT_TRUE(kvtest::showActive(window.get()));
        kvtest::settle();
        return window;
    }

    // Whatever opening the window or moving the focus said is no part of the
    // closing.
    void forgetOpening() {
        kvtest::settle();
        messages.clear();
        modal.opened.clear();
        quitRequests = 0;
    }

    Closing closing(QWidget* window) {
        kvtest::settle();
        Closing c;
        c.visible = window->isVisible();
        if (auto* d = qobject_cast<QDialog*>(window)) c.result = d->result();
        c.messages = messages.texts();
        c.dialogs = modal.opened;
        c.quits = quitRequests;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) c.windows << w->objectName();
        c.windows.sort();
        return c;
    }
};

}  // namespace escape_closes
}  // namespace

using escape_closes::EscapeClosesTest;

TEST_P(EscapeClosesTest, EscapeAnywhereClosesAsTheCloseButtonDoes) {
    const escape_closes::Case& c = GetParam();
    c.prepare();

    // By the button.
    std::unique_ptr<QWidget> window = open();
    ASSERT_TRUE(window->isVisible()) << messages.texts().join('|').toStdString();
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(c.button));
    ASSERT_TRUE(button) << c.button;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << c.button;
    const int stops = escape_closes::focusStops(window.get()).size();
    ASSERT_GT(stops, 0);
    forgetOpening();
    QTest::mouseClick(button, Qt::LeftButton);
    const escape_closes::Closing byButton = closing(window.get());
    EXPECT_FALSE(byButton.visible);
    switch (c.after) {
    case escape_closes::After::Rejected:
        EXPECT_EQ(byButton.result, QDialog::Rejected);
        break;
    case escape_closes::After::Quits:
        EXPECT_EQ(byButton.quits, 1);
        break;
    case escape_closes::After::BackToLogin:
        EXPECT_EQ(byButton.windows, QStringList{QStringLiteral("frmPassword")});
        break;
    case escape_closes::After::Closed:
        break;
    }
    window.reset();

    // By Escape, from each widget that takes the focus.
    for (int i = 0; i < stops; ++i) {
        window = open();
        const QList<QWidget*> at = escape_closes::focusStops(window.get());
        ASSERT_EQ(at.size(), stops);
        QWidget* stop = at.at(i);
        SCOPED_TRACE("Escape in " + escape_closes::stopName(stop).toStdString());
        stop->setFocus(Qt::TabFocusReason);
        forgetOpening();
        ASSERT_TRUE(kvtest::focused(stop));
        QTest::keyClick(stop, Qt::Key_Escape);
        EXPECT_EQ(closing(window.get()), byButton);
        window.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, EscapeClosesTest, ::testing::ValuesIn(escape_closes::kCases),
                         [](const auto& info) { return std::string(info.param.name); });
