#pragma once
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace kv {

class FindInList;

// Fills one line of the work card with an article of the warehouse: search,
// pick, then import with or without taking the quantity out of the stock. The
// caller writes "lav_art_NN" into `lblMemory` to name line NN.
class TfrmImportaMagazzinoDoc : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportaMagazzinoDoc(QWidget* parent = nullptr);

    QLabel* lblMemory = nullptr;

    // Criteria panel.
    QWidget* panAvvio = nullptr;
    QLineEdit* txtCodice = nullptr;
    QLineEdit* txtTipologia = nullptr;
    QLineEdit* txtMarca = nullptr;
    QLineEdit* txtModello = nullptr;
    QLineEdit* txtDescrizione = nullptr;
    QLineEdit* txtAccessori = nullptr;
    QLineEdit* txtFornitore = nullptr;
    QLineEdit* txtDocumento = nullptr;
    QLineEdit* txtCollocazione = nullptr;
    QLineEdit* txtNote = nullptr;
    QPushButton* btnCerca = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QLabel* lblAttendere = nullptr;
    QLabel* lblConta = nullptr;

    // List panel.
    QWidget* panContainer = nullptr;
    QListWidget* lstRecords = nullptr;
    QLabel* lblTrovate = nullptr;
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
    QLabel* lblCodice = nullptr;
    QLabel* lblDescrizione = nullptr;
    QLabel* lblGiacenza = nullptr;
    QLabel* lblCosto = nullptr;
    QLabel* lblValore = nullptr;
    QLabel* lblPosizione = nullptr;
    QLineEdit* txtQuant = nullptr;
    QPushButton* btnAggiorna = nullptr;
    QPushButton* btnNonAggiornare = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnChiudi = nullptr;

    // The criteria edits in the order of the panel.
    std::array<QLineEdit*, 10> criteria() const;
    // Record position of the selected line (0 when no line is selected).
    qint64 selectedArticle() const;

public slots:
    void btnCercaClick();
    void lstRecordsClick();
    void btnAggiornaClick();
    void btnNonAggiornareClick();
    void btnTrovaClick();
    void btnStampaClick();
    void btnChiudiClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Writes code, description and price into the work-card line named by the token.
    void copyToWorkCard(const QString& codice, const QString& descrizione, const QString& prezzo);
    void showDetails(qint64 position);
    void clearDetails();

    FindInList* finder_ = nullptr;
};

}  // namespace kv
