#pragma once
// Work cards for the tests of the work-card form, its dialogs, lists, export,
// prints and summary: a card built field by field, the year opened in the form as
// the user opens it, and the form shown for the tests of its dialogs. A year
// archive is written from cards with kvtest::writeArchive.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <initializer_list>
#include <utility>
#include <vector>

#include "common/record_layout.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_record.h"
#include "workcards/menulavoro.h"

namespace kvtest {

// A card with the given fields (name, text); the flags are "No" unless given.
inline kv::Record lavoroCard(std::initializer_list<std::pair<const char*, const char*>> fields) {
    kv::Record r(kv::lavoroLayout());
    r.set(QStringLiteral("Garanzia"), QStringLiteral("No"));
    r.set(QStringLiteral("Riconsegnato"), QStringLiteral("No"));
    for (const auto& f : fields) r.set(QLatin1String(f.first), QString::fromUtf8(f.second));
    return r;
}

class LavoroCardsTest : public UiTest {
protected:
    // Opens a year's archive in the work-card form through the year menu, as the
    // user does: the year typed over the menu's, "Apri", the form active.
    kv::TfrmLavoro* openYear(const QString& year) {
        auto* menu = kv::Forms::get<kv::TfrmMenuLavoro>();
        menu->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        menu->txtAnnoLavoro->selectAll();
        QTest::keyClick(menu->txtAnnoLavoro, Qt::Key_Backspace);
        QTest::keyClicks(menu->txtAnnoLavoro, year);
        QTest::mouseClick(menu->btnApriLavoro, Qt::LeftButton);
        auto* card = kv::Forms::existing<kv::TfrmLavoro>();
        EXPECT_NE(card, nullptr);
        if (card) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(card));
            kvtest::activate(card);
            EXPECT_TRUE(QTest::qWaitForWindowActive(card));
        }
        return card;
    }
};

// The work-card form shown on the archive of 2026 as the year menu leaves it,
// for the tests of the dialogs it opens.
class LavoroFormTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        card = kv::Forms::get<kv::TfrmLavoro>();
        card->lblFile->setText(file(QStringLiteral("2026.lav")));
        card->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(card));
    }
    kv::TfrmLavoro* card = nullptr;
};

}  // namespace kvtest
