// One install at a time works in a program folder: the installer holds the lock
// of the folder that holds it. Another install of this user or of root is
// waited for, saying in which folder it works; anything else holding the lock
// is refused at once, naming every process that really holds it; root does not
// wait for a user's install but is told to wait for it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "install/folder_lock.h"
#include "install_support.h"

namespace kvinstall {
namespace {

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        makeFolder(tmp / "bin");
        makeFolder(tmp / "srv");
    }

    // An install that waits on the lock, and releases `holder` at its first
    // new look at who holds it (a second after it began to wait).
    Outcome installReleasing(const std::string& target, Holder& holder, bool asNobody = false) {
        Child child;
        child.asNobody = asNobody;
        const int release = holder.releaseFd();
        child.before = [release] { kv::install::lockWaitStep = [release] { ::close(release); }; };
        child.inParent = [&holder] { ::close(holder.releaseFd()); };
        Outcome out = runInstall(w.request(target), child);
        holder.forget();
        return out;
    }

    TempFolder tmp;
    Workshop w{tmp / "work"};
};

// Another install of this user holds the lock: it is waited for, told with the
// folder it works in (not this one's: two program folders in one folder share
// the lock), and the install then goes on.
TEST_F(FolderLockTest, AnotherInstallOfThisUserIsWaitedFor) {
    const std::string other = tmp / "srv/Altra";
    Holder holder(
        tmp / "srv",
        {bashNamed(tmp / "bin", "kavelto-installa"), "-c", "echo held >&5; read -r _ <&4", "kavelto-installa", other},
        false, true);
    const Outcome out = installReleasing(tmp / "srv/Officina", holder);
    EXPECT_EQ(out.rc, 0) << out.failed;
    EXPECT_NE(
        out.said.find("Kavelto: un'altra installazione è in corso nella cartella " + other + "; attendo che finisca…"),
        std::string::npos)
        << out.said;
    EXPECT_EQ(readText(tmp / "srv/Officina/kavelto"), "new program");
}

// An install of this user stopped (Ctrl+Z in its terminal) would never end by
// itself: it is named, with its number, as stopped, with the commands that
// resume it or end it; no wait. Resumed, it ends, and the next install goes on.
TEST_F(FolderLockTest, AStoppedInstallIsNamedWithHowToResumeOrEndIt) {
    const std::string other = tmp / "srv/Altra";
    Holder holder(
        tmp / "srv",
        {bashNamed(tmp / "bin", "kavelto-installa"), "-c", "echo held >&5; read -r _ <&4", "kavelto-installa", other},
        false, true);
    ASSERT_EQ(::kill(holder.pid(), SIGSTOP), 0);
    // A wait is a failure: the first new look at the holders ends the install.
    Child child;
    child.before = [] { kv::install::lockWaitStep = [] { ::_exit(93); }; };
    const Outcome out = runInstall(w.request(tmp / "srv/Officina"), child);
    EXPECT_EQ(out.rc, 1);
    const std::string pid = std::to_string(holder.pid());
    for (const std::string& text :
         {"Kavelto: impossibile installare nella cartella " + tmp / "srv/Officina" + ": nella cartella " + tmp / "srv" +
              " il blocco è tenuto dall'installazione del processo " + pid,
          "(nella cartella " + other + "), che è ferma",
          std::string("Riprenderla con il comando fg nel suo terminale, oppure con il comando\n  kill -CONT ") + pid,
          "terminarla con il comando\n  kill -TERM " + pid + "; kill -CONT " + pid})
        EXPECT_NE(out.failed.find(text), std::string::npos) << text << "\n" << out.failed;
    EXPECT_EQ(out.said.find("attendo"), std::string::npos) << out.said;
    EXPECT_EQ(listing(tmp / "srv/Officina"), "<missing>");
    ASSERT_EQ(::kill(holder.pid(), SIGCONT), 0);
    holder.release();
    const Outcome next = runInstall(w.request(tmp / "srv/Officina"));
    EXPECT_EQ(next.rc, 0) << next.failed;
}

