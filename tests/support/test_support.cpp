#include "support/test_support.h"

#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QFile>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include "app/avvio.h"
#include "common/clock.h"
#include "common/program_folder.h"
#include "ui/alert_sound.h"
#include "ui/forms.h"
#include "ui/modal.h"
#include "ui/shell.h"

namespace kvtest {

bool offersOkAlone(kv::Messages::Kind kind) {
    return kind == kv::Messages::Kind::Refusal || kind == kv::Messages::Kind::Notice ||
           kind == kv::Messages::Kind::Plain;
}

MessageRecorder::MessageRecorder() {
    kv::Messages::setHandler([this](kv::Messages::Kind kind, const QString& text, QWidget*) {
        shown.push_back({kind, text});
        if (onShow) onShow(shown.back());
        if (kind == kv::Messages::Kind::Question && !answers.empty()) {
            const bool a = answers.front();
            answers.pop_front();
            return a;
        }
        return true;
    });
}
MessageRecorder::~MessageRecorder() { kv::Messages::setHandler(nullptr); }

QStringList MessageRecorder::texts() const {
    QStringList out;
    for (const auto& m : shown) out << m.text;
    return out;
}

ModalScript::ModalScript() {
    kv::Modal::setRunner([this](QDialog* d) {
        opened << QString::fromLatin1(d->metaObject()->className());
        if (scripts.empty()) {
            ++unexpected;
            return static_cast<int>(QDialog::Rejected);
        }
        auto s = std::move(scripts.front());
        scripts.pop_front();
        return s(d);
    });
}
ModalScript::~ModalScript() { kv::Modal::setRunner(nullptr); }

ShellRecorder::ShellRecorder() {
    kv::Shell::setHandler([this](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
}
ShellRecorder::~ShellRecorder() { kv::Shell::setHandler(nullptr); }

SoundRecorder::SoundRecorder() {
    kv::AlertSound::setHandlers([this](const QString& path) { played << path; }, [this] { ++stops; });
}
SoundRecorder::~SoundRecorder() { kv::AlertSound::setHandlers(nullptr, nullptr); }

FileDialogScript::FileDialogScript() {
    kv::FileDialogs::setHandler([this](kv::FileDialogs::Kind k, const QString&, const QString& path, const QString&) {
        asked.push_back(k);
        at << path;
        if (answers.empty()) return QString();
        QString a = answers.front();
        answers.pop_front();
        return a;
    });
}
FileDialogScript::~FileDialogScript() { kv::FileDialogs::setHandler(nullptr); }

WorkingFolderElsewhere::WorkingFolderElsewhere() : before_(QDir::currentPath()) {
    taken_ = folder_.isValid() && QDir::setCurrent(folder_.path());
}
WorkingFolderElsewhere::~WorkingFolderElsewhere() { QDir::setCurrent(before_); }

void UiTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    kv::ProgramFolder::set(dir.path());
    kv::Clock::fix(QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
    kv::Forms::setQuitHandler([this] { ++quitRequests; });
    kv::installMainMenu();
}

void UiTest::TearDown() {
    kv::Forms::clear();
    kv::Forms::setQuitHandler(nullptr);
    kv::Clock::fix(QDateTime());
    settle();
}

QString UiTest::file(const QString& name) const { return kv::ProgramFolder::file(name); }

void UiTest::copyFixture(const QString& fixture, const QString& as) const {
    const QString src = QStringLiteral(KAVELTO_FIXTURES) + QLatin1Char('/') + fixture;
    const QString dst = file(as.isEmpty() ? fixture.section(QLatin1Char('/'), -1) : as);
    QFile::remove(dst);
    ASSERT_TRUE(QFile::copy(src, dst)) << src.toStdString();
    QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner);
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace kvtest

namespace kvtest {

std::vector<std::string> failuresOf(const std::function<void()>& run) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter catcher(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        run();
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i)
        if (results.GetTestPartResult(i).failed()) out.push_back(results.GetTestPartResult(i).message());
    return out;
}

bool focused(const QWidget* w) { return w && w->window()->focusWidget() == w; }

void activate(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
}

QLineEdit* addLineEdit(QBoxLayout* layout, const char* name) {
    auto* e = new QLineEdit(layout->parentWidget());
    e->setObjectName(QLatin1String(name));
    layout->addWidget(e);
    return e;
}

::testing::AssertionResult showActive(QWidget* window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return ::testing::AssertionFailure() << "the window never showed";
    activate(window);
    return ::testing::AssertionSuccess();
}

int textRoom(const QLineEdit* e) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    // QLineEdit keeps two pixels clear on each side of its text.
    return r.width() - 4 - e->textMargins().left() - e->textMargins().right();
}
}  // namespace kvtest
