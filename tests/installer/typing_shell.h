#pragma once
// One bash that runs the commands of an advice one after another, as a user
// types them in one terminal: each command's status is known before the next
// is typed, and the test may look at the disk between two of them. One shell
// for all of them, not one started for each: a test follows thousands of
// commands, and starting a program is most of what each costs.
#include <sys/types.h>

#include <string>
#include <vector>

namespace kvinstall {

class TypingShell {
public:
    // `start` runs first, once ("exec 2>&1": what the commands write on their
    // errors goes where their output goes).
    explicit TypingShell(std::string start);
    ~TypingShell();
    TypingShell(const TypingShell&) = delete;
    TypingShell& operator=(const TypingShell&) = delete;

    // Runs the command line `command` as the shell reads a typed line: its
    // status ($?: 0 where it succeeded); -2 where it did not end within
    // `seconds` (a guard against a hang only: a command that waits for ever,
    // as one that opens a FIFO does), the shell then killed with everything it
    // started, and the next command typed in a new one; -1 where no shell
    // could be started (the test has failed).
    int run(const std::string& command, unsigned seconds);

    // The words this shell makes of the command line `command`, its quotes and
    // escapes taken (what printf gets in its place, a command of the shell's
    // own that starts no program).
    std::vector<std::string> words(const std::string& command);

private:
    bool begin();
    void end(bool kill);
    // Sends an order (its kind, then its text) and reads what the shell
    // answers up to its status, within `seconds`; the words it printed in
    // `words` (when given).
    int order(char kind, const std::string& text, unsigned seconds, std::vector<std::string>* words);

    std::string start_;
    pid_t pid_ = -1;
    int socket_ = -1;
    std::string read_;  // what the shell wrote that no answer took yet
};

}  // namespace kvinstall
