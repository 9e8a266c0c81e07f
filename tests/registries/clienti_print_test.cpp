// The customer card print, preview and PDF, from what the card form shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "registries/clienti.h"
#include "registries/expclienti.h"
#include "registries/ricontatta.h"
#include "registries/trovaclienti.h"
#include "registries/clienti_record.h"
#include "support/print_recorder.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

using namespace kv;

namespace {

class ClientiPrintTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        f = Forms::get<TfrmClienti>();
        f->show();
    }
    TfrmClienti* f = nullptr;
    kvtest::PrintRecorder printer;
};

QString value(const Page& p, int n) { return p.text(QStringLiteral("txtCampo%1").arg(n, 2, 10, QLatin1Char('0'))); }
QString caption(const Page& p, int n) { return p.text(QStringLiteral("titCampo%1").arg(n, 2, 10, QLatin1Char('0'))); }

TEST_F(ClientiPrintTest, AnEmptyCardPrintsCaptionsAndEmptyValues) {
    QTest::mouseClick(f->cmdStampa, Qt::LeftButton);
    ASSERT_EQ(printer.printed.size(), 1u);
    const PageModel& m = printer.printed[0].pages;
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_EQ(m.orientation, QPageLayout::Portrait);
    const Page& p = m.pages[0];
    EXPECT_EQ(p.text(QStringLiteral("txtTitolo")), QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"));
    const char* captions[] = {"Cognome e nome:",
                              "Data di nascita:",
                              "Comune di nascita:",
                              "Codice Destinatario:",
                              "Telefono preferenziale:",
                              "Indirizzo di residenza:",
                              "Comune di residenza:",
                              "Denominazione Ditta:",
                              "Tel. casa:",
                              "Tel. ufficio:",
                              "Tel. cellulare:",
                              "Indirizzo PEC:",
                              "E-mail:",
                              "Codice fiscale:",
                              "Partita IVA:",
                              "Carta di credito:",
                              "IBAN:",
                              "Tipo veicolo:",
                              "Marca e modello:",
                              "Targa:",
                              "Data immatricolazione:",
                              "Alimentazione:",
                              "Questioni in sospeso:",
                              "Note:"};
    for (int n = 1; n <= 24; ++n) {
        EXPECT_EQ(caption(p, n), QLatin1String(captions[n - 1])) << n;
        if (n == 16)
            EXPECT_EQ(value(p, n), QStringLiteral("N.   -  Scadenza: "));
        else if (n == 21)
            EXPECT_EQ(value(p, n), QStringLiteral("  -  Telaio: "));
        else if (n == 1 || n == 3 || n == 7)
            EXPECT_TRUE(value(p, n).trimmed().isEmpty()) << n;
        else
            EXPECT_EQ(value(p, n), QString()) << n;
    }
    EXPECT_EQ(p.text(QStringLiteral("txtCalce")),
              QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:00"));
}

TEST_F(ClientiPrintTest, TheCardOnScreenIsPreviewedAndItsCardNumberMasked) {
    f->txtCognome->setText(QStringLiteral(" Rossi "));
    f->txtNome->setText(QStringLiteral("Mario"));
    f->txtComuneNasc->setText(QStringLiteral("Como"));
    f->txtProvNasc->setEditText(QStringLiteral("CO"));
    f->txtCarta->setText(QStringLiteral("4111111111111111"));
    f->txtScadeCarta->setText(QStringLiteral("12/2030"));
    f->txtImmatricolazione->setText(QStringLiteral("2015"));
    f->txtColore->setText(QStringLiteral("ZFA123"));
    f->txtNote->setText(QStringLiteral("[urgente] <b>"));
    QTest::mouseClick(f->cmdAnteprima, Qt::LeftButton);
    ASSERT_EQ(printer.previewed.size(), 1u);
    const Page& p = printer.previewed[0].pages.pages[0];
    EXPECT_EQ(value(p, 1), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(value(p, 3), QStringLiteral("Como CO"));
    EXPECT_EQ(value(p, 16), QStringLiteral("N. ************1111  -  Scadenza: 12/2030"));
    EXPECT_EQ(value(p, 21), QStringLiteral("2015  -  Telaio: ZFA123"));
    EXPECT_EQ(value(p, 24), QStringLiteral("[urgente] <b>"));
    EXPECT_TRUE(printer.printed.empty());
}

TEST_F(ClientiPrintTest, PdfIsWrittenReadableAndOfferedForOpening) {
    f->txtCognome->setText(QStringLiteral("Bianchi"));
    f->txtNome->setText(QStringLiteral("Anna"));
    f->txtCodFisc->setText(QStringLiteral("BNCNNA80H45L219Z"));
    f->txtMarca->setText(QStringLiteral("Fiat Panda"));
    f->txtTarga->setText(QStringLiteral("AB123CD"));
    f->txtCarta->setText(QStringLiteral("5500000000000004"));
    f->txtNote->setText(QString::fromUtf8("Nota [urgente] citt\u00e0"));
    const QString path = file(QStringLiteral("Cliente.pdf"));
    messages.answers = {true};
    QTest::mouseClick(f->cmdPDF, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8("L'esportazione della scheda in PDF \u00e8 terminata con "
                                                              "successo.\r\n\r\nIl file \u00e8 stato salvato in:\r\n") +
                                            path + QStringLiteral("\r\n\r\nSi vuole aprire il file?")});
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(path));

    const QString text = kvtest::pdfText(path, {QStringLiteral("-layout")});
    for (const char* s :
         {"SCHEDA ANAGRAFICA CLIENTE", "Bianchi Anna", "BNCNNA80H45L219Z", "Fiat Panda", "AB123CD",
          "N. ************0004", "Nota [urgente] citt\u00e0", "Stampa eseguita in data 12/12/2026 alle ore 10:30:00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("5500000000000004")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Codice fiscale:\\s+BNCNNA80H45L219Z"))))
        << text.toStdString();
    const QString info = kvtest::pdfInfo(path);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Scheda informativa\\n"))));

    // A second export replaces the file without asking; No leaves it unopened.
    f->txtNome->setText(QStringLiteral("Luisa"));
    messages.answers = {false};
    QTest::mouseClick(f->cmdPDF, Qt::LeftButton);
    EXPECT_EQ(shell.opened.size(), 1u);
    EXPECT_TRUE(kvtest::pdfText(path).contains(QStringLiteral("Bianchi Luisa")));
}

