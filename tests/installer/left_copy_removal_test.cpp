// What goes of what an install cut off left (a part copy in the program
// folder, a new folder left prepared beside its place, the emptied copy once
// its files are moved in): only files that hold their originals' bytes
// (same_bytes.cpp), looked at once more on what was opened and once more just
// before their unlink (removal.cpp). A file that is no such copy, that changes
// meanwhile, that is another user's, or that cannot be read, is kept and
// named, and so is a folder in which something appears as it goes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "install/sys.h"
#include "install/words.h"
#include "install_faults.h"
#include "install_support.h"

namespace kvinstall {
namespace {

// A file of a copy an install cut off left (without its list, in a folder
// without archives), or of the folder a new folder was prepared in beside its
// place, that holds its original's bytes and more after them (an archive
// with records added since the copy was made) is no copy of the original:
// it is kept and named, by the check before the build as by the install, and
// nothing is removed.
TEST_F(InstallFaultsTest, AFileThatGrewPastItsOriginalIsKeptAndNamed) {
    const std::vector<Kind> all = kinds();
    const std::vector<LeftPlace> rows = leftPlaces(all);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(fresh(*row.kind));
        Child cut;
        cut.killAt = "verified";
        ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        const std::string grown = row.copy + "/Clienti.pro";
        ASSERT_EQ(readText(grown), readText(w.build + "/Clienti.pro"));
        ASSERT_NO_FATAL_FAILURE(writeText(grown, readText(grown) + ", and the ones added since"));
        const std::string before = contents(tmp / "srv");
        for (const bool checkOnly : {true, false}) {
            SCOPED_TRACE(checkOnly ? "checked before the build" : "installed");
            const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
            EXPECT_EQ(run.rc, 1);
            EXPECT_NE(run.failed.find(grown + " non è uguale"), std::string::npos) << run.failed;
            EXPECT_EQ(contents(tmp / "srv"), before);
        }
    }
}

// A read that fails while a file of a copy an install cut off left (without
// its list) is compared with its original is an error, never the same bytes:
// the copy, which holds a file of other bytes than its original, is kept, by
// the check before the build as by the install, and the refusal names the
// file that could not be read (the copy's, or the original), with the cause.
TEST_F(InstallFaultsTest, AReadThatFailsWhileALeftCopyIsComparedKeepsItAndIsNamed) {
    const std::vector<Kind> all = kinds();
    const std::string copy = dst + "/.archivi.copia";
    ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
    Child cut;
    cut.killAt = "verified";
    ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
    // Of its original's size, with other bytes: read, it is told apart.
    const std::string original = readText(w.build + "/Clienti.pro");
    std::string other = original;
    for (char& c : other) c = char(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_NE(other, original);
    ASSERT_NO_FATAL_FAILURE(writeText(copy + "/Clienti.pro", other));
    const std::string before = contents(tmp / "srv");
    const struct {
        const char* what;
        int read;  // which read of Clienti.pro and its original fails (1, 2: the copy's, to its end; 3: the original's); 0: every read
        std::string named;     // the file the refusal says it could not read
        std::string notNamed;  // the file it never says it could not read
    } rows[] = {
        {"every read failing", 0, copy + "/2026.lav", w.build + "/2026.lav"},
        {"the read of the copy's file failing", 1, copy + "/Clienti.pro", w.build + "/Clienti.pro"},
        {"the read of the original failing", 3, w.build + "/Clienti.pro", copy + "/Clienti.pro"},
    };
    for (const auto& row : rows)
        for (const bool checkOnly : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (checkOnly ? ", checked before the build" : ", installed"));
            kv::install::sys::Faults faults;
            faults.error = EIO;
            if (row.read == 0) faults.every = "pread";
            int opened = 0;  // the copy's Clienti.pro, then its original
            int reads = 0;
            kv::install::sys::beforeCall = [&](const char* call, const char* name) {
                if (std::string(call) == "openat" && std::string(name) == "Clienti.pro") ++opened;
                if (row.read != 0 && opened == 2 && std::string(call) == "pread" && ++reads == row.read)
                    faults.failAt = faults.calls + 1;
            };
            std::string failed;
            EXPECT_EQ(installWith(w.request(dst, checkOnly), &faults, &failed), 1);
            EXPECT_NE(faults.failed, "");
            EXPECT_NE(failed.find("Non è stato possibile leggere " + row.named), std::string::npos) << failed;
            EXPECT_EQ(failed.find("Non è stato possibile leggere " + row.notNamed), std::string::npos) << failed;
            EXPECT_NE(failed.find(kv::install::causeOf(EIO)), std::string::npos) << failed;
            EXPECT_EQ(contents(tmp / "srv"), before);
        }
}

// An original that the user cannot read, met while a copy an install cut off
// left (without its list at its name) is compared with it, is named, not the
// copy's file, which can be read: with the commands that let the user read
// it, the same by the check before the build as by the install; typed as
// given, the copy is seen to be made of copies, and the install goes through.
// The user nobody runs them: an earlier version's file in the build folder,
// and a shipped one.
TEST_F(InstallFaultsTest, AnOriginalTheUserCannotReadIsNamedWhereALeftCopyIsCompared) {
    if (!root()) GTEST_SKIP() << "Not root: the install cannot be run as another user.";
    const std::vector<Kind> all = kinds();
    const std::string copy = dst + "/.archivi.copia";
    const struct {
        const char* what;
        const Kind* kind;
        const char* cutAt;
        std::string original;  // made unreadable
        std::string copied;    // its copy, which is readable
    } rows[] = {
        {"an earlier version's file, the copy's list under its writing name", &all[2], "copy whole",
         w.build + "/Kavelto.ini", copy + "/Kavelto.ini"},
        {"a shipped file, the copy cut before its list", &all[1], "verified", w.data + "/Avviso.mp3",
         copy + "/Avviso.mp3"},
    };
    Child nobody;
    nobody.asNobody = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(fresh(*row.kind, 0755));
        giveAllToNobody(tmp.path());
        Child cut = nobody;
        cut.killAt = row.cutAt;
        ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        if (readText(copy + "/.copia-completa") != "<missing>")
            ASSERT_EQ(::rename((copy + "/.copia-completa").c_str(), (copy + "/.copia-completa.nuova").c_str()), 0);
        ASSERT_EQ(readText(row.copied), readText(row.original));
        ASSERT_NO_FATAL_FAILURE(setMode(row.original, 0000));
        const std::string before = contents(tmp / "srv");
        const Outcome checked = runInstall(w.request(dst, true), nobody);
        const Outcome installed = runInstall(w.request(dst), nobody);
        EXPECT_EQ(checked.rc, 1);
        EXPECT_EQ(installed.rc, 1);
        EXPECT_EQ(checked.failed, installed.failed);
        EXPECT_NE(installed.failed.find("Non è stato possibile leggere " + row.original +
                                        ", l'originale con cui va confrontato " + row.copied +
                                        ".\nCausa: l'utente nobody non ha il permesso di leggerlo (è suo, permessi "
                                        "0000). Ridarsi il permesso con il comando\n  chmod u+r '" +
                                        row.original + "'\npoi avviare di nuovo."),
                  std::string::npos)
            << installed.failed;
        EXPECT_EQ(installed.failed.find("Non è stato possibile leggere " + row.copied), std::string::npos)
            << installed.failed;
        EXPECT_EQ(contents(tmp / "srv"), before);
        EXPECT_EQ(typeAsNobody(installed), 1);
        EXPECT_EQ(runInstall(w.request(dst, true), nobody).rc, 0);
        const Outcome next = runInstall(w.request(dst), nobody);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(readText(copy), "<missing>");
        ASSERT_NO_FATAL_FAILURE(setMode(row.original, 0644));
    }
}

