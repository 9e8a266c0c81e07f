// What the installer and the program's folder check say of users, groups,
// permissions and the system's errors, in Italian, and the one printing of
// an advice and its commands (words.h), with the one quoting of their paths.
// Words only: nothing here changes a disk (an administrator's command is
// checked, by command_check.h, before it is printed).
#include "install/words.h"

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "install/command_check.h"
#include "install/sys.h"

namespace kv::install {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// How many bytes from `at` in `text` make one character of UTF-8 that a
// terminal shows as a letter: 0 where they make none (a byte that begins no
// character, one cut short, a long form of a shorter one, a surrogate, or a
// control character of the range U+0080..U+009F, which a terminal takes as an
// order, not a letter). A byte below 0x80 is one character.
size_t letterAt(const std::string& text, size_t at) {
    const auto byte = [&](size_t k) { return k < text.size() ? (unsigned char)text[k] : 0u; };
    const unsigned c = byte(at);
    if (c < 0x80) return 1;
    const auto follows = [&](size_t k, unsigned low = 0x80, unsigned high = 0xbf) {
        return byte(k) >= low && byte(k) <= high;
    };
    if (c == 0xc2) return follows(at + 1, 0xa0) ? 2 : 0;
    if (c >= 0xc3 && c <= 0xdf) return follows(at + 1) ? 2 : 0;
    if (c == 0xe0) return follows(at + 1, 0xa0) && follows(at + 2) ? 3 : 0;
    if ((c >= 0xe1 && c <= 0xec) || c == 0xee || c == 0xef) return follows(at + 1) && follows(at + 2) ? 3 : 0;
    if (c == 0xed) return follows(at + 1, 0x80, 0x9f) && follows(at + 2) ? 3 : 0;
    if (c == 0xf0) return follows(at + 1, 0x90) && follows(at + 2) && follows(at + 3) ? 4 : 0;
    if (c >= 0xf1 && c <= 0xf3) return follows(at + 1) && follows(at + 2) && follows(at + 3) ? 4 : 0;
    if (c == 0xf4) return follows(at + 1, 0x80, 0x8f) && follows(at + 2) && follows(at + 3) ? 4 : 0;
    return 0;
}

}  // namespace

std::string shellQuoted(const std::string& path) {
    bool plain = true;
    for (size_t at = 0; plain && at < path.size();) {
        const size_t n = letterAt(path, at);
        plain = n > 0 && !isControl((unsigned char)path[at]);
        at += n;
    }
    if (plain) {
        std::string out = "'";
        for (char c : path) {
            if (c == '\'')
                out += "'\\''";
            else
                out += c;
        }
        return out + "'";
    }
    // Between single quotes a control character would be printed raw: a
    // carriage return or an escape would make the screen show another command
    // than the one the shell runs, a line break would cut the command in two.
    // A byte that makes no letter of UTF-8 would be shown, and copied from the
    // screen, as the sign of a character it cannot show (U+FFFD): the command
    // typed from it would name another file. Bash's $'...' names each of them
    // with an escape of plain letters.
    std::string out = "$'";
    for (size_t at = 0; at < path.size();) {
        const unsigned char c = (unsigned char)path[at];
        const size_t n = letterAt(path, at);
        if (n > 1) {
            out.append(path, at, n);
            at += n;
            continue;
        }
        ++at;
        switch (c) {
        case '\'':
            out += "\\'";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case 0x1b:
            out += "\\e";
            break;
        default:
            if (isControl(c)) {
                // Three octal digits: a digit after it is never taken into it.
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\%03o", unsigned(c));
                out += escape;
            } else if (c >= 0x80) {
                // Two hexadecimal digits, all that bash takes into one.
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02x", unsigned(c));
                out += escape;
            } else {
                out += char(c);
            }
        }
    }
    return out + "'";
}

namespace {

// Whether bash takes `text` back as it is, unquoted: letters, digits and a
// few signs that mean nothing to it, never first a sign that makes an option.
bool plainWord(const std::string& text) {
    if (text.empty() || text[0] == '-') return false;
    for (unsigned char c : text) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && std::string("_.,:@%+=/-").find(char(c)) == std::string::npos) return false;
    }
    return true;
}

}  // namespace