// Any other program of this user that holds the lock is refused at once, named
// with its number, its user and its command line, with how to end it; with
// flock(1) typed in a terminal, the command it runs holds the lock as well, and
// is named too: ending flock alone would leave it holding.
TEST_F(FolderLockTest, AnyOtherHolderIsRefusedNamingEveryProcessThatHoldsIt) {
    {
        Holder holder(tmp / "srv", {bashNamed(tmp / "bin", "dormiglione"), "-c", "echo held >&5; read -r _ <&4"}, false,
                      true);
        const Outcome out = runInstall(w.request(tmp / "srv/Officina"));
        EXPECT_EQ(out.rc, 1);
        EXPECT_NE(out.failed.find("impossibile installare nella cartella " + tmp / "srv/Officina" +
                                  ": il blocco della cartella " + tmp / "srv" + " è tenuto dal processo " +
                                  std::to_string(holder.pid())),
                  std::string::npos)
            << out.failed;
        EXPECT_NE(out.failed.find("  kill " + std::to_string(holder.pid()) + "\n"), std::string::npos) << out.failed;
        EXPECT_EQ(readText(tmp / "srv/Officina/kavelto"), "<missing>");
    }
    for (bool asNobody : {false, true}) {
        SCOPED_TRACE(asNobody ? "another user's flock" : "this user's flock");
        if (asNobody && !root()) continue;
        Holder holder(tmp / "srv", {"/usr/bin/flock", tmp / "srv", "/bin/bash", "-c", "echo held >&5; read -r _ <&4"},
                      asNobody, false);
        // flock's child, the shell, holds the lock with it.
        const std::string children =
            readText("/proc/" + std::to_string(holder.pid()) + "/task/" + std::to_string(holder.pid()) + "/children");
        const std::string shell = children.substr(0, children.find(' '));
        const Outcome out = runInstall(w.request(tmp / "srv/Officina"));
        EXPECT_EQ(out.rc, 1);
        EXPECT_NE(out.failed.find("processo " + std::to_string(holder.pid()) + " dell'utente"), std::string::npos)
            << out.failed;
        EXPECT_NE(out.failed.find("processo " + shell + " dell'utente"), std::string::npos) << out.failed;
        EXPECT_NE(out.failed.find("kill " + std::to_string(holder.pid()) + " " + shell), std::string::npos)
            << out.failed;
        EXPECT_EQ(out.failed.find("attendo"), std::string::npos);
    }
    if (!root()) GTEST_SKIP() << "Not root: another user's flock cannot be started.";
}

// Root meeting a user's install is told that it is that user's, to wait for it
// and run again; it neither waits nor is told to end it.
TEST_F(FolderLockTest, RootIsToldToWaitForAUsersInstall) {
    if (!root()) GTEST_SKIP() << "Not root: another user's install cannot be started.";
    const std::string theirs = tmp / "srv/Loro";
    Holder holder(
        tmp / "srv",
        {bashNamed(tmp / "bin", "kavelto-installa"), "-c", "echo held >&5; read -r _ <&4", "kavelto-installa", theirs},
        true, true);
    const Outcome out = runInstall(w.request(tmp / "srv/Officina"));
    EXPECT_EQ(out.rc, 1);
    EXPECT_NE(
        flat(out.failed)
            .find(flat("nella cartella " + tmp / "srv" + " è in corso l'installazione dell'utente nobody (processo " +
                       std::to_string(holder.pid()) + ", nella cartella " + theirs +
                       "). Attendere che finisca, poi avviare di nuovo.")),
        std::string::npos)
        << out.failed;
    EXPECT_EQ(out.failed.find("kill"), std::string::npos) << out.failed;
    EXPECT_EQ(out.failed.find("non è un comando di Kavelto"), std::string::npos) << out.failed;
}

// A user meeting root's install waits for it, though the user cannot look into
// root's descriptors: the system lists root's installer as the lock's holder.
TEST_F(FolderLockTest, AUserWaitsForRootsInstall) {
    if (!root()) GTEST_SKIP() << "Not root: root's install and another user's cannot both be started.";
    ::system(("chmod -R a+rX '" + w.base + "'").c_str());
    makeFolder(tmp / "srv/officina");
    giveTo(tmp / "srv/officina", kNobody, kNobody);
    const std::string roots = tmp / "srv/Radice";
    Holder holder(
        tmp / "srv",
        {bashNamed(tmp / "bin", "kavelto-installa"), "-c", "echo held >&5; read -r _ <&4", "kavelto-installa", roots},
        false, true);
    const Outcome out = installReleasing(tmp / "srv/officina", holder, true);
    EXPECT_EQ(out.rc, 0) << out.failed;
    EXPECT_NE(out.said.find("un'altra installazione è in corso nella cartella " + roots), std::string::npos)
        << out.said;
    EXPECT_EQ(readText(tmp / "srv/officina/kavelto"), "new program");
}

}  // namespace
}  // namespace kvinstall
