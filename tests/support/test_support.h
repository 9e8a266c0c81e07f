#pragma once
// Test doubles of the program's outside-world services, and a fixture that
// installs them around every widget test.
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/file_dialogs.h"
#include "ui/messages.h"

class QLineEdit;

namespace kvtest {

struct ShownMessage {
    kv::Messages::Kind kind;
    QString text;
};

// True for the boxes whose only button is OK (refusals, notices, plain boxes):
// those of a message that offers nothing to choose.
bool offersOkAlone(kv::Messages::Kind kind);

// Records every message box; questions are answered from a queue (Sì when empty).
// A hook may act while a box is "on screen".
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    std::vector<ShownMessage> shown;
    std::deque<bool> answers;
    std::function<void(const ShownMessage&)> onShow;
    QStringList texts() const;
    QString last() const { return shown.empty() ? QString() : shown.back().text; }
    void clear() { shown.clear(); }
};

// Runs modal dialogs through scripts, in order; a dialog with no script left is
// rejected and counted as unexpected.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    std::deque<std::function<int(QDialog*)>> scripts;
    QStringList opened;  // class names of the dialogs run
    int unexpected = 0;
};

// Records what the program hands to the desktop.
class ShellRecorder {
public:
    ShellRecorder();
    ~ShellRecorder();
    std::vector<QUrl> opened;
};

// Records the alert sounds asked for, in place of the player.
class SoundRecorder {
public:
    SoundRecorder();
    ~SoundRecorder();
    QStringList played;  // the files asked to play, in order
    int stops = 0;
};

// Answers file dialogs from a queue (empty text = cancelled).
class FileDialogScript {
public:
    FileDialogScript();
    ~FileDialogScript();
    std::deque<QString> answers;
    std::vector<kv::FileDialogs::Kind> asked;
    QStringList at;  // the folder or file each dialog opened at, in order
};

// Makes a temporary folder, other than the program folder, the process's
// working folder for as long as it lives (as a program started by a command
// in another folder has it); the working folder before it comes back after.
class WorkingFolderElsewhere {
public:
    WorkingFolderElsewhere();
    ~WorkingFolderElsewhere();
    WorkingFolderElsewhere(const WorkingFolderElsewhere&) = delete;
    WorkingFolderElsewhere& operator=(const WorkingFolderElsewhere&) = delete;
    // The folder was made and is the working folder.
    bool taken() const { return taken_; }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QString before_;
    bool taken_ = false;
};

// A temporary program folder and a fixed clock (12/12/2026 10:30), with every
// service double installed; forms are destroyed after each test.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString file(const QString& name) const;
    void copyFixture(const QString& fixture, const QString& as = QString()) const;

    QTemporaryDir dir;
    MessageRecorder messages;
    ModalScript modal;
    ShellRecorder shell;
    FileDialogScript fileDialogs;
    SoundRecorder sound;
    int quitRequests = 0;
};

// Process pending events (focus changes, deferred deletes).
void settle();

// Runs `run` and returns the messages of the test failures it reports, which are
// caught and do not fail the running test: for the tests of the test helpers.
std::vector<std::string> failuresOf(const std::function<void()>& run);

// True when `w` is its window's focus widget (whether or not the window is active,
// which the offscreen platform does not always make it).
bool focused(const QWidget* w);

// Makes `window` the active window, as a click on it would.
void activate(QWidget* window);
// Shows `window`, waits until it is on screen and makes it the active window.
::testing::AssertionResult showActive(QWidget* window);
// A line edit named `name`, added at the end of `layout` in the layout's widget.
QLineEdit* addLineEdit(QBoxLayout* layout, const char* name);

// The width in which a line edit draws its text: its contents without its frame,
// text margins and inner margins.
int textRoom(const QLineEdit* e);

}  // namespace kvtest
