// What the installer's fault tests share (install_faults.h): the fixture's
// workshop and kinds of program folder, the install in this process under a
// plan of faults or cut off in a child, what a folder holds, the calls an
// install made.
#include "install_faults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>

#include "install/words.h"
#include "support/hang_guard.h"

namespace kvinstall {
namespace {

// What the file `name` of the folder `dir` holds; "<missing>" when it cannot
// be opened. One read takes a file whole (the size it had is asked for, and
// one byte more): the fault tests read every file of a folder thousands of
// times.
std::string bytesOf(int dir, const std::string& name, off_t size) {
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return "<missing>";
    std::string bytes;
    size_t held = 0;
    for (;;) {
        const size_t room = held < size_t(size) ? size_t(size) - held + 1 : 4096;
        bytes.resize(held + room);
        const ssize_t n = ::read(fd, &bytes[held], room);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) held += size_t(n);
        if (n <= 0 || size_t(n) < room) break;  // a short read of a file is its end
    }
    ::close(fd);
    bytes.resize(held);
    return bytes;
}

}  // namespace

std::string contents(const std::string& dir) {
    std::vector<std::string> lines;
    std::function<void(int, const std::string&)> walk = [&](int at, const std::string& shown) {
        std::vector<std::string> names = namesIn(at);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string show = shown.empty() ? name : shown + "/" + name;
            struct stat st {};
            if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
            const std::string owner = " " + std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
            if (S_ISDIR(st.st_mode)) {
                lines.push_back("d " + show + " " + mode + owner);
                const int inner = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (inner < 0) continue;
                walk(inner, show);
                ::close(inner);
            } else if (S_ISREG(st.st_mode)) {
                std::string bytes = bytesOf(at, name, st.st_size);
                for (size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; at += 2)
                    bytes.replace(at, 1, "\\n");
                lines.push_back("f " + show + " " + mode + owner + " [" + bytes + "]");
            } else {
                lines.push_back("? " + show + owner);
            }
        }
    };
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return "<missing>";
    const int top = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (top >= 0) {
        walk(top, "");
        ::close(top);
    }
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

std::map<std::string, std::string> earlierIn(const std::string& build) {
    std::map<std::string, std::string> out;
    std::function<void(const std::string&, const std::string&)> walk = [&](const std::string& dir,
                                                                           const std::string& at) {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return;
        const std::vector<std::string> names = namesIn(fd);
        ::close(fd);
        for (const std::string& name : names) {
            const std::string path = at.empty() ? name : at + "/" + name;
            if (at.empty() &&
                (name == "kavelto" || name == "kavelto_sound.so" || name == "Guida.pdf" || name == "CMakeCache.txt"))
                continue;
            struct stat st {};
            if (::lstat((dir + "/" + name).c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode))
                walk(dir + "/" + name, path);
            else
                out[path] = readText(dir + "/" + name);
        }
    };
    walk(build, "");
    return out;
}

void copyAsItIs(const std::string& from, const std::string& to) {
    std::map<std::pair<dev_t, ino_t>, std::string> names;
    // `name` of the folder `a` into the folder `b` under the same name, which
    // is `copy` there.
    std::function<void(int, const std::string&, int, const std::string&, const std::string&)> walk =
        [&](int a, const std::string& name, int b, const std::string& base, const std::string& copy) {
            struct stat st {};
            ASSERT_EQ(::fstatat(a, name.c_str(), &st, AT_SYMLINK_NOFOLLOW), 0) << copy;
            if (S_ISDIR(st.st_mode)) {
                ASSERT_EQ(::mkdirat(b, base.c_str(), 0700), 0) << copy;
                const int inA = ::openat(a, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                const int inB = ::openat(b, base.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                EXPECT_GE(inA, 0) << copy;
                EXPECT_GE(inB, 0) << copy;
                if (inA >= 0 && inB >= 0)
                    for (const std::string& inner : namesIn(inA)) walk(inA, inner, inB, inner, copy + "/" + inner);
                if (inA >= 0) ::close(inA);
                if (inB >= 0) {
                    EXPECT_EQ(::fchmod(inB, st.st_mode & 07777), 0) << copy;
                    ::close(inB);
                }
                return;
            }
            ASSERT_TRUE(S_ISREG(st.st_mode)) << copy;
            const auto key = std::make_pair(st.st_dev, st.st_ino);
            if (names.count(key)) {
                ASSERT_EQ(::linkat(AT_FDCWD, names[key].c_str(), b, base.c_str(), 0), 0) << copy;
                return;
            }
            names[key] = copy;
            const std::string bytes = bytesOf(a, name, st.st_size);
            ASSERT_EQ(bytes.size(), size_t(st.st_size)) << copy;
            const int fd = ::openat(b, base.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0) << copy;
            EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size())) << copy;
            EXPECT_EQ(::fchmod(fd, st.st_mode & 07777), 0) << copy;
            ::close(fd);
        };
    walk(AT_FDCWD, from, AT_FDCWD, to, to);
}

