#pragma once
// The user manual "Guida.pdf" that the help viewer opens from the program folder.
// It is made at build time from the program's own help: one chapter per section
// of the main menu, in the menu's order, each holding the help that the section
// shows (mainMenuHelp), so the manual and the help on screen always agree.
#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

struct ManualChapter {
    QString title;  // "Capitolo 3 - SCHEDE LAVORO": its number and the caption of its tile
    QStringList paragraphs;
};

// The chapters, in the main menu's order.
std::vector<ManualChapter> manualChapters();

// Writes the manual as a PDF (A4) at `path`, replacing the file as a whole. False,
// with the reason in `error`, when it cannot be written. Needs a running
// QGuiApplication (the offscreen platform will do).
bool writeManual(const QString& path, QString* error = nullptr);

}  // namespace kv
