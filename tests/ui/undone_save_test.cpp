// A save cut off before its journal went (a kill, a power cut after the record
// reached the disk) is taken back when its archive is next opened, and the user
// is told which record of which archive is without the change typed; a journal
// cut short, which never touched the archive, takes nothing back and says
// nothing. Told once: the journal goes with the taking back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include "common/record_file.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/messages.h"

using namespace kv;

namespace {

constexpr int kSize = 8;

class UndoneSaveTest : public kvtest::UiTest {};

}  // namespace

TEST_F(UndoneSaveTest, ASaveCutOffIsTakenBackAndTold) {
    const QByteArray stored = QByteArray("AAAAAAAA") + "BBBBBBBB" + "CCCCCCCC";
    const struct {
        const char* what;
        qint64 at;  // the record the save writes (past the last: a new one); 0: a journal cut short
        const char* told;
    } cases[] = {
        {"a stored record written over", 2,
         "Attenzione: l'ultimo salvataggio della scheda in posizione 2 dell'archivio \"@\" non si era concluso (il "
         "programma o il computer si \u00e8 fermato mentre salvava) ed \u00e8 stato annullato.\n\r\n\rOra la scheda "
         "\u00e8 com'era prima di quel salvataggio, senza le modifiche che vi erano state apportate. Controllarla e, "
         "se serve, apportare di nuovo le modifiche e salvarla."},
        {"a new record added", 4,
         "Attenzione: l'ultimo salvataggio della nuova scheda in posizione 4 dell'archivio \"@\" non si era concluso "
         "(il programma o il computer si \u00e8 fermato mentre salvava) ed \u00e8 stato annullato.\n\r\n\rOra la "
         "scheda non \u00e8 nell'archivio. Se serve, inserirla di nuovo e salvarla."},
        {"a journal cut short, the archive untouched", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(QStringLiteral("Clienti.pro"));
        const QString journal = RecordFile::journalPathOf(path);
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path, stored));
        if (c.at > 0) {
            // The journal's removal is cut off: the record is on the disk, the
            // save is said to be done, and the journal stays.
            kvtest::ArchiveCalls calls;
            calls.calls().unlink = [](const char* name) {
                if (QFile::decodeName(name).endsWith(QLatin1String(".jrn"))) return 0;
                return ::unlink(name);
            };
            RecordFile f(path, kSize);
            ASSERT_TRUE(f.open());
            if (c.at > 3)
                ASSERT_EQ(f.append("NNNNNNNN"), c.at);
            else
                ASSERT_TRUE(f.write(c.at, "NNNNNNNN"));
            f.close();
        } else {
            ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(journal, QByteArray(12, '\0')));
        }
        ASSERT_TRUE(QFile::exists(journal));
        messages.clear();

        RecordFile next(path, kSize);
        ASSERT_TRUE(next.open()) << next.errorString().toStdString();
        next.close();
        EXPECT_EQ(kvtest::readFile(path), stored);
        EXPECT_FALSE(QFile::exists(journal));
        if (c.told) {
            ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Notice);
            EXPECT_EQ(messages.shown[0].text,
                      QString::fromUtf8(c.told).replace(QLatin1Char('@'), QFileInfo(path).absoluteFilePath()));
        } else {
            EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        }

        // Taken back once: the next open finds nothing to say.
        messages.clear();
        RecordFile again(path, kSize);
        ASSERT_TRUE(again.open());
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    }
}
