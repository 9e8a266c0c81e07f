#pragma once
#include <QHash>
#include <QIcon>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <set>

#include "shortdocs/breve_record.h"
#include "shortdocs/breve_rules.h"
#include "ui/card_form.h"
#include "workcards/importamagazzinodoc.h"

class QCheckBox;
class QComboBox;
class QFrame;

namespace kv {

// The 30-line document form: the short estimate (TfrmPreventiviBrevi) and the
// short transport document (TfrmDDTBrevi) are this one form, built from what
// BreveTwin says differs.
//
// Under the toolbar stand the issuer (panDitta), the customer (panCliente) and the
// document's number, date and payment (panNumFattura); below them the thirty lines
// on six pages of five lying on top of each other (grpPage01..06), one shown at a
// time and stepped with the arrows of their headings; at the foot the note, the
// totals and the status text. The document's own block (vehicle or transport data)
// is held in hidden labels that its dialog fills.
class TfrmBreve : public CardForm {
    Q_OBJECT
public:
    const BreveTwin& twin() const { return *twin_; }

    QLineEdit* txtNumFatt = nullptr;
    QLineEdit* txtData = nullptr;
    QLineEdit* txtCliente = nullptr;
    QLineEdit* txtPercIva = nullptr;
    QLineEdit* txtNote = nullptr;
    QComboBox* txtProvDitta = nullptr;
    QComboBox* txtProvCliente = nullptr;
    QCheckBox* chkSaldata = nullptr;

    // The thirty lines (index 0 = line 01), made the first time they are used:
    // a control asked for, a document with lines shown, the pointer or the focus
    // brought onto the line pages. Until then the pages show the lines empty.
    LineControls<QLineEdit, kBreveLines> txtQuant;
    LineControls<QLineEdit, kBreveLines> txtCodice;
    LineControls<QLineEdit, kBreveLines> txtDesc;
    LineControls<QLineEdit, kBreveLines> txtPrezzo;
    LineControls<QLineEdit, kBreveLines> txtPercSconto;
    LineControls<QLineEdit, kBreveLines> txtImporto;
    LineControls<QCheckBox, kBreveLines> chkEs;
    LineControls<QPushButton, kBreveLines> impMag;
    std::array<QLabel*, kBreveLines> lblNum{};

    // The line pages and the arrows of their headings: imgAvanti[k] and
    // imgIndietro[k] lie on page k + 1. The back arrow of the first page and the
    // forward arrow of the last are grey and do nothing.
    std::array<QFrame*, kBrevePages> grpPage{};
    std::array<QPushButton*, kBrevePages> imgAvanti{};
    std::array<QPushButton*, kBrevePages> imgIndietro{};

    QLabel* lblInizio = nullptr;

    QPushButton* cmdTrova = nullptr;
    QPushButton* cmdSospese = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdAnteprima = nullptr;
    QPushButton* cmdPDF = nullptr;
    QPushButton* cmdEsporta = nullptr;
    QPushButton* cmdNumerazione = nullptr;
    QPushButton* cmdGuida = nullptr;
    QPushButton* cmdBlocco = nullptr;  // "Dati veicolo" / "Dati trasporto"
    QPushButton* cmdCalcola = nullptr;
    QPushButton* btnLogo = nullptr;
    QPushButton* btnCancDitta = nullptr;
    QPushButton* btnIvaDitta = nullptr;
    QPushButton* btnCodFiscDitta = nullptr;
    QPushButton* btnIvaCliente = nullptr;
    QPushButton* btnCodFiscCliente = nullptr;
    QPushButton* impCliente = nullptr;
    QPushButton* impOggi = nullptr;
    QPushButton* btnFocus = nullptr;

    // The text of a control by name ("txtCliente", "memTarga", "txtProvCliente");
    // empty for a name the form lacks.
    QString controlText(const QString& name) const;
    void setControlText(const QString& name, const QString& text);
    // The line page on view (1..6); showing one hides the other five.
    int page() const { return page_; }
    void showLinesPage(int page);

    // What the pickers give back.
    void setCustomer(const Record& customer);
    void setDate(const QString& date);
    // What the warehouse import gives line `line` (1..30): the article's code,
    // description and price.
    void setArticle(int line, const ImportedArticle& article);
    // What the block dialog's "Applica e chiudi" gives back: (label, text) pairs.
    void setBlock(const QList<QPair<QString, QString>>& writes);

    // The help of the 30-line forms (title and text), kept by the program's
    // menus: set once at start-up.
    static void setHelp(std::function<QString()> title, std::function<QString()> text);

public slots:
    void PulisciScheda();
    void cmdNuovoClick() override;
    void cmdSalvaDocumento();
    // Computes the lines and the five totals; false (with the warning shown,
    // naming line and field) when a value cannot be read or does not fit.
    bool cmdCalcolaClick();
    void cmdNumerazioneClick();
    // The archive's search (with the form's caller token), the list of the
    // documents still pending and the spreadsheet export.
    void cmdTrovaClick();
    void cmdSospeseClick();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdBloccoClick();
    // The arrows of the page headings: the next or the previous page, the focus
    // in the quantity of its first line.
    void imgAvantiClick(int page);
    void imgIndietroClick(int page);
    // The issuer's and the customer's check buttons, the issuer's clearing and logo.
    void btnIvaDittaClick();
    void btnCodFiscDittaClick();
    void btnIvaClienteClick();
    void btnCodFiscClienteClick();
    void btnCancDittaClick();
    void btnLogoClick();
    void impClienteClick();
    void impOggiClick();
    void txtDataClick();
    void cmdStampaClick();
    void cmdAnteprimaClick();
    void cmdPDFClick();
    void impMagClick(int line);

protected:
    TfrmBreve(BreveKind kind, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void browse(DocumentoBrowse command);
    void installAmount(QLineEdit* e, BreveAmount family, int line);
    void setUpLines() override;
    // The focus or the pointer comes onto the lines of a page that shows them
    // empty: the rows are made, and the focus goes where it was headed.
    void enterLines(Qt::FocusReason reason);
    void buildPages();
    void arrangeBody();
    void reveal(QWidget* field);
    // Runs the estimate's or the transport document's member of a dialog pair.
    template <class Preventivo, class DDT>
    void runTwinDialog();

    const BreveTwin* twin_;
    std::map<const QObject*, std::pair<BreveAmount, int>> amounts_;
    QHash<QString, QString> hints_;
    // What each page shows of its lines until the rows are made.
    std::array<QWidget*, kBrevePages> emptyLines_{};
    // The picture of the import buttons and of the customer's picker.
    QIcon arrow_;
    int page_ = 1;
    // The issuer was read for this showing: only then does closing write it back.
    bool issuerRead_ = false;
};

class TfrmPreventiviBrevi : public TfrmBreve {
    Q_OBJECT
public:
    explicit TfrmPreventiviBrevi(QWidget* parent = nullptr) : TfrmBreve(BreveKind::Preventivo, parent) {}
};

class TfrmDDTBrevi : public TfrmBreve {
    Q_OBJECT
public:
    explicit TfrmDDTBrevi(QWidget* parent = nullptr) : TfrmBreve(BreveKind::DDT, parent) {}
};

// The form of a kind (its global instance).
TfrmBreve* breveForm(BreveKind kind);

}  // namespace kv
