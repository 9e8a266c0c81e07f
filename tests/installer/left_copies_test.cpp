// The copies an install cut off left inside the program folder, judged before
// anything is changed (left_copies.cpp): whole by its list alone, and moved in;
// a part copy, which never got its list, removed and made again; or kept and
// named, with what to do, where its list is damaged or gone once its moves
// began, or where it no longer agrees with its list. A look at such a copy
// that fails is a failure, never a copy judged; a move that began is seen by
// any file it brought in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "install/sys.h"
#include "install/words.h"
#include "install_faults.h"
#include "install_support.h"

namespace kvinstall {
namespace {

// The list of a copy (".copia-completa") as earlier versions wrote it: the
// digests of its files left out, and with `numbers` false their numbers too
// (and the number of the copy's folder): its first line, its entries, and its
// last line with the count and checksum made anew.
std::string listOfAnEarlierForm(const std::string& current, bool numbers) {
    std::string text = numbers ? "Kavelto: copia completa e controllata, con i numeri dei file\n"
                               : "Kavelto: copia completa e controllata\n";
    size_t at = current.find('\n') + 1;
    size_t count = 0;
    while (at < current.size() && current.compare(at, 5, "fine ") != 0) {
        const size_t end = current.find('\n', at);
        const std::string line = current.substr(at, end - at);
        at = end + 1;
        if (line.compare(0, 2, "c ") == 0) {
            if (numbers) text += line + "\n";
            continue;
        }
        // "f <size> <number> <digest> <length> <path>", "d 0 <number>
        // <length> <path>": the digest goes, and the number unless kept.
        const size_t size = line.find(' ', 2);
        const size_t number = line.find(' ', size + 1);
        const size_t rest = line[0] == 'f' ? line.find(' ', number + 1) + 1 : number + 1;
        text += line.substr(0, numbers ? number + 1 : size + 1) + line.substr(rest) + "\n";
        ++count;
    }
    unsigned long long h = 14695981039346656037ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char end[64];
    std::snprintf(end, sizeof end, "fine %zu %016llx\n", count, h);
    return text + end;
}

std::string listOfTheEarlierForm(const std::string& current) { return listOfAnEarlierForm(current, false); }

// A copy an install cut off left in a folder without archives (the fixture's
// third kind: an existing folder that gets the earlier archives), whole by its
// list alone: once the list stands at its name, the copy's moves may have
// begun, and the list is the only record of what the copy held. The first
// install cut at a step, what it left changed, and what the next runs say of
// it.
class CopyCutOff {
public:
    // `fresh` makes the program folder again as the kind has it.
    CopyCutOff(const Workshop& w, const std::string& dst, const std::string& srv, std::function<void()> fresh)
        : copy(dst + "/.archivi.copia"),
          list(copy + "/.copia-completa"),
          w_(w),
          dst_(dst),
          srv_(srv),
          fresh_(std::move(fresh)) {}

    const std::string copy;
    const std::string list;
    std::string done;  // what the folder holds after an install that was not cut

    // The folder made again and installed into, not cut: it ends done.
    void installWhole() {
        ASSERT_NO_FATAL_FAILURE(fresh_());
        ASSERT_EQ(installHere(w_.request(dst_), 0, 0).rc, 0);
        done = contents(srv_);
    }

    // The list's text changed by `change`, when called.
    std::function<void()> edit(const std::function<void(std::string&)>& change) const {
        return [this, change] {
            std::string text = readText(list);
            ASSERT_NE(text, "<missing>");
            change(text);
            ASSERT_NO_FATAL_FAILURE(writeText(list, text));
        };
    }

    // The first install cut at the step `cutAt`, then what it left changed
    // by `change`: what the folder holds then, in `before`.
    void cutThenChange(const std::string& cutAt, const std::function<void()>& change, std::string* before) const {
        ASSERT_NO_FATAL_FAILURE(fresh_());
        Child cut;
        cut.killAt = cutAt;
        EXPECT_EQ(runInstall(w_.request(dst_), cut).signal, SIGKILL);
        ASSERT_NE(readText(list), "<missing>");
        ASSERT_NO_FATAL_FAILURE(change());
        *before = contents(srv_);
    }

