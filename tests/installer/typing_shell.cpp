// One bash that runs the commands it is given one after another
// (typing_shell.h). The shell reads its orders on its descriptor 4 and answers
// on 3 (both ends of one socket, which a test that writes to a shell that has
// ended gets an error from, not a signal); the commands get neither. Every
// order and answer is a record ended by a NUL byte, which no command line and
// no word can hold.
#include "typing_shell.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "support/hang_guard.h"

extern char** environ;

namespace kvinstall {

namespace {

// The shell's loop: an order "r" runs its line as typed, "w" prints its words,
// each as "w" and the word; either is answered with "s" and the status. The
// line is read as bash reads a line of its own (eval), in the shell that ran
// the lines before it.
const char* const kLoop =
    "while IFS= read -r -d '' kavelto_order <&4; do\n"
    "  case $kavelto_order in\n"
    "    r*) eval \"${kavelto_order#r}\" 3>&- 4>&-;;\n"
    "    w*) eval \"printf 'w%s\\\\0' ${kavelto_order#w}\" 4>&- >&3;;\n"
    "    *) false;;\n"
    "  esac\n"
    "  printf 's%d\\0' \"$?\" >&3\n"
    "done\n";

long long nowMs() {
    struct timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

TypingShell::TypingShell(std::string start) : start_(std::move(start)) {}

TypingShell::~TypingShell() { end(false); }

bool TypingShell::begin() {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        ADD_FAILURE() << "no socket for the shell";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pair[1], 3);
    ::posix_spawn_file_actions_adddup2(&actions, pair[1], 4);
    ::posix_spawnattr_init(&attributes);
    // A group of its own, so that a hang is ended with all the shell started.
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    const std::string script = start_ + "\n" + kLoop;
    char* argv[] = {const_cast<char*>("bash"), const_cast<char*>("-c"), const_cast<char*>(script.c_str()), nullptr};
    const int rc = ::posix_spawn(&pid_, "/bin/bash", &actions, &attributes, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    ::close(pair[1]);
    if (rc != 0) {
        ::close(pair[0]);
        pid_ = -1;
        ADD_FAILURE() << "bash could not be started: " << rc;
        return false;
    }
    socket_ = pair[0];
    read_.clear();
    return true;
}

void TypingShell::end(bool kill) {
    if (pid_ <= 0) return;
    if (kill) ::kill(-pid_, SIGKILL);
    // Without its orders, the shell's loop ends, and the shell with it.
    ::close(socket_);
    socket_ = -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    pid_ = -1;
}

int TypingShell::order(char kind, const std::string& text, unsigned seconds, std::vector<std::string>* words) {
    if (pid_ <= 0 && !begin()) return -1;
    const std::string sent = std::string(1, kind) + text + std::string(1, '\0');
    for (size_t at = 0; at < sent.size();) {
        const ssize_t n = ::send(socket_, sent.data() + at, sent.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ADD_FAILURE() << "the shell took no order";
            end(true);
            return -1;
        }
        at += size_t(n);
    }
    const long long deadline = nowMs() + (long long)(seconds)*1000;
    for (;;) {
        size_t nul;
        while ((nul = read_.find('\0')) != std::string::npos) {
            const std::string record = read_.substr(0, nul);
            read_.erase(0, nul + 1);
            if (!record.empty() && record[0] == 'w' && words) words->push_back(record.substr(1));
            if (!record.empty() && record[0] == 's') return std::atoi(record.c_str() + 1);
        }
        const long long left = deadline - nowMs();
        pollfd p = {socket_, POLLIN, 0};
        const int ready = left > 0 ? ::poll(&p, 1, int(left)) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            end(true);
            return -2;
        }
        char buf[4096];
        const ssize_t n = ::recv(socket_, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The shell ended with the command (it ran "exit"): its status.
            ::close(socket_);
            socket_ = -1;
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        read_.append(buf, size_t(n));
    }
}

int TypingShell::run(const std::string& command, unsigned seconds) { return order('r', command, seconds, nullptr); }

std::vector<std::string> TypingShell::words(const std::string& command) {
    std::vector<std::string> out;
    const int status = order('w', command, kvtest::kHangSeconds, &out);
    EXPECT_EQ(status, 0) << "bash does not take the words of: " << command;
    return out;
}

}  // namespace kvinstall