// A card archive of three customers, two of them to re-contact.
void writeArchive(const QString& path) {
    const RecordLayout& l = clientiLayout();
    std::vector<Record> cards;
    const char* names[][3] = {{"Rossi", "Mario", "S\u00ec"}, {"Verdi", "Anna", "No"}, {"Bianchi", "Luca", "S\u00ec"}};
    for (const auto& n : names) {
        Record r(l);
        r.set(QStringLiteral("Cognome"), QString::fromUtf8(n[0]));
        r.set(QStringLiteral("Nome"), QString::fromUtf8(n[1]));
        r.set(QStringLiteral("Ricontatta"), QString::fromUtf8(n[2]));
        r.set(QStringLiteral("Questioni"), QStringLiteral("richiamare"));
        cards.push_back(r);
    }
    kvtest::writeArchive(path, cards);
}

TEST_F(ClientiPrintTest, SearchAndRecontactListsPrintTheirLinesInOrder) {
    writeArchive(file(QStringLiteral("Clienti.pro")));
    kvtest::answerDialog<TfrmTrovaClienti>(modal, [](TfrmTrovaClienti* d) {
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdTrova, Qt::LeftButton);
    kvtest::answerDialog<TfrmRicontatta>(modal,
                                         [](TfrmRicontatta* d) { QTest::mouseClick(d->btnStampa, Qt::LeftButton); });
    QTest::mouseClick(f->cmdRicontatta, Qt::LeftButton);
    ASSERT_EQ(printer.printed.size(), 2u);
    const Page& search = printer.printed[0].pages.pages[0];
    EXPECT_EQ(printer.printed[0].pages.orientation, QPageLayout::Landscape);
    EXPECT_EQ(search.text(QStringLiteral("txtTitolo")), QStringLiteral("Riepilogo clienti"));
    const QStringList lines = search.text(QStringLiteral("txtRiepilogo")).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Bianchi Luca")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Verdi Anna")));
    const Page& list = printer.printed[1].pages.pages[0];
    EXPECT_EQ(list.text(QStringLiteral("txtTitolo")), QStringLiteral("Riepilogo clienti da ricontattare"));
    EXPECT_EQ(list.text(QStringLiteral("txtRiepilogo")).split(QLatin1Char('\n')).size(), 2);
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(ClientiPrintTest, HelpPagesOfTheCardAndTheExport) {
    QString title, text;
    const auto readHelp = kvtest::readHelp(title, text);
    modal.scripts.push_back(readHelp);
    QTest::mouseClick(f->cmdGuida, Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Applicazione Anagrafica Clienti."));
    const QStringList paragraphs = text.split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(paragraphs.size(), 10);
    EXPECT_TRUE(paragraphs[0].startsWith(QString::fromUtf8("L'applicazione Anagrafica Clienti \u00e8 utile")));
    EXPECT_TRUE(paragraphs[1].contains(QStringLiteral("l'indirizzo di residenza, il Codice Destinatario")));
    EXPECT_TRUE(paragraphs[9].endsWith(QStringLiteral("esportato in un file di Microsoft Excel.")));

    kvtest::answerDialog<TfrmExpClienti>(modal, [&](TfrmExpClienti* d) {
        modal.scripts.push_front(readHelp);
        QTest::mouseClick(d->cmdGuida, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdEsporta, Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Esportazione archivio clienti in Microsoft Excel."));
    const QStringList exportHelp = text.split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(exportHelp.size(), 3);
    EXPECT_TRUE(exportHelp[1].contains(QStringLiteral("crea in tempo reale un file in formato XLS")));
    EXPECT_EQ(modal.unexpected, 0);
}

}  // namespace
