// What a run of the install did (RunStory), told as the user reads it: for
// each story, how the program folder is said to be after a refusal, at each
// point of the install that says it, and what an update that ended well says;
// and what an update says whose moves failed and could not all be taken back.
// Texts only: no disk, no install.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "install/run_story.h"

namespace kvinstall {
namespace {

using kv::install::RunStory;
using StoryLeft = RunStory::Left;

const std::string kStoryTarget = "/srv/officina/kavelto";
const std::string kStoryBuild = "/home/mario/kavelto-build";
const std::string kStoryCopy = "/srv/officina/kavelto/.archivi.copia";

// Something the run could not remove, noted as the install notes it, with the
// error that kept it (0: the removal kept it for what it holds).
struct Noted {
    StoryLeft left;
    int error;
};

// What a run did, as its steps write it.
struct Did {
    bool finishedStage;
    bool completed;
    bool bringsEarlier;
    std::vector<Noted> left;
};

RunStory storyOf(const Did& did) {
    RunStory story;
    story.finishedStage = did.finishedStage;
    story.completed = did.completed;
    story.bringsEarlier = did.bringsEarlier;
    for (const Noted& n : did.left) story.leave(n.left, n.error);
    return story;
}

const StoryLeft kPartLeft{StoryLeft::ProgramPart, ".kavelto.nuovo", ""};
const StoryLeft kWholeCopyLeft{StoryLeft::WholeCopy, ".archivi.copia", ""};
const StoryLeft kCopyLeft{StoryLeft::Folder, ".archivi.copia", ""};
const StoryLeft kCopyKept{StoryLeft::KeptCopy, ".archivi.copia",
                          "/srv/officina/kavelto/.archivi.copia/nota.txt appartiene all'utente nobody"};
const StoryLeft kTrialKept{StoryLeft::KeptTrial, ".prova-disco",
                           "/srv/officina/kavelto/.prova-disco/prova appartiene all'utente nobody"};

struct StoryRow {
    const char* name;
    Did did;
    bool hadProgram;        // the folder held a program before this run
    std::string asItWas;    // at the start of a sentence (asItWas)
    std::string unchanged;  // an update refused once it began to prepare (unchanged)
    std::string untouched;  // nothing of a left copy moved (untouched, not begun)
    std::string named;      // in a sentence that named the folder already (asItWasNamed)
    std::string done;       // an update that ended well (doneText)
};

const std::vector<StoryRow>& storyRows() {
    static const std::vector<StoryRow> rows = {
        {"nothing done",
         {false, false, false, {}},
         true,
         "La cartella del programma è rimasta come era",
         " La cartella del programma è rimasta come era.",
         " Nulla è stato spostato.",
         "la cartella è rimasta come era",
         "Kavelto: programma aggiornato nella cartella /srv/officina/kavelto."},
        {"a left copy completed",
         {false, true, false, {}},
         true,
         "La cartella del programma è rimasta come era, ma vi sono stati spostati i file che un'installazione "
         "interrotta aveva già copiato",
         " La cartella del programma è rimasta come era, ma vi sono stati spostati i file che un'installazione "
         "interrotta aveva già copiato.",
         " La cartella del programma è rimasta come era, ma vi sono stati spostati i file che un'installazione "
         "interrotta aveva già copiato.",
         "la cartella del programma è rimasta come era, ma vi sono stati spostati i file che un'installazione "
         "interrotta aveva già copiato",
         "Kavelto: programma aggiornato nella cartella /srv/officina/kavelto."},
        {"a prepared folder finished",
         {true, false, false, {}},
         true,
         "La cartella del programma, che un'installazione interrotta aveva preparato per intero, è stata messa al "
         "suo posto (il prossimo avvio la aggiorna con questa versione del programma)",
         " La cartella del programma, che un'installazione interrotta aveva preparato per intero, è stata messa al "
         "suo posto (il prossimo avvio la aggiorna con questa versione del programma).",
         " La cartella del programma, che un'installazione interrotta aveva preparato per intero, è stata messa al "
         "suo posto (il prossimo avvio la aggiorna con questa versione del programma).",
         "la cartella del programma, che un'installazione interrotta aveva preparato per intero, è stata messa al "
         "suo posto (il prossimo avvio la aggiorna con questa versione del programma)",
         "Kavelto: programma installato nella nuova cartella /srv/officina/kavelto, preparata da un'installazione "
         "interrotta."},
        {"a program part left, for an error",
         {false, false, false, {{kPartLeft, EIO}}},
         true,
         "La cartella del programma è rimasta come era, salvo il file nascosto .kavelto.nuovo (lo elimina il "
         "prossimo avvio), che questa installazione aveva preparato e non è riuscita a eliminare (errore di lettura "
         "o scrittura del disco)",
         " La cartella del programma è rimasta come era, salvo il file nascosto .kavelto.nuovo (lo elimina il "
         "prossimo avvio), che questa installazione aveva preparato e non è riuscita a eliminare (errore di lettura "
         "o scrittura del disco).",
         " Nulla è stato spostato.",
         "la cartella è rimasta come era",
         "Kavelto: programma aggiornato nella cartella /srv/officina/kavelto."},
        {"the copy kept for what it holds",
         {false, false, false, {{kCopyKept, 0}}},
         true,
         "La cartella del programma è rimasta come era, salvo la cartella nascosta .archivi.copia, che non viene "
         "eliminata perché /srv/officina/kavelto/.archivi.copia/nota.txt appartiene all'utente nobody, che questa "
         "installazione aveva preparato e non è riuscita a eliminare",
         " La cartella del programma è rimasta come era, salvo la cartella nascosta .archivi.copia, che non viene "
         "eliminata perché /srv/officina/kavelto/.archivi.copia/nota.txt appartiene all'utente nobody, che questa "
         "installazione aveva preparato e non è riuscita a eliminare.",
         " Nulla è stato spostato.",
         "la cartella è rimasta come era",
         "Kavelto: programma aggiornato nella cartella /srv/officina/kavelto."},
        {"the disk trial's folder kept for what it holds",
         {false, false, false, {{kTrialKept, 0}}},
         true,
         "La cartella del programma è rimasta come era, salvo la cartella nascosta .prova-disco, perché "
         "/srv/officina/kavelto/.prova-disco/prova appartiene all'utente nobody, che questa installazione aveva "
         "preparato e non è riuscita a eliminare",
         " La cartella del programma è rimasta come era, salvo la cartella nascosta .prova-disco, perché "
         "/srv/officina/kavelto/.prova-disco/prova appartiene all'utente nobody, che questa installazione aveva "
         "preparato e non è riuscita a eliminare.",
         " Nulla è stato spostato.",
         "la cartella è rimasta come era",
         "Kavelto: programma aggiornato nella cartella /srv/officina/kavelto."},
        {"two left, each for an error: the first error told",
         {false, false, false, {{kWholeCopyLeft, EACCES}, {kPartLeft, EIO}}},
         true,
         "La cartella del programma è rimasta come era, salvo la copia .archivi.copia, completa (il prossimo avvio "
         "ne sposta i file nella cartella del programma) e il file nascosto .kavelto.nuovo (lo elimina il prossimo "
         "avvio), che questa installazione aveva preparato e non è riuscita a eliminare (permesso negato: l'utente "
         "non può scrivere o leggere una cartella o un file)",
         " La cartella del programma è rimasta come era, salvo la copia .archivi.copia, completa (il prossimo "
         "avvio ne sposta i file nella cartella del programma) e il file nascosto .kavelto.nuovo (lo elimina il "
         "prossimo avvio), che questa installazione aveva preparato e non è riuscita a eliminare (permesso negato: "
         "l'utente non può scrivere o leggere una cartella o un file).",
         " Nulla è stato spostato.",
         "la cartella è rimasta come era",
         "Kavelto: programma aggiornato nella cartella /srv/officina/kavelto."},
        {"two left, neither for an error",
         {false, false, false, {{kCopyKept, 0}, {{StoryLeft::ProgramPart, ".kavelto_sound.so.nuovo", ""}, 0}}},
         true,
         "La cartella del programma è rimasta come era, salvo la cartella nascosta .archivi.copia, che non viene "
         "eliminata perché /srv/officina/kavelto/.archivi.copia/nota.txt appartiene all'utente nobody e il file "
         "nascosto .kavelto_sound.so.nuovo (lo elimina il prossimo avvio), che questa installazione aveva "
         "preparato e non è riuscita a eliminare",
         " La cartella del programma è rimasta come era, salvo la cartella nascosta .archivi.copia, che non viene "
         "eliminata perché /srv/officina/kavelto/.archivi.copia/nota.txt appartiene all'utente nobody e il file "
         "nascosto .kavelto_sound.so.nuovo (lo elimina il prossimo avvio), che questa installazione aveva "
         "preparato e non è riuscita a eliminare.",
         " Nulla è stato spostato.",
         "la cartella è rimasta come era",
         "Kavelto: programma aggiornato nella cartella /srv/officina/kavelto."},
        {"three left, the first for what it holds, the others for errors: the first error told",
         {false,
          false,
          false,
          {{kCopyKept, 0}, {kPartLeft, EIO}, {{StoryLeft::ProgramPart, ".Guida.pdf.vecchio", ""}, EACCES}}},
         true,
         "La cartella del programma è rimasta come era, salvo la cartella nascosta .archivi.copia, che non viene "
         "eliminata perché /srv/officina/kavelto/.archivi.copia/nota.txt appartiene all'utente nobody, il file "
         "nascosto .kavelto.nuovo (lo elimina il prossimo avvio) e il file nascosto .Guida.pdf.vecchio (lo "
         "elimina il prossimo avvio), che questa installazione aveva preparato e non è riuscita a eliminare "
         "(errore di lettura o scrittura del disco)",
         " La cartella del programma è rimasta come era, salvo la cartella nascosta .archivi.copia, che non viene "
         "eliminata perché /srv/officina/kavelto/.archivi.copia/nota.txt appartiene all'utente nobody, il file "
         "nascosto .kavelto.nuovo (lo elimina il prossimo avvio) e il file nascosto .Guida.pdf.vecchio (lo "
         "elimina il prossimo avvio), che questa installazione aveva preparato e non è riuscita a eliminare "
         "(errore di lettura o scrittura del disco).",
         " Nulla è stato spostato.",
         "la cartella è rimasta come era",
         "Kavelto: programma aggiornato nella cartella /srv/officina/kavelto."},
        {"a left copy completed, and one left",
         {false, true, false, {{kCopyLeft, EIO}}},
         true,
         "La cartella del programma è rimasta come era, ma vi sono stati spostati i file che un'installazione "
         "interrotta aveva già copiato; vi resta anche la cartella nascosta .archivi.copia (la elimina il prossimo "
         "avvio), che questa installazione aveva preparato e non è riuscita a eliminare (errore di lettura o "
         "scrittura del disco)",
         " La cartella del programma è rimasta come era, ma vi sono stati spostati i file che un'installazione "
         "interrotta aveva già copiato; vi resta anche la cartella nascosta .archivi.copia (la elimina il prossimo "
         "avvio), che questa installazione aveva preparato e non è riuscita a eliminare (errore di lettura o "
         "scrittura del disco).",
         " La cartella del programma è rimasta come era, ma vi sono stati spostati i file che un'installazione "
         "interrotta aveva già copiato; vi resta anche la cartella nascosta .archivi.copia (la elimina il prossimo "
         "avvio), che questa installazione aveva preparato e non è riuscita a eliminare (errore di lettura o "
         "scrittura del disco).",
         "la cartella del programma è rimasta come era, ma vi sono stati spostati i file che un'installazione "
         "interrotta aveva già copiato; vi resta anche la cartella nascosta .archivi.copia (la elimina il prossimo "
         "avvio), che questa installazione aveva preparato e non è riuscita a eliminare (errore di lettura o "
         "scrittura del disco)",
         "Kavelto: programma aggiornato nella cartella /srv/officina/kavelto."},
        {"a left copy completed, and two left",
         {false, true, false, {{kCopyLeft, EIO}, {{StoryLeft::ProgramPart, ".kavelto.vecchio", ""}, EIO}}},
         true,
         "La cartella del programma è rimasta come era, ma vi sono stati spostati i file che un'installazione "
         "interrotta aveva già copiato; vi restano anche la cartella nascosta .archivi.copia (la elimina il "
         "prossimo avvio) e il file nascosto .kavelto.vecchio (lo elimina il prossimo avvio), che questa "
         "installazione aveva preparato e non è riuscita a eliminare (errore di lettura o scrittura del disco)",
         " La cartella del programma è rimasta come era, ma vi sono stati spostati i file che un'installazione "
         "interrotta aveva già copiato; vi restano anche la cartella nascosta .archivi.copia (la elimina il "
         "prossimo avvio) e il file nascosto .kavelto.vecchio (lo elimina il prossimo avvio), che questa "
         "installazione aveva preparato e non è riuscita a eliminare (errore di lettura o scrittura del disco).",
         " La cartella del programma è rimasta come era, ma vi sono stati spostati i file che un'installazione "
         "interrotta aveva già copiato; vi restano anche la cartella nascosta .archivi.copia (la elimina il "
         "prossimo avvio) e il file nascosto .kavelto.vecchio (lo elimina il prossimo avvio), che questa "
         "installazione aveva preparato e non è riuscita a eliminare (errore di lettura o scrittura del disco).",
         "la cartella del programma è rimasta come era, ma vi sono stati spostati i file che un'installazione "
         "interrotta aveva già copiato; vi restano anche la cartella nascosta .archivi.copia (la elimina il "
         "prossimo avvio) e il file nascosto .kavelto.vecchio (lo elimina il prossimo avvio), che questa "
         "installazione aveva preparato e non è riuscita a eliminare (errore di lettura o scrittura del disco)",
         "Kavelto: programma aggiornato nella cartella /srv/officina/kavelto."},
        {"a prepared folder finished, and a left copy completed in it",
         {true, true, false, {}},
         true,
         "La cartella del programma, che un'installazione interrotta aveva preparato per intero, è stata messa al "
         "suo posto (il prossimo avvio la aggiorna con questa versione del programma), ma vi sono stati spostati i "
         "file che un'installazione interrotta aveva già copiato",
         " La cartella del programma, che un'installazione interrotta aveva preparato per intero, è stata messa al "
         "suo posto (il prossimo avvio la aggiorna con questa versione del programma), ma vi sono stati spostati i "
         "file che un'installazione interrotta aveva già copiato.",
         " La cartella del programma, che un'installazione interrotta aveva preparato per intero, è stata messa al "
         "suo posto (il prossimo avvio la aggiorna con questa versione del programma), ma vi sono stati spostati i "
         "file che un'installazione interrotta aveva già copiato.",
         "la cartella del programma, che un'installazione interrotta aveva preparato per intero, è stata messa al "
         "suo posto (il prossimo avvio la aggiorna con questa versione del programma), ma vi sono stati spostati i "
         "file che un'installazione interrotta aveva già copiato",
         "Kavelto: programma installato nella nuova cartella /srv/officina/kavelto, preparata da un'installazione "
         "interrotta."},
        {"a prepared folder finished, and one left",
         {true, false, false, {{kPartLeft, EIO}}},
         true,
         "La cartella del programma, che un'installazione interrotta aveva preparato per intero, è stata messa al "
         "suo posto (il prossimo avvio la aggiorna con questa versione del programma), salvo il file nascosto "
         ".kavelto.nuovo (lo elimina il prossimo avvio), che questa installazione aveva preparato e non è riuscita "
         "a eliminare (errore di lettura o scrittura del disco)",
         " La cartella del programma, che un'installazione interrotta aveva preparato per intero, è stata messa al "
         "suo posto (il prossimo avvio la aggiorna con questa versione del programma), salvo il file nascosto "
         ".kavelto.nuovo (lo elimina il prossimo avvio), che questa installazione aveva preparato e non è riuscita "
         "a eliminare (errore di lettura o scrittura del disco).",
         " La cartella del programma, che un'installazione interrotta aveva preparato per intero, è stata messa al "
         "suo posto (il prossimo avvio la aggiorna con questa versione del programma), salvo il file nascosto "
         ".kavelto.nuovo (lo elimina il prossimo avvio), che questa installazione aveva preparato e non è riuscita "
         "a eliminare (errore di lettura o scrittura del disco).",
         "la cartella del programma, che un'installazione interrotta aveva preparato per intero, è stata messa al "
         "suo posto (il prossimo avvio la aggiorna con questa versione del programma), salvo il file nascosto "
         ".kavelto.nuovo (lo elimina il prossimo avvio), che questa installazione aveva preparato e non è riuscita "
         "a eliminare (errore di lettura o scrittura del disco)",
         "Kavelto: programma installato nella nuova cartella /srv/officina/kavelto, preparata da un'installazione "
         "interrotta."},
        {"the earlier version's files brought into a folder without a program",
         {false, false, true, {}},
         false,
         "La cartella del programma è rimasta come era",
         " La cartella del programma è rimasta come era: gli archivi in /home/mario/kavelto-build restano come "
         "sono e il prossimo avvio ripete la copia.",
         " Nulla è stato spostato.",
         "la cartella è rimasta come era",
         "Kavelto: programma installato nella cartella /srv/officina/kavelto, con gli archivi trovati in "
         "/home/mario/kavelto-build."},
        {"the earlier version's files brought, and one left",
         {false, false, true, {{kCopyLeft, EIO}}},
         true,
         "La cartella del programma è rimasta come era, salvo la cartella nascosta .archivi.copia (la elimina il "
         "prossimo avvio), che questa installazione aveva preparato e non è riuscita a eliminare (errore di "
         "lettura o scrittura del disco)",
         " La cartella del programma è rimasta come era, salvo la cartella nascosta .archivi.copia (la elimina il "
         "prossimo avvio), che questa installazione aveva preparato e non è riuscita a eliminare (errore di "
         "lettura o scrittura del disco): gli archivi in /home/mario/kavelto-build restano come sono e il "
         "prossimo avvio ripete la copia.",
         " Nulla è stato spostato.",
         "la cartella è rimasta come era",
         "Kavelto: programma aggiornato nella cartella /srv/officina/kavelto, con gli archivi trovati in "
         "/home/mario/kavelto-build."},
    };
    return rows;
}

// Each story's texts, whole; inside a sentence the first one starts small;
// and where an install cut off had begun to move the copy in, the copy's
// state is said, whatever the run did.
TEST(RunStoryTest, EachStoryIsToldAsTheUserReadsIt) {
    for (const StoryRow& row : storyRows()) {
        SCOPED_TRACE(row.name);
        const RunStory story = storyOf(row.did);
        EXPECT_EQ(kv::install::asItWas(story, true), row.asItWas);
        EXPECT_EQ(kv::install::asItWas(story, false), "l" + row.asItWas.substr(1));
        EXPECT_EQ(kv::install::unchanged(story, kStoryBuild), row.unchanged);
        EXPECT_EQ(kv::install::untouched(story, kStoryCopy, false), row.untouched);
        EXPECT_EQ(kv::install::asItWasNamed(story), row.named);
        EXPECT_EQ(kv::install::doneText(story, kStoryTarget, kStoryBuild, row.hadProgram), row.done);
        EXPECT_EQ(kv::install::untouched(story, kStoryCopy, true),
                  " Una parte dei file di /srv/officina/kavelto/.archivi.copia è già nella cartella del programma, "
                  "spostata da un'installazione interrotta; il resto è ancora lì.");
    }
}

// An update whose moves failed, and some of them could not be taken back:
// what of the copy is in, what the run left, which program files are new.
TEST(RunStoryTest, MovesNotAllTakenBackAreToldAsTheUserReadsThem) {
    struct Row {
        const char* name;
        std::vector<Noted> left;
        bool copyIn;
        std::vector<std::string> programsIn;
        std::string said;
    };
    const std::vector<Row> rows = {
        {"a part of the copy in",
         {},
         true,
         {},
         " Una parte dei file copiati è già nella cartella del programma: il resto è in "
         "/srv/officina/kavelto/.archivi.copia, e il prossimo avvio completa lo spostamento."},
        {"a part of the copy in, and one program file new",
         {},
         true,
         {"kavelto"},
         " Una parte dei file copiati è già nella cartella del programma: il resto è in "
         "/srv/officina/kavelto/.archivi.copia, e il prossimo avvio completa lo spostamento. Il programma è "
         "aggiornato solo in parte: kavelto è già quello nuovo, il resto no. Avviare di nuovo per completare "
         "l'aggiornamento."},
        {"the whole copy left, and two program files new",
         {{kWholeCopyLeft, EIO}},
         false,
         {"kavelto", "kavelto_sound.so"},
         " Vi resta anche la copia .archivi.copia, completa (il prossimo avvio ne sposta i file nella cartella del "
         "programma), che questa installazione aveva preparato e non è riuscita a eliminare (errore di lettura o "
         "scrittura del disco). Il programma è aggiornato solo in parte: kavelto e kavelto_sound.so sono già quelli "
         "nuovi, il resto no. Avviare di nuovo per completare l'aggiornamento."},
        {"two left, and one program file new",
         {{kCopyLeft, EIO}, {kPartLeft, EIO}},
         false,
         {"Guida.pdf"},
         " Vi restano anche la cartella nascosta .archivi.copia (la elimina il prossimo avvio) e il file nascosto "
         ".kavelto.nuovo (lo elimina il prossimo avvio), che questa installazione aveva preparato e non è riuscita "
         "a eliminare (errore di lettura o scrittura del disco). Il programma è aggiornato solo in parte: "
         "Guida.pdf è già quello nuovo, il resto no. Avviare di nuovo per completare l'aggiornamento."},
        {"the copy gone, and three program files new",
         {},
         false,
         {"kavelto", "kavelto_sound.so", "Guida.pdf"},
         " Il programma è aggiornato solo in parte: kavelto, kavelto_sound.so e Guida.pdf sono già quelli nuovi, "
         "il resto no. Avviare di nuovo per completare l'aggiornamento."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RunStory story = storyOf({false, false, false, row.left});
        EXPECT_EQ(kv::install::takenBackInPart(story, kStoryCopy, row.copyIn, row.programsIn), row.said);
    }
}

}  // namespace
}  // namespace kvinstall