const char* diskName(Disk disk) {
    switch (disk) {
    case Disk::WithRenameFlags:
        return "a disk with rename flags";
    case Disk::WithoutRenameFlags:
        return "a disk without rename flags";
    case Disk::WithoutRenameFlagsOrLinks:
        break;
    }
    return "a disk without rename flags or links";
}

const char* diskTestName(Disk disk) {
    switch (disk) {
    case Disk::WithRenameFlags:
        return "RenameFlags";
    case Disk::WithoutRenameFlags:
        return "NoRenameFlags";
    case Disk::WithoutRenameFlagsOrLinks:
        break;
    }
    return "NoRenameFlagsOrLinks";
}

std::function<int(const std::string&)> installEndedAfterLinking(const kv::install::InstallRequest& request,
                                                                const std::string& name) {
    return [request, name](const std::string&) {
        ::alarm(kvtest::kHangSeconds);  // an install that waits for ever ends the child, and the test fails
        kv::install::sys::Faults faults = planOn(Disk::WithoutRenameFlags);
        kv::install::sys::faults = &faults;
        bool linked = false;
        kv::install::sys::beforeCall = [&linked, &name](const char* call, const char* about) {
            if (linked) ::_exit(77);
            linked = std::string(call) == "linkat" && about == name;
        };
        kv::install::InstallTalk talk;
        talk.say = talk.fail = talk.warn = talk.done = [](const std::string&) {};
        return kv::install::install(request, talk) == 0 ? 0 : 1;
    };
}

kv::install::sys::Faults planOn(Disk disk) {
    kv::install::sys::Faults faults;
    if (disk != Disk::WithRenameFlags) faults.disk.push_back({"renameat2", EINVAL});  // called with flags only
    if (disk == Disk::WithoutRenameFlagsOrLinks) faults.disk.push_back({"linkat", EPERM});
    return faults;
}

namespace {

// An install of `request` on `disk` whose call that `fails` takes (its number
// in the install's own course, and what it is there) fails with `error`, the
// first such call alone.
InstallRun runFailing(const kv::install::InstallRequest& request,
                      const std::function<bool(long, const std::string&)>& fails, int error, Disk disk) {
    InstallRun run;
    kv::install::InstallTalk talk;
    talk.say = [&](const std::string& text) { run.said += text + "\n"; };
    talk.fail = [&](const std::string& text) { run.failed += text + "\n"; };
    talk.advised = [&](const kv::install::Advice& advice) { run.advised.push_back(advice); };
    talk.warn = [&](const std::string& text) { run.warned += text + "\n"; };
    talk.done = [&](const std::string& text) { run.done += text + "\n"; };
    kv::install::sys::Faults faults = planOn(disk);
    faults.error = error;
    // The test's own follower of the calls, if it set one, is called first:
    // it may choose a call to fail itself.
    const std::function<void(const char*, const char*)> theTests = kv::install::sys::beforeCall;
    OwnCourse course;
    bool chosen = false;
    kv::install::sys::beforeCall = [&](const char* call, const char* name) {
        if (theTests) theTests(call, name);
        const std::string what = course.next(call, name);
        if (what.empty()) return;
        ++run.calls;
        if (!chosen && faults.failAt == 0 && fails(run.calls, what)) {
            chosen = true;
            faults.failAt = faults.calls + 1;  // the seam counts this call next
        }
    };
    kv::install::sys::faults = &faults;
    run.rc = kv::install::install(request, talk);
    kv::install::sys::faults = nullptr;
    kv::install::sys::beforeCall = theTests;
    run.failedCall = faults.failed;
    return run;
}

}  // namespace

InstallRun installHere(const kv::install::InstallRequest& request, long failAt, int error, Disk disk) {
    return runFailing(
        request, [failAt](long number, const std::string&) { return number == failAt; }, error, disk);
}

