// Every whole-file save of the program (settings, exports, PDF, XML, logo,
// password) in a folder that does not allow writing, on a full disk and past the
// limit on file sizes: the user is told in Italian what was not saved, in which
// file and why it may have failed, never the system's own text, and the
// previous file stays as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <functional>
#include <memory>
#include <tuple>

#include "app/cambiapassword.h"
#include "common/ini_file.h"
#include "common/save_file.h"
#include "dialogs/aliquoteiva.h"
#include "dialogs/logo.h"
#include "dialogs/numerazionedoc.h"
#include "dialogs/numerazionexml.h"
#include "common/program_folder.h"
#include "documents/ddt.h"
#include "einvoice/fatturexml.h"
#include "einvoice/xml/invoice_xml.h"
#include "registries/expclienti.h"
#include "shortdocs/breve_dialogs.h"
#include "shortdocs/breve_form.h"
#include "shortdocs/breve_record.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "ui/reports/list_print.h"
#include "ui/reports/report_output.h"

using namespace kv;

namespace {

// A command that replaces a file of the program folder as a whole.
struct SaveSite {
    const char* name;
    const char* file;
    // What the message of a failed save says first, in the command's own words.
    const char* lead;
    // Runs the command, whose save fails (`fails`) or replaces the file; checks
    // that the command then goes on as after a failure or after a save.
    std::function<void(kvtest::MessageRecorder&, bool fails)> save;
    // Puts in place what the command needs (the file's previous content included).
    std::function<void(const QString& path)> prepare;
};

// Shows a settings dialog, with its caller token when it takes one, and presses
// "Applica".
template <class D>
void applyDialog(bool fails, const std::function<void(D&)>& token = {}) {
    D d(nullptr);
    if (token) token(d);
    d.show();
    QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    // A failure keeps the dialog for another try; a save closes it.
    EXPECT_EQ(d.isVisible(), fails);
}

template <class D>
std::function<void(D&)> token(const QString& text) {
    return [text](D& d) { d.lblMemory->setText(text); };
}

void closeForm(QWidget* form) {
    form->show();
    form->close();
    EXPECT_FALSE(form->isVisible());  // the form closes all the same
}

std::vector<SaveSite> saveSites() {
    return {
        {"Esportazione",
         "Clienti.xls",
         "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia "
         "gi\u00e0 aperto.",
         [](kvtest::MessageRecorder& messages, bool fails) {
             TfrmExpClienti d(nullptr);
             d.show();
             messages.answers = {true, false};
             QTest::mouseClick(d.cmdEsporta, Qt::LeftButton);
             // The question, then the failure; or the notice of the save, then
             // the offer to open the file written.
             EXPECT_EQ(messages.shown.size(), fails ? 2u : 3u) << messages.texts().join(QLatin1Char('|')).toStdString();
         },
         {}},
        {"Pdf",
         "Elenco.pdf",
         "Attenzione: non \u00e8 stato possibile creare il file PDF \"Elenco.pdf\".",
         [](kvtest::MessageRecorder& messages, bool fails) {
             messages.answers = {false};
             EXPECT_EQ(
                 ReportOutput::exportPdf(ListPrint::pages(QStringLiteral("Elenco"), {QStringLiteral("riga")}).value(),
                                         QStringLiteral("Elenco.pdf"), {QStringLiteral("Elenco"), QString()}, nullptr),
                 fails ? ReportOutput::PdfExport::Failed : ReportOutput::PdfExport::Kept);
         },
         {}},
        {"FileXml",
         "IT01234567890_00001.xml",
         "Attenzione: non \u00e8 stato possibile creare il file XML \"IT01234567890_00001.xml\".",
         [](kvtest::MessageRecorder&, bool fails) {
             // What the invoice form shows of a failed write.
             QString error;
             EXPECT_EQ(einvoice::saveInvoiceXmlFile(ProgramFolder::file(QStringLiteral("IT01234567890_00001.xml")),
                                                    "<p:FatturaElettronica/>", &error),
                       !fails);
             if (fails) Messages::warning(error);
         },
         {}},
        {"Logo",
         "Logo.bmp",
         "Attenzione: non \u00e8 stato possibile salvare il logo nel file \"Logo.bmp\".",
         [](kvtest::MessageRecorder&, bool fails) { applyDialog<TfrmLogo>(fails); },
         {}},
        {"AliquoteIva",
         "Dorvessa.ini",
         "Attenzione: non \u00e8 stato possibile salvare le aliquote IVA nel file \"Dorvessa.ini\".",
         [](kvtest::MessageRecorder&, bool fails) { applyDialog<TfrmAliquoteIva>(fails); },
         {}},
        {"NumerazioneLavoro",
         "Kavelto.ini",
         "Attenzione: non \u00e8 stato possibile salvare l'inizio della numerazione nel file \"Kavelto.ini\".",
         [](kvtest::MessageRecorder&, bool fails) {
             applyDialog<TfrmNumerazioneDoc>(fails, token<TfrmNumerazioneDoc>(QStringLiteral("preventivi")));
         },
         {}},
        {"NumerazioneFatture",
         "Dorvessa.ini",
         "Attenzione: non \u00e8 stato possibile salvare l'inizio della numerazione delle fatture nel file "
         "\"Dorvessa.ini\".",
         [](kvtest::MessageRecorder&, bool fails) {
             applyDialog<TfrmNumerazioneXML>(fails, token<TfrmNumerazioneXML>(QStringLiteral("fatture")));
         },
         {}},
        {"NumerazioneDocumenti30",
         "Numerazione.ini",
         "Attenzione: non \u00e8 stato possibile salvare il numero iniziale nel file \"Numerazione.ini\".",
         [](kvtest::MessageRecorder&, bool fails) {
             applyDialog<TfrmNumerazione_PB>(fails, token<TfrmNumerazione_PB>(breveTwin(BreveKind::DDT).token));
         },
         {}},
        // The issuing business of the invoice form, written when the form closes
        // after an edit.
        {"DittaEmittenteFatture",
         "Dorvessa.ini",
         "Attenzione: non \u00e8 stato possibile salvare i dati della Ditta emittente nel file \"Dorvessa.ini\".",
         [](kvtest::MessageRecorder&, bool) {
             auto* form = Forms::get<TfrmFattureXML>();
             form->show();
             QTest::keyClicks(form->txtComuneDitta, QStringLiteral("Bologna"));
             closeForm(form);
         },
         {}},
        {"VenditoreDocumenti50",
         "Dorvessa.ini",
         "Attenzione: non \u00e8 stato possibile salvare i dati della Ditta emittente nel file \"Dorvessa.ini\".",
         [](kvtest::MessageRecorder&, bool) { closeForm(Forms::get<TfrmDDT>()); },
         {}},
        {"DittaEmittenteDocumenti30",
         "Numerazione.ini",
         "Attenzione: non \u00e8 stato possibile salvare i dati della Ditta emittente nel file "
         "\"Numerazione.ini\".",
         [](kvtest::MessageRecorder&, bool) { closeForm(breveForm(BreveKind::DDT)); },
         {}},
        {"Password", "unins000.dll",
         "Attenzione: si \u00e8 verificato un errore durante la procedura di modifica della password. Si consiglia di "
         "reinstallare il software.",
         [](kvtest::MessageRecorder&, bool fails) {
             auto* form = Forms::get<TfrmCambiaPassword>();
             form->show();
             form->txtPasswordOld->setText(QStringLiteral("vecchia"));
             form->txtPasswordNew->setText(QStringLiteral("nuova"));
             form->txtConferma->setText(QStringLiteral("nuova"));
             QTest::mouseClick(form->cmdOK, Qt::LeftButton);
             EXPECT_EQ(form->isVisible(), fails);  // a failure keeps the form for another try
         },
         [](const QString& path) {
             ASSERT_TRUE(IniFile(path).writeString(QStringLiteral("Accesso"), QStringLiteral("Valore"),
                                                   QStringLiteral("595A470C4B94A6")));  // "VECCHIA" scrambled
         }},
    };
}

using SaveCase = std::tuple<SaveSite, SaveFault>;

class SaveFailureTest : public kvtest::UiTest, public ::testing::WithParamInterface<SaveCase> {
protected:
    void TearDown() override {
        setSaveFileFault(nullptr);
        UiTest::TearDown();
    }
    const SaveSite& site() const { return std::get<0>(GetParam()); }
};

TEST_P(SaveFailureTest, SaysWhatWasNotSavedWhereAndWhy) {
    const QString path = file(QLatin1String(site().file));
    if (site().prepare)
        ASSERT_NO_FATAL_FAILURE(site().prepare(path));
    else
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path, "; contenuto precedente\r\n"));
    const QByteArray before = kvtest::readFile(path);

    // Only the files of the program folder fail; a private copy elsewhere is written.
    const SaveFault fault = std::get<1>(GetParam());
    const QString folder = dir.path();
    setSaveFileFault([fault, folder](const QString& p) { return p.startsWith(folder) ? fault : SaveFault::None; });
    site().save(messages, true);
    setSaveFileFault(nullptr);

    // The one failure (after the command's question, where it asks one).
    const QStringList failures = messages.texts().filter(QString::fromUtf8("non \u00e8 stato scritto"));
    ASSERT_EQ(failures.size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    const QString message = failures.front();
    EXPECT_EQ(message, saveFailedText(QString::fromUtf8(site().lead), path));
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path)));
    // A file that would have grown past the limit on file sizes names that
    // limit alone; any other failure the usual causes.
    const bool limit = fault == SaveFault::FileSizeLimit;
    EXPECT_EQ(message.contains(fileSizeLimitText()), limit) << message.toStdString();
    for (const char* cause : {"aperto in un altro programma", "non consente la scrittura", "il disco \u00e8 pieno"})
        EXPECT_EQ(message.contains(QString::fromUtf8(cause)), !limit) << cause;
    EXPECT_FALSE(message.contains(qt_error_string(EFBIG))) << message.toStdString();
    for (const char* system : {"Permission denied", "No space left on device"})
        EXPECT_FALSE(message.contains(QLatin1String(system))) << system;
    EXPECT_EQ(kvtest::readFile(path), before);
}

