#pragma once
#include <QString>
#include <QStringList>
#include <array>

#include "dialogs/dialog_support.h"
#include "ui/pick_targets.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kv {

// The attachments of a card as the dialog returns them: the three file names and
// the three descriptions, trimmed (a card form keeps them in lblFile01..03 and
// lblDesc01..03).
struct AttachmentTexts {
    std::array<QString, 3> file;
    std::array<QString, 3> desc;
};

// The attachments of a card: three file names and descriptions. Each file is copied,
// when it is chosen, into the folder "Documenti_Allegati" under the program folder;
// the card keeps only the bare names. "Applica e chiudi" hands the six texts to the
// writer registered in targets() for the caller token in `lblMemory` (token trimmed,
// compared case-sensitively); a token without a writer writes nothing and the
// dialog stays open until "Annulla".
//
// A card form that keeps attachments registers its token with its module's writers:
//     TfrmAllegaCartella::targets().add("clienti", [](const TfrmAllegaCartella::Texts& t) {
//         Forms::get<TfrmClienti>()->setAttachments(t.file, t.desc);
//     });
// and opens the dialog with TfrmAllegaCartella::open(this, "clienti"), which fills the
// six rows from its own labels lblFile01..lblFile03 and lblDesc01..lblDesc03.
// The tokens of the program: "clienti", "flotta", "magazzino", "fornitori", "lavoro",
// "attrezzature", "fattureXML".
class TfrmAllegaCartella : public SmallDialog {
    Q_OBJECT
public:
    explicit TfrmAllegaCartella(QWidget* parent = nullptr);

    std::array<QLineEdit*, 3> txtFile{};        // txtFile01 .. txtFile03
    std::array<QLineEdit*, 3> txtDesc{};        // txtDesc01 .. txtDesc03
    std::array<QPushButton*, 3> btnSfoglia{};   // btnSfoglia01 .. btnSfoglia03
    std::array<QPushButton*, 3> btnApri{};      // btnApri01 .. btnApri03
    std::array<QToolButton*, 3> imgCancella{};  // imgCancella01 .. imgCancella03
    QPushButton* btnApplica = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QLabel* lblMemory = nullptr;

    // The six texts in the order names 1-3, descriptions 1-3.
    using Texts = AttachmentTexts;
    // Caller token -> what "Applica e chiudi" writes.
    static PickTargets<const Texts&>& targets();

    // The six attachment labels of a card form, trimmed.
    static Texts labelsOf(QWidget* form);

    // Creates the dialog on `owner` with the caller token, fills its rows from the
    // owner's six labels, runs it modally and frees it.
    static void open(QWidget* owner, const QString& token);

public slots:
    void btnSfoglia01Click() { browse(0); }
    void btnSfoglia02Click() { browse(1); }
    void btnSfoglia03Click() { browse(2); }
    void btnApri01Click() { openFile(0); }
    void btnApri02Click() { openFile(1); }
    void btnApri03Click() { openFile(2); }
    void imgCancella01Click() { clearName(0); }
    void imgCancella02Click() { clearName(1); }
    void imgCancella03Click() { clearName(2); }
    void btnApplicaClick();
    void btnAnnullaClick();

private:
    void browse(int row);
    void openFile(int row);
    void clearName(int row);
    void nameChanged(int row);
};

}  // namespace kv