InstallRun installFailing(const kv::install::InstallRequest& request, const std::string& what, int error, Disk disk) {
    return runFailing(
        request, [&what](long, const std::string& call) { return call == what; }, error, disk);
}

int installWith(const kv::install::InstallRequest& request, kv::install::sys::Faults* faults, std::string* failed) {
    kv::install::InstallTalk talk;
    talk.say = talk.warn = talk.done = [](const std::string&) {};
    talk.fail = [failed](const std::string& text) { *failed += text; };
    kv::install::sys::faults = faults;
    const int rc = kv::install::install(request, talk);
    kv::install::sys::faults = nullptr;
    kv::install::sys::beforeCall = nullptr;
    return rc;
}

int typeAsNobody(const std::string& refusal) {
    for (size_t way = 0; way < adviceWays(refusal); ++way)
        EXPECT_EQ(adviceFault(adviceCommands(refusal, way)), "") << "in the advice:\n" << refusal;
    int typed = 0;
    std::istringstream lines(refusal);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) != 0) continue;
        EXPECT_TRUE(typeCommand(line.substr(2), true)) << line;
        ++typed;
    }
    return typed;
}

int typeAsNobody(const Refusals& run, size_t way) {
    const std::vector<std::vector<std::string>> ways = adviceOf(run);
    for (const std::vector<std::string>& each : ways)
        EXPECT_EQ(adviceFault(each), "") << "in the advice:\n" << run.failed;
    if (way >= ways.size()) {
        ADD_FAILURE() << "no way " << way + 1 << " in the advice:\n" << run.failed;
        return 0;
    }
    int typed = 0;
    for (const std::string& command : ways[way]) {
        EXPECT_TRUE(typeCommand(command, true)) << command;
        ++typed;
    }
    return typed;
}

Cutter::Cutter(const kv::install::InstallRequest& request)
    : maker_([request](const std::string& order) {
          ::alarm(kvtest::kHangSeconds);  // an install that waits for ever ends the child, and the test fails
          long cutAt = 0;
          int disk = 0;
          std::sscanf(order.c_str(), "%ld %d", &cutAt, &disk);
          kv::install::sys::Faults faults = planOn(Disk(disk));
          kv::install::sys::faults = &faults;
          // Counted in the install's own course: a wait for the lock, which
          // another run need not meet, shifts no cut.
          OwnCourse course;
          long calls = 0;
          kv::install::sys::beforeCall = [&calls, &course, cutAt](const char* call, const char* name) {
              if (!course.next(call, name).empty() && ++calls == cutAt) ::_exit(77);
          };
          kv::install::InstallTalk talk;
          talk.say = talk.fail = talk.warn = talk.done = [](const std::string&) {};
          return kv::install::install(request, talk) == 0 ? 0 : 1;
      }) {}

bool Cutter::cut(long cutAt, Disk disk) {
    const int status = maker_.run(std::to_string(cutAt) + " " + std::to_string(int(disk)));
    if (status == -1) return false;
    EXPECT_TRUE(WIFEXITED(status)) << "the install was ended by signal " << WTERMSIG(status);
    return WIFEXITED(status) && WEXITSTATUS(status) == 77;
}

bool RowsNeedingRoot::leftOut(bool needsRoot, const std::string& what) {
    if (!needsRoot || root()) return false;
    if (std::find(rows_.begin(), rows_.end(), what) == rows_.end()) rows_.push_back(what);
    return true;
}

std::string RowsNeedingRoot::said() const {
    std::string text = "Not root: the rows that need another user's files were not run:";
    for (const std::string& row : rows_) text += " \"" + row + "\";";
    return text;
}

OwnCourse::OwnCourse() : before_(kv::install::installStep) {
    kv::install::installStep = [this](const std::string& step) {
        if (step == "locked") waiting_ = false;
        if (before_) before_(step);
    };
}

OwnCourse::~OwnCourse() { kv::install::installStep = before_; }

void OwnCourse::restart() {
    waiting_ = false;
    seen_.clear();
}

std::string OwnCourse::next(const char* call, const char* name) {
    if (waiting_) return "";
    const std::string kind = call;
    waiting_ = kind == "flock";
    return nameOf(kind, name, ++seen_[nameOf(kind, name, 0)]);
}

