// The module forms open maximised; restored, each stands within the work area
// of its screen, frame included, so that its foot (where the status line is)
// stays on screen.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "app/avvio.h"
#include "app/menufatturexml.h"
#include "app/menupreventivi.h"
#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "einvoice/fatturexml.h"
#include "einvoice/menuriepcosti.h"
#include "einvoice/statistiche.h"
#include "registries/attrezzature.h"
#include "registries/clienti.h"
#include "registries/flotta.h"
#include "registries/fornitori.h"
#include "registries/magazzino.h"
#include "registries/menuriepilogo.h"
#include "schedule/scadenzario.h"
#include "shortdocs/breve_form.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "ui/window_placement.h"
#include "workcards/lavoro.h"
#include "workcards/menulavoro.h"

using namespace kv;

namespace {

struct MainForm {
    const char* name;
    std::function<QWidget*()> get;
};
void PrintTo(const MainForm& f, std::ostream* os) { *os << f.name; }

template <class F>
QWidget* form() {
    return Forms::get<F>();
}

const MainForm kMainForms[] = {
    {"Avvio", form<TfrmAvvio>},
    {"MenuLavoro", form<TfrmMenuLavoro>},
    {"MenuFattureXML", form<TfrmMenuFattureXML>},
    {"MenuPreventivi", form<TfrmMenuPreventivi>},
    {"MenuRiepilogo", form<TfrmMenuRiepilogo>},
    {"MenuRiepCosti", form<TfrmMenuRiepCosti>},
    {"Clienti", form<TfrmClienti>},
    {"Flotta", form<TfrmFlotta>},
    {"Magazzino", form<TfrmMagazzino>},
    {"Fornitori", form<TfrmFornitori>},
    {"Attrezzature", form<TfrmAttrezzature>},
    {"Scadenzario", form<TfrmScadenzario>},
    {"Lavoro", form<TfrmLavoro>},
    {"FattureXML", form<TfrmFattureXML>},
    {"Statistiche", form<TfrmStatistiche>},
    {"Preventivi", form<TfrmPreventivi>},
    {"DDT", form<TfrmDDT>},
    {"PreventiviBrevi", form<TfrmPreventiviBrevi>},
    {"DDTBrevi", form<TfrmDDTBrevi>},
};

// The smaller screen a workshop has (the test platform's is smaller still).
const QRect kWorkArea(0, 0, 1280, 800);

class WindowPlacementTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setWorkAreaOverride(kWorkArea);
    }
    void TearDown() override {
        setWorkAreaOverride(QRect());
        UiTest::TearDown();
    }
};

std::string describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// One test per form: each stands alone, and they run side by side.
class MainFormPlacementTest : public WindowPlacementTest, public ::testing::WithParamInterface<MainForm> {};

}  // namespace

TEST_P(MainFormPlacementTest, RestoresWithinTheWorkArea) {
    QWidget* f = GetParam().get();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    EXPECT_TRUE(f->isMaximized());
    f->showNormal();
    kvtest::settle();
    EXPECT_FALSE(f->isMaximized());
    EXPECT_TRUE(kWorkArea.contains(f->frameGeometry()))
        << "work area " << describe(kWorkArea) << ", window " << describe(f->frameGeometry());
    f->hide();
}

INSTANTIATE_TEST_SUITE_P(MainForms, MainFormPlacementTest, ::testing::ValuesIn(kMainForms),
                         [](const auto& info) { return std::string(info.param.name); });

// The size a form is restored to on the screens a workshop has: its own where
// the work area has room for it and its frame, else as large as the work area
// leaves room for, in its middle.
TEST_F(WindowPlacementTest, ARestoredSizeLeavesRoomForTheFrame) {
    const QMargins frame(1, 20, 1, 5);
    const struct {
        QRect at;
        QRect area;
        QRect fitted;
    } cases[] = {
        {{100, 80, 1280, 800}, {0, 0, 1600, 1000}, {100, 80, 1280, 800}},
        {{0, 0, 1280, 800}, {0, 0, 1600, 1000}, {160, 107, 1280, 800}},  // the title bar was off screen
        {{0, 0, 1280, 800}, {0, 0, 1280, 800}, {1, 20, 1278, 775}},
        {{0, 0, 1280, 800}, {0, 28, 1280, 772}, {1, 48, 1278, 747}},  // a panel along the top
        {{0, 0, 1016, 713}, {0, 0, 1280, 800}, {132, 51, 1016, 713}},
    };
    for (const auto& c : cases) {
        const QRect fitted = fittedRect(c.at, frame, c.area);
        EXPECT_EQ(fitted, c.fitted) << describe(c.at) << " in " << describe(c.area) << ": " << describe(fitted);
        EXPECT_TRUE(c.area.contains(fitted.marginsAdded(frame)));
    }
}
