// A card form whose record cannot be written (a full disk): after the archive
// message the user is told which card was not saved, in which file and why the
// write may have failed; the archive keeps what it held and the card its
// position.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/save_file.h"
#include "documents/ddt.h"
#include "documents/documento_record.h"
#include "einvoice/fatturexml.h"
#include "registries/attrezzature.h"
#include "registries/clienti.h"
#include "registries/magazzino.h"
#include "shortdocs/breve_form.h"
#include "shortdocs/breve_record.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/card_form.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/record_binding.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_record.h"

using namespace kv;

namespace {

struct SaveFailureCase {
    const char* name;
    std::function<CardForm*(const QString& archive)> open;
    const char* archive;
    // What the message says was not saved.
    const char* what;
    // The controls a save requires, with a text that passes.
    std::vector<std::pair<QString, QString>> required;
    // A control whose text changes between the stored card and the failed save.
    const char* changed;
    // The save reads the archive before it writes (the invoice looks for its
    // number among the stored ones): a new archive is made, empty, by that read,
    // as by any browsing of it, and stays when the write fails.
    bool readsFirst = false;
};

void PrintTo(const SaveFailureCase& c, std::ostream* os) { *os << c.name; }

template <class Form>
CardForm* saveFailureShow(const QString&) {
    auto* f = Forms::get<Form>();
    f->show();
    return f;
}

CardForm* saveFailureShowLavoro(const QString& archive) {
    auto* f = Forms::get<TfrmLavoro>();
    f->lblFile->setText(archive);
    f->show();
    return f;
}

// The values a document requires: a date where a date goes, "1" elsewhere.
template <class Required>
std::vector<std::pair<QString, QString>> saveFailureDocumentFields(const QList<Required>& required) {
    std::vector<std::pair<QString, QString>> out;
    for (const Required& r : required)
        out.emplace_back(r.control,
                         r.control == QLatin1String("txtData") ? QStringLiteral("01/02/2026") : QStringLiteral("1"));
    return out;
}

std::vector<SaveFailureCase> saveFailureCases() {
    return {
        {"Clienti",
         saveFailureShow<TfrmClienti>,
         "Clienti.pro",
         "la scheda cliente",
         {{"txtCognome", "Rossi"}, {"txtNome", "Mario"}},
         "txtNome"},
        {"Magazzino",
         saveFailureShow<TfrmMagazzino>,
         "Magazzino.pro",
         "la scheda articolo",
         {{"txtCodice", "FLT-001"}},
         "txtCodice"},
        {"Attrezzature",
         saveFailureShow<TfrmAttrezzature>,
         "Attrezzature.pro",
         "la scheda attrezzatura",
         {{"txtCodice", "PNT-01"}, {"txtMarca", "Ponte"}, {"txtDataSca", "01/02/2026"}},
         "txtMarca"},
        {"Lavoro",
         saveFailureShowLavoro,
         "2026.lav",
         "la scheda di lavoro",
         {{"txtMarca", "Fiat Panda"},
          {"txtTarga", "AB123CD"},
          {"txtCliente", "Rossi Mario"},
          {"txtNumScheda", "1"},
          {"txtData", "01/02/2026"}},
         "txtCliente"},
        {"FattureXML",
         saveFailureShow<TfrmFattureXML>,
         "Archivio_Fatture.sdi",
         "la fattura",
         {{"txtNumero", "1"},
          {"txtData", "01/02/2026"},
          {"txtDenominazioneDitta", "Officina"},
          {"txtDenominazioneCliente", "Cliente"},
          {"txtQuant01", "1"},
          {"txtDescBene01", "Tagliando"},
          {"txtPrezzoUni01", "10"}},
         "txtDenominazioneCliente",
         true},
        {"DDT", saveFailureShow<TfrmDDT>, "Archivio_DDT.pro", "il DDT",
         saveFailureDocumentFields(documentoTwin(DocumentoKind::DDT).required), "txtCognome"},
        {"DDTBrevi", saveFailureShow<TfrmDDTBrevi>, "DDT_30_Voci.pro", "il documento di trasporto",
         saveFailureDocumentFields(breveTwin(BreveKind::DDT).required), "txtCliente"},
    };
}

class CardSaveFailureTest : public kvtest::UiTest, public ::testing::WithParamInterface<SaveFailureCase> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        archive = file(QLatin1String(GetParam().archive));
        form = GetParam().open(archive);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    QWidget* named(const char* name) const { return namedControl(form, QLatin1String(name)); }
    void fillRequired() {
        for (const auto& [control, text] : GetParam().required)
            RecordBinding::setText(namedControl(form, control), text);
    }
    // Every write to the record files fails as on a full disk while it lives.
    void failWrites(kvtest::ArchiveCalls& calls) {
        calls.calls().write = [](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
    }
    void save() { QTest::mouseClick(named("cmdSalva"), Qt::LeftButton); }
    void expectNotSavedMessage() {
        ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join(QLatin1Char('|')).toStdString();
        const QString text = messages.last();
        EXPECT_TRUE(text.startsWith(archiveErrorText())) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Non \u00e8 stato possibile salvare %1 nel file \"%2\".")
                                      .arg(QString::fromUtf8(GetParam().what), QLatin1String(GetParam().archive))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("il disco \u00e8 pieno"))) << text.toStdString();
    }
    QString archive;
    CardForm* form = nullptr;
};

