#pragma once
// The list of a summary of a period (the work cards issued, the income
// collected): the filter and the interval it was made for, a find box, the list
// of fixed-width lines sorted by their text, the total of their amounts and the
// commands "Stampa riepilogo", "Esci" and the help. It is filled once, before it
// opens, by the summary that derives from it (a ResultWindow, ui/modal.h: a
// summary that cannot be made is reported and not opened); it has no
// double-click.
#include <QDialog>
#include <QString>
#include <vector>

#include "ui/find_in_list.h"
#include "ui/modal.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace kv {

// The pieces of a list-with-total window (the summaries below and the goods
// inventory), laid out top to bottom on `root`, a layout of `panel`.

// The panel of a list-with-total window, which these windows show maximised:
// it starts at `designSize` (the window, when it is not maximised, opens just
// around it) and grows with the window, so that a larger window shows more of
// the list's long lines instead of scrolling them sideways.
QFrame* listWindowPanel(QWidget* window, const QSize& designSize);

// A row of a bold caption and its value label `name`, showing `design` as plain text.
QHBoxLayout* captionedValueRow(QWidget* panel, const QString& caption, QLabel** value, const char* name,
                               const QString& design);
// The two instruction lines (`hint` first, then how to find the next line), the
// find box "txtTrova" in bold Verdana 12 and the button "Trova", which Enter presses.
void addFindRow(QWidget* panel, QVBoxLayout* root, const QString& hint, QLineEdit** box, QPushButton** button);
// The record list "lstRecords", taking the height left.
QListWidget* addRecordList(QWidget* panel, QVBoxLayout* root);
// "Esci" and "Guida" on the left, the print command `printCaption` on the right;
// Enter presses each.
void addExitHelpPrintRow(QWidget* panel, QVBoxLayout* root, const QString& printCaption, QPushButton** esci,
                         QPushButton** guida, QPushButton** stampa);

// What differs from one summary to the other.
struct SummaryListTexts {
    const char* objectName;
    QString caption;         // window title
    QString filterCaption;   // caption of titTipologia, e.g. "Cliente selezionato:"
    QString findHint;        // the first instruction line above the find box
    QString totalCaption;    // caption of lblTotCosti, e.g. "Totale importi fatturati:"
    QString totalPrinted;    // the printed total's label, e.g. "TOTALE IMPORTI FATTURATI:  "
    bool printTime = false;  // the print's footer gives the time of printing after its date
};

class SummaryListDialog : public QDialog, public ResultWindow {
    Q_OBJECT
public:
    SummaryListDialog(QWidget* owner, const SummaryListTexts& texts);

    QLabel* titTipologia = nullptr;
    QLabel* lblIntervallo = nullptr;
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
    QListWidget* lstRecords = nullptr;
    QLabel* lblTotCosti = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnEsci = nullptr;
    QPushButton* imgGuida = nullptr;
    QLabel* lblConta = nullptr;  // hidden: the number of filters in force

public slots:
    void btnTrovaClick();
    // An empty list refuses; otherwise, when the user says Sì, prints the lines
    // followed by a dash line, the interval and the total with the euro sign.
    void btnStampaClick();
    void btnEsciClick();
    virtual void imgGuidaClick() = 0;

public:
    void done(int result) override;

protected:
    // Builds the list and the total from the criteria of the summary's menu:
    // false when the summary cannot be made (reported; the list does not open).
    virtual bool fill() = 0;
    bool readResult() override { return fill(); }
    void showEvent(QShowEvent* e) override;
    // The find text of the previous "Trova", kept from one summary to the next.
    virtual QString& lastFind() = 0;
    // The title of the printed list.
    virtual QString printTitle() const = 0;
    // When the list closes (its lines are emptied already).
    virtual void closing() {}

    // Shows a complete summary: its lines, its total, its interval; the focus
    // goes to the find box.
    void showSummary(std::vector<ListEntry> entries, const QString& total, const QString& from, const QString& to);
    // Sets lblConta and titTipologia ("- - -" for an empty filter).
    void showFilter(int filtersInForce, const QString& filter);

private:
    QString totalPrinted_;
    bool printTime_ = false;
};

}  // namespace kv
