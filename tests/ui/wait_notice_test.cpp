// The wait notice of the windows that read an archive on a button ("Ricerca
// schede in corso. Attendere...", "Caricamento ... in corso. Attendere..."):
// it says that a search is going on, so it stands while the archive is read and
// at no other time. A press on the button that ends off it is no click: no
// search, no notice.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <cerrno>
#include <sys/stat.h>

#include "common/record_file.h"
#include "einvoice/menuriepcosti.h"
#include "registries/menuriepilogo.h"
#include "registries/trovaclienti.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "workcards/importamagazzinodoc.h"
#include "workcards/menurieplavoro.h"

using namespace kv;

namespace {

struct WaitNoticeCase {
    const char* name;
    // Shows the window; a dialog is owned by the pointer, a section form by Forms.
    std::function<std::shared_ptr<QWidget>()> open;
    const char* button;
    // The archive the button reads, in the program folder.
    const char* archive;
};

void PrintTo(const WaitNoticeCase& c, std::ostream* os) { *os << c.name; }

template <class Dialog>
std::shared_ptr<QWidget> dialogShown() {
    auto d = std::make_shared<Dialog>(nullptr);
    d->show();
    return d;
}

template <class Form>
std::shared_ptr<QWidget> formShown() {
    Form* f = Forms::get<Form>();
    f->show();
    return std::shared_ptr<QWidget>(f, [](QWidget*) {});
}

// The income summary's menu, its interval the whole year.
std::shared_ptr<QWidget> incomePeriodShown() {
    std::shared_ptr<QWidget> w = formShown<TfrmMenuRiepCosti>();
    auto* m = static_cast<TfrmMenuRiepCosti*>(w.get());
    for (auto [combo, text] : {std::pair{m->txtGiornoInizio, "01"}, std::pair{m->txtMeseInizio, "Gennaio"},
                               std::pair{m->txtGiornoFine, "31"}, std::pair{m->txtMeseFine, "Dicembre"}})
        combo->setCurrentIndex(combo->findText(QLatin1String(text)));
    return w;
}

// The work summary's menu, its interval the whole of 2026.
std::shared_ptr<QWidget> workPeriodShown() {
    std::shared_ptr<QWidget> w = formShown<TfrmMenuRiepLavoro>();
    auto* m = static_cast<TfrmMenuRiepLavoro*>(w.get());
    m->txtAnno->setText(QStringLiteral("2026"));
    for (auto [combo, text] : {std::pair{m->txtGiornoInizio, "01"}, std::pair{m->txtMeseInizio, "Gennaio"},
                               std::pair{m->txtGiornoFine, "31"}, std::pair{m->txtMeseFine, "Dicembre"}})
        combo->setCurrentIndex(combo->findText(QLatin1String(text)));
    return w;
}

class WaitNoticeTest : public kvtest::UiTest, public ::testing::WithParamInterface<WaitNoticeCase> {};

TEST_P(WaitNoticeTest, StandsWhileTheArchiveIsReadAndOnlyThen) {
    const WaitNoticeCase& c = GetParam();
    const std::shared_ptr<QWidget> window = c.open();
    ASSERT_TRUE(kvtest::showActive(window.get()));
    auto* button = window->findChild<QPushButton*>(QLatin1String(c.button));
    auto* wait = window->findChild<QLabel*>(QStringLiteral("lblAttendere"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(wait, nullptr);
    ASSERT_TRUE(wait->text().endsWith(QLatin1String("Attendere...")));
    EXPECT_TRUE(wait->isHidden());

    // Every reading of an archive's size, with whether the notice stood then.
    std::vector<bool> standingWhileRead;
    kvtest::ArchiveCalls calls;
    calls.calls().fstat = [&](int fd, struct ::stat* st) {
        standingWhileRead.push_back(wait->isVisible());
        return ::fstat(fd, st);
    };
    // A summary that opens is closed at once.
    modal.scripts.push_back([](QDialog*) { return static_cast<int>(QDialog::Rejected); });

    // Pressed, the mouse moved off the button and released there: no click.
    const QPoint off(button->width() / 2, button->height() + 40);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseMove(button, off);
    QTest::mouseRelease(button, Qt::LeftButton, {}, off);
    kvtest::settle();
    EXPECT_TRUE(standingWhileRead.empty());  // no search
    EXPECT_TRUE(wait->isHidden());
    EXPECT_TRUE(modal.opened.isEmpty());

    // A click searches: the notice stands while the archive is read, and is gone
    // once the search is over.
    QTest::mouseClick(button, Qt::LeftButton);
    kvtest::settle();
    ASSERT_FALSE(standingWhileRead.empty());
    for (size_t i = 0; i < standingWhileRead.size(); ++i) EXPECT_TRUE(standingWhileRead[i]) << "reading " << i;
    EXPECT_TRUE(wait->isHidden());
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(' ').toStdString();
}

// A search that the archive refuses (its size cannot be read, as on a failing
// network share) is over too: the notice stood while the archive was tried, and
// is gone once the refusal is named. Every window that shows the notice.
TEST_P(WaitNoticeTest, IsGoneWhenTheArchiveRefusesTheSearch) {
    const WaitNoticeCase& c = GetParam();
    // The archive is there, so that the search comes to read its size.
    if (!QFile::exists(file(QLatin1String(c.archive)))) kvtest::writeFile(file(QLatin1String(c.archive)), {});
    const std::shared_ptr<QWidget> window = c.open();
    ASSERT_TRUE(kvtest::showActive(window.get()));
    auto* button = window->findChild<QPushButton*>(QLatin1String(c.button));
    auto* wait = window->findChild<QLabel*>(QStringLiteral("lblAttendere"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(wait, nullptr);

    std::vector<bool> standingWhileRead;
    kvtest::ArchiveCalls calls;
    calls.calls().fstat = [&](int, struct ::stat*) {
        standingWhileRead.push_back(wait->isVisible());
        errno = EIO;
        return -1;
    };
    // A summary that opens all the same is closed at once.
    modal.scripts.push_back([](QDialog*) { return static_cast<int>(QDialog::Rejected); });

    QTest::mouseClick(button, Qt::LeftButton);
    kvtest::settle();
    ASSERT_FALSE(standingWhileRead.empty()) << "the archive was not read";
    for (size_t i = 0; i < standingWhileRead.size(); ++i) EXPECT_TRUE(standingWhileRead[i]) << "reading " << i;
    EXPECT_FALSE(messages.shown.empty()) << "no refusal named";
    EXPECT_TRUE(wait->isHidden());
}

const WaitNoticeCase kWaitNotices[] = {
    {"FindWindow", dialogShown<TfrmTrovaClienti>, "btnCerca", "Clienti.pro"},
    {"WarehouseImport", dialogShown<TfrmImportaMagazzinoDoc>, "btnCerca", "Magazzino.pro"},
    {"PeriodPicker", incomePeriodShown, "btnVisualizza", "Archivio_Fatture.sdi"},
    {"WorkPeriodPicker", workPeriodShown, "btnVisualizza", "2026.lav"},
    {"SummaryMenu", formShown<TfrmMenuRiepilogo>, "btnVisualizza", "Magazzino.pro"},
};

INSTANTIATE_TEST_SUITE_P(ReadingWindows, WaitNoticeTest, ::testing::ValuesIn(kWaitNotices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