std::string commandText(const Command& command) {
    std::string text = command.admin ? "sudo" : "";
    for (const Word& word : command.words) {
        if (word.kind == Word::Kind::Next) {
            text += command.admin ? "; sudo" : ";";
            continue;
        }
        if (!text.empty()) text += ' ';
        switch (word.kind) {
        case Word::Kind::Plain:
            text += word.text;
            break;
        case Word::Kind::Value:
            text += plainWord(word.text) ? word.text : shellQuoted(word.text);
            break;
        default:
            text += shellQuoted(word.text);
        }
    }
    return text;
}

namespace {

// Who besides root can change the folder that `risk` names, in words: its
// owner where that is not root, else who its permissions let write there.
std::string notRootsAlone(const PathRisk& risk) {
    if (risk.owner != 0) return "è dell'utente " + userName(risk.owner) + " e non dell'amministratore (root)";
    if (risk.mode & S_IWOTH) return "è dell'amministratore (root), ma vi possono scrivere tutti gli utenti";
    if (risk.mode & S_IWGRP)
        return "è dell'amministratore (root), ma vi possono scrivere gli utenti del gruppo " + groupName(risk.group);
    return "è dell'amministratore (root), ma il sistema permette all'utente " + userName(::geteuid()) + " di scrivervi";
}

// What is printed in place of the commands of a part of a way that one of
// them keeps from being printed (`risk`): why, and that an administrator
// checks the path first; after `words`, the part's own, which lead to it.
std::string withheld(std::string words, const PathRisk& risk) {
    if (!words.empty() && words.back() == ',') words.pop_back();
    const bool alone = words.empty() || words.back() == '\n' || words.back() == ' ';
    const uid_t me = ::geteuid();
    const std::string user = userName(me);
    std::string why;
    if (risk.error)
        why = "non si è potuto controllare che le cartelle del percorso " + risk.path +
              ", su cui il comando agirebbe con i diritti dell'amministratore, siano dell'amministratore (root) e "
              "che solo lui vi possa scrivere (" +
              risk.folder + "). Un amministratore controlli prima il percorso.\nCausa: " + causeOf(risk.error) + ".";
    else if (risk.itself && risk.owner == me)
        why = "cambierebbe la cartella " + risk.path + " con tutto quello che contiene, e l'utente " + user +
              " può cambiarla: prima che il comando sia dato, vi potrebbe mettere altri file, su cui il comando "
              "agirebbe con i diritti dell'amministratore. Un amministratore controlli prima la cartella.";
    else if (risk.itself)
        why = "cambierebbe la cartella " + risk.path + " con tutto quello che contiene, e la cartella " +
              notRootsAlone(risk) +
              ": prima che il comando sia dato, vi si potrebbero mettere altri file, su cui il comando agirebbe con i "
              "diritti dell'amministratore. Un amministratore controlli prima la cartella.";
    else if (risk.owner == me)
        why = "l'utente " + user + " può cambiare la cartella " + risk.folder + ", nel percorso di " + risk.path +
              ", e prima che il comando sia dato vi potrebbe mettere un collegamento che lo porterebbe, con i "
              "diritti dell'amministratore, su un altro file. Un amministratore controlli prima il percorso.";
    else
        why = "la cartella " + risk.folder + ", nel percorso di " + risk.path + ", " + notRootsAlone(risk) +
              ": prima che il comando sia dato, vi si potrebbe mettere un collegamento che lo porterebbe, con i "
              "diritti dell'amministratore, su un altro file. Un amministratore controlli prima il percorso.";
    return words + (alone ? "Il comando non è scritto qui: " : "; il comando non è scritto qui: ") + why + "\n";
}

// The part `part` of a way as it is printed: where an administrator's command
// of it is not to be printed, its words say why in place of its commands.
Way checked(const Way& part) {
    Way out = part;
    for (const Command& command : part.commands) {
        const PathRisk risk = adminRisk(command);
        if (risk.none()) continue;
        out.words = withheld(part.words, risk);
        out.commands.clear();
        // What follows begins a sentence of its own.
        if (!out.then.empty() && out.then[0] >= 'a' && out.then[0] <= 'z') out.then[0] = char(out.then[0] - 'a' + 'A');
        break;
    }
    for (Way& inner : out.goesOn) inner = checked(inner);
    return out;
}

// A part of a way as it is printed, its parts after it.
std::string wayText(const Way& way) {
    std::string text = way.words;
    if (way.commands.size() == 1) {
        text += " con il comando\n";
    } else if (way.commands.size() > 1) {
        if (!text.empty() && text.back() == ',') text.pop_back();
        text += ", eseguendo uno dopo l'altro, fermandosi al primo che dà errore, i comandi\n";
    }
    for (const Command& command : way.commands) text += "  " + commandText(command) + "\n";
    text += way.then;
    for (const Way& part : way.goesOn) text += wayText(part);
    return text;
}

// The last part of `way`, the last one printed.
Way& lastPart(Way& way) { return way.goesOn.empty() ? way : lastPart(way.goesOn.back()); }

}  // namespace

