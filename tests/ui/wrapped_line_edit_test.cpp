#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "support/test_support.h"
#include "ui/wrapped_line_edit.h"

using namespace kv;

namespace {

class WrappedLineEditTest : public kvtest::UiTest {};

// Where the cursor is drawn tells whether the text has scrolled.
class CursorProbe : public QLineEdit {
public:
    using QLineEdit::cursorRect;
};

TEST_F(WrappedLineEditTest, ALongTextIsShownOverItsLinesAndStaysOneLineOfText) {
    const QString text = QStringLiteral(
        "Sostituzione pastiglie e dischi freno anteriori, sostituzione olio motore e filtri, controllo generale "
        "livelli, riparazione del faro anteriore sinistro, equilibratura e convergenza delle ruote anteriori");
    QLineEdit plain;
    WrappedLineEdit e(3);
    EXPECT_EQ(e.sizeHint().height(), plain.sizeHint().height() + 2 * e.fontMetrics().lineSpacing());
    e.resize(320, e.sizeHint().height());
    e.setText(text);
    e.show();
    kvtest::settle();
    EXPECT_EQ(e.text(), text);  // stored as typed: one line

    const QStringList shown = e.shownLines();
    ASSERT_EQ(shown.size(), 3);
    // Word by word from the start, the last line cut with "…" since the text goes on.
    EXPECT_TRUE(text.startsWith(shown[0]));
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("e")) || shown[0].endsWith(QStringLiteral(",")));
    EXPECT_TRUE(shown[2].endsWith(QChar(0x2026)));
    for (const QString& l : shown) EXPECT_LE(e.fontMetrics().horizontalAdvance(l), 320);

    // A short text is one line; an empty field shows nothing.
    e.setText(QStringLiteral("Tagliando"));
    EXPECT_EQ(e.shownLines(), QStringList{QStringLiteral("Tagliando")});
    e.clear();
    EXPECT_TRUE(e.shownLines().isEmpty());
}

TEST_F(WrappedLineEditTest, AFieldFittedToATypicalTextShowsItUnscrolled) {
    for (const char* sample : {"RSSMRA80A01H501U", "WVWZZZ1KZAW000000", "00/00/0000", "+39 333 1234567"}) {
        SCOPED_TRACE(sample);
        const QString text = QString::fromLatin1(sample);
        CursorProbe e;
        e.setText(text);
        e.resize(fieldWidthFor(&e, text), e.sizeHint().height());
        e.show();
        kvtest::settle();
        // With the cursor at the end the text has not scrolled: its start is
        // where it is with the cursor at the start.
        e.setCursorPosition(0);
        const int start = e.cursorRect().center().x();
        e.setCursorPosition(static_cast<int>(text.size()));
        const int end = e.cursorRect().center().x();
        EXPECT_EQ(end - start, e.fontMetrics().horizontalAdvance(text));
        e.setCursorPosition(0);
        EXPECT_EQ(e.cursorRect().center().x(), start);

        // fitFieldTo only ever widens.
        QLineEdit wide;
        wide.setMinimumWidth(900);
        fitFieldTo(&wide, text);
        EXPECT_EQ(wide.minimumWidth(), 900);
    }
    // A combo is fitted with its arrow.
    QComboBox combo;
    combo.setEditable(true);
    QLineEdit line;
    EXPECT_GT(fieldWidthFor(&combo, QStringLiteral("Non riparabile")),
              fieldWidthFor(&line, QStringLiteral("Non riparabile")));
}

}  // namespace
