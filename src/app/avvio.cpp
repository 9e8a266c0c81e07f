#include "app/avvio.h"

#include <QCloseEvent>
#include <QGridLayout>

#include "app/help_texts.h"
#include "app/menufatturexml.h"
#include "app/menupreventivi.h"
#include "dialogs/fatture_help.h"
#include "dialogs/guida.h"
#include "dialogs/info.h"
#include "dialogs/misc.h"
#include "dialogs/product.h"
#include "dialogs/splash.h"
#include "registries/attrezzature.h"
#include "registries/clienti.h"
#include "registries/flotta.h"
#include "registries/fornitori.h"
#include "registries/magazzino.h"
#include "registries/menuriepilogo.h"
#include "workcards/lavoro_rules.h"
#include "schedule/scadenzario.h"
#include "workcards/menulavoro.h"
#include "ui/artwork.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/picture_button.h"
#include "ui/section_form.h"

namespace kv {
namespace {

using artwork::Icon;
using artwork::Tone;

// Help texts as the help viewer takes them, split back into their paragraphs.
QStringList paragraphsOf(const QString& text) {
    QStringList out;
    for (const QString& p : text.split(QStringLiteral("\r\n\r\n")))
        if (!p.trimmed().isEmpty()) out << p;
    return out;
}

// The sections of the main menu, in their order on screen (two rows of five).
// `show` shows the section's form; a section whose form is not part of this
// version yet has none, and its tile says so. `help` gives the paragraphs that
// the section's own help command shows.
struct Section {
    const char* tile;
    const char* button;
    const char* caption;
    void (TfrmAvvio::*command)();
    Icon icon;
    Tone tone;
    void (*show)();
    QStringList (*help)();
};

const Section kSectionTable[TfrmAvvio::kSections] = {
    {"imgClienti", "btnClienti", "CLIENTI", &TfrmAvvio::imgClientiClick, Icon::Clienti, Tone::Blue,
     [] { Forms::get<TfrmClienti>()->show(); }, [] { return paragraphsOf(TfrmClienti::helpText()); }},
    {"imgAutomezzi", "btnAutomezzi", "AUTOMEZZI", &TfrmAvvio::imgAutomezziClick, Icon::Automezzi, Tone::Orange,
     [] { Forms::get<TfrmFlotta>()->show(); }, &TfrmFlotta::helpParagraphs},
    {"imgLavoro", "btnLavoro", "SCHEDE LAVORO", &TfrmAvvio::imgLavoroClick, Icon::Lavoro, Tone::Blue,
     [] { Forms::get<TfrmMenuLavoro>()->show(); }, [] { return paragraphsOf(lavoroHelpText()); }},
    {"imgFornitori", "btnFornitori", "FORNITORI", &TfrmAvvio::imgFornitoriClick, Icon::Fornitori, Tone::Orange,
     [] { Forms::get<TfrmFornitori>()->show(); }, &TfrmFornitori::helpParagraphs},
    {"imgAutoricambi", "btnAutoricambi", "AUTORICAMBI", &TfrmAvvio::imgAutoricambiClick, Icon::Autoricambi, Tone::Blue,
     [] { Forms::get<TfrmMagazzino>()->show(); }, &TfrmMagazzino::helpParagraphs},
    {"imgAttrezzature", "btnAttrezzature", "ATTREZZATURE", &TfrmAvvio::imgAttrezzatureClick, Icon::Attrezzature,
     Tone::Orange, [] { Forms::get<TfrmAttrezzature>()->show(); }, &TfrmAttrezzature::helpParagraphs},
    {"imgInventario", "btnInventario", "INVENTARIO", &TfrmAvvio::imgInventarioClick, Icon::Inventario, Tone::Blue,
     [] { Forms::get<TfrmMenuRiepilogo>()->show(); }, &inventarioHelpParagraphs},
    {"imgScadenzario", "btnScadenzario", "SCADENZARIO", &TfrmAvvio::imgScadenzarioClick, Icon::Scadenzario,
     Tone::Orange, [] { Forms::get<TfrmScadenzario>()->show(); }, &TfrmScadenzario::helpParagraphs},
    {"imgFatture", "btnFatture", "FATTURE XML", &TfrmAvvio::imgFattureClick, Icon::Fatture, Tone::Blue,
     [] { Forms::get<TfrmMenuFattureXML>()->show(); }, &fattureHelpParagraphs},
    {"imgPreventivi", "btnPreventivi", "PREVENTIVI", &TfrmAvvio::imgPreventiviClick, Icon::Preventivi, Tone::Orange,
     [] { Forms::get<TfrmMenuPreventivi>()->show(); }, &documentsHelpParagraphs},
};

// Places inside the menu's panel.
constexpr int kPanelWidth = 1000;
constexpr int kPanelHeight = 660;
constexpr int kColumnStep = 190;
constexpr int kFirstColumn = 27;
constexpr int kFirstRow = 136;
constexpr int kRowStep = 222;

}  // namespace

TfrmAvvio::TfrmAvvio(QWidget* parent) : GradientWindow(parent) {
    setObjectName(QStringLiteral("frmAvvio"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0"));
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1280, 800);
    setWindowState(Qt::WindowMaximized);

    auto* outer = new QGridLayout(this);
    panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setFixedSize(kPanelWidth, kPanelHeight);
    outer->addWidget(panContainer, 0, 0, Qt::AlignCenter);

    shpSfondo = new QWidget(panContainer);
    shpSfondo->setObjectName(QStringLiteral("shpSfondo"));
    shpSfondo->setAutoFillBackground(true);
    QPalette white = shpSfondo->palette();
    white.setColor(QPalette::Window, Qt::white);
    shpSfondo->setPalette(white);
    shpSfondo->setGeometry(0, 0, kPanelWidth, kPanelHeight);

    auto place = [](QWidget* w, int x, int y) { w->move(x, y); };
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    imgTecnico = new Picture(artwork::icon(Icon::Tecnico, 84), shpSfondo);
    named(imgTecnico, "imgTecnico");
    place(imgTecnico, 40, 14);
    imgLogo = new Picture(artwork::title(QStringLiteral("KAVELTO"), QSize(330, 72)), shpSfondo);
    named(imgLogo, "imgLogo");
    place(imgLogo, 140, 12);
    imgVersione = new Picture(artwork::starBadge(QStringLiteral("9.0"), 78), shpSfondo);
    named(imgVersione, "imgVersione");
    place(imgVersione, kPanelWidth - 118, 12);
    imgSottotitolo = new Picture(
        artwork::textLine(QString::fromUtf8("Il software che gestisce le riparazioni degli automezzi, il magazzino "
                                            "ricambi e lo scadenzario manutenzioni dell'autofficina"),
                          QSize(kPanelWidth - 80, 28), QColor(0x2F, 0x4F, 0x6F), 17, true),
        shpSfondo);
    named(imgSottotitolo, "imgSottotitolo");
    place(imgSottotitolo, 40, 94);

    for (int i = 0; i < kSections; ++i) {
        const Section& s = kSectionTable[i];
        const int x = kFirstColumn + (i % 5) * kColumnStep;
        const int y = kFirstRow + (i / 5) * kRowStep;
        tiles[i] = new PictureButton(artwork::tile(s.icon, s.tone), shpSfondo);
        named(tiles[i], s.tile);
        place(tiles[i], x + 2, y);
        buttons[i] = new PictureButton(artwork::sectionButton(QString::fromLatin1(s.caption), s.tone), shpSfondo);
        named(buttons[i], s.button);
        place(buttons[i], x, y + 166);
        connect(tiles[i], &PictureButton::clicked, this, s.command);
        connect(buttons[i], &PictureButton::clicked, this, s.command);
        if (s.show) targets_[i] = s.show;
    }

    const int footer = kFirstRow + 2 * kRowStep + 16;
    imgSito = new PictureButton(
        artwork::textLineWithIcon(
            Icon::Web, QStringLiteral("Kavelto 9.0 - ") + product::notice() + QStringLiteral(" - www.kavelto.example"),
            QSize(560, 30), QColor(0x2F, 0x4F, 0x6F), 14),
        shpSfondo);
    named(imgSito, "imgSito");
    place(imgSito, 40, footer + 8);

    struct SmallIcon {
        PictureButton** control;
        const char* name;
        Icon icon;
        void (TfrmAvvio::*command)();
    };
    const SmallIcon icons[] = {
        {&imgInfo, "imgInfo", Icon::Info, &TfrmAvvio::imgInfoClick},
        {&imgCrediti, "imgCrediti", Icon::Crediti, &TfrmAvvio::imgCreditiClick},
        {&imgGuida, "imgGuida", Icon::Guida, &TfrmAvvio::imgGuidaClick},
        {&imgEsci, "imgEsci", Icon::Esci, &TfrmAvvio::imgEsciClick},
    };
    int x = kPanelWidth - 40 - 4 * 46;
    for (const SmallIcon& ic : icons) {
        *ic.control = new PictureButton(artwork::icon(ic.icon, 40), shpSfondo);
        named(*ic.control, ic.name);
        place(*ic.control, x, footer + 3);
        connect(*ic.control, &PictureButton::clicked, this, ic.command);
        x += 46;
    }
    connect(imgSito, &PictureButton::clicked, this, &TfrmAvvio::imgSitoClick);
}

std::vector<MenuSectionHelp> mainMenuHelp() {
    std::vector<MenuSectionHelp> out;
    for (const Section& s : kSectionTable) out.push_back({QString::fromLatin1(s.caption), s.help()});
    return out;
}

void installMainMenu() {
    SectionForm::setMainMenuShower([] { Forms::get<TfrmAvvio>()->show(); });
}

QString TfrmAvvio::notAvailableText() { return kv::notAvailableText(); }

void TfrmAvvio::setSectionTarget(const QString& tile, std::function<void()> show) {
    for (int i = 0; i < kSections; ++i)
        if (tile == QLatin1String(kSectionTable[i].tile)) targets_[i] = std::move(show);
}

void TfrmAvvio::openSection(void (TfrmAvvio::*command)()) {
    for (int i = 0; i < kSections; ++i) {
        if (kSectionTable[i].command != command) continue;
        if (!targets_[i]) {
            Messages::information(notAvailableText(), this);
            return;
        }
        targets_[i]();
        hide();
        return;
    }
}

void TfrmAvvio::imgClientiClick() { openSection(&TfrmAvvio::imgClientiClick); }
void TfrmAvvio::imgAutomezziClick() { openSection(&TfrmAvvio::imgAutomezziClick); }
void TfrmAvvio::imgLavoroClick() { openSection(&TfrmAvvio::imgLavoroClick); }
void TfrmAvvio::imgFornitoriClick() { openSection(&TfrmAvvio::imgFornitoriClick); }
void TfrmAvvio::imgAutoricambiClick() { openSection(&TfrmAvvio::imgAutoricambiClick); }
void TfrmAvvio::imgAttrezzatureClick() { openSection(&TfrmAvvio::imgAttrezzatureClick); }
void TfrmAvvio::imgInventarioClick() { openSection(&TfrmAvvio::imgInventarioClick); }
void TfrmAvvio::imgScadenzarioClick() { openSection(&TfrmAvvio::imgScadenzarioClick); }
void TfrmAvvio::imgFattureClick() { openSection(&TfrmAvvio::imgFattureClick); }
void TfrmAvvio::imgPreventiviClick() { openSection(&TfrmAvvio::imgPreventiviClick); }

void TfrmAvvio::imgInfoClick() { runDialog<TfrmInfo>(this); }

void TfrmAvvio::imgCreditiClick() { runDialog<TfrmSplash>(this); }

void TfrmAvvio::imgGuidaClick() { showHelp(this, QStringLiteral("Uno sguardo a Kavelto 9.0."), generalHelpText()); }

void TfrmAvvio::imgSitoClick() { TMisc::Open(product::webSite()); }

void TfrmAvvio::imgEsciClick() { Forms::quitApplication(); }

void TfrmAvvio::closeEvent(QCloseEvent* e) {
    e->accept();
    Forms::quitApplication();
}

}  // namespace kv
