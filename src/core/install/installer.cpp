#include "install/installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "install/fd.h"
#include "install/folder_check.h"
#include "install/folder_entries.h"
#include "install/folder_lock.h"
#include "install/words.h"

namespace kv::install {

std::function<void(const std::string&)> installStep;

namespace {

void step(const std::string& name) {
    if (installStep) installStep(name);
}

// The program files, as the build writes them.
const char* const kProgramFiles[] = {"kavelto", "kavelto_sound.so", "Guida.pdf"};

// An earlier version's file in its build folder: its archives and settings,
// the password file, the logo, and what the program wrote there by default
// (spreadsheet exports, PDF files, invoice files), with the attachments.
bool isEarlierFile(const std::string& name, const struct stat& st) {
    if (name == "Documenti_Allegati") return true;
    if (S_ISDIR(st.st_mode)) return false;
    if (isArchiveName(name) || name == "Logo.bmp" || name == "unins000.dll" || endsWith(name, ".xls") ||
        endsWith(name, ".xml"))
        return true;
    return endsWith(name, ".pdf") && name != "Guida.pdf";
}

// Whether something stands at `name` in the folder `dir` (a link that leads
// nowhere included); its lstat in `st`.
bool present(int dir, const std::string& name, struct stat* st = nullptr) {
    struct stat own {};
    return ::fstatat(dir, name.c_str(), st ? st : &own, AT_SYMLINK_NOFOLLOW) == 0;
}

int syncFd(int fd) {
    int r = 0;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    if (r == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP) return 0;
    return errno;
}

int writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        data += n;
        size -= size_t(n);
    }
    return 0;
}

int removeEntry(int dir, const std::string& name);

// Empties the folder open on `fd`.
int emptyFolder(int fd) {
    std::vector<std::string> names;
    if (!forEachEntry(fd, [&](const std::string& name, const struct stat&) {
            names.push_back(name);
            return true;
        }))
        return errno;
    for (const std::string& name : names)
        if (const int error = removeEntry(fd, name)) return error;
    return 0;
}

// Removes `name` from the folder `dir`, a folder with everything in it; a
// link is removed, never followed.
int removeEntry(int dir, const std::string& name) {
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode)) {
        Fd inner(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!inner) return errno;
        if (const int error = emptyFolder(inner.get())) return error;
        if (::unlinkat(dir, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) return errno;
        return 0;
    }
    if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) return errno;
    return 0;
}