    // The advice of `refusal`, a refused run, followed as printed: the next run ends done with
    // every earlier file in the folder, and nothing hidden left there.
    void followedEndsWhole(const InstallRun& refusal) const {
        ASSERT_TRUE(followCommands(refusal));
        const InstallRun after = installHere(w_.request(dst_), 0, 0);
        EXPECT_EQ(after.rc, 0) << after.failed;
        for (const auto& [path, bytes] : earlierIn(w_.build)) EXPECT_EQ(readText(dst_ + "/" + path), bytes) << path;
        EXPECT_EQ(listing(dst_).find(" ."), std::string::npos) << listing(dst_);
        removeAll(srv_ + "/Kavelto-da-controllare");
    }

    // The check before the build refuses what the install refuses, saying
    // the same of it, and changes nothing either.
    void checkRefuses(const std::string& before, const std::string& refusal) const {
        const InstallRun checked = installHere(w_.request(dst_, true), 0, 0);
        EXPECT_EQ(checked.rc, 1);
        EXPECT_NE(checked.failed.find(refusal), std::string::npos) << checked.failed;
        EXPECT_EQ(contents(srv_), before);
    }

private:
    const Workshop& w_;
    const std::string dst_;
    const std::string srv_;
    const std::function<void()> fresh_;
};

// A list at its name that cannot be read as whole (damaged by a bad sector or
// a hand edit: cut short, emptied, garbled, a line gone, a count, a size or the
// checksum changed; something else in its place) is damage, before the first
// move as after it: the copy is neither used nor removed, and named, with what
// to do, by the check before the build as by the install.
TEST_F(InstallFaultsTest, ALeftCopyWhoseListIsDamagedIsKeptAndNamed) {
    const std::vector<Kind> all = kinds();
    CopyCutOff left(w, dst, tmp / "srv", [&] { fresh(all[2]); });
    ASSERT_NO_FATAL_FAILURE(left.installWhole());
    const std::string& copy = left.copy;
    const std::string& list = left.list;
    const char* const damaged =
        "/.archivi.copia/.copia-completa, che l'installazione scrive quando la copia è "
        "completa e controllata, è danneggiato";
    // The first install is cut once the copy is whole (before any move), or
    // after its first moves (2026.lav and Clienti.pro are in the folder then,
    // the rest still in the copy).
    const std::string wholeCopy = "copy whole";
    const std::string firstMoves = "moved Clienti.pro";
    // The line of the list that names `path`.
    const auto lineOf = [](const std::string& text, const std::string& path) {
        const size_t at = text.find(" " + path + "\n");
        EXPECT_NE(at, std::string::npos) << text;
        return at == std::string::npos ? std::string::npos : text.rfind('\n', at) + 1;
    };
    struct Damage {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Damage> damages = {
        {"the count changed", left.edit([](std::string& text) {
             const size_t at = text.rfind("fine ");
             text.replace(at, text.find(' ', at + 5) - at, "fine 99");
         })},
        {"a digit of the checksum changed", left.edit([](std::string& text) {
             char& digit = text[text.size() - 2];
             digit = digit == '0' ? '1' : '0';
         })},
        {"a size changed", left.edit([&](std::string& text) {
             const size_t line = lineOf(text, "Kavelto.ini");
             ASSERT_EQ(text.compare(line, 4, "f 8 "), 0) << text;
             text[line + 2] = '9';
         })},
        {"a line removed", left.edit([&](std::string& text) {
             const size_t line = lineOf(text, "Logo.bmp");
             text.erase(line, text.find('\n', line) - line + 1);
         })},
        {"the list cut short", left.edit([](std::string& text) { text.resize(text.size() / 2); })},
        {"the list emptied", left.edit([](std::string& text) { text.clear(); })},
        {"bytes garbled", left.edit([](std::string& text) {
             for (size_t i = text.size() / 3; i < text.size() / 3 + 8; ++i) text[i] = '\0';
         })},
        {"the list of the earlier form cut short", left.edit([](std::string& text) {
             text = listOfTheEarlierForm(text);
             text.resize(text.size() - 9);
         })},
        {"a link in the list's place",
         [&] {
             removeAll(list);
             makeLink("Kavelto.ini", list);
         }},
        {"a folder in the list's place",
         [&] {
             removeAll(list);
             makeFolder(list);
         }},
        {"a FIFO in the list's place",
         [&] {
             removeAll(list);
             ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
         }},
    };
    for (const std::string& cutAt : {wholeCopy, firstMoves})
        for (const Damage& damage : damages) {
            SCOPED_TRACE("cut at \"" + cutAt + "\", then " + damage.what);
            std::string before;
            ASSERT_NO_FATAL_FAILURE(left.cutThenChange(cutAt, damage.make, &before));
            const InstallRun next = installHere(w.request(dst), 0, 0);
            EXPECT_EQ(next.rc, 1);
            EXPECT_NE(next.failed.find(damaged), std::string::npos) << next.failed;
            EXPECT_NE(next.failed.find("Non eliminare " + copy + ": può contenere"), std::string::npos) << next.failed;
            EXPECT_EQ(contents(tmp / "srv"), before) << next.failed;
            left.checkRefuses(before, damaged);
            // Followed to the letter, the advice leaves the workshop whole, and
            // nothing of the copy nor of its list in the folder.
            ASSERT_NO_FATAL_FAILURE(left.followedEndsWhole(next));
        }
}

// A list deleted, or standing only under the name it is written under, once
// the moves began: nothing but the folder shows that the copy was whole, and
// what it still holds is nowhere else. It is kept and named, whatever is left
// of it (the last row: only the workshop's own password file, whose name and
// size the shipped one has too), by the check before the build as by the
// install.
TEST_F(InstallFaultsTest, ALeftCopyWhoseListIsGoneOnceItsMovesBeganIsKeptAndNamed) {
    const std::vector<Kind> all = kinds();
    CopyCutOff left(w, dst, tmp / "srv", [&] { fresh(all[2]); });
    ASSERT_NO_FATAL_FAILURE(left.installWhole());
    const std::string& copy = left.copy;
    const std::string& list = left.list;
    const char* const unlistedAfterMoves = "/.archivi.copia manca l'elenco .copia-completa";
    const struct {
        const char* what;
        std::function<void()> change;
        std::string cutAt = "moved Clienti.pro";
    } gone[] = {
        {"the list deleted", [&] { removeAll(list); }},
        {"the list only under its writing name",
         [&] { ASSERT_EQ(::rename(list.c_str(), (copy + "/.copia-completa.nuova").c_str()), 0); }},
        {"the list only under its writing name, cut short",
         [&] {
             const std::string writing = copy + "/.copia-completa.nuova";
             ASSERT_EQ(::rename(list.c_str(), writing.c_str()), 0);
             ASSERT_EQ(::truncate(writing.c_str(), 20), 0);
         }},
        {"the list deleted once all but the workshop's password file was moved in", [&] { removeAll(list); },
         "moved Logo.bmp"},
    };
    const std::string password = w.build + "/unins000.dll";
    // The workshop's password file as long as the shipped one.
    writeText(password, "workshop's password 1");
    ASSERT_EQ(readText(password).size(), readText(w.data + "/unins000.dll").size());
    for (const auto& g : gone) {
        SCOPED_TRACE(std::string(g.what) + ", after the cut at \"" + g.cutAt + "\"");
        std::string before;
        ASSERT_NO_FATAL_FAILURE(left.cutThenChange(g.cutAt, g.change, &before));
        const InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.rc, 1);
        EXPECT_NE(next.failed.find(unlistedAfterMoves), std::string::npos) << next.failed;
        EXPECT_NE(next.failed.find("Non eliminare " + copy + ": può contenere"), std::string::npos) << next.failed;
        EXPECT_EQ(contents(tmp / "srv"), before) << next.failed;
        left.checkRefuses(before, unlistedAfterMoves);
        // Followed to the letter, the advice brings the workshop's own
        // password file in, never the shipped one.
        ASSERT_NO_FATAL_FAILURE(left.followedEndsWhole(next));
    }
}

// A copy that still agrees with its list (the list of an earlier form
// included, and files moved in whatever number they have now) is moved in,
// and the install ends whole. One that no longer agrees with it (a file
// changed, added, put in the place of its own, one of its files neither in it
// nor moved into the folder as that very file) is named and kept, by the check
// before the build as by the install.
TEST_F(InstallFaultsTest, ALeftCopyIsMovedInWhereItAgreesWithItsListAndKeptWhereItDoesNot) {
    const std::vector<Kind> all = kinds();
    CopyCutOff left(w, dst, tmp / "srv", [&] { fresh(all[2]); });
    ASSERT_NO_FATAL_FAILURE(left.installWhole());
    const std::string& copy = left.copy;
    const char* const changed = "non è più come era quando la copia è stata controllata";
    // The first install is cut once the copy is whole (before any move), or
    // after its first moves (2026.lav and Clienti.pro are in the folder then,
    // the rest still in the copy).
    const std::string firstMoves = "moved Clienti.pro";
    struct Row {
        const char* what;
        std::function<void()> change;
        const char* refusal;  // null: the copy is still whole, moved in (or made again), and the install ends whole
        std::string cutAt = "copy whole";  // the step after which the first install is cut
    };
    const std::vector<Row> rows = {
        {"the list as it was written", [] {}, nullptr},
        // Earlier versions wrote lists without the files' numbers: one read
        // whole is a list still.
        {"the list of the earlier form", left.edit([](std::string& text) { text = listOfTheEarlierForm(text); }),
         nullptr},
        {"the list of the form with numbers and no digests",
         left.edit([](std::string& text) { text = listOfAnEarlierForm(text, true); }), nullptr},
        {"a copied file grown since", [&] { writeText(copy + "/Clienti.pro", "customers of years, and more"); },
         changed},
        {"a file added to the copy", [&] { writeText(copy + "/Estranei.pro", "not copied"); },
         "Estranei.pro non era nella copia quando è stata controllata, e non è uguale a nessun originale"},
        {"a copied file replaced by another of its size",
         [&] {
             removeAll(copy + "/Kavelto.ini");
             writeText(copy + "/Kavelto.ini", "SETTINGS");
         },
         changed},
        {"a copied file replaced by another of its size, after the first moves",
         [&] {
             removeAll(copy + "/Kavelto.ini");
             writeText(copy + "/Kavelto.ini", "SETTINGS");
         },
         changed, firstMoves},
        {"a file of the list taken out of the copy", [&] { removeAll(copy + "/Logo.bmp"); },
         "Logo.bmp non è più nella copia, né nella cartella del programma"},
        {"a file of a folder of the list taken out of the copy",
         [&] { removeAll(copy + "/Documenti_Allegati/2026/b.pdf"); },
         "Documenti_Allegati/2026/b.pdf non è più nella copia, né nella cartella del programma"},
        {"a file moved in, as it was", [] {}, nullptr, "moved 2026.lav"},
        // The folder's file at the name of one moved in is the workshop's (the
        // earlier program, started on the folder, saved it anew): the copy no
        // longer holds it, and the rest of the copy goes in.
        {"a file moved in, then another put at its name",
         [&] {
             const std::string moved = dst + "/2026.lav";
             const std::string text = readText(moved);
             removeAll(moved);
             writeText(moved, text);
         },
         nullptr, "moved 2026.lav"},
        // Copied elsewhere and back, every file has another number: the
        // copy is judged by names, kinds and sizes.
        {"a file moved in, and the folder copied elsewhere and back",
         [&] {
             const std::string command = "cp -a '" + dst + "' '" + dst + ".altrove' && rm -r '" + dst + "' && mv '" +
                                         dst + ".altrove' '" + dst + "'";
             ASSERT_EQ(std::system(command.c_str()), 0);
         },
         nullptr, "moved 2026.lav"},
        {"a file moved in, then taken away", [&] { removeAll(dst + "/2026.lav"); },
         "2026.lav non è più nella copia, né nella cartella del programma", "moved 2026.lav"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string before;
        ASSERT_NO_FATAL_FAILURE(left.cutThenChange(row.cutAt, row.change, &before));
        const InstallRun next = installHere(w.request(dst), 0, 0);
        if (!row.refusal) {
            EXPECT_EQ(next.rc, 0) << next.failed;
            EXPECT_EQ(contents(tmp / "srv"), left.done);
            continue;
        }
        EXPECT_EQ(next.rc, 1);
        EXPECT_NE(next.failed.find(row.refusal), std::string::npos) << next.failed;
        EXPECT_NE(next.failed.find("Non eliminare né spostare " + copy), std::string::npos) << next.failed;
        EXPECT_EQ(contents(tmp / "srv"), before);
        left.checkRefuses(before, row.refusal);
    }
}

// Only a copy that never got its list is a part copy, removed and made again:
// one cut off before any move, at each call that writes or names the list (the
// list not made yet, made empty, cut short, written whole but not synced or
// closed, or not yet at its name). Nothing of it was moved; the check before
// the build takes the folder, and the install ends whole.
TEST_F(InstallFaultsTest, ALeftCopyThatNeverGotItsListIsMadeAgain) {
    const std::vector<Kind> all = kinds();
    const Kind& kind = all[2];
    CopyCutOff left(w, dst, tmp / "srv", [&] { fresh(kind); });
    ASSERT_NO_FATAL_FAILURE(left.installWhole());
    const std::string writing = left.copy + "/.copia-completa.nuova";
    const struct {
        const char* what;
        const char* call;  // the call about the list being written that the cut comes before
        bool written;      // the cut comes once the list holds its text (else once it stands, empty or not)
        bool cutShort;     // the list cut in half too
    } unlisted[] = {
        {"before the list is made", "openat", false, false},
        {"the list made, nothing written yet", "write", false, false},
        {"the list cut short while it is written", "fsync", true, true},
        {"the list written, not yet synced", "fsync", true, false},
        {"the list written and synced, not yet closed", "close", true, false},
        {"the list written, not yet at its name", "renameat2", true, false},
    };
    for (const auto& u : unlisted) {
        SCOPED_TRACE(u.what);
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        Child cut;
        cut.before = [&u, writing] {
            kv::install::sys::beforeCall = [&u, writing](const char* call, const char* name) {
                if (std::string(call) != u.call) return;
                struct stat st {};
                if (std::string(call) == "openat") {
                    if (!name || std::string(name) != ".copia-completa.nuova") return;
                } else if (::stat(writing.c_str(), &st) != 0 || (u.written && st.st_size == 0)) {
                    return;
                }
                if (u.cutShort && ::truncate(writing.c_str(), st.st_size / 2) != 0) ::_exit(96);
                ::raise(SIGKILL);
            };
        };
        EXPECT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        ASSERT_EQ(readText(writing) == "<missing>", std::string(u.call) == "openat");
        ASSERT_EQ(readText(left.list), "<missing>");
        EXPECT_EQ(installHere(w.request(dst, true), 0, 0).rc, 0);
        const InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(contents(tmp / "srv"), left.done);
    }
}

// The states of a left copy that the look below is tried on, by their entries'
// names; and whether the check before the build looks (else the install).
const char* const kLeftCopyStates[] = {"ListDeletedAfterMoves", "PartCopy", "PartCopyWithAFileSeenNowhereElse",
                                       "WholeCopyWithAFilePutBackAndACutStage"};
struct LeftCopyLook {
    int state;  // in kLeftCopyStates
    bool checkOnly;
};
void PrintTo(const LeftCopyLook& look, std::ostream* out) {
    *out << kLeftCopyStates[look.state] << (look.checkOnly ? ", checked" : ", installed");
}

class LeftCopyLookTest : public InstallFaultsTest, public ::testing::WithParamInterface<LeftCopyLook> {};

// The look at a copy an install cut off left, without its list, with every
// call failing in turn, by the install and by the check before the build: a
// copy whose moves had begun (its list deleted by hand) is never removed, and
// a part copy is removed only as a whole install goes on; each failure is
// named by its cause, and the next run ends as without it. Each state, looked
// at by the check or by the install, is an entry of its own.
TEST_P(LeftCopyLookTest, EveryCallThatFailsWhileALeftCopyIsLookedAtIsAFailure) {
    const std::vector<Kind> all = kinds();
    const Kind& kind = all[2];
    ASSERT_NO_FATAL_FAILURE(fresh(kind));
    ASSERT_EQ(installHere(w.request(dst), 0, 0).rc, 0);
    const std::string done = contents(tmp / "srv");
    const std::string saved = tmp / "saved";
    const std::string cause = kv::install::causeOf(EIO);
    const std::string copy = dst + "/.archivi.copia";
    const std::string stage = tmp / "srv/.Kavelto.nuova";
    const struct {
        const char* what;
        const char* cutAt;
        std::function<void()> change;
        bool begun;  // refused, whatever fails (else done, as without a fault)
    } states[] = {
        {"the list deleted after the first moves", "moved Clienti.pro", [&] { removeAll(copy + "/.copia-completa"); },
         true},
        {"a part copy", "copied Kavelto.ini", [&] { removeAll(copy + "/.copia-completa"); }, false},
        // The files the removal and the comparison with the list read.
        {"a part copy holding a file seen nowhere else", "copied Kavelto.ini",
         [&] { writeText(copy + "/appunti.txt", "notes"); }, true},
        {"a whole copy with a file put back as told, and a copy cut off beside the folder", "moved Clienti.pro",
         [&] {
             removeAll(dst + "/Clienti.pro");
             ASSERT_EQ(std::system(("cp -p '" + w.build + "/Clienti.pro' '" + copy + "/'").c_str()), 0);
             writeFiles(stage, {{"Clienti.pro", "customers"}, {"kavelto", "a program"}, {"Avviso.mp3", "shipped"}});
         },
         false},
    };
    static_assert(std::size(states) == std::size(kLeftCopyStates));
    {
        const auto& state = states[GetParam().state];
        ASSERT_NO_FATAL_FAILURE(fresh(kind));
        removeAll(stage);
        Child cut;
        cut.killAt = state.cutAt;
        ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
        ASSERT_NO_FATAL_FAILURE(state.change());
        removeAll(saved);
        ASSERT_EQ(std::system(("cp -a '" + tmp / "srv" + "' '" + saved + "'").c_str()), 0);
        const std::string before = contents(tmp / "srv");
        const auto restore = [&] {
            removeAll(dst);
            removeAll(stage);
            ASSERT_EQ(std::system(("cp -a '" + saved + "/.' '" + tmp / "srv" + "/'").c_str()), 0);
            ASSERT_EQ(contents(tmp / "srv"), before);
        };
        {
            const bool checkOnly = GetParam().checkOnly;
            SCOPED_TRACE(std::string(state.what) + (checkOnly ? ", checked before the build" : ", installed"));
            const InstallRun whole = installHere(w.request(dst, checkOnly), 0, 0);
            ASSERT_EQ(whole.rc, state.begun ? 1 : 0) << whole.failed;
            ASSERT_NO_FATAL_FAILURE(restore());
            for (long n = 1;; ++n) {
                const InstallRun run = installHere(w.request(dst, checkOnly), n, EIO);
                SCOPED_TRACE("call " + std::to_string(n) + " (" + run.failedCall + ") failed");
                if (run.failedCall.empty()) break;
                if (run.rc != 0 && run.failed != whole.failed)
                    EXPECT_NE(run.failed.find(cause), std::string::npos) << run.failed;
                if (state.begun) {
                    EXPECT_NE(run.rc, 0);
                    EXPECT_EQ(contents(tmp / "srv"), before) << run.failed;
                }
                const InstallRun next = installHere(w.request(dst), 0, 0);
                EXPECT_EQ(next.rc, state.begun ? 1 : 0) << next.failed;
                EXPECT_EQ(contents(tmp / "srv"), state.begun ? before : done);
                ASSERT_NO_FATAL_FAILURE(restore());
            }
        }
    }
    removeAll(saved);
}

INSTANTIATE_TEST_SUITE_P(EveryStateCheckedAndInstalled, LeftCopyLookTest, ::testing::ValuesIn([] {
                             std::vector<LeftCopyLook> looks;
                             for (int state = 0; state < int(std::size(kLeftCopyStates)); ++state)
                                 for (const bool checkOnly : {true, false}) looks.push_back({state, checkOnly});
                             return looks;
                         }()),
                         [](const ::testing::TestParamInfo<LeftCopyLook>& info) {
                             return std::string(kLeftCopyStates[info.param.state]) +
                                    (info.param.checkOnly ? "_Checked" : "_Installed");
                         });

// A copy without its list whose moves began shows it by any one of the
// earlier version's files in the folder, wherever it comes among them: here
// the first to be moved in was taken out of the folder since, and a later one
// is still there; the folder holds no archive (the earlier version's first
// files are the attachments and the logo). The copy is kept and named, by the
// check as by the install.
TEST_F(InstallFaultsTest, AMoveThatBeganIsSeenByAnyFileItBroughtIn) {
    const std::map<std::string, std::string> fixture = earlierIn(w.build);
    for (const auto& [path, bytes] : fixture) removeAll(w.build + "/" + path.substr(0, path.find('/')));
    writeFiles(
        w.build,
        {{"Documenti_Allegati/a.pdf", "an attachment"}, {"Logo.bmp", "the logo"}, {"Magazzino.pro", "the warehouse"}});
    removeAll(dst);
    writeFiles(dst, {{"kavelto", "old program"}, {"kavelto_sound.so", "old player"}});
    Child cut;
    cut.killAt = "moved Logo.bmp";
    ASSERT_EQ(runInstall(w.request(dst), cut).signal, SIGKILL);
    ASSERT_EQ(readText(dst + "/.archivi.copia/Magazzino.pro"), "the warehouse");
    removeAll(dst + "/.archivi.copia/.copia-completa");
    ASSERT_EQ(::rename((dst + "/Documenti_Allegati").c_str(), (tmp / "Documenti_Allegati").c_str()), 0);
    const std::string before = contents(tmp / "srv");
    const std::string shown = "nella cartella del programma c'è già " + dst + "/Logo.bmp";
    for (const bool checkOnly : {true, false}) {
        const InstallRun run = installHere(w.request(dst, checkOnly), 0, 0);
        EXPECT_EQ(run.rc, 1);
        EXPECT_NE(run.failed.find(shown), std::string::npos) << run.failed;
        EXPECT_EQ(contents(tmp / "srv"), before);
        if (checkOnly) continue;
        ASSERT_TRUE(followCommands(run));
        const InstallRun next = installHere(w.request(dst), 0, 0);
        EXPECT_EQ(next.rc, 0) << next.failed;
        EXPECT_EQ(readText(dst + "/Magazzino.pro"), "the warehouse");
        EXPECT_EQ(readText(dst + "/Logo.bmp"), "the logo");
    }
    removeAll(w.build + "/Magazzino.pro");
    removeAll(w.build + "/Documenti_Allegati");
    removeAll(tmp / "Documenti_Allegati");
    removeAll(tmp / "altrove");
    writeFiles(w.build, {fixture.begin(), fixture.end()});
}

}  // namespace
}  // namespace kvinstall