// The same original, another user's (root's) and unreadable: it is named
// with its owner, and no command is printed for it, neither an
// administrator's over a path of this user's folders nor one of this user's,
// which has no rights over it. The check says as the install.
TEST_F(InstallFaultsTest, AnotherUsersOriginalThatCannotBeReadGetsNoCommand) {
    if (!root()) GTEST_SKIP() << "Not root: the install cannot be run as another user.";
    const std::vector<Kind> all = kinds();
    const std::string copy = dst + "/.archivi.copia";
    const std::string original = w.build + "/Kavelto.ini";
    // The user nobody, its group one that holds no other user: where the
    // administrator could let this user alone read the file.
    gid_t alone = 0;
    ::setgrent();
    while (const struct group* g = ::getgrent()) {
        const kv::install::Answer others = kv::install::groupHoldsOthers(g->gr_gid, kNobody);
        if (g->gr_gid != 0 && !others.error && !others.yes) {
            alone = g->gr_gid;
            break;
        }
    }
    ::endgrent();
    if (alone == 0) GTEST_SKIP() << "No group here holds no user but root and nobody.";
    Child nobody;
    nobody.before = [alone] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(alone, alone, alone) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(97);
    };
    ASSERT_NO_FATAL_FAILURE(fresh(all[2], 0755));
    giveAllToNobody(tmp.path());
    Child cut = nobody;
    cut.killAt = "copy whole";
    ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
    if (readText(copy + "/.copia-completa") != "<missing>")
        ASSERT_EQ(::rename((copy + "/.copia-completa").c_str(), (copy + "/.copia-completa.nuova").c_str()), 0);
    ASSERT_EQ(::chown(original.c_str(), 0, 0), 0);
    ASSERT_NO_FATAL_FAILURE(setMode(original, 0600));
    // The folders above it no one but root can change, so that no check of
    // the path holds an administrator's command back.
    for (const std::string& folder : {std::string(tmp.path()), w.build}) {
        ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
        ASSERT_NO_FATAL_FAILURE(setMode(folder, 0755));
    }
    const std::string before = contents(tmp / "srv");
    const Outcome checked = runInstall(w.request(dst, true), nobody);
    const Outcome installed = runInstall(w.request(dst), nobody);
    EXPECT_EQ(installed.rc, 1);
    EXPECT_EQ(checked.failed, installed.failed);
    EXPECT_NE(installed.failed.find("Non è stato possibile leggere " + original), std::string::npos)
        << installed.failed;
    EXPECT_NE(installed.failed.find("è dell'utente root"), std::string::npos) << installed.failed;
    EXPECT_EQ(installed.failed.find("sudo"), std::string::npos) << installed.failed;
    EXPECT_EQ(installed.failed.find("\n  "), std::string::npos) << "a command for another user's file:\n"
                                                                << installed.failed;
    EXPECT_EQ(contents(tmp / "srv"), before);
    giveAllToNobody(tmp.path());
    ASSERT_NO_FATAL_FAILURE(setMode(original, 0644));
}

