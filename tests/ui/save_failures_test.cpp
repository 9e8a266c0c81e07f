// Every whole-file save of the program (settings, exports, PDF, XML, logo,
// password) in a folder that does not allow writing and on a full disk: the user
// is told in Italian what was not saved, in which file and why it may have
// failed, never the system's own text, and the previous file stays as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <tuple>

#include "app/cambiapassword.h"
#include "app/crypt.h"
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
    // What the message says first, in the command's own words.
    const char* lead;
    // Runs the command; returns what the user is told.
    std::function<QString(kvtest::MessageRecorder&)> save;
    // Puts in place what the command needs (the file's previous content included).
    std::function<void(const QString& path)> prepare;
};

// The one message the command showed.
QString shown(const kvtest::MessageRecorder& messages) {
    EXPECT_EQ(messages.shown.size(), 1u) << messages.texts().join(QLatin1Char('|')).toStdString();
    return messages.last();
}

// Shows a settings dialog, with its caller token when it takes one, and presses
// "Applica".
template <class D>
QString applyDialog(const kvtest::MessageRecorder& messages, const std::function<void(D&)>& token = {}) {
    D d(nullptr);
    if (token) token(d);
    d.show();
    QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());  // the dialog stays for another try
    return shown(messages);
}

template <class D>
std::function<void(D&)> token(const QString& text) {
    return [text](D& d) { d.lblMemory->setText(text); };
}

QString closeForm(QWidget* form, const kvtest::MessageRecorder& messages) {
    form->show();
    form->close();
    EXPECT_FALSE(form->isVisible());  // the form closes all the same
    return shown(messages);
}

