#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "reports/printed_text.h"
#include "ui/card_form.h"

namespace kv {

// The registry cards (customers, vehicles, ...): card forms in the command-column
// frame (see CardForm) with
//  - the commands every registry card has, their captions and hints written here
//    once: new, save, duplicate, find, print, preview, PDF, export, help, close,
//    and the four arrows around the position label;
//  - the print, preview and PDF of the card on screen (stored or not), from
//    cardPrint(), and the tax-code check of the field CodFisc.
// A registry card form builds its tables in its constructor and calls buildCard().
class RegistryCardForm : public CardForm {
    Q_OBJECT
public:
    // The attachment labels lblFile01..03 and lblDesc01..03.
    std::array<QLabel*, 3>& lblFile = lblFiles;
    std::array<QLabel*, 3>& lblDesc = lblDescs;

    QPushButton* cmdTrova = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdAnteprima = nullptr;
    QPushButton* cmdPDF = nullptr;
    QPushButton* cmdEsporta = nullptr;
    QPushButton* cmdGuida = nullptr;

public slots:
    void cmdStampaClick();
    void cmdAnteprimaClick();
    void cmdPDFClick();
    void btnCodFiscClick();

protected:
    // What the printed card shows: its title, the 24 rows (caption, value) taken
    // from the controls, the PDF file name in the program folder, and the name a
    // print to a file is offered under (printName()).
    struct CardContent {
        QString title;
        std::vector<std::pair<QString, PrintedText>> rows;
        QString pdfName;
        QString printName;
    };
    virtual CardContent cardPrint() const = 0;

    // What a print of the card to a file is named after, so that each card has a
    // name of its own: `kind` ("Cliente"), then the field `codeField`'s text on
    // the card, or where the card has no code its number in the archive (none
    // for a card not stored yet), then the texts of `nameFields` (who or what the
    // card is of), blanks between, empty parts left out: "Articolo FLT-100",
    // "Cliente 12 Rossi Mario".
    QString printName(const QString& kind, const QString& codeField, const QStringList& nameFields = {}) const;

    // The form named `name` (its objectName) with the window title `title`.
    RegistryCardForm(const QString& name, const QString& title, const RecordLayout& layout,
                     std::function<QString()> archivePath, QWidget* parent = nullptr);

    // Builds the card from `tables`. `column` names the commands of the command
    // column from the top: a registry command takes its caption and hint from here,
    // any other name its row in tables.commands. The arrows come last.
    void buildCard(CardTables tables, const QStringList& column);
};

}  // namespace kv
