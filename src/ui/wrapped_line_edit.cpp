#include "ui/wrapped_line_edit.h"

#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace kv {
namespace {
// The margin QLineEdit keeps between its contents rectangle and the text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
}  // namespace

WrappedLineEdit::WrappedLineEdit(int lines, QWidget* parent) : QLineEdit(parent), lines_(qMax(1, lines)) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QSize WrappedLineEdit::sizeHint() const {
    QSize s = QLineEdit::sizeHint();
    s.rheight() += (lines_ - 1) * fontMetrics().lineSpacing();
    return s;
}

QSize WrappedLineEdit::minimumSizeHint() const {
    QSize s = QLineEdit::minimumSizeHint();
    s.rheight() += (lines_ - 1) * fontMetrics().lineSpacing();
    return s;
}

QRect WrappedLineEdit::textRect() const {
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    r = r.marginsRemoved(textMargins());
    return r.adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

QStringList WrappedLineEdit::shownLines() const {
    QStringList shown;
    const QString text = displayText();
    if (text.isEmpty()) return shown;
    const QRect r = textRect();
    const int width = qMax(1, r.width());
    const QFontMetrics fm = fontMetrics();
    const int room = qMax(1, qMin(lines_, (r.height() + fm.leading()) / qMax(1, fm.lineSpacing())));

    QTextLayout layout(text, font());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (shown.size() == room - 1) {
            // The last line that fits takes the rest of the text, cut with "…".
            shown << fm.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        shown << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return shown;
}

void WrappedLineEdit::paintEvent(QPaintEvent* e) {
    if (hasFocus() || displayText().isEmpty()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    const QRect r = textRect();
    p.setClipRect(r);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const int step = fontMetrics().lineSpacing();
    int y = r.top();
    for (const QString& line : shownLines()) {
        p.drawText(QRect(r.left(), y, r.width(), step), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += step;
    }
}

int fieldWidthFor(const QWidget* field, const QString& sample) {
    const int text = field->fontMetrics().horizontalAdvance(sample);
    if (auto* combo = qobject_cast<const QComboBox*>(field)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(text, 1), combo).width();
    }
    QStyleOptionFrame opt;
    opt.initFrom(field);
    opt.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, field);
    const QSize inner(text + 2 * kHorizontalMargin + 2, 1);
    int width = field->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, inner, field).width();
    if (auto* edit = qobject_cast<const QLineEdit*>(field))
        width += edit->textMargins().left() + edit->textMargins().right();
    return width;
}

int wholeTextFieldWidth(const QWidget* field, const QString& sample) {
    if (qobject_cast<const QComboBox*>(field)) return fieldWidthFor(field, sample);
    const int text = field->fontMetrics().horizontalAdvance(sample);
    // A line edit scrolls its text once the text's width plus one pixel for the
    // cursor is wider than its contents rectangle less its text margins and its
    // own margin of two pixels a side; glyphs that reach out of their advance
    // (the bearings) must fit as well.
    const QFontMetrics fm = field->fontMetrics();
    const int bearings = qMax(0, -fm.minLeftBearing()) + qMax(0, -fm.minRightBearing());
    int inner = text + 1 + bearings + 2 * kHorizontalMargin;
    const QMargins contents = field->contentsMargins();
    inner += contents.left() + contents.right();
    QStyleOptionFrame opt;
    opt.initFrom(field);
    opt.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, field);
    if (auto* edit = qobject_cast<const QLineEdit*>(field)) {
        inner += edit->textMargins().left() + edit->textMargins().right();
        opt.lineWidth = edit->hasFrame() ? opt.lineWidth : 0;
    }
    opt.rect = QRect(0, 0, inner, qMax(1, fm.height()));
    // The frame as the field's style draws it: the size it needs around the
    // contents, and the contents rectangle it leaves inside that size (a style
    // sheet's border and padding included).
    int width = field->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(inner, fm.height()), field).width();
    opt.rect = QRect(0, 0, width, qMax(1, fm.height()) + 2 * opt.lineWidth);
    const QRect contentsRect = field->style()->subElementRect(QStyle::SE_LineEditContents, &opt, field);
    if (contentsRect.isValid() && contentsRect.width() < inner) width += inner - contentsRect.width();
    return width;
}

void fitFieldTo(QWidget* field, const QString& sample) {
    field->setMinimumWidth(qMax(field->minimumWidth(), fieldWidthFor(field, sample)));
}

QString widestTaxCode(const QFontMetrics& fm) {
    // L letter, D digit: surname, name, year, month, day, town, check letter. A
    // digit may be written as one of the letters L M N P Q R S T U V.
    static const QString pattern = QStringLiteral("LLLLLLDDLDDLDDDL");
    const auto widest = [&fm](const QString& choices) {
        QChar best = choices.at(0);
        for (const QChar c : choices)
            if (fm.horizontalAdvance(c) > fm.horizontalAdvance(best)) best = c;
        return best;
    };
    const QChar letter = widest(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    const QChar digit = widest(QStringLiteral("0123456789LMNPQRSTUV"));
    QString code;
    for (const QChar p : pattern) code += p == QLatin1Char('L') ? letter : digit;
    return code;
}

}  // namespace kv
