// Another user's things at the workshop's names in the program folder, found
// and given this user's own commands (see others_at_names.h).
#include "install/others_at_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "install/earlier_plan.h"
#include "install/fd.h"
#include "install/folder_entries.h"
#include "install/install_names.h"
#include "install/sys.h"
#include "install/tree.h"

namespace kv::install {

namespace {

class Finder {
public:
    explicit Finder(OthersAtNames* out) : out_(out), me_(::geteuid()) {}

    // The entries of the folder open on `dir`, at `rel` below the program
    // folder; `attachments`: inside the attachments' folder, where every
    // entry is the workshop's.
    bool walk(int dir, const std::string& rel, bool attachments) {
        std::vector<std::pair<std::string, struct stat>> entries;
        if (const int error = forEachEntry(dir, [&](const std::string& name, const struct stat& st) {
                entries.emplace_back(name, st);
                return true;
            }))
            return failed(error, rel);
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [name, st] : entries) {
            const std::string at = below(rel, name);
            if (isSetAsideName(name)) {
                if (st.st_uid != me_) out_->leftAside.emplace_back(at, st.st_uid);
                continue;
            }
            if (!attachments && !isEarlierFile(name, st)) continue;
            if (st.st_uid != me_) {
                if (!found(dir, name, at, st)) return false;
                continue;
            }
            if (!S_ISDIR(st.st_mode)) continue;
            Fd inner(sys::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!inner) return failed(errno, at);
            if (!walk(inner.get(), at, true)) return false;
        }
        return true;
    }

private:
    bool found(int dir, const std::string& name, const std::string& at, const struct stat& st) {
        OthersAtNames::Thing t;
        t.at = at;
        t.st = st;
        const std::string holder = at.substr(0, at.size() - name.size());
        std::string aside;
        if (const int looked = freeSetAsideName(dir, name, &aside)) return failed(looked, below(holder, aside));
        t.asideAt = holder + aside;
        out_->things.push_back(std::move(t));
        return true;
    }

    bool failed(int error, const std::string& at) {
        out_->error = error;
        out_->errorAt = at;
        return false;
    }

    OthersAtNames* out_;
    const uid_t me_;
};

}  // namespace

OthersAtNames othersAtNames(int folder) {
    OthersAtNames out;
    Finder(&out).walk(folder, "", false);
    return out;
}

Advice othersAtNamesAdvice(const OthersAtNames& o, const std::string& path) {
    const std::string me = userName(::geteuid());
    std::string names;
    std::vector<Command> commands;
    for (const OthersAtNames::Thing& t : o.things) {
        const std::string at = joinPath(path, t.at);
        names += (names.empty() ? "" : ", ") + at + " (dell'utente " + userName(t.st.st_uid) + ")";
        // Renamed only: no command copies, moves in or opens another user's
        // thing.
        commands.push_back(ownCommand({Word::plain("mv"), Word::plain("-n"), Word::plain("-T"), Word::plain("--"),
                                       Word::entry(at), Word::entry(joinPath(path, t.asideAt))}));
    }
    const bool one = o.things.size() == 1;
    const std::string it = one ? "lo" : "li";
    const std::string words =
        "\nCausa: nella cartella del programma " + names +
        (one ? std::string(" è di un altro utente, al nome di un file dell'officina: il programma lo userebbe come "
                           "suo, ma il suo proprietario può cambiarlo o toglierlo in ogni momento. Resta del suo "
                           "proprietario, che, o un amministratore, può spostarlo altrove. Intanto l'utente ") +
                   me + " può dargli un altro nome accanto a dove si trova, senza eliminarlo né prenderlo per sé,"
             : std::string(" sono di altri utenti, ai nomi di file dell'officina: il programma li userebbe come "
                           "suoi, ma i loro proprietari possono cambiarli o toglierli in ogni momento. Restano dei "
                           "loro proprietari, che, o un amministratore, possono spostarli altrove. Intanto "
                           "l'utente ") +
                   me + " può dar loro un altro nome accanto a dove si trovano, senza eliminarli né prenderli per sé,");
    return oneWay(words, commands,
                  "poi avviare di nuovo: l'installazione prosegue senza di " + std::string(one ? "esso" : "essi") +
                      " e " + it + " lascia dove " + (one ? "si trova" : "si trovano") + ", con il nuovo nome.");
}

}  // namespace kv::install
