#pragma once
#include <QStringList>

#include "ui/gradient_dialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kv {

class LinkLabel;
class Picture;
class PictureButton;

// The help viewer: a topic title, a read-only help text and a link that opens
// the user manual "Guida.pdf" of the program folder. Callers use showHelp().
class TfrmGuida : public GradientDialog {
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
    LinkLabel* lnkWeb = nullptr;
    PictureButton* imgPDF = nullptr;
    QPushButton* btnChiudi = nullptr;

public slots:
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();
    void btnChiudiClick();

private:
    QString text_;
};

// The text of a help page: the paragraphs joined by an empty line (CR LF CR LF),
// nothing before the first or after the last.
QString helpText(const QStringList& paragraphs);

// Shows the help viewer over `owner` with a title and a text, modally, and frees
// it when it closes.
void showHelp(QWidget* owner, const QString& title, const QString& text);
inline void showHelp(QWidget* owner, const QString& title, const QStringList& paragraphs) {
    showHelp(owner, title, helpText(paragraphs));
}

}  // namespace kv
