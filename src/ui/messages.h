#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace kv {

// Message boxes. Texts are passed exactly as the program states them and shown
// as plain text (never as markup); a paragraph break written "\n\r\n\r" is
// shown as an empty line.
//  - warning, error and information boxes offer OK and Annulla; the answer is not used;
//  - refusals (a warning that a command was refused, with nothing to go on with)
//    offer OK only;
//  - notices (a warning of the program's own about what it found or did, the
//    command going on) offer OK only: a choice that changes nothing is no choice;
//  - plain boxes (no icon) offer OK;
//  - questions offer Sì and No; only No declines.
class Messages {
public:
    enum class Kind { Warning, Error, Information, Plain, Question, Refusal, Notice };

    static void warning(const QString& text, QWidget* parent = nullptr) { show(Kind::Warning, text, parent); }
    static void error(const QString& text, QWidget* parent = nullptr) { show(Kind::Error, text, parent); }
    static void information(const QString& text, QWidget* parent = nullptr) { show(Kind::Information, text, parent); }
    static void refusal(const QString& text, QWidget* parent = nullptr) { show(Kind::Refusal, text, parent); }
    static void notice(const QString& text, QWidget* parent = nullptr) { show(Kind::Notice, text, parent); }
    static void plain(const QString& text, QWidget* parent = nullptr) { show(Kind::Plain, text, parent); }
    // True for Sì.
    static bool question(const QString& text, QWidget* parent = nullptr) { return show(Kind::Question, text, parent); }

    // Tests replace the boxes with a handler; nullptr brings the real boxes back.
    using Handler = std::function<bool(Kind, const QString&, QWidget*)>;
    static void setHandler(Handler h);

    // The text as shown on screen (paragraph breaks as plain line feeds).
    static QString displayText(const QString& text);

private:
    static bool show(Kind kind, const QString& text, QWidget* parent);
};

// The standard message of an archive that cannot be opened, read or written,
// naming the archive by its file name when `path` is given; when the journal
// beside it is what kept the archive from being used, that journal is named in
// place of the advice about the folder's privileges; so is the limit on file
// sizes (fileSizeLimitText), when the last write of the archive was refused for
// it (lastSaveError EFBIG).
QString archiveErrorText(const QString& path = QString());

// The message of a record that could not be stored: the archive message, then
// what was not saved in the caller's words ("la scheda cliente"), the archive's
// file and the likely causes, as a failed whole-file save says them. When the
// journal beside the archive is what kept it from being written, the message
// says what was not saved, what became of the archive's file (by its full path:
// as it was; or, when it did not exist yet, not created, or created and left
// empty) and names that journal: none of the usual causes. A record refused
// for the limit on file sizes is told as a failed whole-file save of the
// archive is (notSavedText), naming that limit alone.
QString recordNotSavedText(const QString& what, const QString& path);

// The notice of a section or command that this version does not have yet.
QString notAvailableText();

}  // namespace kv