std::string adviceText(const Advice& advice, Advice* shown) {
    Advice printed = advice;
    for (Way& way : printed.ways) way = checked(way);
    std::string text;
    for (size_t k = 0; k < printed.ways.size(); ++k) {
        if (k > 0) text += text.back() == '\n' ? "oppure, " : text.back() == '.' ? "\nOppure, " : "; oppure, ";
        text += wayText(printed.ways[k]);
    }
    text += printed.end;
    if (shown) *shown = std::move(printed);
    return text;
}

std::string commandsInline(const std::vector<Command>& commands) {
    std::string text;
    for (const Command& command : commands) {
        if (!adminRisk(command).none()) return {};
        text += (text.empty() ? "" : " e ") + commandText(command);
    }
    return text;
}

Advice operator+(const std::string& words, Advice advice) {
    if (advice.ways.empty())
        advice.end = words + advice.end;
    else
        advice.ways.front().words = words + advice.ways.front().words;
    return advice;
}

Advice operator+(Advice advice, const std::string& words) {
    advice.end += words;
    return advice;
}

Advice operator+(Advice first, const Advice& second) {
    if (first.ways.empty()) return first.end + second;
    if (second.ways.empty()) return first + second.end;
    Way goesOn = second.ways.front();
    goesOn.words = first.end + goesOn.words;
    first.ways.back().goesOn.push_back(std::move(goesOn));
    for (size_t k = 1; k < second.ways.size(); ++k) first.ways.push_back(second.ways[k]);
    first.end = second.end;
    return first;
}

Advice oneWay(std::string words, std::vector<Command> commands, std::string then) {
    if (commands.empty()) return Advice{{}, words + then};
    return Advice{{Way{std::move(words), std::move(commands), std::move(then), {}}}, ""};
}

Advice orElse(Advice first, const Advice& other) {
    if (first.ways.empty()) return first.end + other;
    lastPart(first.ways.back()).then += first.end;
    first.end = other.end;
    for (const Way& way : other.ways) first.ways.push_back(way);
    return first;
}

namespace {

// The system's entry of the user or group `id` (`lookUp` is getpwuid_r or
// getgrgid_r), its texts kept in `buffer`: found, none (null, 0), or the error
// that kept the system from saying. Some systems answer "none" with ENOENT.
template <class Id, class Entry>
int entryOf(int (*lookUp)(Id, Entry*, char*, size_t, Entry**), Id id, Entry* entry, std::vector<char>& buffer,
            Entry** found) {
    int error = 0;
    while ((error = lookUp(id, entry, buffer.data(), buffer.size(), found)) == ERANGE &&
           buffer.size() < (size_t(1) << 24))
        buffer.resize(buffer.size() * 2);
    if (error == ENOENT) error = 0;
    if (error) *found = nullptr;
    return error;
}

int userEntry(uid_t uid, struct passwd* entry, std::vector<char>& buffer, struct passwd** found) {
    return entryOf(sys::getpwuid_r, uid, entry, buffer, found);
}

int groupEntry(gid_t gid, struct group* entry, std::vector<char>& buffer, struct group** found) {
    return entryOf(sys::getgrgid_r, gid, entry, buffer, found);
}

}  // namespace

