// Notices that offer nothing to choose (a refusal, a warning of what the program
// found) show OK alone: an "Annulla" that changes nothing would suggest that the
// user could take something back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <functional>
#include <memory>

#include "app/startup.h"
#include "common/ini_file.h"
#include "common/program_folder.h"
#include "einvoice/statistiche.h"
#include "registries/clienti.h"
#include "registries/magazzino.h"
#include "schedule/scadenza_cards_support.h"
#include "schedule/scadenzario.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/forms.h"

using namespace kv;

namespace {

class OkAloneTest : public kvtest::UiTest {
protected:
    void TearDown() override {
        setIniReadFault(nullptr);
        Forms::clear();
        UiTest::TearDown();
    }
};

struct Notice {
    const char* what;
    // Brings the notice on screen.
    std::function<void(OkAloneTest&, const QString& folder)> act;
    // A part of its text.
    const char* says;
};

TEST_F(OkAloneTest, NoticesThatOfferNoChoiceShowOkAlone) {
    const Notice notices[] = {
        {"a second start on one program folder",
         [](OkAloneTest&, const QString& folder) {
             std::unique_ptr<ProgramLock> first;
             ASSERT_TRUE(startIn(folder, first));
             Forms::clear();
             std::unique_ptr<ProgramLock> second;
             EXPECT_FALSE(startIn(folder, second));
         },
         "\u00e8 gi\u00e0 in esecuzione da questa cartella"},
        {"a build folder taken for the program folder",
         [](OkAloneTest&, const QString& folder) {
             const QString build = folder + QStringLiteral("/build");
             ASSERT_TRUE(QDir().mkpath(build));
             kvtest::writeFile(build + QStringLiteral("/CMakeCache.txt"), "");
             std::unique_ptr<ProgramLock> lock;
             EXPECT_FALSE(startIn(build, lock));
         },
         "build"},
        {"schedule cards the start panel could not examine",
         [](OkAloneTest&, const QString& folder) {
             Record bad = kvtest::appointment("15/12/2026", "09:00", "5");
             bad.set(QStringLiteral("Data"), QStringLiteral("31/02/2026"));
             kvtest::writeArchive(folder + QStringLiteral("/2026.sca"), std::vector<Record>{bad});
             auto* f = Forms::get<TfrmScadenzario>();
             f->show();
             kvtest::settle();
         },
         "non sono state esaminate"},
        {"a card archive that ends with a partial record",
         [](OkAloneTest&, const QString& folder) {
             kvtest::writeFile(folder + QStringLiteral("/Clienti.pro"), "rotto");
             auto* f = Forms::get<TfrmClienti>();
             f->show();
             kvtest::settle();
             QTest::mouseClick(f->cmdUltimo, Qt::LeftButton);
         },
         "incompleta"},
        {"a chart over an archive that cannot be read whole",
         [](OkAloneTest&, const QString& folder) {
             kvtest::writeFile(folder + QStringLiteral("/Archivio_Fatture.sdi"), "rotto");
             auto* f = Forms::get<TfrmStatistiche>();
             f->show();
             kvtest::settle();
             f->txtAnno->setText(QStringLiteral("2026"));
             QTest::mouseClick(f->btnApri, Qt::LeftButton);
         },
         "incompleta"},
        {"settings that cannot be read",
         [](OkAloneTest&, const QString& folder) {
             const QString ini = folder + QStringLiteral("/Dorvessa.ini");
             kvtest::writeFile(ini, "[Aliquote IVA]\r\nAliquota 1=22,00\r\n");
             setIniReadFault([ini](const QString& p) { return p == ini ? EIO : 0; });
             Forms::get<TfrmMagazzino>()->show();
             kvtest::settle();
             setIniReadFault(nullptr);
         },
         "non \u00e8 stato possibile leggere"},
    };
    int row = 0;
    for (const Notice& n : notices) {
        SCOPED_TRACE(n.what);
        // Each in a program folder of its own.
        const QString folder = file(QStringLiteral("cartella%1").arg(++row));
        ASSERT_TRUE(QDir().mkpath(folder));
        ProgramFolder::set(folder);
        messages.clear();
        ASSERT_NO_FATAL_FAILURE(n.act(*this, folder));
        const QString says = QString::fromUtf8(n.says);
        int seen = 0;
        for (const auto& m : messages.shown) {
            if (!m.text.contains(says)) continue;
            ++seen;
            EXPECT_TRUE(kvtest::offersOkAlone(m.kind)) << m.text.toStdString();
        }
        EXPECT_EQ(seen, 1) << messages.texts().join(QLatin1String(" | ")).toStdString();
        Forms::clear();
    }
}

}  // namespace
