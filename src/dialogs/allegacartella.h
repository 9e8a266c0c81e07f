#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "dialogs/dialog_support.h"
#include "ui/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kv {

// The attachments of a card: three file names and descriptions. Each file is copied,
// when it is chosen, into the folder "Documenti_Allegati" under the program folder;
// the card keeps only the bare names. "Applica e chiudi" writes the six texts into
// the labels lblFile01..lblFile03 and lblDesc01..lblDesc03 of the form that the caller
// token in `lblMemory` names (token trimmed, compared case-sensitively); a token that
// names no form writes nothing and the dialog stays open until "Annulla".
//
// The tokens and their forms are the one table `rows()` in allegacartella.cpp. A card
// form that keeps attachments adds its row there, after including its header:
//     attachmentsOf<TfrmClienti>("clienti"),
// and opens the dialog with TfrmAllegaCartella::open(this, "clienti"), which fills the
// six rows from its own labels.
class TfrmAllegaCartella : public SmallDialog {
    Q_OBJECT
public:
    explicit TfrmAllegaCartella(QWidget* parent = nullptr);

    std::array<QLineEdit*, 3> txtFile{};      // txtFile01 .. txtFile03
    std::array<QLineEdit*, 3> txtDesc{};      // txtDesc01 .. txtDesc03
    std::array<QPushButton*, 3> btnSfoglia{}; // btnSfoglia01 .. btnSfoglia03
    std::array<QPushButton*, 3> btnApri{};    // btnApri01 .. btnApri03
    std::array<QToolButton*, 3> imgCancella{};// imgCancella01 .. imgCancella03
    QPushButton* btnApplica = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QLabel* lblMemory = nullptr;

    // The six texts in the order names 1-3, descriptions 1-3.
    struct Texts {
        std::array<QString, 3> file;
        std::array<QString, 3> desc;
    };
    struct Row {
        QString token;
        std::function<void(const Texts&)> write;
    };
    static const std::vector<Row>& rows();
    // Tests put a table of their own in place of the program's (nullptr restores it).
    static void overrideRows(const std::vector<Row>* rows);

    // The six attachment labels of a card form, trimmed, and the reverse.
    static Texts labelsOf(QWidget* form);
    static void writeLabels(QWidget* form, const Texts& texts);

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

// A row that writes the six texts into the attachment labels of the form Form.
template <class Form>
TfrmAllegaCartella::Row attachmentsOf(const char* token) {
    return {QString::fromLatin1(token),
            [](const TfrmAllegaCartella::Texts& t) { TfrmAllegaCartella::writeLabels(Forms::get<Form>(), t); }};
}

}  // namespace kv
