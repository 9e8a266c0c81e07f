// The texts that tell what a run of the install did to the program folder:
// how the folder is after a refusal, what the run left of what it prepared,
// what it says when it ends well. Words only, made from the run's story and
// the paths they name: nothing here looks at a disk or changes one.
#include "install/run_story.h"

#include "install/words.h"

namespace kv::install {

namespace {

// One thing this run left, in words.
std::string leftWords(const RunStory::Left& left) {
    switch (left.what) {
    case RunStory::Left::ProgramPart:
        return "il file nascosto " + left.name + " (lo elimina il prossimo avvio)";
    case RunStory::Left::WholeCopy:
        return "la copia " + left.name + ", completa (il prossimo avvio ne sposta i file nella cartella del programma)";
    case RunStory::Left::Folder:
        return "la cartella nascosta " + left.name + " (la elimina il prossimo avvio)";
    case RunStory::Left::KeptCopy:
        return "la cartella nascosta " + left.name + ", che non viene eliminata perché " + left.why;
    case RunStory::Left::KeptTrial:
        return "la cartella nascosta " + left.name + ", perché " + left.why;
    case RunStory::Left::Record:
        return "l'elenco nascosto " + left.name + " (lo elimina il prossimo avvio, dopo aver copiato gli archivi)";
    }
    return left.name;
}

}  // namespace

std::string leftText(const RunStory& story) {
    const std::vector<RunStory::Left>& left = story.left;
    std::string text;
    for (size_t i = 0; i < left.size(); ++i)
        text += (i == 0 ? "" : i + 1 == left.size() ? " e " : ", ") + leftWords(left[i]);
    return text + ", che questa installazione aveva preparato e non è riuscita a eliminare" +
           (story.leftError ? " (" + causeOf(story.leftError) + ")" : std::string());
}

std::string asItWas(const RunStory& story, bool capital) {
    std::string text =
        story.finishedStage
            ? std::string(capital ? "La" : "la") +
                  " cartella del programma, che un'installazione interrotta aveva preparato per intero, è stata messa "
                  "al suo posto (il prossimo avvio la aggiorna con questa versione del programma)"
            : std::string(capital ? "La" : "la") + " cartella del programma è rimasta come era";
    if (story.completed) text += ", ma vi sono stati spostati i file che un'installazione interrotta aveva già copiato";
    if (!story.left.empty())
        text += std::string(!story.completed         ? ", salvo "
                            : story.left.size() == 1 ? "; vi resta anche "
                                                     : "; vi restano anche ") +
                leftText(story);
    return text;
}

std::string asItWasNamed(const RunStory& story) {
    return story.changedFolder() ? asItWas(story, false) : std::string("la cartella è rimasta come era");
}

std::string archivesKept(const std::string& build) {
    return "gli archivi in " + build + " restano come sono e il prossimo avvio ripete la copia.";
}

std::string unchanged(const RunStory& story, const std::string& build) {
    return " " + asItWas(story, true) + (story.bringsEarlier ? ": " + archivesKept(build) : std::string("."));
}

std::string untouched(const RunStory& story, const std::string& copyPath, bool begun) {
    if (begun)
        return " Una parte dei file di " + copyPath +
               " è già nella cartella del programma, spostata da un'installazione interrotta; il resto è ancora "
               "lì.";
    return story.changedFolder() ? " " + asItWas(story, true) + "." : " Nulla è stato spostato.";
}

std::string takenBackInPart(const RunStory& story, const std::string& copyPath, bool copyIn,
                            const std::vector<std::string>& programsIn) {
    std::string state;
    if (copyIn)
        state += " Una parte dei file copiati è già nella cartella del programma: il resto è in " + copyPath +
                 ", e il prossimo avvio completa lo spostamento.";
    if (!story.left.empty())
        state +=
            std::string(story.left.size() == 1 ? " Vi resta anche " : " Vi restano anche ") + leftText(story) + ".";
    if (!programsIn.empty()) {
        std::string names;
        for (size_t i = 0; i < programsIn.size(); ++i)
            names += (i == 0 ? "" : i + 1 == programsIn.size() ? " e " : ", ") + programsIn[i];
        state += std::string(" Il programma è aggiornato solo in parte: ") + names +
                 (programsIn.size() == 1 ? " è già quello nuovo" : " sono già quelli nuovi") +
                 ", il resto no. Avviare di nuovo per completare l'aggiornamento.";
    }
    return state;
}

std::string doneText(const RunStory& story, const std::string& target, const std::string& build, bool hadProgram) {
    if (story.finishedStage)
        return "Kavelto: programma installato nella nuova cartella " + target +
               ", preparata da un'installazione interrotta.";
    return std::string("Kavelto: programma ") + (hadProgram ? "aggiornato" : "installato") + " nella cartella " +
           target + (story.bringsEarlier ? ", con gli archivi trovati in " + build + "." : std::string("."));
}

}  // namespace kv::install
