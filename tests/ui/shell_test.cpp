#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/messages.h"
#include "ui/shell.h"

using namespace kv;

namespace {

class ShellTest : public kvtest::UiTest {
protected:
    // The desktop refuses everything, as one with no program registered would.
    void refuse() {
        Shell::setHandler([this](const QUrl& u) {
            shell.opened.push_back(u);
            return false;
        });
    }
};

TEST_F(ShellTest, WhatTheDesktopRefusesIsReportedWithTheFullPathOrAddress) {
    struct Case {
        QString text;
        QString message;
    };
    const QString fileHint = QStringLiteral(
        "\".\n\r\n\rAccertarsi che il file sia presente e che sul computer sia installato un programma in grado di "
        "aprirlo.");
    const Case cases[] = {
        // Paths arrive quoted; the warning names the whole path, blanks included.
        {QStringLiteral("\"/home/officina/Kavelto 9/Clienti.xls\""),
         QString::fromUtf8(
             "Attenzione: non \u00e8 stato possibile aprire il file \"/home/officina/Kavelto 9/Clienti.xls") +
             fileHint},
        {QStringLiteral("/home/officina/Kavelto 9/Cliente.pdf"),
         QString::fromUtf8(
             "Attenzione: non \u00e8 stato possibile aprire il file \"/home/officina/Kavelto 9/Cliente.pdf") +
             fileHint},
        {QStringLiteral("mailto:mario.rossi@example.com"),
         QString::fromUtf8(
             "Attenzione: non \u00e8 stato possibile preparare il messaggio di posta elettronica per "
             "\"mario.rossi@example.com\".\n\r\n\rAccertarsi che sul computer sia installato e configurato "
             "un programma di posta elettronica.")},
        {QStringLiteral("www.kavelto.example"),
         QString::fromUtf8("Attenzione: non \u00e8 stato possibile aprire l'indirizzo \"https://www.kavelto.example\"."
                           "\n\r\n\rAccertarsi che sul computer sia installato un programma per la navigazione in "
                           "Internet.")},
    };
    refuse();
    QWidget owner;
    QWidget* shownOver = nullptr;
    Messages::setHandler([&](Messages::Kind kind, const QString& text, QWidget* parent) {
        messages.shown.push_back({kind, text});
        shownOver = parent;
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        messages.clear();
        shownOver = nullptr;
        EXPECT_FALSE(Shell::open(c.text, &owner));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
        EXPECT_EQ(messages.shown[0].text, c.message);
        EXPECT_EQ(shownOver, &owner);
    }
    // A composed link is reported by its address, not its encoded query.
    messages.clear();
    EXPECT_FALSE(Shell::openUrl(Shell::mailto(QStringLiteral("a@b.it"), QStringLiteral("Oggetto & altro"))));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("per \"a@b.it\".")));
    EXPECT_EQ(shell.opened.size(), std::size(cases) + 1);
}

TEST_F(ShellTest, WhatTheDesktopOpensIsNotReported) {
    EXPECT_TRUE(Shell::openPath(QStringLiteral("/home/officina/Kavelto/Clienti.xls")));
    EXPECT_TRUE(Shell::open(QStringLiteral("https://www.kavelto.example")));
    EXPECT_EQ(shell.opened.size(), 2u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ShellTest, AWrittenFileIsOfferedNamingWhereItIs) {
    const QString path = file(QStringLiteral("Clienti.xls"));
    const QString notice = QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n") +
                           QString::fromUtf8("Il file \u00e8 stato salvato in:\r\n") + path +
                           QStringLiteral("\r\n\r\nSi vuole aprire il file di Excel?");
    const QString done = QStringLiteral("Le schede in archivio sono state esportate con successo.");
    const QString question = QStringLiteral("Si vuole aprire il file di Excel?");

    // No: asked, nothing opened.
    messages.answers = {false};
    EXPECT_FALSE(Shell::offerFile(done, path, question, nullptr));
    EXPECT_EQ(messages.texts(), QStringList{notice});
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Question);
    EXPECT_TRUE(shell.opened.empty());

    // Sì: opened.
    messages.clear();
    EXPECT_TRUE(Shell::offerFile(done, path, question, nullptr));
    EXPECT_EQ(shell.opened, std::vector<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_EQ(messages.shown.size(), 1u);

    // Sì, with no program for the file: the refusal follows the question.
    messages.clear();
    refuse();
    EXPECT_TRUE(Shell::offerFile(done, path, question, nullptr));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].kind, Messages::Kind::Warning);
    EXPECT_EQ(messages.shown[1].text, Shell::failureText(QUrl::fromLocalFile(path)));
    EXPECT_TRUE(messages.shown[1].text.contains(QLatin1Char('"') + path + QLatin1Char('"')));
}

