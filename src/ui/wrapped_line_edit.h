#pragma once
// A one-line text field for long texts (notes, work done, addresses) that shows
// its whole text word-wrapped over a few lines while it is not being edited.
// It stays a QLineEdit: what it stores, its typing limits and its Enter and
// focus rules are those of every other field; while it has the focus it edits
// as a line field, with the text at the top of the box.
//
// Beside it, the width that a field needs to show a typical text of its kind
// uncut (a 16-character tax code, a date, a plate).
#include <QLineEdit>
#include <QStringList>

namespace kv {

class WrappedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit WrappedLineEdit(int lines, QWidget* parent = nullptr);

    int lines() const { return lines_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The lines shown while the field is not being edited, at its present
    // width: at most lines(), the last one cut with "…" when the text goes on.
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRect textRect() const;
    int lines_;
};

// The width of a line field (frame and margins included) that shows `sample`
// whole in the field's font.
int fieldWidthFor(const QWidget* field, const QString& sample);
// Gives `field` at least that width.
void fitFieldTo(QWidget* field, const QString& sample);
// The width of a line edit that shows `sample` whole, measured as the line edit
// lays out its text: its frame and contents rectangle as its style (or style
// sheet) gives them, text and contents margins, the two pixels a side it keeps,
// the cursor's pixel and the font's bearings.
int wholeTextFieldWidth(const QWidget* field, const QString& sample);
// The widest tax code in a font: at each place the widest character a code may
// hold there (a letter; a digit or one of the letters that stand for a digit).
// A field whose typical text is widestTaxCode() (card_form.h) is measured with
// this code in its own font.
QString widestTaxCode(const QFontMetrics& fm);

}  // namespace kv
