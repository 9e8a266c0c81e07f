#pragma once
// What the tests do as a user does: typing, double-clicking a list line, reading
// a list's lines, and answering a modal dialog through the ModalScript.
#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "support/test_support.h"

class QLineEdit;
class QListWidget;
class QTableWidget;
class QWidget;

namespace kv {
class SearchDialog;
}

namespace kvtest {

// Types a text key by key; characters outside ASCII arrive as text events.
void typeText(QWidget* w, const QString& text);

// The ways a user brings a text into a line edit at once: Ctrl+V, Shift+Insert,
// the context menu's "Incolla" and a drop at the end of the field.
struct PasteWay {
    const char* name;
    std::function<void(QLineEdit*, const QString&)> bring;
};
const std::vector<PasteWay>& pasteWays();

// Every way a user brings a text into a field: typed key by key, the paste
// keys (Ctrl+V, Shift+Insert), the context menu (the menu a right click opens
// there, its paste item chosen when it offers one), a middle click with the
// text in the selection, a drop of the text at the end of the field, an input
// method's text. `target` has the focus (a line edit, or the drop-down whose
// line edit `edit` is). `bring` answers false where the way cannot be tried: a
// middle click where the system has no selection (the offscreen platform).
struct EntryWay {
    const char* name;
    bool paste;  // the text comes at once (every way but the typed keys)
    std::function<bool(QWidget* target, QLineEdit* edit, const QString& text)> bring;
};
const std::vector<EntryWay>& entryWays();

// Opens the context menu of `target` as a right click does and chooses its
// paste item when the menu offers one (enabled); answers whether it did.
bool pasteFromContextMenu(QWidget* target);

// Presses the caret keys in a line edit holding a text of two characters or
// more, as the user does, and checks what each does: Home, End, Left and Right
// move the caret; with Shift they select; Ctrl+A selects the whole text, sent
// as the keyboard sends it (the control character U+0001 as its text) and as
// QTest sends it. The keys go to `target` (the edit itself, or the drop-down
// whose edit it is); the text stays as it was.
void expectCaretKeysWork(QWidget* target, QLineEdit* edit);
void expectCaretKeysWork(QLineEdit* edit);

// Double-clicks line `row` of a list as the user does: a click selects it, a
// double-click acts on it. A line the list lacks fails the test.
void doubleClickLine(QListWidget* list, int row);

// Gives `from` the focus and presses Tab `steps` times as the user does; returns
// the object names of the widgets the focus visits, `from` first.
QStringList tabWalk(QWidget* from, int steps);

// The lines of a list in the order shown.
QStringList listedLines(const QListWidget* list);

// The texts of a grid's cells, row by row; a cell without an item reads as the
// empty text it shows.
std::vector<QStringList> gridRows(const QTableWidget* grid);

// A search as the user runs it: types each criterion (edit name, text) into its
// edit, presses "Cerca", reads the lines listed and the count, then double-clicks
// line `row`, or closes the dialog when `row` is -1.
struct SearchRun {
    QStringList lines;
    QString count;
};
SearchRun runSearch(kv::SearchDialog* dialog, const std::vector<std::pair<QString, QString>>& criteria, int row);

// A script for the help viewer: it must be the viewer; its title and its text
// (as the caller set it) are read into `title` and `text`, and it is closed
// without being shown.
std::function<int(QDialog*)> readHelp(QString& title, QString& text);

// Scripts the next modal dialog: it must be a D; it is shown, `act` drives it,
// and the run ends with the dialog's result. A dialog of another class fails the
// test and is rejected.
template <class D, class Act>
void answerDialog(ModalScript& modal, Act act) {
    modal.scripts.push_back([act](QDialog* dlg) {
        auto* d = qobject_cast<D*>(dlg);
        EXPECT_NE(d, nullptr) << "expected " << D::staticMetaObject.className() << ", opened "
                              << dlg->metaObject()->className();
        if (!d) return 0;
        d->show();
        act(d);
        return d->result();
    });
}

}  // namespace kvtest
