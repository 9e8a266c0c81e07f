#include "dialogs/esenzioni.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <memory>

#include "common/text.h"
#include "ui/modal.h"

namespace kv {

namespace {

struct MemberInfo {
    const char* form;
    const char* prefix;
};

MemberInfo info(TfrmEsenzioni::Member m) {
    switch (m) {
    case TfrmEsenzioni::Member::DDT:
        return {"TfrmImpEsenzioneIvaDDT", "esenz_ddt_"};
    case TfrmEsenzioni::Member::Preventivi:
        return {"TfrmImpEsenzioneIvaPre", "esenz_preventivi_"};
    case TfrmEsenzioni::Member::Fatture:
        break;
    }
    return {"TfrmImpEsenzioneIva", "esenz"};
}

QString& lastKey(TfrmEsenzioni::Member m) {
    static QString keys[3];
    return keys[static_cast<int>(m)];
}

// The window as the shared code lists build it.
constexpr QSize kDesignSize(862, 560);

// How a control follows the window when it grows: wider, taller, moved with the
// right or the bottom edge, or kept centred across.
enum Edge { GrowWidth = 1, GrowHeight = 2, FollowRight = 4, FollowBottom = 8, CentreAcross = 16 };

}  // namespace

TfrmEsenzioni::TfrmEsenzioni(QWidget* owner, Member member)
    : CodePickList(owner, codeTable(CodeList::Natura), lastKey(member)), member_(member) {
    setObjectName(QLatin1String(info(member).form));
    // The long rows need more room than the shared window gives: this one can be
    // enlarged and maximised, and its list grows with it.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->geometry() == QRect(QPoint(0, 0), kDesignSize)) place(child, GrowWidth | GrowHeight);
    place(panContainer, GrowWidth | GrowHeight);
    place(imgLogo, CentreAcross);
    place(txtTrova, GrowWidth);
    place(btnTrova, FollowRight);
    place(lstRecords, GrowWidth | GrowHeight);
    place(lblRigo03, FollowBottom);
    place(btnChiudi, FollowBottom);
    place(btnStampa, FollowRight | FollowBottom);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setMinimumSize(kDesignSize);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizeGripEnabled(true);
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) fitTo(screen->availableGeometry());
}

void TfrmEsenzioni::place(QWidget* w, int edges) {
    if (w) placed_.push_back({w, w->geometry(), edges});
}

// The list width that shows the longest row whole: the row as wide as the list
// makes it (its text, the focus margins and a little air), the list's frame and
// its vertical scroll bar.
int TfrmEsenzioni::widthForRows() const {
    const QFontMetrics metrics = lstRecords->fontMetrics();
    QStyle* style = lstRecords->style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstRecords) + 1);
    int row = table().itemWidth;
    for (const QString& text : table().rowTexts()) row = qMax(row, metrics.horizontalAdvance(text) + margins + 4);
    return row + 2 * lstRecords->frameWidth() + style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstRecords);
}

void TfrmEsenzioni::fitTo(const QRect& available) {
    int listDesignWidth = lstRecords->width();
    for (const Placed& p : placed_)
        if (p.widget == lstRecords) listDesignWidth = p.design.width();
    const int wanted = kDesignSize.width() + qMax(0, widthForRows() - listDesignWidth);
    const QSize room = available.size().isValid() ? available.size() : kDesignSize;
    // On a screen smaller than the design the window may be as small as the screen.
    setMinimumSize(qMin(kDesignSize.width(), room.width()), qMin(kDesignSize.height(), room.height()));
    resize(qMin(wanted, room.width()), qMin(kDesignSize.height(), room.height()));
}

void TfrmEsenzioni::resizeEvent(QResizeEvent* e) {
    CodePickList::resizeEvent(e);
    const int dw = width() - kDesignSize.width();
    const int dh = height() - kDesignSize.height();
    for (const Placed& p : placed_) {
        QRect r = p.design;
        if (p.edges & GrowWidth) r.setWidth(qMax(1, r.width() + dw));
        if (p.edges & GrowHeight) r.setHeight(qMax(1, r.height() + dh));
        if (p.edges & FollowRight) r.moveLeft(r.left() + dw);
        if (p.edges & FollowBottom) r.moveTop(r.top() + dh);
        if ((p.edges & CentreAcross) && p.widget->parentWidget())
            r.moveLeft(qMax(0, (p.widget->parentWidget()->width() - r.width()) / 2));
        p.widget->setGeometry(r);
    }
}

QStringList TfrmEsenzioni::tokens(Member member) {
    QStringList out;
    const QString prefix = QLatin1String(info(member).prefix);
    for (int n = 1; n <= 50; ++n) out << prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return out;
}

bool TfrmEsenzioni::memberOf(const QString& token, Member& member, int& line) {
    const QString t = trimmed(token);
    for (Member m : {Member::Fatture, Member::DDT, Member::Preventivi}) {
        const int i = tokens(m).indexOf(t);
        if (i >= 0) {
            member = m;
            line = i + 1;
            return true;
        }
    }
    return false;
}

QString TfrmEsenzioni::pickedCode(Member member, const QString& row) {
    const QString four = trimmed(row).left(4);
    // The estimate's line field is written with the code column as the row shows
    // it; the invoice and the transport document take the code alone.
    if (member == Member::Preventivi) return four;
    return trimmed(four);
}

PickTargets<const QString&>& TfrmEsenzioni::targets() {
    static PickTargets<const QString&> table;
    return table;
}

void TfrmEsenzioni::open(QWidget* owner, const QString& token) {
    Member member = Member::Fatture;
    int line = 0;
    memberOf(token, member, line);
    const std::unique_ptr<TfrmEsenzioni> dialog(new TfrmEsenzioni(owner, member));
    dialog->lblMemory->setText(token);
    Modal::run(dialog.get());
}

void TfrmEsenzioni::pick(const QString& token, const QString& row) {
    // Each member answers only its own fifty tokens.
    if (!tokens(member_).contains(token)) return;
    targets().write(token, pickedCode(member_, row));
}

}  // namespace kv