TEST_F(ShellTest, TheDesktopIsNotAskedToOpenAMissingFile) {
    // The real desktop: a file that is not there is reported before any program starts.
    Shell::setHandler(nullptr);
    const QString missing = file(QStringLiteral("non esiste.pdf"));
    EXPECT_FALSE(Shell::openPath(missing));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last(), Shell::failureText(QUrl::fromLocalFile(missing)));
}

// The openers are programs of their own: the tests wait for what they report
// (their end), however long a busy machine takes to start them; the limit only
// keeps a program that never ends from holding the test forever.
constexpr int kOpenerEnds = 600000;

// The openers still running, as children of the application.
int runningOpeners() { return static_cast<int>(QCoreApplication::instance()->findChildren<QProcess*>().size()); }

// Drives the event loop until every opener has ended and been freed.
::testing::AssertionResult openersEnd() {
    if (QTest::qWaitFor(
            [] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return runningOpeners() == 0;
            },
            kOpenerEnds))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << runningOpeners() << " openers still there";
}

TEST_F(ShellTest, TheOpenersExitSaysWhetherAProgramTookTheFile) {
    struct Case {
        const char* what;
        QString program;
        QStringList arguments;
        bool started;
        bool failed;
    };
    const QString sh = QStringLiteral("/bin/sh");
    const Case cases[] = {
        {"handed over at once", sh, {QStringLiteral("-c"), QStringLiteral("exit 0")}, true, false},
        {"no program for the type (xdg-open exits 3)",
         sh,
         {QStringLiteral("-c"), QStringLiteral("exit 3")},
         true,
         true},
        {"the program failed (xdg-open exits 4)", sh, {QStringLiteral("-c"), QStringLiteral("exit 4")}, true, true},
        {"the opener crashed", sh, {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}, true, true},
        {"no opener at all", QStringLiteral("/nessuna/cartella/xdg-open"), {}, false, false},
        // A plain opener runs the chosen program in the foreground, and ends
        // well when it is closed.
        {"the program stays open a while", sh, {QStringLiteral("-c"), QStringLiteral("sleep 0.2")}, true, false},
        {"a busy desktop fails late", sh, {QStringLiteral("-c"), QStringLiteral("sleep 0.2; exit 1")}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int failures = 0;
        EXPECT_EQ(Shell::runOpener(c.program, c.arguments, [&failures] { ++failures; }), c.started);
        ASSERT_TRUE(openersEnd());
        EXPECT_EQ(failures, c.failed ? 1 : 0);
    }
}

// The desktop's own opener ("xdg-open" found on the PATH) may fail long after it
// started, as on a busy desktop: the form goes on meanwhile, and the failure is
// reported when it comes, naming the file's full path or the address, over the
// form that asked, or over the active window once that form is gone.
TEST_F(ShellTest, AnOpenerThatFailsLateIsReportedWhenItEnds) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(opener, "#!/bin/sh\nsleep 0.3\nexit 1\n"));
    ASSERT_TRUE(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    struct RestorePath {
        QByteArray path;
        ~RestorePath() { qputenv("PATH", path); }
    } restore{path};
    Shell::setHandler(nullptr);

    const QString guida = file(QStringLiteral("Guida.pdf"));
    const QString xls = file(QStringLiteral("Clienti 2026.xls"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(guida, "%PDF-1.4\n"));
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(xls, "<html></html>"));
    QWidget* shownOver = nullptr;
    Messages::setHandler([&](Messages::Kind kind, const QString& text, QWidget* parent) {
        messages.shown.push_back({kind, text});
        shownOver = parent;
        return true;
    });
    const struct {
        QUrl url;
        QString named;
        bool ownerGone;
    } cases[] = {
        {QUrl::fromLocalFile(guida), guida, false},
        {QUrl::fromLocalFile(xls), xls, true},
        {QUrl(QStringLiteral("https://ivaservizi.example/portale")),
         QStringLiteral("https://ivaservizi.example/portale"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        messages.clear();
        shownOver = nullptr;
        auto owner = std::make_unique<QWidget>();
        EXPECT_TRUE(Shell::openUrl(c.url, owner.get()));
        // Handed over: nothing said yet, the form goes on.
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(runningOpeners(), 1);
        if (c.ownerGone) owner.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.shown.empty(); }, kOpenerEnds));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
        EXPECT_EQ(messages.shown[0].text, Shell::failureText(c.url));
        EXPECT_TRUE(messages.shown[0].text.contains(QLatin1Char('"') + c.named + QLatin1Char('"')))
            << messages.shown[0].text.toStdString();
        EXPECT_EQ(shownOver, owner.get());
        EXPECT_TRUE(openersEnd());
    }
}

}  // namespace