std::string userName(uid_t uid) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (userEntry(uid, &entry, buffer, &found) == 0 && found && found->pw_name && *found->pw_name)
        return found->pw_name;
    return std::to_string(uid);
}

std::string groupName(gid_t gid) {
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    if (groupEntry(gid, &entry, buffer, &found) == 0 && found && found->gr_name && *found->gr_name)
        return found->gr_name;
    return std::to_string(gid);
}

Answer groupHoldsOthers(gid_t gid, uid_t me) {
    Answer out;
    std::vector<char> buffer(16384);
    // This user's own name, to know it among the members. A user with no
    // entry is one the system could not find in a database it may not have
    // read: nothing can be said of the group's members.
    struct passwd mine {};
    struct passwd* myEntry = nullptr;
    if ((out.error = userEntry(me, &mine, buffer, &myEntry)) != 0) return out;
    if (!myEntry) {
        out.error = kUsersNotListed;
        return out;
    }
    const std::string myName = myEntry->pw_name ? myEntry->pw_name : "";

    struct group entry {};
    struct group* found = nullptr;
    if ((out.error = groupEntry(gid, &entry, buffer, &found)) != 0) return out;
    if (!found) {
        out.error = kGroupNotListed;
        return out;
    }
    if (found->gr_mem) {
        for (char** member = found->gr_mem; *member; ++member) {
            const std::string name(*member);
            if (!name.empty() && name != myName && name != "root") {
                out.yes = true;
                return out;
            }
        }
    }
    // The users whose own group it is: every entry of the user database, read
    // to its end ("no more entries"). A database that cannot be read to its
    // end is an error, and so is a list that ended without this user and
    // root, which every whole list holds: never a group without other users.
    bool sawMe = false;
    bool sawRoot = false;
    sys::setpwent();
    for (;;) {
        struct passwd user {};
        struct passwd* next = nullptr;
        const int failed = sys::getpwent_r(&user, buffer.data(), buffer.size(), &next);
        if (failed == ERANGE && buffer.size() < (size_t(1) << 24)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (failed == ENOENT || (failed == 0 && !next)) {
            if (!sawMe || !sawRoot) out.error = kUsersNotListed;
            break;
        }
        if (failed != 0) {
            out.error = failed;
            break;
        }
        sawMe = sawMe || user.pw_uid == me;
        sawRoot = sawRoot || user.pw_uid == 0;
        if (user.pw_gid == gid && user.pw_uid != me && user.pw_uid != 0) {
            out.yes = true;
            break;
        }
    }
    sys::endpwent();
    return out;
}

std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
    return text;
}

