#include "support/user_actions.h"

#include <QLabel>
#include <QLineEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QClipboard>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "dialogs/guida.h"
#include "ui/search_dialog.h"

namespace kvtest {

const std::vector<PasteWay>& pasteWays() {
    static const std::vector<PasteWay> ways = {
        {"Ctrl+V",
         [](QLineEdit* e, const QString& t) {
             QApplication::clipboard()->setText(t);
             QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
         }},
        {"Shift+Insert",
         [](QLineEdit* e, const QString& t) {
             QApplication::clipboard()->setText(t);
             QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"context menu",
         [](QLineEdit* e, const QString& t) {
             QApplication::clipboard()->setText(t);
             e->paste();  // what the menu's "Incolla" runs
         }},
        {"drop",
         [](QLineEdit* e, const QString& t) {
             QMimeData mime;
             mime.setText(t);
             const QPoint at(e->width() - 2, e->height() / 2);
             QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &enter);
             QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &drop);
         }},
    };
    return ways;
}

const std::vector<EntryWay>& entryWays() {
    static const std::vector<EntryWay> ways = {
        {"typed", false,
         [](QWidget* target, QLineEdit*, const QString& t) {
             typeText(target, t);
             return true;
         }},
        {"Ctrl+V", true,
         [](QWidget* target, QLineEdit*, const QString& t) {
             QApplication::clipboard()->setText(t);
             QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
             return true;
         }},
        {"Shift+Insert", true,
         [](QWidget* target, QLineEdit*, const QString& t) {
             QApplication::clipboard()->setText(t);
             QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
             return true;
         }},
        {"context menu", true,
         [](QWidget* target, QLineEdit*, const QString& t) {
             QApplication::clipboard()->setText(t);
             pasteFromContextMenu(target);
             return true;
         }},
        {"middle click", true,
         [](QWidget*, QLineEdit* e, const QString& t) {
             QClipboard* clipboard = QApplication::clipboard();
             if (!clipboard->supportsSelection()) return false;
             clipboard->setText(t, QClipboard::Selection);
             QTest::mouseClick(e, Qt::MiddleButton, {}, e->rect().center());
             return true;
         }},
        {"drop", true,
         [](QWidget*, QLineEdit* e, const QString& t) {
             QMimeData mime;
             mime.setText(t);
             const QPoint at(e->width() - 2, e->height() / 2);
             QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &enter);
             // As the system does, the drop comes only to a field that took the drag.
             if (!enter.isAccepted()) return true;
             QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &drop);
             return true;
         }},
        {"input method", true,
         [](QWidget* target, QLineEdit*, const QString& t) {
             QInputMethodEvent commit;
             commit.setCommitString(t);
             QApplication::sendEvent(target, &commit);
             return true;
         }},
    };
    return ways;
}

bool pasteFromContextMenu(QWidget* target) {
    const QPoint at = target->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    // The paste item, whatever the language: the one that shows the paste key.
    const QString key = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().endsWith(key)) paste = a;
    const bool offered = paste && paste->isEnabled();
    if (offered) paste->trigger();
    menu->close();
    return offered;
}

void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClicks(w, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void expectCaretKeysWork(QWidget* target, QLineEdit* e) {
    const QString text = e->text();
    ASSERT_GE(text.size(), 2) << "a text of two characters or more";
    const int n = static_cast<int>(text.size());
    const auto press = [target](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(target, key, modifiers);
    };
    target->setFocus();
    e->deselect();
    e->setCursorPosition(1);
    press(Qt::Key_Home);
    EXPECT_EQ(e->cursorPosition(), 0) << "Home";
    press(Qt::Key_End);
    EXPECT_EQ(e->cursorPosition(), n) << "End";
    press(Qt::Key_Left);
    EXPECT_EQ(e->cursorPosition(), n - 1) << "Left";
    press(Qt::Key_Right);
    EXPECT_EQ(e->cursorPosition(), n) << "Right";
    press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(e->selectedText(), text.right(1)) << "Shift+Left";
    press(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(e->selectedText(), text) << "Shift+Home";
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(e->selectedText(), text.mid(1)) << "Shift+Right";
    press(Qt::Key_Home);
    EXPECT_FALSE(e->hasSelectedText()) << "Home";
    press(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(e->selectedText(), text) << "Shift+End";
    press(Qt::Key_Home);
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    EXPECT_EQ(e->selectedText(), text) << "Ctrl+A as the keyboard sends it";
    press(Qt::Key_Home);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(e->selectedText(), text) << "Ctrl+A";
    EXPECT_EQ(e->text(), text);
}

void expectCaretKeysWork(QLineEdit* edit) { expectCaretKeysWork(edit, edit); }

void doubleClickLine(QListWidget* list, int row) {
    QListWidgetItem* item = list ? list->item(row) : nullptr;
    if (!item) {
        ADD_FAILURE() << "no line " << row << " to double-click (" << (list ? list->count() : 0) << " lines)";
        return;
    }
    const QRect rect = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

SearchRun runSearch(kv::SearchDialog* dialog, const std::vector<std::pair<QString, QString>>& criteria, int row) {
    SearchRun run;
    for (const auto& [edit, text] : criteria) typeText(dialog->criterion(edit), text);
    QTest::mouseClick(dialog->btnCerca, Qt::LeftButton);
    run.lines = listedLines(dialog->lstRecords);
    run.count = dialog->lblTrovate->text();
    if (row >= 0)
        doubleClickLine(dialog->lstRecords, row);
    else
        QTest::mouseClick(dialog->btnChiudi, Qt::LeftButton);
    return run;
}

QStringList tabWalk(QWidget* from, int steps) {
    QStringList visited;
    if (!from) {
        ADD_FAILURE() << "no widget to start the Tab walk from";
        return visited;
    }
    QWidget* window = from->window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "the window of the Tab walk does not become active";
    from->setFocus(Qt::OtherFocusReason);
    QTest::qWait(20);
    QWidget* at = QApplication::focusWidget();
    visited << (at ? at->objectName() : QString());
    for (int i = 0; i < steps && at; ++i) {
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        visited << (at ? at->objectName() : QString());
    }
    return visited;
}

QStringList listedLines(const QListWidget* list) {
    QStringList out;
    if (!list) {
        ADD_FAILURE() << "no list to read";
        return out;
    }
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

std::function<int(QDialog*)> readHelp(QString& title, QString& text) {
    return [&title, &text](QDialog* dlg) {
        auto* g = qobject_cast<kv::TfrmGuida*>(dlg);
        EXPECT_NE(g, nullptr);
        if (g) {
            title = g->lblTitolo->text();
            text = g->text();
        }
        return 0;
    };
}

std::vector<QStringList> gridRows(const QTableWidget* grid) {
    std::vector<QStringList> rows;
    if (!grid) {
        ADD_FAILURE() << "no grid to read";
        return rows;
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->columnCount(); ++c) {
            // A cell the program never filled has no item: it shows empty.
            const QTableWidgetItem* item = grid->item(r, c);
            row << (item ? item->text() : QString());
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace kvtest
