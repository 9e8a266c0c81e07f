#pragma once
// The search dialog of an archive (customers, vehicles, work cards, suppliers,
// articles, equipment, schedule): up to ten criteria on the start panel, "Cerca"
// lists the matching records as fixed-width lines on the results panel, with
// find-in-list, list print and a double-click that picks the record of the line.
//
// A module makes its dialog by deriving from SearchDialog and passing a
// SearchSetup: the archive, the criteria (edit name, caption, record field), how
// a line is built from a record, the count and print wording, and what a pick
// does with the caller token of `lblMemory`. Example (the customer search):
//
//     SearchSetup s;
//     s.caption = " Trova clienti in archivio";
//     s.archivePath = [] { return clientiArchivePath(); };
//     s.layout = &clientiLayout();
//     s.criteria = {{"txtCognome", "Cognome Cliente:", "Cognome"}, ...};
//     s.line = [](const Record& r) { return clientiSearchLine(r); };
//     s.printTitle = "Riepilogo clienti";
//     s.pick = pickInto(TfrmTrovaClienti::targets());  // see ui/pick_targets.h
//     TfrmTrovaClienti(QWidget* owner) : SearchDialog(owner, trovaClientiSetup()) {}
//
// Search: a criterion takes part when its trimmed text is not empty; its text as
// typed (blanks included) must occur in its field with A-Z folded; a record is
// listed when every criterion taking part occurs. The list is sorted by its text.
// Each line keeps its record position: a double-click reads that record and
// hands it with its position to `pick`, then the dialog closes.
//
// Failures: an archive that cannot be opened is reported with the archive
// message and the dialog stays on the criteria; an unreadable record is named in
// a warning and the list shown says it is incomplete; a pick whose record cannot
// be read is reported and writes nothing.
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "common/record_layout.h"
#include "ui/find_in_list.h"
#include "ui/pick_targets.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

struct SearchCriterion {
    QString edit;     // object name of the criterion edit, e.g. "txtCognome"
    QString caption;  // its caption, e.g. "Cognome Cliente:"
    QString field;    // the record field it is compared with
};

struct SearchSetup {
    QString caption;
    std::function<QString()> archivePath;
    const RecordLayout* layout = nullptr;
    std::vector<SearchCriterion> criteria;  // up to ten, in panel and Enter order
    std::function<QString(const Record&)> line;
    // "%1" is replaced by the number of lines.
    QString countText = QStringLiteral("Il presente riepilogo contiene %1 schede.");
    QString printTitle;
    // Hands the picked record to the writer of the token (the trimmed `lblMemory`),
    // usually through the dialog's PickTargets table; an unknown token writes nothing.
    std::function<void(const QString& token, qint64 position, const Record& record)> pick;
};

// The usual pick: hands the record and its position to the writer that the
// token has in `targets`, a table that lasts as long as the program.
inline std::function<void(const QString&, qint64, const Record&)> pickInto(
    PickTargets<const Record&, qint64>& targets) {
    return [&targets](const QString& token, qint64 position, const Record& r) { targets.write(token, r, position); };
}

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    SearchDialog(QWidget* owner, SearchSetup setup);

    // Start panel.
    QFrame* panAvvio = nullptr;
    std::vector<QLineEdit*> criteria;  // in the order of the setup
    QPushButton* btnCerca = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QLabel* lblConta = nullptr;
    QLabel* lblMemory = nullptr;
    QLabel* lblAttendere = nullptr;
    // Results panel.
    QFrame* panContainer = nullptr;
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
    QListWidget* lstRecords = nullptr;
    QLabel* lblTrovate = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnChiudi = nullptr;

    QLineEdit* criterion(const QString& editName) const;

public slots:
    void btnCercaClick();
    void btnTrovaClick();
    void btnStampaClick();
    void lstRecordsDblClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

public:
    void done(int result) override;

private:
    SearchSetup setup_;
    ListPanel list_;
};

}  // namespace kv
