#include "ui/status_line.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVariant>

namespace kv {
namespace {

// The label's text on one line: a line break or a tab shows as a blank.
QString oneLine(const QString& text) {
    QString line = text;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return line;
}

Qt::Alignment alignmentOf(const QLabel* l) { return QStyle::visualAlignment(l->layoutDirection(), l->alignment()); }

// Where the label draws its text, by QLabel's own rule for a plain text: its
// contents less its margin and, on the sides it is aligned to, its indent (half
// an "x" when it has a frame and no indent of its own).
QRect textRect(const QLabel* l) {
    const int margin = l->margin();
    QRect r = l->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = l->indent();
    if (indent < 0 && l->frameWidth() > 0) indent = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0) {
        const Qt::Alignment a = alignmentOf(l);
        if (a & Qt::AlignLeft) r.setLeft(r.left() + indent);
        if (a & Qt::AlignRight) r.setRight(r.right() - indent);
        if (a & Qt::AlignTop) r.setTop(r.top() + indent);
        if (a & Qt::AlignBottom) r.setBottom(r.bottom() - indent);
    }
    return r;
}

// The label's frame, drawn as QFrame draws it.
void drawFrame(const QLabel* l, QPainter& p) {
    if (l->frameShape() == QFrame::NoFrame) return;
    QStyleOptionFrame opt;
    opt.initFrom(l);
    opt.frameShape = l->frameShape();
    opt.rect = l->frameRect();
    switch (l->frameShape()) {
    case QFrame::Box:
    case QFrame::HLine:
    case QFrame::VLine:
    case QFrame::StyledPanel:
    case QFrame::Panel:
        opt.lineWidth = l->lineWidth();
        opt.midLineWidth = l->midLineWidth();
        break;
    default:
        opt.lineWidth = l->frameWidth();
        break;
    }
    if (l->frameShadow() == QFrame::Sunken)
        opt.state |= QStyle::State_Sunken;
    else if (l->frameShadow() == QFrame::Raised)
        opt.state |= QStyle::State_Raised;
    l->style()->drawControl(QStyle::CE_ShapedFrame, &opt, &p, l);
}

// The widget that shows the line's tooltip: the label, or the widget under a
// label that lets the mouse through.
QWidget* tooltipHolder(QLabel* l) { return l->testAttribute(Qt::WA_TransparentForMouseEvents) ? l->parentWidget() : l; }

// Paints the label's text on one line, shortened to its width, and keeps the
// line's tooltip: the whole text while it is shortened, none otherwise. A label
// that lets the mouse through (a status text on a band) gives the tooltip to
// the band under it, where the mouse rests.
class StatusLine : public QObject {
public:
    explicit StatusLine(QLabel* label) : QObject(label), label_(label) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != label_ || e->type() != QEvent::Paint) return false;
        paint();
        return true;
    }

private:
    void paint() {
        QPainter p(label_);
        drawFrame(label_, p);
        const QString shown = shownStatusText(label_);
        const int flags = static_cast<int>(alignmentOf(label_)) | Qt::TextSingleLine;
        label_->style()->drawItemText(&p, textRect(label_), flags, label_->palette(), label_->isEnabled(), shown,
                                      label_->foregroundRole());
        const QString whole = oneLine(label_->text());
        const QString tip = shown == whole ? QString() : whole;
        QWidget* holder = tooltipHolder(label_);
        if (holder && holder->toolTip() != tip) holder->setToolTip(tip);
    }

    QLabel* label_;
};

}  // namespace

void makeStatusLine(QLabel* status) {
    if (status->property("kvStatusLine").toBool()) return;
    status->setProperty("kvStatusLine", true);
    status->setWordWrap(false);
    // The text never asks the window for width: the line takes the width its
    // layout gives it, and one line of height whatever the text.
    status->setSizePolicy(QSizePolicy::Ignored, status->sizePolicy().verticalPolicy());
    const QMargins m = status->contentsMargins();
    status->setMinimumHeight(status->fontMetrics().height() + 2 * status->margin() + m.top() + m.bottom());
    status->installEventFilter(new StatusLine(status));
    status->update();
}

QString shownStatusText(const QLabel* status) {
    return status->fontMetrics().elidedText(oneLine(status->text()), Qt::ElideRight, textRect(status).width());
}

bool statusTextShortened(const QLabel* status) { return shownStatusText(status) != oneLine(status->text()); }

}  // namespace kv
