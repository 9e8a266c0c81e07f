// kavelto-installa: puts the program built in the folder this file lies in
// into the workshop's program folder.
//
//   build/kavelto-installa [--controlla] CARTELLA
//
// The program files come from the build folder, the files a new installation
// ships from the data/ folder of the source folder that build folder was
// made from. With --controlla it only says whether CARTELLA can be the program
// folder (the run command asks before it spends minutes on the build): where
// an update would bring files into it, it tries whether its disk can take
// them. A relative CARTELLA is taken from the folder the command runs in.
//
// It ends with 0 when the work is done and every line it wrote went out; 1
// when it refused, having said why; 3 when the program is in place but the
// system did not confirm it on the disk; 4 when the work is done but a line
// could not be written (the output took no more text): a caller that goes by
// its lines, as the run command does, does not start the program then.
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include "install/folder_check.h"
#include "install/folder_entries.h"
#include "install/installer.h"
#include "install/sys.h"
#include "install/words.h"
#include "install/write_all.h"

namespace {

// The status of an install or check that did its work, while a line of what
// it said could not be written (the output on a full disk, a pipe nobody reads
// any more): the program is in place, or the folder can be used, but whoever
// reads the lines has not read all of them, and does not go on.
constexpr int kLinesLost = 4;

// What a signal that ends the install says, made before it can come: a
// handler may only write. Until the install holds the program folder's lock
// it has only looked, or waited for another install, and changed nothing
// there: the signal says so.
std::string interruptedText[NSIG];
std::string interruptedWaitingText[NSIG];
volatile sig_atomic_t lockHeld = 0;

void interrupted(int sig) {
    const std::string& text = lockHeld ? interruptedText[sig] : interruptedWaitingText[sig];
    if (!text.empty()) {
        ssize_t ignored = ::write(2, text.data(), text.size());
        (void)ignored;
    }
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}

void tellInterruptions(const std::string& target, bool checkOnly) {
    const struct {
        int sig;
        const char* name;
        const char* how;
    } signals[] = {{SIGINT, "SIGINT", " (Ctrl+C)"},
                   {SIGTERM, "SIGTERM", ""},
                   {SIGHUP, "SIGHUP", " (il terminale è stato chiuso)"}};
    for (const auto& s : signals) {
        // The check before the build installs nothing: cut off, it leaves at
        // most its trial of the disk, which the next run removes.
        const std::string head = checkOnly ? "\nKavelto: il controllo della cartella del programma " + target +
                                                 " è stato interrotto dal segnale " + s.name + s.how
                                           : "\nKavelto: l'installazione nella cartella " + target +
                                                 " è stata interrotta dal segnale " + s.name + s.how;
        interruptedText[s.sig] =
            head + (checkOnly ? ".\nKavelto: non ha installato nulla; la prova del disco che avesse lasciato a metà "
                                "la elimina il prossimo avvio, che ripete il controllo.\n"
                              : ".\nKavelto: quello che l'installazione ha lasciato a metà viene eliminato o "
                                "completato dalla prossima, che la ripete.\n");
        interruptedWaitingText[s.sig] =
            head +
            (checkOnly ? ""
                       : " prima di cominciare: controllava la cartella, o attendeva che finisse "
                         "un'altra installazione") +
            ".\nKavelto: non ha cambiato nulla nella cartella del programma.\n";
        struct sigaction action {};
        action.sa_handler = interrupted;
        sigemptyset(&action.sa_mask);
        ::sigaction(s.sig, &action, nullptr);
    }
}

// The folder this program file lies in; empty, with the error, when the
// system cannot tell.
std::string ownFolder(int* error) {
    std::string self(PATH_MAX, '\0');
    const ssize_t n = kv::install::sys::readlinkat(AT_FDCWD, "/proc/self/exe", self.data(), self.size());
    *error = n < 0 ? errno : 0;
    if (n <= 0 || size_t(n) >= self.size()) {
        if (!*error) *error = ENAMETOOLONG;
        return {};
    }
    self.resize(size_t(n));
    const size_t slash = self.rfind('/');
    if (slash == std::string::npos || self[0] != '/') {
        *error = ENOENT;  // a program file deleted meanwhile
        return {};
    }
    return slash == 0 ? "/" : self.substr(0, slash);
}

// The first line the system refused: on which descriptor, and why (0: none
// was refused).
int lostOn = 0;
int lostError = 0;

// Writes `text` as one line on the descriptor `fd` (1, the output; 2, the
// errors), whole: a write that the system cuts short, or that a signal
// interrupts, goes on where it stopped, and a descriptor that another program
// left non-blocking (a terminal held by Ctrl+S) is waited for, as a blocking
// one would be. A line the system refuses (a closed terminal, a full disk) is
// lost alone: each line is written on its own, with no state kept from the
// last one, so that the lines after it, the one that says what the install
// did or why it could not among them, still go out. The first one lost is
// noted: the installer does not end well once a line is lost.
void tell(int fd, const std::string& text) {
    const std::string line = text + '\n';
    const int error = kv::install::writeAll(
        [](int to, const void* data, size_t size) { return ::write(to, data, size); }, fd, line.data(), line.size());
    if (error != 0 && !lostOn) {
        lostOn = fd;
        lostError = error;  // EIO for a write that takes nothing, with no error
    }
}

// The status of a run whose work ended with `rc`, once a line was lost: what
// the caller reads of it is not whole. An install or check that ended well
// ends with kLinesLost, said on the errors (where they still take it); a
// failure keeps its own status.
int withLostLines(int rc, const std::string& target, bool checkOnly) {
    if (!lostOn) return rc;
    const std::string where = lostOn == 1 ? "l'uscita" : "l'uscita per gli errori";
    std::string text = "Kavelto: " + where +
                       " del programma di installazione non ha accettato una riga di quello che " +
                       "diceva, che è andata persa.\nCausa: " + kv::install::causeOf(lostError) + ".";
    if (rc == 0)
        text += checkOnly
                    ? "\nKavelto: la cartella " + target +
                          " può essere la cartella del programma, ma quello che il controllo diceva non è arrivato "
                          "per intero: ripeterlo con un'uscita che accetti tutto il suo testo."
                    : "\nKavelto: il programma è stato messo nella cartella del programma " + target +
                          ", ma quello che l'installazione diceva non è arrivato per intero: ripeterla con "
                          "un'uscita che accetti tutto il suo testo.";
    tell(2, text);
    return rc == 0 ? kLinesLost : rc;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    kv::install::InstallRequest request;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--controlla") == 0) {
        request.checkOnly = true;
        first = 2;
    }
    if (argc != first + 1 || argv[first][0] == '\0') {
        tell(2, std::string("Uso: ") + argv[0] +
                    " [--controlla] CARTELLA\n"
                    "Mette il programma compilato nella cartella del programma CARTELLA.");
        return 2;
    }
    // A write past the file size limit (ulimit -f) fails with its reason, which
    // is told, instead of ending this program in the middle of a copy.
    std::signal(SIGXFSZ, SIG_IGN);
    // An output that nobody reads any more (a pipe whose reader ended) refuses
    // the lines written to it, which are then not told; it does not end the
    // install half way.
    std::signal(SIGPIPE, SIG_IGN);

