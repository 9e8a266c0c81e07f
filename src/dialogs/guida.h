#pragma once
#include <QStringList>

#include "common/help_page.h"
#include "dialogs/link_dialog.h"

class QLabel;
class QPlainTextEdit;

namespace kv {

class Picture;

// The help viewer: a topic title, a read-only help text and a link that opens
// the user manual "Guida.pdf" of the program folder. Callers use showHelpPage()
// with a page of the resources (common/help_page.h), or showHelp().
class TfrmGuida : public LinkDialog {
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget* owner = nullptr);

    // The help text with its paragraph breaks as the caller built them
    // (CR LF CR LF between two paragraphs).
    void setHelpText(const QString& text);
    // The text as the caller set it.
    const QString& text() const { return text_; }

    QWidget* panContainer = nullptr;
    QWidget* shpSfondo = nullptr;
    Picture* imgLogo = nullptr;
    QLabel* lblTitolo = nullptr;
    QPlainTextEdit* txtGuida = nullptr;
    PictureButton* imgPDF = nullptr;

protected:
    // Opens the user manual, or says why it cannot.
    void openLink() override;

private:
    QString text_;
};

// Shows the help viewer over `owner` with a title and a text, modally, and frees
// it when it closes.
void showHelp(QWidget* owner, const QString& title, const QString& text);
inline void showHelp(QWidget* owner, const QString& title, const QStringList& paragraphs) {
    showHelp(owner, title, helpText(paragraphs));
}
// The paragraphs' showHelp() as one function that can be handed on, for the
// dialogs of src/ui that take the help viewer (ExportSetup::help).
inline void helpViewer(QWidget* owner, const QString& title, const QStringList& paragraphs) {
    showHelp(owner, title, paragraphs);
}
// The same with a help page of the resources, e.g. "workcards/rieplavoro".
inline void showHelpPage(QWidget* owner, const QString& title, const QString& page) {
    showHelp(owner, title, helpPageText(page));
}

}  // namespace kv
