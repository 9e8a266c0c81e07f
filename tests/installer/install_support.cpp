#include "install_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "install/folder_entries.h"
#include "support/hang_guard.h"
#include "typing_shell.h"

namespace kvinstall {

namespace {

// The child's report: records of a kind letter, a length and the bytes.
void report(int fd, char kind, const std::string& text) {
    const std::string record = std::string(1, kind) + std::to_string(text.size()) + ":" + text;
    const char* data = record.data();
    size_t left = record.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        left -= size_t(n);
    }
}

void becomeNobody() {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobodyGroup, kNobodyGroup, kNobodyGroup) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0)
        ::_exit(97);
}

// Runs `work` in a child set up as `child` says, and reads its report.
Outcome inChild(const Child& child, const std::function<int(int)>& work) {
    int pipes[2];
    if (::pipe2(pipes, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "no fork";
        return {};
    }
    if (pid == 0) {
        ::close(pipes[0]);
        const int out = pipes[1];
        if (child.asNobody) becomeNobody();
        if (child.fileLimit >= 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = {rlim_t(child.fileLimit), rlim_t(child.fileLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(98);
        }
        const std::string killAt = child.killAt;
        const auto atStep = child.atStep;
        kv::install::installStep = [out, killAt, atStep](const std::string& step) {
            report(out, 'p', step);
            if (atStep) atStep(step);
            if (!killAt.empty() && step == killAt) ::raise(SIGKILL);
        };
        if (child.before) child.before();
        const int rc = work(out);
        report(out, 'r', std::to_string(rc));
        ::_exit(0);
    }
    ::close(pipes[1]);
    if (child.inParent) child.inParent();
    std::string raw;
    char buf[4096];
    for (;;) {
        pollfd p = {pipes[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, kvtest::kHangMilliseconds);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            ::kill(pid, SIGKILL);
            ADD_FAILURE() << "the child reported nothing for " << kvtest::kHangSeconds << " s and was killed";
            break;
        }
        const ssize_t n = ::read(pipes[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        raw.append(buf, size_t(n));
    }
    ::close(pipes[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    Outcome out;
    if (WIFSIGNALED(status)) out.signal = WTERMSIG(status);
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the child could not be set up (" << WEXITSTATUS(status) << ")";
    for (size_t at = 0; at < raw.size();) {
        const char kind = raw[at];
        const size_t colon = raw.find(':', at);
        if (colon == std::string::npos) break;
        const size_t size = std::stoul(raw.substr(at + 1, colon - at - 1));
        const std::string text = raw.substr(colon + 1, size);
        at = colon + 1 + size;
        if (kind == 'p') out.steps.push_back(text);
        if (kind == 's') out.said += text + "\n";
        if (kind == 'f') out.failed += text + "\n";
        if (kind == 'a') out.advised.push_back(unpacked(text));
        if (kind == 'r') out.rc = std::stoi(text);
    }
    return out;
}

}  // namespace

void asNobody(const std::function<void()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        becomeNobody();
        work();
        ::_exit(0);
    }
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
}

Outcome runInstall(const kv::install::InstallRequest& request, const Child& child) {
    return inChild(child, [&](int out) {
        kv::install::InstallTalk talk;
        talk.say = [out](const std::string& text) { report(out, 's', text); };
        talk.fail = [out](const std::string& text) { report(out, 'f', text); };
        talk.advised = [out](const kv::install::Advice& advice) { report(out, 'a', packed(advice)); };
        return kv::install::install(request, talk);
    });
}

Outcome runCheck(const std::string& path, const std::vector<kv::install::Forbidden>& forbidden, const Child& child) {
    return inChild(child, [&](int out) {
        const kv::install::FolderCheck check = kv::install::checkProgramFolder(path, forbidden);
        if (!check.refusal.empty()) report(out, 'f', check.refusal);
        return check.refusal.empty() ? 0 : 1;
    });
}

bool root() { return ::geteuid() == 0; }

gid_t groupOf(uid_t user) { return user == kNobody ? kNobodyGroup : user == kOther ? kOtherGroup : gid_t(user); }

std::string rootsOwnPlace() {
    if (!root()) return "/tmp";
    for (const char* folder : {"/", "/run"}) {
        struct stat st {};
        if (::lstat(folder, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH)))
            return "/tmp";
    }
    return "/run";
}

Holder::Holder(const std::string& dir, const std::vector<std::string>& args, bool asNobody, bool takeFirst,
               uid_t user) {
    int release[2];
    int held[2];
    if (::pipe(release) != 0 || ::pipe(held) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    pid_ = ::fork();
    if (pid_ < 0) {
        ADD_FAILURE() << "no fork";
        return;
    }
    if (pid_ == 0) {
        if (asNobody) becomeNobody();
        const gid_t group = groupOf(user);
        if (user != 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
                          ::setresuid(user, user, user) != 0))
            ::_exit(97);
        ::dup2(release[0], 4);
        ::dup2(held[1], 5);
        if (takeFirst) {
            const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::dup2(fd, 3) != 3) ::_exit(96);
        }
        for (int fd = 6; fd < 1024; ++fd) ::close(fd);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(release[0]);
    ::close(held[1]);
    release_ = release[1];
    // Its word that it holds the lock, within kvtest::kHangSeconds.
    char said[8] = {};
    pollfd p = {held[0], POLLIN, 0};
    if (::poll(&p, 1, kvtest::kHangMilliseconds) <= 0 || ::read(held[0], said, sizeof said - 1) <= 0)
        ADD_FAILURE() << "the holder did not take the lock of " << dir;
    ::close(held[0]);
}

Holder::~Holder() {
    if (pid_ > 0) release();
}

void Holder::release() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
    forget();
}

void Holder::forget() {
    release_ = -1;
    if (pid_ <= 0) return;
    int status = 0;
    for (int i = 0; i < kvtest::kHangMilliseconds / 10; ++i) {  // then it is killed
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_ || (r < 0 && errno != EINTR)) {
            pid_ = -1;
            return;
        }
        ::usleep(10000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    ADD_FAILURE() << "the holder did not end once released";
}

int inBash(const std::string& line, bool asNobody, std::string* out) {
    int pipes[2] = {-1, -1};
    if (out && ::pipe2(pipes, O_CLOEXEC) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : pipes)
            if (fd >= 0) ::close(fd);
        return -1;
    }
    if (pid == 0) {
        if (asNobody) becomeNobody();
        if (out && ::dup2(pipes[1], 1) != 1) ::_exit(126);
        ::execl("/bin/bash", "bash", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (out) {
        ::close(pipes[1]);
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(pipes[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            out->append(buf, size_t(n));
        }
        ::close(pipes[0]);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

int inBashWithin(const std::string& line, unsigned seconds) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::setpgid(0, 0);
        ::execl("/bin/bash", "bash", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    const long long limit = (long long)(seconds)*1000;
    for (long long waited = 0;; waited += 20) {
        int status = 0;
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid) return status;
        if (got < 0 && errno != EINTR) return -1;
        if (waited >= limit) {
            ::kill(-pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            return -2;
        }
        ::poll(nullptr, 0, 20);
    }
}

unsigned commandSeconds() {
    const char* given = std::getenv("KAVELTO_COMMAND_SECONDS");
    const long seconds = given ? std::atol(given) : 0;
    return seconds > 0 ? unsigned(seconds) : kvtest::kHangSeconds;
}

std::vector<std::string> shellWords(const std::string& command) {
    std::string printed;
    const int status = inBash("printf '%s\\0' " + command, false, &printed);
    EXPECT_EQ(status, 0) << "bash does not take the words of: " << command;
    std::vector<std::string> words;
    for (size_t at = 0; at < printed.size();) {
        const size_t end = printed.find('\0', at);
        if (end == std::string::npos) break;
        words.push_back(printed.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

bool typeCommand(const std::string& command, bool asNobody) {
    const bool sudo = command.find("sudo ") != std::string::npos;
    // Root's own sudo runs the command as it is.
    const int status = inBash("sudo() { \"$@\"; }; " + command, !sudo && asNobody);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string bashNamed(const std::string& dir, const std::string& name) {
    const std::string path = dir + "/" + name;
    std::ifstream in("/bin/bash", std::ios::binary);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    out.close();
    ::chmod(path.c_str(), 0755);
    return path;
}

void giveAllToNobody(const std::string& path) {
    ::system(("chown -R " + std::to_string(kNobody) + ":" + std::to_string(kNobodyGroup) + " '" + path + "'").c_str());
}

std::string flat(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

TempFolder::TempFolder(const std::string& under) {
    std::string name = under + "/kavelto-install-XXXXXX";
    if (!::mkdtemp(name.data())) {
        ADD_FAILURE() << "no temporary folder in " << under;
        return;
    }
    path_ = name;
    ::chmod(path_.c_str(), 0755);
}

TempFolder::~TempFolder() {
    if (!path_.empty()) removeAll(path_);
}

void makeFolder(const std::string& path, mode_t mode) {
    std::string at;
    for (const std::string& name : kv::install::splitPath(path)) {
        at += "/" + name;
        if (::mkdir(at.c_str(), 0755) != 0 && errno != EEXIST) FAIL() << "cannot make " << at << ": " << errno;
    }
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void writeText(const std::string& path, const std::string& text) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        struct stat st {};
        if (::stat(path.substr(0, slash).c_str(), &st) != 0) ASSERT_NO_FATAL_FAILURE(makeFolder(path.substr(0, slash)));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out) << "cannot write " << path;
    out << text;
    out.close();
    ASSERT_TRUE(out) << "cannot write " << path;
}

void writeFiles(const std::string& dir, const Files& files) {
    for (const auto& [name, text] : files) writeText(dir + "/" + name, text);
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << path << ": " << std::strerror(errno);
    ::close(fd);
}

void makeLink(const std::string& target, const std::string& path) {
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path << ": " << std::strerror(errno);
}

void giveTo(const std::string& path, uid_t uid, gid_t gid) {
    ASSERT_EQ(::lchown(path.c_str(), uid, gid), 0) << path << ": " << std::strerror(errno);
}

void setMode(const std::string& path, mode_t mode) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path << ": " << std::strerror(errno);
}

std::vector<std::string> namesIn(int dir) {
    std::vector<std::string> names;
    alignas(struct dirent64) char buffer[16384];
    for (;;) {
        const ssize_t n = ::getdents64(dir, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
            at += entry->d_reclen;
        }
    }
    return names;
}

namespace {

// Anything but a folder goes with one call; a folder is made this user's to
// empty, emptied, and removed. (The fault tests remove a program folder
// thousands of times: the calls are the system's own, not the install's seam,
// and no more than it takes.)
void removeIn(int dir, const std::string& name) {
    if (::unlinkat(dir, name.c_str(), 0) == 0) return;
    struct stat st {};
    if (errno != EISDIR && (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)))
        return;
    ::fchmodat(dir, name.c_str(), 0700, 0);
    const int inner = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner >= 0) {
        for (const std::string& n : namesIn(inner)) removeIn(inner, n);
        ::close(inner);
    }
    ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
}

void listIn(int dir, const std::string& below, std::vector<std::string>* lines) {
    std::vector<std::pair<std::string, struct stat>> entries;
    kv::install::forEachEntry(dir, [&](const std::string& name, const struct stat& st) {
        entries.emplace_back(name, st);
        return true;
    });
    for (const auto& [name, st] : entries) {
        const std::string path = below.empty() ? name : below + "/" + name;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlinkat(dir, name.c_str(), target, sizeof target);
            lines->push_back("l " + path + " -> " + std::string(target, n > 0 ? size_t(n) : 0));
        } else if (S_ISDIR(st.st_mode)) {
            lines->push_back("d " + path);
            const int inner = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0) {
                listIn(inner, path, lines);
                ::close(inner);
            }
        } else {
            lines->push_back("f " + path);
        }
    }
}

}  // namespace

void removeAll(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    removeIn(dir, path.substr(slash + 1));
    ::close(dir);
}

std::string listing(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return "<missing>";
    std::vector<std::string> lines;
    listIn(fd, "", &lines);
    ::close(fd);
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

namespace {

// All of `size` bytes written to, or read from, the pipe `fd`; false when the
// other end was closed or the pipe failed.
bool sendAll(int fd, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool takeAll(int fd, void* data, size_t size) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

ChildMaker::ChildMaker(std::function<int(const std::string&)> work) : work_(std::move(work)) {
    int orders[2];
    int answers[2];
    if (::pipe2(orders, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    if (::pipe2(answers, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        ::close(orders[0]);
        ::close(orders[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ < 0) {
        ADD_FAILURE() << "no fork";
        for (int fd : {orders[0], orders[1], answers[0], answers[1]}) ::close(fd);
        return;
    }
    if (pid_ == 0) {
        // The maker: an order, a child for it, the child's status; until the
        // test closes its end of the orders.
        ::close(orders[1]);
        ::close(answers[0]);
        for (;;) {
            uint32_t size = 0;
            if (!takeAll(orders[0], &size, sizeof size)) ::_exit(0);
            std::string order(size, '\0');
            if (!takeAll(orders[0], order.data(), size)) ::_exit(0);
            int answer[2] = {0, 0};  // made, and its wait status
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(orders[0]);
                ::close(answers[1]);
                ::_exit(work_(order));
            }
            if (child > 0) {
                answer[0] = 1;
                while (::waitpid(child, &answer[1], 0) < 0 && errno == EINTR) {}
            }
            if (!sendAll(answers[1], answer, sizeof answer)) ::_exit(0);
        }
    }
    ::close(orders[0]);
    ::close(answers[1]);
    orders_ = orders[1];
    answers_ = answers[0];
}

ChildMaker::~ChildMaker() {
    if (orders_ >= 0) ::close(orders_);
    if (answers_ >= 0) ::close(answers_);
    if (pid_ > 0) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    }
}

int ChildMaker::run(const std::string& order) {
    const uint32_t size = uint32_t(order.size());
    int answer[2] = {0, 0};
    if (orders_ < 0 || !sendAll(orders_, &size, sizeof size) || !sendAll(orders_, order.data(), order.size()) ||
        !takeAll(answers_, answer, sizeof answer)) {
        ADD_FAILURE() << "the process that makes the children has ended";
        return -1;
    }
    if (!answer[0]) {
        ADD_FAILURE() << "no fork";
        return -1;
    }
    return answer[1];
}

Workshop::Workshop(const std::string& at) : base(at), build(at + "/build"), data(at + "/data"), clone(at + "/clone") {
    writeText(build + "/kavelto", "new program");
    writeText(build + "/kavelto_sound.so", "new player");
    writeText(build + "/Guida.pdf", "new manual");
    writeText(build + "/CMakeCache.txt", "CMAKE_HOME_DIRECTORY:INTERNAL=" + clone + "\n");
    writeText(data + "/unins000.dll", "shipped password file");
    writeText(data + "/Avviso.mp3", "shipped sound");
    writeText(clone + "/CMakeLists.txt", "project(kavelto)\n");
    ::chmod(build.c_str(), 0755);
}

kv::install::InstallRequest Workshop::request(const std::string& target, bool checkOnly) const {
    kv::install::InstallRequest r;
    r.target = kv::install::absolutePath(target);
    r.build = build;
    r.data = data;
    r.source = clone;
    r.checkOnly = checkOnly;
    return r;
}

namespace {

// The blocks of commands of an advice, in the ways it offers them (see
// adviceCommands).
std::vector<std::vector<std::string>> waysOf(const std::string& refusal) {
    std::vector<std::vector<std::string>> ways;
    size_t from = 0;
    size_t lastEnd = std::string::npos;  // where the last block ended
    for (;;) {
        size_t at = std::string::npos;
        for (const char* head : {"il comando\n", "i comandi\n"}) {
            const size_t found = refusal.find(head, from);
            if (found != std::string::npos && (at == std::string::npos || found + std::strlen(head) < at))
                at = found + std::strlen(head);
        }
        if (at == std::string::npos) break;
        const size_t head = at;
        std::vector<std::string> block;
        while (at < refusal.size() && refusal.compare(at, 2, "  ") == 0) {
            const size_t end = refusal.find('\n', at);
            block.push_back(refusal.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2));
            at = end == std::string::npos ? refusal.size() : end + 1;
        }
        from = at;
        if (block.empty()) continue;
        const std::string between = ways.empty() ? std::string() : refusal.substr(lastEnd, head - lastEnd);
        const bool other = between.find("oppure") != std::string::npos || between.find("Oppure") != std::string::npos;
        if (ways.empty() || other)
            ways.push_back(block);
        else
            ways.back().insert(ways.back().end(), block.begin(), block.end());
        lastEnd = at;
    }
    return ways;
}

// The words of a command line as the shell reads them, quotes taken away;
// each of ";", "&", "&&", "|", "||" a word of its own, marked as such.
struct CommandWord {
    std::string text;
    bool joins = false;
};

std::vector<CommandWord> commandWords(const std::string& line) {
    std::vector<CommandWord> words;
    std::string word;
    bool open = false;  // a word has begun (an empty quoted one too)
    const auto end = [&] {
        if (open) words.push_back({word, false});
        word.clear();
        open = false;
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\'') {
            const size_t close = line.find('\'', i + 1);
            word += line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            i = close == std::string::npos ? line.size() : close;
            open = true;
        } else if (c == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i)
                word += line[i] == '\\' && i + 1 < line.size() ? line[++i] : line[i];
            open = true;
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            open = true;
        } else if (c == ' ' || c == '\t') {
            end();
        } else if (c == ';' || c == '&' || c == '|') {
            end();
            std::string join(1, c);
            if (c != ';' && i + 1 < line.size() && line[i + 1] == c) join += line[++i];
            words.push_back({join, true});
        } else {
            word += c;
            open = true;
        }
    }
    end();
    return words;
}

// The simple commands of the lines `lines`, in order, each as its words, an
// administrator's "sudo" taken away.
std::vector<std::vector<std::string>> simpleCommands(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : lines) {
        std::vector<std::string> command;
        for (const CommandWord& w : commandWords(line)) {
            if (!w.joins) {
                if (!(command.empty() && w.text == "sudo")) command.push_back(w.text);
                continue;
            }
            if (!command.empty()) out.push_back(command);
            command.clear();
        }
        if (!command.empty()) out.push_back(command);
    }
    return out;
}

// The operands of the command `words` (those after its options; all after
// "--"), and its options.
void operandsOf(const std::vector<std::string>& words, std::vector<std::string>* operands,
                std::vector<std::string>* options) {
    bool ended = false;
    for (size_t i = 1; i < words.size(); ++i) {
        if (!ended && words[i] == "--") {
            ended = true;
        } else if (!ended && words[i].size() > 1 && words[i][0] == '-') {
            options->push_back(words[i]);
        } else {
            operands->push_back(words[i]);
        }
    }
}

bool isInstallRecord(const std::string& path) {
    for (const char* record : {"/.copia-completa", "/.copia-completa.nuova", "/.prova", "/.prova-spostata"})
        if (kv::install::endsWith(path, record)) return true;
    return false;
}

}  // namespace

std::vector<std::string> commandsOf(const kv::install::Way& way) {
    std::vector<std::string> commands;
    for (const kv::install::Command& command : way.commands) commands.push_back(kv::install::commandText(command));
    for (const kv::install::Way& part : way.goesOn)
        for (const std::string& command : commandsOf(part)) commands.push_back(command);
    return commands;
}

std::vector<std::string> adviceCommands(const std::string& refusal, size_t way) {
    const std::vector<std::vector<std::string>> ways = waysOf(refusal);
    return way < ways.size() ? ways[way] : std::vector<std::string>();
}

size_t adviceWays(const std::string& refusal) { return waysOf(refusal).size(); }

std::vector<std::vector<std::string>> adviceOf(const Refusals& run) {
    const std::vector<std::vector<std::string>> printed = waysOf(run.failed);
    if (run.advised.empty()) return printed;
    // Two refusals of one run (a failure, then what could not be taken
    // back) are read as the text is: one after the other.
    kv::install::Advice all;
    for (const kv::install::Advice& advice : run.advised) all = all + advice;
    // A way whose commands the check of an administrator's command kept from
    // the text (its words say why) gives none to follow.
    std::vector<std::vector<std::string>> ways;
    for (const kv::install::Way& way : all.ways)
        if (!commandsOf(way).empty()) ways.push_back(commandsOf(way));
    if (ways != printed) {
        std::string shown = ways.empty() ? "(none)\n" : "";
        for (size_t k = 0; k < ways.size(); ++k) {
            shown += "way " + std::to_string(k + 1) + ":\n";
            for (const std::string& command : ways[k]) shown += "  " + command + "\n";
        }
        ADD_FAILURE() << "the refusal prints other commands than the advice it reports (" << ways.size()
                      << " ways reported, " << printed.size() << " printed); reported:\n"
                      << shown << "printed:\n"
                      << run.failed;
    }
    return ways;
}

std::vector<std::string> adviceCommands(const Refusals& run, size_t way) {
    const std::vector<std::vector<std::string>> ways = adviceOf(run);
    return way < ways.size() ? ways[way] : std::vector<std::string>();
}

size_t adviceWays(const Refusals& run) { return adviceOf(run).size(); }

std::string adviceFault(const std::vector<std::string>& commands) {
    const std::vector<std::vector<std::string>> all = simpleCommands(commands);
    for (size_t k = 0; k < all.size(); ++k) {
        const std::vector<std::string>& words = all[k];
        std::string shown;
        for (const std::string& w : words) shown += (shown.empty() ? "" : " ") + w;
        std::vector<std::string> operands;
        std::vector<std::string> options;
        operandsOf(words, &operands, &options);
        const std::string& program = words[0];
        if ((program == "sh" || program == "bash") && words.size() > 2 && words[1] == "-c") {
            const std::string inner = adviceFault({words[2]});
            if (!inner.empty()) return inner;
            continue;
        }
        if (program == "find") {
            for (size_t i = 1; i < words.size(); ++i)
                if (words[i] == "-delete" ||
                    ((words[i] == "-exec" || words[i] == "-execdir") && i + 1 < words.size() &&
                     (words[i + 1] == "rm" || words[i + 1] == "rmdir" || words[i + 1] == "unlink")))
                    return shown + ": deletes what it finds";
            continue;
        }
        if (program == "xargs") {
            for (size_t i = 1; i < words.size(); ++i)
                if (words[i] == "rm" || words[i] == "rmdir" || words[i] == "unlink")
                    return shown + ": deletes what it is given";
            continue;
        }
        if (program == "rmdir") {
            if (!options.empty() || operands.size() != 1 || words.size() != 3 || words[1] != "--")
                return shown + ": a folder goes by \"rmdir -- FOLDER\" alone";
            continue;
        }
        if (program != "rm" && program != "unlink") continue;
        if (program != "rm" || !options.empty() || operands.size() != 1 || words.size() != 3 || words[1] != "--")
            return shown + ": a file goes by \"rm -- FILE\" alone, and a folder with what it holds never";
        const std::string& file = operands[0];
        if (isInstallRecord(file)) continue;
        bool elsewhere = false;
        for (size_t j = 0; j < k && !elsewhere; ++j) {
            std::vector<std::string> theirs;
            std::vector<std::string> flags;
            operandsOf(all[j], &theirs, &flags);
            // A second name of the very file (never a symbolic link, nor one
            // that replaces what is at the other name).
            if (all[j][0] == "ln" && theirs.size() == 2 && theirs[0] == file && theirs[1] != file &&
                std::none_of(flags.begin(), flags.end(), [](const std::string& f) {
                    return f.compare(0, 2, "--") != 0 ? f.find_first_of("sfb") != std::string::npos
                                                      : f == "--symbolic" || f == "--force" || f == "--backup";
                }))
                elsewhere = true;
            // Its bytes found in another file.
            if (all[j][0] == "cmp" && theirs.size() == 2 && (theirs[0] == file) != (theirs[1] == file))
                elsewhere = true;
        }
        if (!elsewhere)
            return shown +
                   ": deletes a file that no command before it gave a second name (ln) or found in "
                   "another file (cmp)";
    }
    return "";
}

namespace {

// Follows the way `way` of `ways`, the advice of `refusal` (followCommands).
bool followWays(const std::vector<std::vector<std::string>>& ways, const std::string& refusal, size_t way) {
    EXPECT_FALSE(ways.empty()) << "advice with no commands:\n" << refusal;
    for (const std::vector<std::string>& each : ways) {
        const std::string fault = adviceFault(each);
        EXPECT_EQ(fault, "") << "in the advice:\n" << refusal;
        if (!fault.empty()) return false;
    }
    if (way >= ways.size()) {
        if (!ways.empty()) ADD_FAILURE() << "no way " << way + 1 << " in the advice:\n" << refusal;
        return false;
    }
    const std::vector<std::string>& commands = ways[way];
    TypingShell shell("exec 2>&1");
    for (std::string command : commands) {
        if (::geteuid() == 0 && command.compare(0, 5, "sudo ") == 0) command.erase(0, 5);
        const int status = shell.run(command, commandSeconds());
        EXPECT_NE(status, -2) << command << "\ndid not end within " << commandSeconds()
                              << " s (a command that waits for ever), in the advice:\n"
                              << refusal;
        EXPECT_EQ(status, 0) << command << "\nin the advice:\n" << refusal;
        if (status != 0) return false;
        if (command.compare(0, 3, "cp ") == 0) {
            // Its last two words, as bash takes them: the original, and where
            // it was put.
            const std::vector<std::string> paths = shell.words(command);
            if (paths.size() < 3) continue;
            const std::string& from = paths[paths.size() - 2];
            const std::string& to = paths.back();
            struct stat a {};
            struct stat b {};
            EXPECT_EQ(::lstat(from.c_str(), &a), 0) << from;
            EXPECT_EQ(::lstat(to.c_str(), &b), 0) << to;
            if (!S_ISREG(a.st_mode)) continue;
            EXPECT_EQ(a.st_mode, b.st_mode) << command;
            EXPECT_EQ(a.st_mtim.tv_sec, b.st_mtim.tv_sec) << command;
            EXPECT_EQ(a.st_mtim.tv_nsec, b.st_mtim.tv_nsec) << command;
        }
    }
    return !commands.empty();
}

}  // namespace

bool followCommands(const std::string& refusal, size_t way) { return followWays(waysOf(refusal), refusal, way); }

bool followCommands(const Refusals& run, size_t way) { return followWays(adviceOf(run), run.failed, way); }

namespace {

void put(std::string* out, const std::string& field) { *out += std::to_string(field.size()) + ":" + field; }

void putWay(std::string* out, const kv::install::Way& way) {
    put(out, way.words);
    put(out, std::to_string(way.commands.size()));
    for (const kv::install::Command& command : way.commands) {
        put(out, command.admin ? "1" : "0");
        put(out, std::to_string(command.words.size()));
        for (const kv::install::Word& word : command.words) {
            put(out, std::to_string(int(word.kind)));
            put(out, word.text);
        }
    }
    put(out, way.then);
    put(out, std::to_string(way.goesOn.size()));
    for (const kv::install::Way& part : way.goesOn) putWay(out, part);
}

// The fields of a packed advice, in order.
struct Fields {
    const std::string& bytes;
    size_t at = 0;
    std::string take() {
        const size_t colon = bytes.find(':', at);
        if (colon == std::string::npos) {
            ADD_FAILURE() << "a packed advice cut short";
            at = bytes.size();
            return "";
        }
        const size_t size = std::stoul(bytes.substr(at, colon - at));
        at = colon + 1 + size;
        return bytes.substr(colon + 1, size);
    }
    size_t count() {
        const std::string n = take();
        return n.empty() ? 0 : std::stoul(n);
    }
    kv::install::Way way() {
        kv::install::Way out;
        out.words = take();
        for (size_t n = count(); n > 0; --n) {
            kv::install::Command command;
            command.admin = take() == "1";
            for (size_t w = count(); w > 0; --w) {
                kv::install::Word word;
                word.kind = kv::install::Word::Kind(count());
                word.text = take();
                command.words.push_back(word);
            }
            out.commands.push_back(command);
        }
        out.then = take();
        for (size_t n = count(); n > 0; --n) out.goesOn.push_back(way());
        return out;
    }
};

}  // namespace

std::string packed(const kv::install::Advice& advice) {
    std::string out;
    put(&out, std::to_string(advice.ways.size()));
    for (const kv::install::Way& way : advice.ways) putWay(&out, way);
    put(&out, advice.end);
    return out;
}

kv::install::Advice unpacked(const std::string& bytes) {
    Fields fields{bytes};
    kv::install::Advice advice;
    for (size_t n = fields.count(); n > 0; --n) advice.ways.push_back(fields.way());
    advice.end = fields.take();
    return advice;
}

}  // namespace kvinstall