    int error = 0;
    request.target = kv::install::absolutePath(argv[first], &error);
    if (request.target.empty()) {
        tell(2, std::string("Kavelto: impossibile sapere in quale cartella è stato dato il comando, da cui "
                            "prendere la cartella del programma ") +
                    argv[first] +
                    ". Indicarla per intero (a partire da /), oppure cambiare cartella e "
                    "avviare di nuovo.\nCausa: " +
                    kv::install::causeOf(error) + ".");
        return 1;
    }
    request.build = ownFolder(&error);
    if (request.build.empty()) {
        tell(2,
             "Kavelto: impossibile sapere in quale cartella si trova il programma di installazione, che "
             "vi prende il programma compilato.\nCausa: " +
                 kv::install::causeOf(error) + ".");
        return 1;
    }
    std::string refusal;
    request.source = kv::install::sourceOfBuild(request.build, &refusal);
    if (!refusal.empty()) {
        tell(2, "Kavelto: " + refusal);
        return 1;
    }
    // A build folder with no cache (copied elsewhere) takes the source folder
    // it was built from.
    if (request.source.empty()) request.source = KAVELTO_SOURCE_DIR;
    request.data = kv::install::joinPath(request.source, "data");
    tellInterruptions(request.target, request.checkOnly);

    kv::install::InstallTalk talk;
    talk.say = [](const std::string& text) { tell(1, text); };
    talk.fail = [](const std::string& text) { tell(2, text); };
    talk.warn = [](const std::string& text) { tell(2, text); };
    talk.done = [](const std::string& text) { tell(1, text); };
    talk.locked = [] { lockHeld = 1; };
    return withLostLines(kv::install::install(request, talk), request.target, request.checkOnly);
}