// Copies the file, folder or link `name` of the folder `from` into the folder
// `to` as `as`, which must not exist, keeping permissions and dates (as cp -a
// does); on failure nothing of it is left. 0, or the system's error.
int copyEntry(int from, const std::string& name, int to, const std::string& as) {
    struct stat st {};
    if (::fstatat(from, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (S_ISLNK(st.st_mode)) {
        std::string target(4096, '\0');
        const ssize_t n = ::readlinkat(from, name.c_str(), target.data(), target.size());
        if (n < 0) return errno;
        target.resize(size_t(n));
        if (::symlinkat(target.c_str(), to, as.c_str()) != 0) return errno;
        return 0;
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (S_ISDIR(st.st_mode)) {
        Fd source(::openat(from, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!source) return errno;
        if (::mkdirat(to, as.c_str(), 0700) != 0) return errno;
        int error = 0;
        Fd made(::openat(to, as.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!made) error = errno;
        std::vector<std::string> names;
        if (!error && !forEachEntry(source.get(), [&](const std::string& inner, const struct stat&) {
                names.push_back(inner);
                return true;
            }))
            error = errno;
        for (const std::string& inner : names) {
            if (error) break;
            error = copyEntry(source.get(), inner, made.get(), inner);
        }
        if (!error && ::fchmod(made.get(), st.st_mode & 07777) != 0) error = errno;
        if (!error && ::futimens(made.get(), times) != 0) error = errno;
        if (!error) error = syncFd(made.get());
        if (error) removeEntry(to, as);
        return error;
    }
    if (!S_ISREG(st.st_mode)) return 0;  // a pipe or a device is no file of the program's
    Fd source(::openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!source) return errno;
    Fd made(::openat(to, as.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!made) return errno;
    int error = 0;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(source.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0) break;
        if ((error = writeAll(made.get(), buffer.data(), size_t(n))) != 0) break;
    }
    if (!error && ::fchmod(made.get(), st.st_mode & 07777) != 0) error = errno;
    if (!error && ::futimens(made.get(), times) != 0) error = errno;
    if (!error) error = syncFd(made.get());
    if (!error && ::close(made.release()) != 0) error = errno;
    if (error) ::unlinkat(to, as.c_str(), 0);
    return error;
}

std::string causeText(int error) {
    std::string cause = causeOf(error);
    if (!cause.empty() && cause.back() != '.') cause += '.';
    return "\nCausa: " + cause;
}

class Installer {
public:
    Installer(const InstallRequest& request, const InstallTalk& talk) : r_(request), talk_(talk) {}

    int run() {
        std::vector<Forbidden> forbidden = {{r_.build, Forbidden::Build}};
        if (!r_.source.empty()) forbidden.push_back({r_.source, Forbidden::Source});
        FolderCheck check = checkProgramFolder(r_.target, forbidden);
        if (!check.refusal.empty()) return fail(check.refusal);
        step("checked");
        if (r_.checkOnly) return 0;

        build_ = Fd(::open(r_.build.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!build_ || !present(build_.get(), "kavelto"))
            return fail("Programma non compilato: manca " + joinPath(r_.build, "kavelto"));
        data_ = Fd(::open(r_.data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!data_)
            return fail("Impossibile leggere i file iniziali del programma in " + r_.data + "." + causeText(errno));

        // The folder that holds the program folder, made first when missing: its
        // lock is the program folder's.
        Fd holder;
        std::string holderPath;
        if (const int made = makeHolder(check, &holder, &holderPath)) return made;
        Fd locked(::openat(holder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!locked) {
            if (errno == EACCES)
                return fail("Kavelto: impossibile leggere la cartella " + holderPath + ": l'utente " +
                            userName(::geteuid()) +
                            " non ha il permesso di leggerla, e senza leggerla non può bloccarla perché due "
                            "installazioni non lavorino insieme. Un amministratore lo concede con il comando\n  sudo "
                            "chmod a+rx " +
                            shellQuoted(holderPath));
            return fail("Impossibile leggere la cartella " + holderPath + "." + causeText(errno));
        }
        std::string refusal;
        const LockTalk lockTalk{talk_.say, "installare nella cartella " + r_.target};
        if (holdFolderLock(locked.get(), holderPath, lockTalk, &refusal) != LockOutcome::Held) return fail(refusal);
        step("locked");

        // Checked again under the lock: another install may have made or
        // changed the folder while this one waited.
        check = checkProgramFolder(r_.target, forbidden);
        if (!check.refusal.empty()) return fail(check.refusal);
        struct stat lockedSt {};
        ::fstat(locked.get(), &lockedSt);
        const Reached* nowHolder = check.holder();
        if (!nowHolder || nowHolder->st.st_dev != lockedSt.st_dev || nowHolder->st.st_ino != lockedSt.st_ino)
            return fail("Impossibile installare nella cartella del programma " + r_.target +
                        ": il suo percorso è cambiato durante l'installazione. Avviare di nuovo.");
        holder_ = Fd(::dup(locked.get()));
        holderPath_ = nowHolder->path;
        name_ = check.name();
        if (check.exists()) {
            folder_ = Fd(::openat(check.folder()->fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!folder_)
                return fail("Impossibile leggere la cartella del programma " + r_.target + "." + causeText(errno));
            return update();
        }
        return fresh();
    }

private:
    int fail(const std::string& text) {
        talk_.fail(text);
        return 1;
    }

    // Makes the folders of the program folder's path that are missing, but the
    // program folder itself, each in the one checked or made before it; opens
    // the folder that holds the program folder into `holder`.
    int makeHolder(const FolderCheck& check, Fd* holder, std::string* path) {
        const Reached* checked = check.holder();
        if (checked) {
            *holder = Fd(::dup(checked->fd.get()));
            *path = checked->path;
            return 0;
        }
        Fd at(::dup(check.chain.back().fd.get()));
        std::string atPath = check.chain.back().path;
        for (size_t k = 0; k + 1 < check.missing.size(); ++k) {
            const std::string& name = check.missing[k];
            const std::string made = joinPath(atPath, name);
            if (::mkdirat(at.get(), name.c_str(), 0755) != 0 && errno != EEXIST)
                return fail("Impossibile creare la cartella " + made + ", che contiene la cartella del programma " +
                            r_.target + "." + causeText(errno));
            // What stands there now is judged as the check judges a folder: it
            // may have been made meanwhile, by root or by another command.
            Fd next(::openat(at.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat st {};
            if (!next || ::fstat(next.get(), &st) != 0 || !trustedOnPath(st))
                return fail("Impossibile creare la cartella " + made + ", che contiene la cartella del programma " +
                            r_.target +
                            ": al suo posto è comparso qualcos'altro durante l'installazione. Avviare "
                            "di nuovo.");
            at = std::move(next);
            atPath = made;
        }
        *holder = std::move(at);
        *path = atPath;
        return 0;
    }

    // The earlier version's files in the build folder: none without an
    // archive or a settings file there.
    std::vector<std::string> earlierFiles() {
        std::vector<std::string> names;
        bool archives = false;
        forEachEntry(build_.get(), [&](const std::string& name, const struct stat& st) {
            if (!S_ISDIR(st.st_mode) && isArchiveName(name)) archives = true;
            if (isEarlierFile(name, st)) names.push_back(name);
            return true;
        });
        if (!archives) names.clear();
        return names;
    }

    std::string kept() const {
        return "gli archivi in " + r_.build + " restano come sono e il prossimo avvio ripete la copia.";
    }

    // Copies the earlier version's files into the folder `into`.
    int copyEarlier(const std::vector<std::string>& names, int into, const std::string& text) {
        talk_.say("Kavelto: copia nella cartella " + r_.target + " degli archivi trovati in " + r_.build + "...");
        for (const std::string& name : names) {
            if (const int error = copyEntry(build_.get(), name, into, name)) return fail(text + causeText(error));
            step("copied " + name);
        }
        return 0;
    }

    // The program files into the folder `into`, each under a temporary name
    // first, then renamed over the old one: a program still running keeps its
    // old file, and a copy cut off half way leaves the old program in place.
    int copyProgram(int into, const std::string& unchanged) {
        for (const char* name : kProgramFiles) {
            if (!present(build_.get(), name)) continue;
            const std::string part = std::string(".") + name + ".nuovo";
            removeEntry(into, part);  // left by a run cut off
            if (const int error = copyEntry(build_.get(), name, into, part))
                return fail("Impossibile copiare " + std::string(name) + " nella cartella del programma " + r_.target +
                            "." + unchanged + causeText(error));
            if (std::string(name) == "kavelto") {
                Fd file(::openat(into, part.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
                if (!file || ::fchmod(file.get(), 0755) != 0) {
                    const int error = errno;
                    removeEntry(into, part);
                    return fail("Impossibile copiare kavelto nella cartella del programma " + r_.target + "." +
                                unchanged + causeText(error));
                }
            }
            if (::renameat(into, part.c_str(), into, name) != 0) {
                const int error = errno;
                removeEntry(into, part);
                return fail("Impossibile sostituire " + std::string(name) + " nella cartella del programma " +
                            r_.target + "." + unchanged + causeText(error));
            }
            step(std::string("copied ") + name);
        }
        return 0;
    }

    // The shipped files, each only where neither the folder `into` nor the
    // program folder `also` (when the files gather in a copy first) has one
    // of its name; the folders of data/ are made as needed.
    int copyShipped(int from, int into, int also, const std::string& unchanged) {
        std::vector<std::pair<std::string, struct stat>> entries;
        if (!forEachEntry(from, [&](const std::string& name, const struct stat& st) {
                entries.emplace_back(name, st);
                return true;
            }))
            return fail("Impossibile leggere i file iniziali del programma in " + r_.data + "." + causeText(errno));
        for (const auto& [name, st] : entries) {
            const std::string text =
                "Impossibile copiare i file iniziali nella cartella del programma " + r_.target + "." + unchanged;
            if (S_ISDIR(st.st_mode)) {
                Fd inner(::openat(from, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!inner) return fail(text + causeText(errno));
                if (::mkdirat(into, name.c_str(), 0755) != 0 && errno != EEXIST) return fail(text + causeText(errno));
                Fd made(::openat(into, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!made) return fail(text + causeText(errno));
                Fd alsoInner;
                if (also >= 0)
                    alsoInner = Fd(::openat(also, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (const int failed =
                        copyShipped(inner.get(), made.get(), alsoInner ? alsoInner.get() : -1, unchanged))
                    return failed;
                continue;
            }
            if (present(into, name) || (also >= 0 && present(also, name))) continue;
            if (const int error = copyEntry(from, name, into, name)) return fail(text + causeText(error));
        }
        return 0;
    }

    // What stands in the way of a program file, or of a file or folder of the
    // copy, stops the install before anything is replaced: named, with what
    // to do.
    int obstacles(const std::vector<std::string>& earlier) {
        std::vector<std::string> names;
        for (const char* name : kProgramFiles)
            if (present(build_.get(), name)) names.push_back(name);
        names.insert(names.end(), earlier.begin(), earlier.end());
        for (const std::string& name : names) {
            struct stat source {};
            struct stat there {};
            if (!present(build_.get(), name, &source) || !present(folder_.get(), name, &there)) continue;
            const std::string path = joinPath(r_.target, name);
            std::string place;
            if (S_ISDIR(source.st_mode)) {
                if (!S_ISDIR(there.st_mode)) {
                    place = "al posto della cartella " + path + " c'è un file";
                } else {
                    Fd inner(::openat(folder_.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                    bool full = !inner;
                    if (inner)
                        forEachEntry(inner.get(), [&](const std::string&, const struct stat&) {
                            full = true;
                            return false;
                        });
                    if (full) place = "la cartella " + path + " contiene già dei file";
                }
            } else if (S_ISDIR(there.st_mode)) {
                place = "al posto del file " + path + " c'è una cartella";
            }
            if (place.empty()) continue;
            if (earlier.empty())
                return fail("Impossibile aggiornare il programma nella cartella del programma " + r_.target +
                            ": nessun file è stato sostituito e la cartella è rimasta come era. Spostare altrove " +
                            path + " (o rinominarla), poi avviare di nuovo.\nCausa: " + place + ".");
            return fail("Impossibile copiare nella cartella del programma " + r_.target +
                        " gli archivi della versione precedente trovati in " + r_.build +
                        ". La cartella del programma è rimasta come era; " + kept() + " Spostare altrove " + path +
                        ", poi avviare di nuovo.\nCausa: " + place + ".");
        }
        return 0;
    }

    // Moves the whole copy `ready` into the program folder, each file or folder
    // by a rename of its own, over the older file of its name.
    int moveIn(const std::string& ready) {
        Fd copy(::openat(folder_.get(), ready.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const std::string readyPath = joinPath(r_.target, ready);
        const std::string text = "Impossibile spostare nella cartella del programma " + r_.target +
                                 " la copia degli archivi della versione precedente in " + readyPath +
                                 ". Il prossimo avvio completa la copia.";
        if (!copy) return fail(text + causeText(errno));
        std::vector<std::string> names;
        if (!forEachEntry(copy.get(), [&](const std::string& name, const struct stat&) {
                names.push_back(name);
                return true;
            }))
            return fail(text + causeText(errno));
        for (const std::string& name : names) {
            if (::renameat(copy.get(), name.c_str(), folder_.get(), name.c_str()) != 0)
                return fail("Impossibile spostare " + name + " nella cartella del programma " + r_.target +
                            " dalla copia degli archivi della versione precedente in " + readyPath +
                            ". Il prossimo avvio completa la copia." + causeText(errno));
            step("moved " + name);
        }
        if (::unlinkat(folder_.get(), ready.c_str(), AT_REMOVEDIR) != 0) return fail(text + causeText(errno));
        return 0;
    }

    // An existing program folder: the program files replaced, the shipped ones
    // added, and, when it is new to the workshop, the earlier archives copied in
    // with them, whole or not at all.
    int update() {
        const std::string copying = ".archivi.copia";
        const std::string ready = ".archivi.pronti";
        std::vector<std::string> earlier;
        if (!present(folder_.get(), ready)) {
            if (!holdsArchives(folder_.get())) earlier = earlierFiles();
        }
        if (const int refused = obstacles(earlier)) return refused;

        // What a copy cut off while it was being made left: the copy starts again.
        if (const int error = removeEntry(folder_.get(), copying))
            return fail("Impossibile eliminare la cartella " + joinPath(r_.target, copying) +
                        ", rimasta da un'installazione interrotta." + causeText(error));
        // A run cut off while it moved the whole copy in: the move is ended.
        if (present(folder_.get(), ready))
            if (const int failed = moveIn(ready)) return failed;

        int target = folder_.get();
        Fd copy;
        std::string unchanged;
        if (!earlier.empty()) {
            const std::string failed = "Impossibile copiare nella cartella del programma " + r_.target +
                                       " gli archivi della versione precedente trovati in " + r_.build + ".";
            if (::mkdirat(folder_.get(), copying.c_str(), 0700) != 0) return fail(failed + causeText(errno));
            copy = Fd(::openat(folder_.get(), copying.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!copy) return fail(failed + causeText(errno));
            target = copy.get();
            unchanged = " La cartella del programma è rimasta come era: " + kept();
            const int copied = copyEarlier(earlier, target,
                                           failed +
                                               " La cartella del programma è rimasta come era, perché il programma "
                                               "non parta con una parte sola degli archivi: " +
                                               kept());
            if (copied) return dropCopy(copying, copied);
        }
        if (const int failed = copyProgram(target, unchanged)) return copy ? dropCopy(copying, failed) : failed;
        if (const int failed = copyShipped(data_.get(), target, copy ? folder_.get() : -1, unchanged))
            return copy ? dropCopy(copying, failed) : failed;
        if (copy) {
            if (const int error = syncFd(copy.get())) {
                fail("Impossibile copiare nella cartella del programma " + r_.target +
                     " gli archivi della versione precedente trovati in " + r_.build + "." + unchanged +
                     causeText(error));
                return dropCopy(copying, 1);
            }
            if (::fchmod(copy.get(), 0755) != 0 ||
                ::renameat(folder_.get(), copying.c_str(), folder_.get(), ready.c_str()) != 0) {
                fail("Impossibile copiare nella cartella del programma " + r_.target +
                     " gli archivi della versione precedente trovati in " + r_.build + "." + unchanged +
                     causeText(errno));
                return dropCopy(copying, 1);
            }
            step("copy whole");
            if (const int failed = moveIn(ready)) return failed;
        }
        if (const int error = syncFd(folder_.get()))
            return fail("Impossibile confermare sul disco l'installazione nella cartella del programma " + r_.target +
                        ". Avviare di nuovo." + causeText(error));
        return 0;
    }

    int dropCopy(const std::string& copying, int failed) {
        removeEntry(folder_.get(), copying);
        return failed;
    }

    // A program folder not made yet: filled under a temporary name beside its
    // place, and renamed into place once everything is in it.
    int fresh() {
        const std::string stage = "." + name_ + ".nuova";
        const std::string stagePath = joinPath(holderPath_, stage);
        const std::string making = "Impossibile creare la cartella del programma " + r_.target + ".";
        for (int attempt = 0;; ++attempt) {
            if (::mkdirat(holder_.get(), stage.c_str(), 0700) == 0) break;
            if (errno != EEXIST || attempt >= 3) return fail(making + causeText(errno));
            // Something at the temporary name: a folder this user's install
            // left when it was cut off goes; what anyone else put there is
            // named, and neither used nor removed.
            struct stat st {};
            if (!present(holder_.get(), stage, &st)) continue;
            if (st.st_uid != ::geteuid()) {
                const std::string what = S_ISDIR(st.st_mode)   ? "la cartella "
                                         : S_ISLNK(st.st_mode) ? "il collegamento "
                                                               : "il file ";
                return fail("Impossibile creare la cartella del programma " + r_.target + ": nella cartella " +
                            holderPath_ + ", al nome che l'installazione usa per prepararla, c'è " + what + stagePath +
                            ", che appartiene all'utente " + userName(st.st_uid) +
                            ": non è rimasto da un'installazione interrotta di questo utente, e l'installazione non lo "
                            "usa né lo elimina. Chiedere all'utente " +
                            userName(st.st_uid) +
                            " di toglierlo, oppure un amministratore lo toglie con il comando\n  sudo rm -r " +
                            shellQuoted(stagePath) +
                            "\npoi avviare di nuovo; altrimenti indicare un'altra cartella con "
                            "KAVELTO_HOME.");
            }
            if (const int error = removeEntry(holder_.get(), stage))
                return fail("Impossibile eliminare " + stagePath + ", rimasta da un'installazione interrotta." +
                            causeText(error));
        }
        Fd made(::openat(holder_.get(), stage.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!made || ::fstat(made.get(), &st) != 0 || st.st_uid != ::geteuid()) {
            const int error = made ? EPERM : errno;
            return fail(making + causeText(error));
        }
        step("staged");
        std::string unchanged = " La cartella del programma non è stata creata.";
        const std::vector<std::string> earlier = earlierFiles();
        int failed = 0;
        if (!earlier.empty()) {
            unchanged = " La cartella del programma non è stata creata: " + kept();
            failed = copyEarlier(earlier, made.get(),
                                 "Impossibile copiare nella nuova cartella del programma " + r_.target +
                                     " gli archivi della versione precedente trovati in " + r_.build +
                                     ". La cartella del programma non è stata creata, perché il programma non parta "
                                     "con una parte sola degli archivi: " +
                                     kept());
        }
        if (!failed) failed = copyProgram(made.get(), unchanged);
        if (!failed) failed = copyShipped(data_.get(), made.get(), -1, unchanged);
        if (!failed && ::fchmod(made.get(), 0755) != 0) failed = fail(making + causeText(errno));
        if (!failed)
            if (const int error = syncFd(made.get())) failed = fail(making + causeText(error));
        if (failed) {
            removeEntry(holder_.get(), stage);
            return failed;
        }
        // Into place, never over anything that appeared meanwhile at its name.
        if (::renameat2(holder_.get(), stage.c_str(), holder_.get(), name_.c_str(), RENAME_NOREPLACE) != 0) {
            int error = errno;
            if (error == EINVAL && ::renameat(holder_.get(), stage.c_str(), holder_.get(), name_.c_str()) == 0)
                error = 0;
            if (error) {
                removeEntry(holder_.get(), stage);
                if (error == EEXIST)
                    return fail(making +
                                " Durante l'installazione è comparso qualcosa al suo posto: avviare di nuovo.");
                return fail(making + causeText(error));
            }
        }
        step("renamed");
        if (const int error = syncFd(holder_.get()))
            return fail("Impossibile confermare sul disco la nuova cartella del programma " + r_.target +
                        ". Avviare di nuovo." + causeText(error));
        return 0;
    }

    const InstallRequest& r_;
    const InstallTalk& talk_;
    Fd build_;
    Fd data_;
    Fd holder_;
    std::string holderPath_;
    std::string name_;
    Fd folder_;
};

}  // namespace

int install(const InstallRequest& request, const InstallTalk& talk) { return Installer(request, talk).run(); }

}  // namespace kv::install
