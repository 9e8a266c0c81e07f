#pragma once
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/record_layout.h"
#include "ui/card_navigator.h"
#include "ui/record_binding.h"
#include "ui/section_form.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kv {

struct AttachmentTexts;

// Commands that every registry card has in the same form; the card forms call
// them from their handlers.
//
// Duplicate: a card that is not stored yet gets the warning; otherwise, once the
// archive is known to be reachable, the position and the six attachment labels
// are emptied (the other fields stay), the focus goes to `focus` and the notice
// says that the next save stores a new card. On an archive failure the error is
// shown and the card stays as it was.
void duplicateCard(QWidget* form, QLabel* lblPosizione, const std::array<QLabel*, 3>& lblFile,
                   const std::array<QLabel*, 3>& lblDesc, const QString& archivePath, const RecordLayout& layout,
                   QWidget* focus);

// The frame shared by the registry card forms (customers, vehicles): one card of
// an archive on screen, held in controls named after the record's fields
// (txt/chk/lbl + field, see RecordBinding), with
//  - a column of command buttons, the navigation arrows around `lblPosizione`
//    and the status text `panInfo` for the hints;
//  - the six hidden attachment labels lblFile01..03 / lblDesc01..03;
//  - the commands every registry card has: clear, first/previous/next/last, save
//    (after the required-field checks and the amount check, amountFieldsReady),
//    duplicate, print / preview / PDF of the
//    card on screen (from cardPrint()), the tax-code check and close.
// A card form builds its sections and fields in its constructor and calls
// finishCard() at the end.
class RegistryCardForm : public SectionForm {
    Q_OBJECT
public:
    QLabel* lblPosizione = nullptr;
    QLabel* panInfo = nullptr;
    std::array<QLabel*, 3> lblFile{};
    std::array<QLabel*, 3> lblDesc{};
    QPushButton* cmdPrimo = nullptr;
    QPushButton* cmdIndietro = nullptr;
    QPushButton* cmdAvanti = nullptr;
    QPushButton* cmdUltimo = nullptr;

    CardNavigator& navigator() { return *navigator_; }
    const RecordBinding& binding() const { return binding_; }
    // Shows a record that a search or list dialog has read, as the stored card
    // at `position` (the combos' selected items are left as they are).
    void showRecord(const Record& record, qint64 position);

public slots:
    // Print, preview and PDF of the card on screen (stored or not), from cardPrint().
    void cmdStampaClick();
    void cmdAnteprimaClick();
    void cmdPDFClick();

    void cmdNuovoClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdSalvaClick();
    void cmdDuplicaClick();
    void cmdEsciClick();
    void btnCodFiscClick();

protected:
    // What the printed card shows: its title, the 24 rows (caption, value) taken
    // from the controls, and the PDF file name in the program folder.
    struct CardContent {
        QString title;
        std::vector<std::pair<QString, QString>> rows;
        QString pdfName;
    };
    virtual CardContent cardPrint() const = 0;

    RegistryCardForm(const RecordLayout& layout, std::function<QString()> archivePath, QWidget* parent = nullptr);

    // A required field: when its trimmed text is empty, save shows `warning` and
    // moves the focus there.
    void requireField(QWidget* field, const QString& warning);
    // The owner's tax code checked by btnCodFisc.
    void setTaxCodeField(QLineEdit* field) { taxCode_ = field; }
    // The field that clearing and duplicating put the focus on.
    void setFirstField(QWidget* field) { firstField_ = field; }

    // Layout building.
    QPushButton* addCommand(const QString& name, const QString& caption, const QString& hint);
    // A framed section with a title; fields go into its grid as (caption, field) pairs.
    QGridLayout* addSection(const QString& name, const QString& title);
    // Places a caption and a field (with optional buttons beside it) in a section's
    // grid at (row, pair column).
    // A wide field takes the whole row.
    void placeField(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field,
                    const std::vector<QWidget*>& extras = {}, bool wide = false);
    // A field with a long caption: the caption on row `row`, the field across row + 1.
    void placeFieldBelow(QGridLayout* grid, int row, const QString& caption, QWidget* field);
    // Fields whose typing is limited to `maxLength` characters; the combos are
    // free text (makeFreeTextCombo). Bound to a record field, a text the program
    // writes is cut to the field at once (see RecordBinding).
    QLineEdit* makeEdit(const QString& name, int maxLength);
    QComboBox* makeCombo(const QString& name, const QStringList& items, int maxLength);
    QPushButton* makeSmallButton(const QString& name, const QString& caption, const QString& hint);
    void hint(QWidget* control, const QString& text);
    // Installs the rules every entry field shares: the highlight "eff" + the
    // field's name without "txt", and Enter moving along `chain` (cyclically).
    void installEntryChain(const std::vector<QWidget*>& chain);
    // Ends the constructor: status clearing on the frames, tab order.
    void finishCard();

    void showEvent(QShowEvent* e) override;

    QVBoxLayout* sections_ = nullptr;  // where addSection puts sections

private:
    void clearCard();
    RecordBinding binding_;
    std::function<QString()> archivePath_;
    std::unique_ptr<CardNavigator> navigator_;
    QWidget* firstField_ = nullptr;
    QLineEdit* taxCode_ = nullptr;
    QVBoxLayout* commands_ = nullptr;
    std::vector<std::pair<QWidget*, QString>> required_;
    std::vector<QWidget*> frames_;

public:
    // Puts what the attachments dialog returned into the six attachment labels.
    void setAttachments(const AttachmentTexts& attachments);
};

}  // namespace kv
