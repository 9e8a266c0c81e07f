#pragma once
// The pick lists of the FatturaPA code tables (document types, currencies,
// provinces, tax regimes, liquidation states, countries, payment terms and
// methods, sole shareholder) and, on the same design, the nature codes of lines
// without VAT (dialogs/esenzioni.h).
//
// A pick list shows its table's rows sorted, offers find-in-list and the list
// print, and on a double-click hands what the row writes into the caller's field
// to the writer registered for the caller token in `lblMemory` (trimmed, compared
// with case), then closes, whether or not the token had a writer. The forms that
// hold coded fields register their writers with their module's pick targets:
//
//     TfrmCodici::targets(CodeList::Provincia).add("provcliente", [](const QString& v) {
//         Forms::get<TfrmFattureXML>()->setCustomerProvince(v);   // "AG"
//     });
//
// The value is the trimmed row ("AG - Agrigento") or, for the targets of the
// table that take the code alone ("provcliente"), its leading code.
#include <QString>

#include "einvoice/codes/code_tables.h"
#include "ui/find_in_list.h"
#include "ui/pick_targets.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

// The window, list, find and print shared by every code pick list. The rows come
// from `table`; `lastKey` is the last find key of the list's kind, kept for the
// whole run and shared by every opening of that kind.
class CodePickList : public QDialog {
    Q_OBJECT
public:
    CodePickList(QWidget* owner, const CodeTable& table, QString& lastKey);

    QFrame* panContainer = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* lblRigo01 = nullptr;
    QLabel* lblRigo02 = nullptr;
    QLabel* lblRigo03 = nullptr;
    QLineEdit* txtTrova = nullptr;
    QPushButton* btnTrova = nullptr;
    QListWidget* lstRecords = nullptr;
    QPushButton* btnStampa = nullptr;
    QPushButton* btnChiudi = nullptr;
    QLabel* lblMemory = nullptr;

    const CodeTable& table() const { return table_; }

public slots:
    // Fills the list (done when the dialog is shown): empty find box, the rows
    // sorted, none selected, the focus in the find box.
    void fill();
    void btnTrovaClick();
    void btnStampaClick();
    void btnChiudiClick();
    // Hands the selected row to the writer of the token and closes.
    void lstRecordsDblClick();

protected:
    // What the pick of `row` (the row as the list shows it) does for `token`.
    virtual void pick(const QString& token, const QString& row) = 0;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

public:
    void done(int result) override;

private:
    const CodeTable& table_;
    QString& lastKey_;
    bool filled_ = false;
};

// The nine code-table pick lists: one class, named after the list it shows
// (objectName "TfrmImpTipoDocumento", "TfrmImpDivisa", ...).
class TfrmCodici : public CodePickList {
    Q_OBJECT
public:
    TfrmCodici(QWidget* owner, CodeList list);

    CodeList list() const { return list_; }

    // Caller token -> writer of the value picked for that token's field; one
    // table per list.
    static PickTargets<const QString&>& targets(CodeList list);

    // Creates the pick list of `list` on `owner` with the caller token, runs it
    // modally, frees it.
    static void open(QWidget* owner, CodeList list, const QString& token);

protected:
    void pick(const QString& token, const QString& row) override;

private:
    CodeList list_;
};

}  // namespace kv