TEST_P(CardSaveFailureTest, ANewCardNotWrittenIsNamedWithItsFileAndNothingIsStored) {
    fillRequired();
    const bool there = QFile::exists(archive) || GetParam().readsFirst;
    kvtest::ArchiveCalls calls;
    failWrites(calls);
    save();
    expectNotSavedMessage();
    EXPECT_TRUE(form->lblPosizione->text().trimmed().isEmpty());
    // An archive that the write of the card created goes again.
    EXPECT_EQ(QFile::exists(archive), there);
    EXPECT_EQ(QFile(archive).size(), 0);
    EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".jrn")));
}

namespace {

// The limit on the size of the files this process writes, as "ulimit -f" sets
// it, while it lives: `bytes`, or the hard limit when that is lower.
struct FileSizeLimit {
    struct rlimit before {};
    rlim_t now = 0;
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before);
        struct rlimit limit = before;
        limit.rlim_cur = before.rlim_max == RLIM_INFINITY ? bytes : std::min(bytes, before.rlim_max);
        if (::setrlimit(RLIMIT_FSIZE, &limit) == 0) now = limit.rlim_cur;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before); }
};

}  // namespace

// A card whose record or journal the system refuses because its file would grow
// past the limit on file sizes (EFBIG) is told with that limit as the cause,
// with how to lift it, and no word of rights or of the usual causes; the archive
// keeps what it held.
TEST_P(CardSaveFailureTest, ACardRefusedForTheFileSizeLimitNamesTheLimit) {
    fillRequired();
    const bool there = QFile::exists(archive) || GetParam().readsFirst;
    const FileSizeLimit limit(rlim_t(1) << 30);
    ASSERT_EQ(limit.now % 1024, 0u);
    {
        kvtest::ArchiveCalls calls;
        calls.calls().write = [](int, const void*, size_t) -> ssize_t {
            errno = EFBIG;
            return -1;
        };
        save();
    }
    ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join(QLatin1Char('|')).toStdString();
    {
        const QString text = messages.last();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8("Attenzione: non \u00e8 stato possibile salvare %1 nel file "
                                                      "\"%2\".\n\r\n\rIl file \"%3\" non \u00e8 stato scritto "
                                                      "perch\u00e9 un file ha superato la dimensione massima")
                                        .arg(QString::fromUtf8(GetParam().what), QLatin1String(GetParam().archive),
                                             QDir::toNativeSeparators(archive))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("(il limite impostato con ulimit -f, ora di %1 blocchi da 1024 byte)")
                                      .arg(quint64(limit.now / 1024))))
            << text.toStdString();
        EXPECT_TRUE(
            text.contains(QString::fromUtf8("Aprire un nuovo terminale e avviare di nuovo il programma da l\u00ec")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("ulimit -f unlimited"))) << text.toStdString();
        for (const char* not_said : {"privilegi", "Possibili cause", "il sistema non permette"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(not_said))) << not_said;
        EXPECT_FALSE(text.contains(qt_error_string(EFBIG))) << text.toStdString();
    }
    EXPECT_TRUE(form->lblPosizione->text().trimmed().isEmpty());
    // Not written, as the message says: an archive that the write created goes again.
    EXPECT_EQ(QFile::exists(archive), there);
    EXPECT_EQ(QFile(archive).size(), 0);
    EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".jrn")));
}

TEST_P(CardSaveFailureTest, AChangeNotWrittenIsNamedWithItsFileAndTheStoredCardStays) {
    fillRequired();
    save();
    ASSERT_EQ(form->lblPosizione->text(), QStringLiteral("1")) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QByteArray before = kvtest::readFile(archive);
    ASSERT_FALSE(before.isEmpty());
    RecordBinding::setText(named(GetParam().changed), QStringLiteral("Cambiato"));
    messages.clear();
    kvtest::ArchiveCalls calls;
    failWrites(calls);
    save();
    expectNotSavedMessage();
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(kvtest::readFile(archive), before);
}

// A card written to the disk whose journal's removal the system did not confirm
// (the folder's sync refused once the journal is gone) is saved: the form goes on
// as after a save, and the user is told, with OK alone, that the card is in the
// file but a power cut could still take it back.
TEST_P(CardSaveFailureTest, ACardWhoseSaveTheSystemDidNotConfirmIsSavedAndTold) {
    fillRequired();
    const QString journal = archive + QStringLiteral(".jrn");
    kvtest::ArchiveCalls calls;
    auto removed = std::make_shared<bool>(false);
    calls.calls().unlink = [journal, removed](const char* name) {
        const int r = ::unlink(name);
        if (r == 0 && QFile::decodeName(name) == journal) *removed = true;
        return r;
    };
    calls.calls().fsync = [removed](int fd) {
        struct ::stat st {};
        if (*removed && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            *removed = false;
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    save();
    // The notice first; then whatever the form says after any save.
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.front().kind, Messages::Kind::Notice);
    EXPECT_EQ(messages.shown.front().text, unconfirmedSaveText(archive));
    for (const QString& text : messages.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("non \u00e8 stato"))) << text.toStdString();
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_GT(QFile(archive).size(), 0);
    EXPECT_FALSE(QFile::exists(journal));
}

INSTANTIATE_TEST_SUITE_P(CardForms, CardSaveFailureTest, ::testing::ValuesIn(saveFailureCases()),
                         [](const ::testing::TestParamInfo<SaveFailureCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