std::vector<SaveSite> saveSites() {
    return {
        {"Esportazione",
         "Clienti.xls",
         "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia "
         "gi\u00e0 aperto.",
         [](kvtest::MessageRecorder& messages) {
             TfrmExpClienti d(nullptr);
             d.show();
             messages.answers = {true};
             QTest::mouseClick(d.cmdEsporta, Qt::LeftButton);
             EXPECT_EQ(messages.shown.size(), 2u);  // the question, then the failure
             return messages.last();
         },
         {}},
        {"Pdf",
         "Elenco.pdf",
         "Attenzione: non \u00e8 stato possibile creare il file PDF \"Elenco.pdf\".",
         [](kvtest::MessageRecorder& messages) {
             EXPECT_EQ(
                 ReportOutput::exportPdf(ListPrint::pages(QStringLiteral("Elenco"), {QStringLiteral("riga")}),
                                         QStringLiteral("Elenco.pdf"), {QStringLiteral("Elenco"), QString()}, nullptr),
                 ReportOutput::PdfExport::Failed);
             return shown(messages);
         },
         {}},
        {"FileXml",
         "IT01234567890_00001.xml",
         "Attenzione: non \u00e8 stato possibile creare il file XML \"IT01234567890_00001.xml\".",
         [](kvtest::MessageRecorder&) {
             // What the invoice form shows of a failed write.
             QString error;
             EXPECT_FALSE(einvoice::saveInvoiceXmlFile(ProgramFolder::file(QStringLiteral("IT01234567890_00001.xml")),
                                                       "<p:FatturaElettronica/>", &error));
             return error;
         },
         {}},
        {"Logo",
         "Logo.bmp",
         "Attenzione: non \u00e8 stato possibile salvare il logo nel file \"Logo.bmp\".",
         [](kvtest::MessageRecorder& messages) { return applyDialog<TfrmLogo>(messages); },
         {}},
        {"AliquoteIva",
         "Dorvessa.ini",
         "Attenzione: non \u00e8 stato possibile salvare le aliquote IVA nel file \"Dorvessa.ini\".",
         [](kvtest::MessageRecorder& messages) { return applyDialog<TfrmAliquoteIva>(messages); },
         {}},
        {"NumerazioneLavoro",
         "Kavelto.ini",
         "Attenzione: non \u00e8 stato possibile salvare l'inizio della numerazione nel file \"Kavelto.ini\".",
         [](kvtest::MessageRecorder& messages) {
             return applyDialog<TfrmNumerazioneDoc>(messages, token<TfrmNumerazioneDoc>(QStringLiteral("preventivi")));
         },
         {}},
        {"NumerazioneFatture",
         "Dorvessa.ini",
         "Attenzione: non \u00e8 stato possibile salvare l'inizio della numerazione delle fatture nel file "
         "\"Dorvessa.ini\".",
         [](kvtest::MessageRecorder& messages) {
             return applyDialog<TfrmNumerazioneXML>(messages, token<TfrmNumerazioneXML>(QStringLiteral("fatture")));
         },
         {}},
        {"NumerazioneDocumenti30",
         "Numerazione.ini",
         "Attenzione: non \u00e8 stato possibile salvare il numero iniziale nel file \"Numerazione.ini\".",
         [](kvtest::MessageRecorder& messages) {
             return applyDialog<TfrmNumerazione_PB>(messages,
                                                    token<TfrmNumerazione_PB>(breveTwin(BreveKind::DDT).token));
         },
         {}},
        // The issuing business of the invoice form, written when the form closes
        // after an edit.
        {"DittaEmittenteFatture",
         "Dorvessa.ini",
         "Attenzione: non \u00e8 stato possibile salvare i dati della Ditta emittente nel file \"Dorvessa.ini\".",
         [](kvtest::MessageRecorder& messages) {
             auto* form = Forms::get<TfrmFattureXML>();
             form->show();
             QTest::keyClicks(form->txtComuneDitta, QStringLiteral("Bologna"));
             return closeForm(form, messages);
         },
         {}},
        {"VenditoreDocumenti50",
         "Dorvessa.ini",
         "Attenzione: non \u00e8 stato possibile salvare i dati della Ditta emittente nel file \"Dorvessa.ini\".",
         [](kvtest::MessageRecorder& messages) { return closeForm(Forms::get<TfrmDDT>(), messages); },
         {}},
        {"DittaEmittenteDocumenti30",
         "Numerazione.ini",
         "Attenzione: non \u00e8 stato possibile salvare i dati della Ditta emittente nel file "
         "\"Numerazione.ini\".",
         [](kvtest::MessageRecorder& messages) { return closeForm(breveForm(BreveKind::DDT), messages); },
         {}},
        {"Password", "unins000.dll",
         "Attenzione: si \u00e8 verificato un errore durante la procedura di modifica della password. Si consiglia di "
         "reinstallare il software.",
         [](kvtest::MessageRecorder& messages) {
             auto* form = Forms::get<TfrmCambiaPassword>();
             form->show();
             form->txtPasswordOld->setText(QStringLiteral("vecchia"));
             form->txtPasswordNew->setText(QStringLiteral("nuova"));
             form->txtConferma->setText(QStringLiteral("nuova"));
             QTest::mouseClick(form->cmdOK, Qt::LeftButton);
             EXPECT_TRUE(form->isVisible());  // the form stays for another try
             return shown(messages);
         },
         [](const QString& path) {
             ASSERT_TRUE(IniFile(path).writeString(QStringLiteral("Accesso"), QStringLiteral("Valore"),
                                                   CriptaPassword(QStringLiteral("VECCHIA"))));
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
    const QString message = site().save(messages);
    setSaveFileFault(nullptr);

    EXPECT_EQ(message, saveFailedText(QString::fromUtf8(site().lead), path));
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path)));
    for (const char* cause : {"aperto in un altro programma", "non consente la scrittura", "il disco \u00e8 pieno"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(cause))) << cause;
    for (const char* system : {"Permission denied", "No space left on device"})
        EXPECT_FALSE(message.contains(QLatin1String(system))) << system;
    EXPECT_EQ(kvtest::readFile(path), before);
}

INSTANTIATE_TEST_SUITE_P(EverySave, SaveFailureTest,
                         ::testing::Combine(::testing::ValuesIn(saveSites()),
                                            ::testing::Values(SaveFault::ReadOnlyFolder, SaveFault::DiskFull)),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == SaveFault::DiskFull ? "_DiscoPieno"
                                                                                    : "_CartellaProtetta");
                         });

}  // namespace
