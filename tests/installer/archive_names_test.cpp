// Which names make a folder a workshop's, for the program and for the
// installer alike (install/folder_entries.h): one list of archive names and
// one rule of case, what the program opens. A table of names, each alone in a
// folder, through the program's look, the installer's, and the plan's
// decision whether the earlier version's files are looked at.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <string>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "install/earlier_plan.h"
#include "install/folder_entries.h"
#include "install_support.h"

namespace kvinstall {
namespace {

TEST(ArchiveNames, TheProgramAndTheInstallerCountTheSameNames) {
    TempFolder tmp;
    // On this disk, which tells case: the program opens its archives by the
    // names it writes (Clienti.pro), and never opens CLIENTI.PRO.
    const struct {
        const char* name;
        bool archive;
        bool folder = false;
    } rows[] = {
        {"Clienti.pro", true},        {"Archivio_Fatture.sdi", true},
        {"2026.lav", true},           {"2026.sca", true},
        {"Clienti.pro.jrn", true},    {"Kavelto.ini", true},
        {"CLIENTI.pro", true},        {"CLIENTI.PRO", false},
        {"Clienti.Pro", false},       {"2026.LAV", false},
        {"KAVELTO.INI", false},       {"Clienti.pro.bak", false},
        {"Guida.pdf", false},         {"Logo.bmp", false},
        {"Clienti.pro", false, true},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.folder ? " (a folder)" : ""));
        const std::string dir = tmp / ("P" + std::to_string(++n));
        if (row.folder)
            ASSERT_NO_FATAL_FAILURE(makeFolder(dir + "/" + row.name));
        else
            ASSERT_NO_FATAL_FAILURE(writeText(dir + "/" + row.name, "bytes"));
        ASSERT_NO_FATAL_FAILURE(writeText(dir + "/kavelto", "program"));
        const kv::install::Answer seen = kv::holdsArchives(QFile::decodeName(dir.c_str()));
        EXPECT_EQ(seen.error, 0);
        EXPECT_EQ(seen.yes, row.archive) << "the program";
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const kv::install::Answer held = kv::install::holdsArchives(fd);
        EXPECT_EQ(held.error, 0);
        EXPECT_EQ(held.yes, row.archive) << "the installer";
        // A folder with the program and an archive is a workshop's: the
        // earlier version's files are not looked at.
        kv::install::Holdings h;
        h.folder = fd;
        h.folderPath = dir;
        h.hasProgram = true;
        std::string errorAt;
        const kv::install::Answer looks = kv::install::looksAtEarlier(h, &errorAt);
        EXPECT_EQ(looks.error, 0) << errorAt;
        EXPECT_EQ(looks.yes, !row.archive) << "the plan";
        ::close(fd);
    }
}

}  // namespace
}  // namespace kvinstall