std::string OwnCourse::nameOf(const std::string& call, const std::string& name, long k) {
    const bool byNumber = call == "fsync" || call == "fchmod" || name.compare(0, 6, "/proc/") == 0;
    const std::string what = byNumber ? call : call + " " + name;
    return k == 0 ? what : what + " #" + std::to_string(k);
}

void CallLog::start() {
    calls.clear();
    course_.restart();
    kv::install::sys::beforeCall = [this](const char* call, const char* name) {
        const std::string what = course_.next(call, name);
        if (what.empty()) return;  // a wait for the lock
        std::string about = name;
        if (std::string(call) == "fsync" || std::string(call) == "fchmod") {
            char path[4096];
            const std::string fd = "/proc/self/fd/" + about;
            const ssize_t n = ::readlink(fd.c_str(), path, sizeof path - 1);
            about = n > 0 ? std::string(path, size_t(n)) : "?";
        }
        calls.push_back({call, about, what});
    };
}

size_t CallLog::find(size_t from, const std::function<bool(const Call&)>& match) const {
    for (size_t i = from; i < calls.size(); ++i)
        if (match(calls[i])) return i;
    return calls.size();
}

void InstallFaultsTest::SetUp() {
    ASSERT_FALSE(tmp.path().empty());
    // An earlier version's build folder: its archives, password file, logo
    // and attachments (a folder in a folder), beside the new program.
    writeFiles(w.build, {{"Clienti.pro", "customers of years"},
                         {"Clienti.pro.jrn", "a pending journal"},
                         {"Kavelto.ini", "settings"},
                         {"2026.lav", "work cards of 2026"},
                         {"unins000.dll", "the workshop's own password"},
                         {"Logo.bmp", "the logo"},
                         {"Documenti_Allegati/a.pdf", "an attachment"},
                         {"Documenti_Allegati/2026/b.pdf", "another attachment"}});
    // The folder that holds the program folder is written by its group as
    // well (this user's own, with no other user in it): the install asks
    // the system who is in that group. A user whose group holds others too
    // (the user nobody's) gets a folder the group cannot write.
    const kv::install::Answer others = kv::install::groupHoldsOthers(::getegid(), ::geteuid());
    if (others.error || others.yes) shared = 0755;
    makeFolder(tmp / "srv", shared);
    sources = contents(w.build) + contents(w.data);
}

std::vector<InstallFaultsTest::Kind> InstallFaultsTest::kinds() {
    return {
        {"a new folder with the earlier archives", [](const std::string&) {}},
        {"an update of a folder with the workshop's archives",
         [](const std::string& dst) {
             writeFiles(dst, {{"kavelto", "old program"},
                              {"Guida.pdf", "old manual"},
                              {"Clienti.pro", "the workshop's customers"},
                              {"Kavelto.ini", "the workshop's settings"},
                              {"unins000.dll", "the workshop's new password"},
                              {"Documenti_Allegati/c.pdf", "the workshop's attachment"}});
         }},
        {"an update of a folder without archives",
         [](const std::string& dst) {
             writeFiles(
                 dst,
                 {{"kavelto", "old program"}, {"kavelto_sound.so", "old player"}, {"Avviso.mp3", "shipped sound"}});
             makeFolder(dst + "/Documenti_Allegati");
         }},
        // An attachments folder that holds files already: the earlier ones
        // come in beside them.
        {"an update of a folder without archives whose attachments folder is not empty",
         [](const std::string& dst) {
             writeFiles(dst, {{"kavelto", "old program"}, {"Documenti_Allegati/c.pdf", "an attachment"}});
         }},
    };
}

std::vector<InstallFaultsTest::LeftPlace> InstallFaultsTest::leftPlaces(const std::vector<Kind>& all) const {
    return {{"a copy left in a folder without archives", &all[2], dst + "/.archivi.copia"},
            {"a new folder left prepared beside its place", &all[0], tmp / "srv/.Kavelto.nuova"}};
}

void InstallFaultsTest::fresh(const Kind& kind, mode_t holder) {
    removeAll(dst);
    setMode(tmp / "srv", holder ? holder : shared);
    if (std::string(kind.what).find("new folder") == std::string::npos) {
        makeFolder(dst);
        kind.make(dst);
    }
}

std::string InstallFaultsTest::quickFolder() {
    struct stat st {};
    if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    return "/tmp";
}

}  // namespace kvinstall