// Something made in a folder the install removes, between the look at the
// folder and its removal, keeps the folder: the emptied copy of an update, or
// a folder of it, where a file appears just before the folder goes, stays
// with the file, named, and the install does not end as done, though the
// program is in place.
TEST_F(InstallFaultsTest, AFolderInWhichSomethingAppearsAsItGoesIsKeptAndNamed) {
    const std::vector<Kind> all = kinds();
    const std::string copy = dst + "/.archivi.copia";
    const struct {
        const char* what;
        const char* folder;  // the folder of the copy, as unlinkat names it
        std::string at;      // its path
    } rows[] = {
        {"a file made in the emptied copy just before it goes", ".archivi.copia", copy},
        {"a file made in an emptied folder of the copy just before it goes", "Documenti_Allegati",
         copy + "/Documenti_Allegati"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(fresh(all[2]));
        bool inPlace = false;  // the program files are in place: the emptied copy goes next
        bool made = false;
        kv::install::installStep = [&](const std::string& step) { inPlace = inPlace || step == "replaced Guida.pdf"; };
        kv::install::sys::beforeCall = [&](const char* call, const char* name) {
            if (!inPlace || made || std::string(call) != "unlinkat" || name != std::string(row.folder)) return;
            writeText(row.at + "/nuovo.txt", "a file of someone's");
            made = true;
        };
        kv::install::sys::Faults faults;
        std::string failed;
        const int rc = installWith(w.request(dst), &faults, &failed);
        kv::install::installStep = nullptr;
        EXPECT_TRUE(made);
        EXPECT_NE(rc, 0);
        EXPECT_NE(failed.find(row.at + " è cambiato"), std::string::npos) << failed;
        EXPECT_EQ(readText(row.at + "/nuovo.txt"), "a file of someone's");
        EXPECT_EQ(readText(dst + "/kavelto"), "new program");
    }
}

// What is written into a file of a copy an install cut off left, between the
// comparison that found it the original's and its removal, is no copy of
// anything: the file is kept with what was written, named, and the install
// ends refused. Written just before the last call the install makes before
// the file's unlink (as a run without the write shows it), at its end or in
// place at the same size (the file older than the install).
TEST_F(InstallFaultsTest, AFileWrittenBetweenItsComparisonAndItsRemovalIsKept) {
    const std::vector<Kind> all = kinds();
    const std::vector<LeftPlace> places = leftPlaces(all);
    const struct {
        const char* what;
        std::function<void(const std::string&)> write;
    } writes[] = {
        {"bytes added at its end",
         [](const std::string& file) {
             const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
             EXPECT_EQ(::write(fd, " and one more", 13), 13);
             ::close(fd);
         }},
        {"bytes written in place",
         [](const std::string& file) {
             const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
             EXPECT_EQ(::pwrite(fd, "C", 1, 0), 1);
             ::close(fd);
         }},
    };
    for (const auto& place : places)
        for (const auto& write : writes) {
            SCOPED_TRACE(std::string(place.what) + ", " + write.what);
            const std::string file = place.copy + "/Clienti.pro";
            const auto leave = [&] {
                removeAll(place.copy);
                ASSERT_NO_FATAL_FAILURE(fresh(*place.kind));
                Child cut;
                cut.killAt = "verified";
                ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
                const struct timespec old[2] = {{1700000000, 0}, {1700000000, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
            };
            // The call just before the one that unlinks the file, in a run
            // without the write, known by what it is.
            ASSERT_NO_FATAL_FAILURE(leave());
            OwnCourse course;
            kv::install::sys::Faults counted;
            std::string last;
            std::string beforeUnlink;
            kv::install::sys::beforeCall = [&](const char* call, const char* name) {
                const std::string what = course.next(call, name);
                if (what.empty()) return;
                if (beforeUnlink.empty() && std::string(call) == "unlinkat" && std::string(name) == "Clienti.pro")
                    beforeUnlink = last;
                last = what;
            };
            std::string ignored;
            installWith(w.request(dst), &counted, &ignored);
            kv::install::sys::beforeCall = nullptr;
            ASSERT_NE(beforeUnlink, "");

            ASSERT_NO_FATAL_FAILURE(leave());
            course.restart();
            kv::install::sys::Faults faults;
            std::string written;
            kv::install::sys::beforeCall = [&](const char* call, const char* name) {
                if (course.next(call, name) != beforeUnlink || !written.empty()) return;
                write.write(file);
                written = readText(file);
            };
            std::string failed;
            EXPECT_NE(installWith(w.request(dst), &faults, &failed), 0);
            kv::install::sys::beforeCall = nullptr;
            ASSERT_NE(written, "");
            EXPECT_NE(written, readText(w.build + "/Clienti.pro"));
            EXPECT_EQ(readText(file), written);
            EXPECT_NE(failed.find(file + " è cambiato mentre veniva controllato"), std::string::npos) << failed;
        }
}

// The calls an install makes, each with the name it is about ("unlinkat
// Clienti.pro"), in a run of `request` with no fault.
std::vector<std::string> namedCalls(const kv::install::InstallRequest& request) {
    std::vector<std::string> calls;
    kv::install::sys::Faults counted;
    kv::install::sys::beforeCall = [&](const char* call, const char* name) {
        calls.push_back(std::string(call) + " " + name);
    };
    std::string ignored;
    installWith(request, &counted, &ignored);
    return calls;
}

// The removal looks at a file of what an install cut off left once more on
// what it opened, and once more just before its unlink. A file whose bytes are
// written in place, at its size, and whose time of last write is set back (as
// a program that keeps a file's dates does), between the comparison that found
// it its original's and its unlink, is told by its time of change; a file put
// in its place between the look at it and its opening, another user's that
// holds the original's bytes, is told by its owner, seen on what was opened.
// Either stays, with what it holds, named, and the install ends refused: in a
// copy left in a folder without archives, and in a new folder left prepared
// beside its place.
TEST_F(InstallFaultsTest, AFileRewrittenWithItsDateSetBackOrSwappedForAnotherUsersStays) {
    const std::vector<Kind> all = kinds();
    const std::vector<LeftPlace> places = leftPlaces(all);
    const struct timespec old[2] = {{1700000000, 0}, {1700000000, 0}};
    const std::string original = readText(w.build + "/Clienti.pro");
    struct Row {
        const char* what;
        bool atOpen;  // just before the removal opens the file it compares; else just before its last look
        std::function<void(const std::string& file)> act;
        std::string left;  // what the file holds after it
        const char* said;  // what the refusal says of the file
        bool needsRoot = false;
    };
    const std::vector<Row> rows = {
        {"bytes written in place at its size, its time of last write set back", false,
         [&](const std::string& file) {
             struct stat before {};
             ASSERT_EQ(::stat(file.c_str(), &before), 0);
             // The system's clock is let pass the file's time of change, so
             // that the write gives it another.
             for (struct timespec now{};;) {
                 ASSERT_EQ(::clock_gettime(CLOCK_REALTIME_COARSE, &now), 0);
                 if (now.tv_sec > before.st_ctim.tv_sec ||
                     (now.tv_sec == before.st_ctim.tv_sec && now.tv_nsec > before.st_ctim.tv_nsec))
                     break;
                 ::usleep(1000);
             }
             const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
             ASSERT_GE(fd, 0);
             EXPECT_EQ(::pwrite(fd, "C", 1, 0), 1);
             ::close(fd);
             ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
             struct stat after {};
             ASSERT_EQ(::stat(file.c_str(), &after), 0);
             ASSERT_EQ(after.st_size, before.st_size);
             ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
             ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
             ASSERT_NE(after.st_ctim.tv_sec * 1000000000LL + after.st_ctim.tv_nsec,
                       before.st_ctim.tv_sec * 1000000000LL + before.st_ctim.tv_nsec);
         },
         "C" + original.substr(1), " è cambiato mentre veniva controllato"},
        {"another user's file of the original's bytes put in its place", true,
         [&](const std::string& file) {
             const std::string swapped = tmp / "scambiato";
             ASSERT_NO_FATAL_FAILURE(writeText(swapped, original));
             ASSERT_NO_FATAL_FAILURE(giveTo(swapped, kNobody, kNobodyGroup));
             ASSERT_EQ(::rename(swapped.c_str(), file.c_str()), 0);
         },
         original, " appartiene all'utente ", true},
    };
    RowsNeedingRoot notRun;
    for (const LeftPlace& place : places)
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(place.what) + ", " + row.what);
            if (notRun.leftOut(row.needsRoot, row.what)) continue;
            const std::string file = place.copy + "/Clienti.pro";
            const auto leave = [&] {
                removeAll(place.copy);
                ASSERT_NO_FATAL_FAILURE(fresh(*place.kind));
                Child cut;
                cut.killAt = "verified";
                ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
                ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
            };
            // Where the removal of the file is, in a run without the act: its
            // unlink, the last look just before it, and its opening after the
            // look before the comparison; each known by how many such calls
            // came before it (none of which a wait for the folder's lock makes).
            ASSERT_NO_FATAL_FAILURE(leave());
            const std::vector<std::string> calls = namedCalls(w.request(dst));
            const auto unlinked = std::find(calls.begin(), calls.end(), "unlinkat Clienti.pro");
            ASSERT_NE(unlinked, calls.end());
            const size_t unlink = size_t(unlinked - calls.begin());
            ASSERT_EQ(calls[unlink - 1], "fstatat Clienti.pro");
            size_t opened = 0;
            for (size_t i = unlink - 1; i > 1 && !opened; --i)
                if (calls[i - 1] == "openat Clienti.pro" && calls[i - 2] == "fstatat Clienti.pro") opened = i - 1;
            ASSERT_GT(opened, 0u);
            const size_t at = row.atOpen ? opened : unlink - 1;
            const std::string call = calls[at];
            const long nth = long(std::count(calls.begin(), calls.begin() + long(at) + 1, call));

            ASSERT_NO_FATAL_FAILURE(leave());
            kv::install::sys::Faults faults;
            bool acted = false;
            long met = 0;
            kv::install::sys::beforeCall = [&](const char* c, const char* name) {
                if (acted || std::string(c) + " " + name != call || ++met != nth) return;
                acted = true;
                row.act(file);
            };
            std::string failed;
            EXPECT_NE(installWith(w.request(dst), &faults, &failed), 0);
            ASSERT_TRUE(acted);
            EXPECT_EQ(readText(file), row.left);
            EXPECT_NE(failed.find(file + row.said), std::string::npos) << failed;
        }
    if (notRun.any()) GTEST_SKIP() << notRun.said();
}

}  // namespace
}  // namespace kvinstall
