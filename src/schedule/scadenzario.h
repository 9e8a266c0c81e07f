#pragma once
#include <QPointer>
#include <vector>

#include "registries/registry_card_form.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace kv {

// The maintenance schedule: one window with two panels. The start panel
// `panAvvio`, shown each time the form is shown, says whether deadlines are
// imminent (banner and alert sound), opens the grids of the imminent deadlines
// and of the calendar's day or month, and opens the archive of a year; the card
// panel then shows one card of that year's archive "<yyyy>.sca" at a time.
class TfrmScadenzario : public RegistryCardForm {
    Q_OBJECT
public:
    explicit TfrmScadenzario(QWidget* parent = nullptr);

    // Start panel.
    QFrame* panAvvio = nullptr;
    QLineEdit* txtAnno = nullptr;
    QPushButton* btnApri = nullptr;
    QPushButton* btnOK = nullptr;
    QCalendarWidget* calAppuntamenti = nullptr;
    QPushButton* btnGiorno = nullptr;
    QPushButton* btnMese = nullptr;
    QLabel* imgPresenti = nullptr;  // red banner "Ci sono scadenze"
    QLabel* imgAssenti = nullptr;   // blue banner "Non ci sono scadenze"
    // Shown instead of both banners when some cards could not be examined and
    // none was found imminent: the panel cannot say that there are none.
    QLabel* imgNonVerificate = nullptr;
    QPushButton* imgGuida = nullptr;
    QPushButton* imgEsci = nullptr;

    // Card: the text controls in the Enter cycle's order.
    QComboBox* txtGiorno = nullptr;
    QComboBox* txtMese = nullptr;
    QComboBox* txtOreApp = nullptr;
    QComboBox* txtMinutiApp = nullptr;
    QLineEdit* txtAvviso = nullptr;
    QLineEdit* txtConducente = nullptr;
    QLineEdit* txtCodFisc = nullptr;
    QLineEdit* txtRecapito = nullptr;
    QLineEdit* txtVeicolo = nullptr;
    QLineEdit* txtMarca = nullptr;
    QLineEdit* txtModello = nullptr;
    QLineEdit* txtColore = nullptr;
    QLineEdit* txtAlimentazione = nullptr;
    QLineEdit* txtTarga = nullptr;
    QLineEdit* txtManutenzione = nullptr;
    QLineEdit* txtDettagli = nullptr;
    QLineEdit* txtOfficina = nullptr;
    QLineEdit* txtCosto = nullptr;
    QLineEdit* txtContatto = nullptr;
    QLineEdit* txtNote = nullptr;
    QCheckBox* chkDaConfermare = nullptr;
    QCheckBox* chkEffettuata = nullptr;

    // Hidden: the open archive's path, its year, the derived date and time.
    QLabel* lblFile = nullptr;
    QLabel* lblAnno = nullptr;
    QLabel* lblData = nullptr;
    QLabel* lblOra = nullptr;

    QPushButton* cmdImporta = nullptr;
    QPushButton* cmdDaEffettuare = nullptr;
    QPushButton* cmdEffettuate = nullptr;
    QPushButton* cmdDaConfermare = nullptr;
    QPushButton* btnCodFisc = nullptr;
    QPushButton* btnFocus = nullptr;

    // The open archive (trimmed `lblFile`).
    QString archivePath() const;
    // The date chosen on the start panel's calendar.
    QDate calendarDate() const;
    // True while the card panel is in front (a year is open).
    bool cardShown() const;

    // The help of the schedule.
    static QString helpTitle();
    static QStringList helpParagraphs();

public slots:
    // Start panel.
    void btnApriClick();
    void btnOKClick();
    void btnGiornoClick();
    void btnMeseClick();
    void imgGuidaClick();
    void imgEsciClick();

    // Card.
    void PulisciScheda();
    void cmdNuovoClick() override;
    void salvaScheda();
    void duplicaScheda();
    void cmdTrovaClick();
    void cmdImportaClick();
    void cmdEsportaClick();
    void cmdDaEffettuareClick();
    void cmdEffettuateClick();
    void cmdDaConfermareClick();
    void cmdGuidaClick();

public:
    // Puts a vehicle card of the fleet archive into the card: the vehicle (type,
    // make, model, colour, fuel, plate) and its owner (name, tax code, contact).
    // Everything else, the card's position included, stays.
    void setVehicle(const Record& vehicle);

protected:
    CardContent cardPrint() const override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildStartPanel();
    // The alert: counts the imminent deadlines, sets the banners and the OK
    // button, plays the sound when there are some.
    void contaScadenze();
    void showStartPanel();
    void showCardPanel();
    // The card's own widgets hidden under the start panel, so that neither the
    // Tab key nor a screen reader reaches them.
    std::vector<QPointer<QWidget>> covered_;
    QString controlText(const QString& name) const;
};

}  // namespace kv
