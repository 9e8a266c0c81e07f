#include "ui/field_notice.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/link_label.h"

namespace kv {
namespace {

const char* const kNoteName = "fieldNotice";
constexpr int kGap = 4;           // between the note and the field
constexpr int kWidestNote = 420;  // a longer text wraps

QTextOption wrapping() {
    QTextOption o;
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// The size of `text` laid out in lines of at most `width`: words wrap, and a
// word longer than a line is broken.
QSize textSize(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping());
    layout.beginLayout();
    qreal height = 0, widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return QSize(static_cast<int>(std::ceil(widest)) + 1, static_cast<int>(std::ceil(height)));
}

// A control the user can click or type into: what the note must leave uncovered.
bool takesInput(const QWidget* w) {
    if (qobject_cast<const QScrollArea*>(w)) return false;  // a frame around other controls
    return w->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const LinkLabel*>(w);
}

// The controls of `window` (on screen, in global coordinates) other than `field`
// and what it is made of or part of.
std::vector<QRect> controlsBeside(const QWidget* window, const QWidget* field) {
    std::vector<QRect> out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || !takesInput(w)) continue;
        if (w == field || field->isAncestorOf(w) || w->isAncestorOf(field)) continue;
        out.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    return out;
}

// `r` moved, as little as it takes, inside `area` (when it is not larger).
QRect inside(QRect r, const QRect& area) {
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
    return r;
}

// The part of `r` that `field` covers, in pixels.
qint64 overlap(const QRect& r, const QRect& field) {
    const QRect common = r.intersected(field);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// Where a note of `size` goes: under the field, else to its right, above it, to
// its left, under or above its window; the first of these places that covers
// neither the field nor another control. Where each covers a control, the first
// that leaves the field uncovered (the note lets the clicks through all the
// same, but the field is what the note speaks of): a place moved back onto the
// screen from beyond its edge may lie over the field itself, as under a field
// at the foot of the screen. Only a field that leaves no room around it on the
// screen is covered, as little as any of the places covers it.
QRect placeNote(const QSize& size, const QRect& field, const QRect& window, const std::vector<QRect>& controls,
                const QRect& area) {
    const QPoint places[] = {
        {field.left(), field.bottom() + 1 + kGap},          {field.right() + 1 + kGap, field.top()},
        {field.left(), field.top() - kGap - size.height()}, {field.left() - kGap - size.width(), field.top()},
        {field.left(), window.bottom() + 1 + kGap},         {field.left(), window.top() - kGap - size.height()},
    };
    std::vector<QRect> onScreen;
    for (const QPoint& p : places) onScreen.push_back(inside(QRect(p, size), area));
    for (const QRect& r : onScreen) {
        if (r.intersects(field)) continue;
        if (std::none_of(controls.begin(), controls.end(), [&r](const QRect& c) { return r.intersects(c); })) return r;
    }
    QRect best = onScreen.front();
    for (const QRect& r : onScreen)
        if (overlap(r, field) < overlap(best, field)) best = r;
    return best;
}

class Note : public QWidget {
public:
    explicit Note(QWidget* window)
        : QWidget(window,
                  Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
          window_(window) {
        setObjectName(QString::fromLatin1(kNoteName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
        window->installEventFilter(this);
    }

    const QString& text() const { return text_; }

    void showAt(QWidget* field, const QString& text) {
        if (field_ != field) {
            if (field_) field_->removeEventFilter(this);
            field_ = field;
            field->installEventFilter(this);
        }
        text_ = text;
        const QScreen* screen = field->screen() ? field->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const int pad = padding();
        const QSize textArea = textSize(text, font(), std::min(kWidestNote, area.width() - 2 * (kGap + pad)));
        const QSize size = textArea + QSize(2 * pad, 2 * pad);
        const QRect fieldRect(field->mapToGlobal(QPoint(0, 0)), field->size());
        setGeometry(placeNote(size, fieldRect, window_->frameGeometry(), controlsBeside(window_, field), area));
        show();
        raise();
        update();
        // As long as a tooltip of the same text would stay.
        timer_.start(10000 + 40 * static_cast<int>(text.size()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionFrame opt;
        opt.initFrom(this);
        p.drawPrimitive(QStyle::PE_PanelTipLabel, opt);
        p.setPen(palette().color(QPalette::ToolTipText));
        const int pad = padding();
        p.drawText(QRectF(rect().adjusted(pad, pad, -pad, -pad)), text_, wrapping());
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusOut:
        case QEvent::Hide:
            if (watched == field_ || watched == window_) hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Close:
        case QEvent::WindowDeactivate:
            if (watched == window_) hide();
            break;
        default:
            break;
        }
        return false;
    }

private:
    int padding() const { return 2 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this); }

    QWidget* window_;
    QPointer<QWidget> field_;
    QString text_;
    QTimer timer_;
};

Note* noteOf(const QWidget* field) {
    if (!field) return nullptr;
    return dynamic_cast<Note*>(
        field->window()->findChild<QWidget*>(QString::fromLatin1(kNoteName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void showNoticeAt(QWidget* field, const QString& text) {
    Note* note = noteOf(field);
    if (!note) note = new Note(field->window());
    note->showAt(field, text);
}

void hideNoticeAt(const QWidget* field) {
    if (Note* note = noteOf(field)) note->hide();
}

QWidget* fieldNoticeOf(const QWidget* field) {
    Note* note = noteOf(field);
    return note && note->isVisible() ? note : nullptr;
}

QString fieldNoticeText(const QWidget* field) {
    Note* note = noteOf(field);
    return note && note->isVisible() ? note->text() : QString();
}

}  // namespace kv