std::string fileSizeLimitNow() {
    struct rlimit limit {};
    if (sys::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return {};
    // "ulimit -f" counts blocks of 1024 bytes; a limit set in bytes by other
    // means is told in bytes.
    const unsigned long long bytes = limit.rlim_cur;
    if (bytes % 1024 != 0) return "il limite impostato con ulimit -f, ora di " + std::to_string(bytes) + " byte";
    const unsigned long long blocks = bytes / 1024;
    return "il limite impostato con ulimit -f, ora di " + std::to_string(blocks) +
           (blocks == 1 ? " blocco da 1024 byte" : " blocchi da 1024 byte");
}

std::string fileSizeLimitAdvice() {
    return "Aprire un nuovo terminale e avviare di nuovo da lì: il limite impostato con ulimit -f vale solo per il "
           "terminale in cui è stato dato, dove un utente spesso non lo può più togliere. Se il limite c'è anche "
           "nel nuovo terminale, lo fissa l'amministratore (in /etc/security/limits.conf): chiedergli di toglierlo.";
}

std::string causeOf(int error) {
    switch (error) {
    case kGroupNotListed:
        return "il gruppo della cartella non compare nell'elenco dei gruppi del sistema: il file /etc/group non si è "
               "potuto leggere, oppure il gruppo non vi è scritto. Chiedere a un amministratore di controllare che i "
               "file /etc/group e /etc/passwd si possano leggere da ogni utente";
    case kUsersNotListed:
        return "l'elenco degli utenti del sistema non nomina questo utente o l'amministratore (root): il file "
               "/etc/passwd non si è potuto leggere per intero. Chiedere a un amministratore di controllare che i "
               "file /etc/group e /etc/passwd si possano leggere da ogni utente";
    case ENOSPC:
        return "il disco è pieno";
    case EDQUOT:
        return "è esaurito lo spazio su disco concesso all'utente";
    case EFBIG: {
        const std::string now = fileSizeLimitNow();
        if (now.empty()) return "un file supera la dimensione massima consentita dal sistema";
        return "un file ha superato la dimensione massima che questo utente può scrivere: " + now + ". " +
               fileSizeLimitAdvice();
    }
    case EACCES:
    case EPERM:
        return "permesso negato: l'utente non può scrivere o leggere una cartella o un file";
    case EROFS:
        return "il disco è in sola lettura";
    case ENOTDIR:
        return "al posto di una cartella c'è un file";
    case EISDIR:
        return "al posto di un file c'è una cartella";
    case ENOTEMPTY:
        return "una cartella da sostituire non è vuota";
    case EEXIST:
        return "esiste già un file con lo stesso nome";
    case ENOENT:
        return "un file o una cartella non esiste (un disco tolto?)";
    case EIO:
        return "errore di lettura o scrittura del disco";
    case ELOOP:
        return "i collegamenti del percorso rimandano l'uno all'altro senza fine";
    case ENAMETOOLONG:
        return "un nome di file o di cartella è troppo lungo";
    case EXDEV:
        return "i file stanno su due dischi diversi";
    case EPIPE:
        return "chi leggeva quello che il comando scrive ha smesso di leggerlo (come fa head dopo le prime righe)";
    case ENOMEM:
        return "la memoria del computer è esaurita";
    case kPermissionsRefused:
        return "il disco della cartella del programma non accetta i permessi dei file (chi li può leggere, scrivere "
               "o avviare): il sistema rifiuta di cambiarli, come fa su alcuni dischi esterni o di rete, per esempio "
               "quelli preparati per Windows (FAT, exFAT, NTFS). Il programma e gli archivi dell'officina devono stare "
               "su un disco che conserva i permessi di Linux, come il disco di questo computer: indicare con "
               "KAVELTO_HOME una cartella su un disco così, per esempio KAVELTO_HOME=~/Kavelto";
    case EINTR:
        // A call a signal cuts short is asked again: this comes only from one
        // cut short every time.
        return "la richiesta al sistema viene interrotta di continuo da un segnale (un altro programma manda "
               "segnali a questo senza sosta)";
    case EMFILE: {
        std::string text = "il comando ha aperto tutti i file che il sistema gli concede";
        struct rlimit limit {};
        if (sys::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            text += " (il limite impostato con ulimit -n, ora di " + std::to_string(limit.rlim_cur) + " file)";
        return text +
               ". Aprire un nuovo terminale e avviare di nuovo da lì: il limite impostato con ulimit -n vale solo per "
               "il terminale in cui è stato dato. Se il limite è basso anche nel nuovo terminale, lo fissa "
               "l'amministratore (in /etc/security/limits.conf): chiedergli di alzarlo ad almeno 1024";
    }
    case ENFILE:
        return "il sistema ha aperto tutti i file che può tenere aperti insieme, per tutti i programmi: chiudere "
               "qualche programma e avviare di nuovo";
    default:
        return std::string("il sistema risponde: ") + std::strerror(error);
    }
}

}  // namespace kv::install
