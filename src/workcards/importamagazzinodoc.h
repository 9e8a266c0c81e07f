#pragma once
#include <QDialog>
#include <QString>
#include <array>

#include "ui/pick_targets.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace kv {

class FindInList;

// What an import hands to the line of its caller: the article's fields, trimmed.
struct ImportedArticle {
    QString codice, descrizione, prezzo, percIva;
};

// Fills one line of a document with an article of the warehouse: search, pick,
// then import with or without taking the quantity out of the stock. The caller
// writes its token into `lblMemory` to name the line ("lav_art_NN" for line NN
// of the work card); the article goes to the writer registered for the token
// (trimmed, compared case-sensitively) in the dialog's table. A token without a
// writer imports nothing.
//
// Another document's import derives from this dialog and passes its own table
// (its tokens may be the same texts as another document's).
class TfrmImportaMagazzinoDoc : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportaMagazzinoDoc(QWidget* parent = nullptr);
    // The work card's table: "lav_art_01" .. "lav_art_20".
    static PickTargets<const ImportedArticle&>& targets();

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
    TfrmImportaMagazzinoDoc(QWidget* parent, PickTargets<const ImportedArticle&>& targets);

    // The stock update of the import with update: takes `quantity` out of the
    // article at `position` (the selected line's record, read again there) and
    // writes that record back at its own position. The work card's rules are the
    // base's; another document may take its own.
    struct StockResult {
        bool done = false;
        QString message;           // the warning of a refusal (done false)
        bool badQuantity = false;  // the refusal concerns the quantity: it takes the focus
        bool closes = false;       // the archive failed: the dialog closes after the warning
        QStringList article;       // the record's fields as read, or as written when done
        QString giacenza, valore;  // the new stock and value (done)
    };
    virtual StockResult updateStock(qint64 position, const QString& quantity);
    // The description's criterion is captioned as the article card captions the
    // field ("Descrizione in fattura:") instead of "Descrizione:".
    void captionDescriptionAsOnInvoices();
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Hands the article (its fields in stored order) to the writer of the token.
    void copyToLine(const QStringList& article);
    void showDetails(qint64 position);
    void clearDetails();

    FindInList* finder_ = nullptr;
    PickTargets<const ImportedArticle&>* targets_ = nullptr;
};

}  // namespace kv
