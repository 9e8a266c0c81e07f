#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "ui/gradient_widget.h"

namespace kv {

class Picture;
class PictureButton;

// The main menu: a tile and a button picture for each section of the program,
// the about and credits boxes, the general help, the web-site banner and the exit.
class TfrmAvvio : public GradientWindow {
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget* parent = nullptr);

    static constexpr int kSections = 10;

    // Replaces what a section's tile shows (named by its tile, e.g. "imgLavoro");
    // an empty function makes the section not available. Used by tests.
    void setSectionTarget(const QString& tile, std::function<void()> show);

    QWidget* panContainer = nullptr;
    QWidget* shpSfondo = nullptr;
    std::array<PictureButton*, kSections> tiles{};    // imgClienti ... imgPreventivi
    std::array<PictureButton*, kSections> buttons{};  // btnClienti ... btnPreventivi
    Picture* imgLogo = nullptr;
    Picture* imgSottotitolo = nullptr;
    Picture* imgTecnico = nullptr;
    Picture* imgVersione = nullptr;
    PictureButton* imgInfo = nullptr;
    PictureButton* imgCrediti = nullptr;
    PictureButton* imgGuida = nullptr;
    PictureButton* imgSito = nullptr;
    PictureButton* imgEsci = nullptr;

    // The message of a section that this version does not offer yet.
    static QString notAvailableText();

public slots:
    void imgClientiClick();
    void imgAutomezziClick();
    void imgLavoroClick();
    void imgFornitoriClick();
    void imgAutoricambiClick();
    void imgAttrezzatureClick();
    void imgInventarioClick();
    void imgScadenzarioClick();
    void imgFattureClick();
    void imgPreventiviClick();
    void imgInfoClick();
    void imgCreditiClick();
    void imgGuidaClick();
    void imgSitoClick();
    void imgEsciClick();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void openSection(void (TfrmAvvio::*command)());
    std::array<std::function<void()>, kSections> targets_;
};

// The help of each section of the main menu, in the menu's order: the caption of
// its tile and the paragraphs that the section's own help command shows. The user
// manual is made of them (app/manual.h).
struct MenuSectionHelp {
    QString caption;
    QStringList paragraphs;
};
std::vector<MenuSectionHelp> mainMenuHelp();

// Makes every section form return to the main menu when it closes.
void installMainMenu();

}  // namespace kv