// The new file took the old one's place, but the system did not put its folder on
// the disk: the command goes on as after a save, and the user is told, with OK
// alone, that the file holds the new content but that a power cut could still
// take it back, never that the file was not written.
class UnconfirmedSaveTest : public kvtest::UiTest, public ::testing::WithParamInterface<SaveSite> {
protected:
    void TearDown() override {
        setSaveFileFault(nullptr);
        UiTest::TearDown();
    }
};

TEST_P(UnconfirmedSaveTest, TellsTheStateAsItIsAndGoesOnAsAfterASave) {
    const SaveSite& site = GetParam();
    const QString path = file(QLatin1String(site.file));
    if (site.prepare)
        ASSERT_NO_FATAL_FAILURE(site.prepare(path));
    else
        ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(path, "; contenuto precedente\r\n"));
    const QByteArray before = kvtest::readFile(path);

    const QString folder = dir.path();
    setSaveFileFault(
        [folder](const QString& p) { return p.startsWith(folder) ? SaveFault::FolderSyncFails : SaveFault::None; });
    site.save(messages, false);
    setSaveFileFault(nullptr);

    EXPECT_NE(kvtest::readFile(path), before);
    int notices = 0;
    for (const auto& m : messages.shown) {
        EXPECT_FALSE(m.text.contains(QString::fromUtf8("non \u00e8 stato scritto"))) << m.text.toStdString();
        if (m.text != unconfirmedSaveText(path)) continue;
        ++notices;
        EXPECT_EQ(m.kind, Messages::Kind::Notice);
    }
    EXPECT_EQ(notices, 1) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(
        unconfirmedSaveText(path).contains(QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"')));
}

INSTANTIATE_TEST_SUITE_P(EverySave, UnconfirmedSaveTest, ::testing::ValuesIn(saveSites()),
                         [](const ::testing::TestParamInfo<SaveSite>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(EverySave, SaveFailureTest,
                         ::testing::Combine(::testing::ValuesIn(saveSites()),
                                            ::testing::Values(SaveFault::ReadOnlyFolder, SaveFault::DiskFull,
                                                              SaveFault::FileSizeLimit)),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                             const SaveFault fault = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) +
                                    (fault == SaveFault::DiskFull        ? "_DiscoPieno"
                                     : fault == SaveFault::FileSizeLimit ? "_LimiteDimensioneFile"
                                                                         : "_CartellaProtetta");
                         });

}  // namespace
