// The note shown beside a field in a window without a status line never covers
// the field it speaks of, wherever on the screen the field lies: at each edge
// and in each corner, in a small window there and in a window that fills the
// screen with controls all around the field (where every place beside the
// field covers one of them, and the note, which lets clicks through, may lie
// over another control but never over the field).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>

#include "support/test_support.h"
#include "ui/field_notice.h"
#include "ui/text_rules.h"

using namespace kv;

namespace {

// Where the field lies on the screen: at which edges (none: away from that side).
struct Edges {
    bool left, right, top, bottom;
};

struct NoticePlaceCase {
    const char* name;
    Edges edges;
    bool crowded;  // the window fills the screen, controls all around the field
};

void PrintTo(const NoticePlaceCase& c, std::ostream* os) { *os << c.name; }

const QSize kField(160, 26);
const QSize kButton(70, 30);

// `r` moved to the edges of `room` that the case names, and to the middle of
// `room` on the other sides.
QRect atEdges(const Edges& e, QRect r, const QRect& room) {
    r.moveCenter(room.center());
    if (e.left) r.moveLeft(room.left());
    if (e.right) r.moveRight(room.right());
    if (e.top) r.moveTop(room.top());
    if (e.bottom) r.moveBottom(room.bottom());
    return r;
}

class FieldNoticePlaceTest : public kvtest::UiTest, public ::testing::WithParamInterface<NoticePlaceCase> {};

}  // namespace

TEST_P(FieldNoticePlaceTest, TheNoteNeverCoversItsField) {
    const NoticePlaceCase& c = GetParam();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    // A small window at the field's edges of the screen, or one filling the screen.
    const QSize small(kField.width() + 2 * kButton.width(), kField.height() + 2 * kButton.height());
    const QRect placed = c.crowded ? area : atEdges(c.edges, QRect(QPoint(), small), area);
    window->setGeometry(placed);
    auto* field = new QLineEdit(window.get());
    field->setObjectName(QStringLiteral("txtCampo"));
    const QRect fieldInWindow = atEdges(c.edges, QRect(QPoint(), kField), QRect(QPoint(), placed.size()));
    field->setGeometry(fieldInWindow);
    if (c.crowded) {
        // Buttons everywhere around the field: every place beside it covers one.
        for (int y = 0; y + kButton.height() <= placed.height(); y += kButton.height())
            for (int x = 0; x + kButton.width() <= placed.width(); x += kButton.width()) {
                const QRect r(QPoint(x, y), kButton);
                if (r.intersects(fieldInWindow)) continue;
                auto* b = new QPushButton(QStringLiteral("OK"), window.get());
                b->setGeometry(r);
            }
    }
    ASSERT_TRUE(kvtest::showActive(window.get()));
    ASSERT_EQ(window->geometry(), placed) << "the window is where the case puts it";
    field->setFocus();
    const QRect fieldOnScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
    ASSERT_TRUE(area.contains(fieldOnScreen));

    showFieldNotice(field,
                    QStringLiteral("Il campo accetta al massimo 4 caratteri: \"56\" non \u00e8 stato inserito."));
    QWidget* note = fieldNoticeOf(field);
    ASSERT_NE(note, nullptr);
    const QRect noteRect = note->frameGeometry();
    EXPECT_FALSE(noteRect.intersects(fieldOnScreen))
        << "note at " << noteRect.x() << "," << noteRect.y() << " " << noteRect.width() << "x" << noteRect.height()
        << ", field at " << fieldOnScreen.x() << "," << fieldOnScreen.y();
    EXPECT_TRUE(area.contains(noteRect)) << "the note stays on the screen";
}

namespace {

const NoticePlaceCase kPlaces[] = {
    {"Left", {true, false, false, false}, false},
    {"Right", {false, true, false, false}, false},
    {"Top", {false, false, true, false}, false},
    {"Bottom", {false, false, false, true}, false},
    {"TopLeft", {true, false, true, false}, false},
    {"TopRight", {false, true, true, false}, false},
    {"BottomLeft", {true, false, false, true}, false},
    {"BottomRight", {false, true, false, true}, false},
    {"LeftAmongControls", {true, false, false, false}, true},
    {"RightAmongControls", {false, true, false, false}, true},
    {"TopAmongControls", {false, false, true, false}, true},
    {"BottomAmongControls", {false, false, false, true}, true},
    {"TopLeftAmongControls", {true, false, true, false}, true},
    {"TopRightAmongControls", {false, true, true, false}, true},
    {"BottomLeftAmongControls", {true, false, false, true}, true},
    {"BottomRightAmongControls", {false, true, false, true}, true},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(ScreenEdges, FieldNoticePlaceTest, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });
