// The spreadsheet exports of the two 50-line document archives, opened from
// their forms as the user opens them.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "documento_fixtures.h"
#include "documents/ddt.h"
#include "documents/expdocumento.h"
#include "documents/preventivi.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"

using namespace kv;
using kvtest::Fields;

namespace {

class ExpDocumentoTest : public kvtest::UiTest, public ::testing::WithParamInterface<DocumentoKind> {
protected:
    const DocumentoTwin& twin() const { return documentoTwin(GetParam()); }
    bool ddt() const { return GetParam() == DocumentoKind::DDT; }
    QString xls() const { return file(twin().exportFile); }
    TfrmDocumento* open() {
        TfrmDocumento* f = ddt() ? static_cast<TfrmDocumento*>(Forms::get<TfrmDDT>()) : Forms::get<TfrmPreventivi>();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    // Opens the export from the form and runs `act` on it.
    void openExport(TfrmDocumento* form, const std::function<void(TfrmExpDocumento*)>& act) {
        modal.scripts.push_back([&](QDialog* dlg) {
            auto* d = qobject_cast<TfrmExpDocumento*>(dlg);
            EXPECT_NE(d, nullptr);
            if (!d) return 0;
            EXPECT_EQ(QString::fromLatin1(d->metaObject()->className()),
                      ddt() ? QStringLiteral("kv::TfrmExpDDT") : QStringLiteral("kv::TfrmExpPreventivi"));
            d->show();
            EXPECT_EQ(d->windowTitle(), twin().exportCaption);
            act(d);
            return d->result();
        });
        QTest::mouseClick(form->cmdEsporta, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
    }
};

TEST_P(ExpDocumentoTest, OneRowPerDocumentUnderTheHeadersOfItsForm) {
    kvtest::writeDocuments(file(twin().archiveFile), {{{"Numero", "1"},
                                                       {"Data", "10/01/2026"},
                                                       {"Cognome", " Rossi "},
                                                       {"Nome", "Mario"},
                                                       {"ComuneRes", "Parma"},
                                                       {"ProvRes", "PR"},
                                                       {"Aspetto", "Scatole <grandi> & pacchi"},
                                                       {"Cura", "Mittente"},
                                                       {"Consegna", "12/01/2026"},
                                                       {"DescBene01", "not exported"}},
                                                      {{"Numero", "2"}, {"Cognome", "Verdi"}},
                                                      {{"Numero", "3"}}});
    TfrmDocumento* form = open();
    std::vector<QStringList> grid;
    openExport(form, [&](TfrmExpDocumento* d) {
        grid = kvtest::gridRows(d->grdRecords);
        // The notes are editable in the grid: the file gets the change.
        d->grdRecords->item(2, 10)->setText(QStringLiteral("da richiamare"));
        messages.answers = {true, true};
        QTest::mouseClick(d->cmdEsporta, Qt::LeftButton);
        QTest::mouseClick(d->cmdEsci, Qt::LeftButton);
    });
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[0].size(), 26);
    EXPECT_EQ((QStringList{grid[0][0], grid[1][0], grid[2][0]}), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(grid[0][3], QStringLiteral("Rossi Mario"));
    EXPECT_EQ(grid[0][7], QStringLiteral("Parma PR"));
    EXPECT_EQ(grid[0][9], QStringLiteral("Scatole <grandi> & pacchi"));
    EXPECT_EQ(grid[0][22], QStringLiteral("Mittente"));
    EXPECT_EQ(grid[0][25], QStringLiteral("12/01/2026"));
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(xls()));

    const kvtest::ExportedTable t = kvtest::readExportedTable(xls());
    EXPECT_TRUE(t.raw.startsWith(QStringLiteral("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" ")));
    EXPECT_TRUE(t.raw.contains(ddt() ? QStringLiteral("<x:Name>Riepilogo DDT</x:Name>")
                                     : QStringLiteral("<x:Name>Riepilogo Preventivi</x:Name>")));
    // Cells are escaped.
    EXPECT_TRUE(t.raw.contains(QStringLiteral("Scatole &lt;grandi&gt; &amp; pacchi")));
    EXPECT_TRUE(t.raw.contains(
        QStringLiteral("width=400>") +
        (ddt() ? QStringLiteral("Aspetto esteriore dei beni") : QStringLiteral("Oggetto del preventivo")) +
        QStringLiteral("</td>")));
    const QStringList common{"Data emissione",
                             "Cliente",
                             "Denominazione Ditta",
                             "Telefono preferenziale",
                             "Via/Piazza e numero civico",
                             "Comune di residenza",
                             "Codice fiscale"};
    const QStringList pre{"Preventivo n."}, ddtNumber{"DDT n."};
    const QStringList estimateTail{"Note",
                                   "Termine di consegna concordato",
                                   "Luogo di consegna",
                                   QString::fromUtf8("Modalit\u00e0 di pagamento"),
                                   "Prezzo totale",
                                   "Acconto",
                                   "Saldo",
                                   "Vettore",
                                   "Garanzie",
                                   "Servizi esclusi",
                                   "Trasporto",
                                   "Assistenza",
                                   "Orari apertura",
                                   "Montaggio",
                                   "Persona di contatto",
                                   "Scadenza preventivo"};
    const QStringList ddtTail{"Note",
                              "Numero colli",
                              "Luogo di destinazione",
                              QString::fromUtf8("Modalit\u00e0 di pagamento"),
                              "Prezzo totale",
                              "Acconto",
                              "Saldo",
                              "Vettore",
                              "Causale del trasporto",
                              "Riferimenti",
                              "Peso dei beni",
                              "Porto (franco/assegnato)",
                              "Trasporto a cura di",
                              "Persone a bordo",
                              "Data e ora inizio trasporto",
                              "Data e ora consegna merce"};
    const QStringList headers = (ddt() ? ddtNumber : pre) + common +
                                QStringList{ddt() ? "Aspetto esteriore dei beni" : "Oggetto del preventivo"} +
                                (ddt() ? ddtTail : estimateTail);
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[0], headers);
    EXPECT_EQ(t.rows[1].size(), 25);
    EXPECT_EQ(t.rows[1][0], QStringLiteral("1"));
    EXPECT_EQ(t.rows[2][2], QStringLiteral("Verdi"));  // an empty first name leaves no blank
    EXPECT_EQ(t.rows[3][9], QStringLiteral("da richiamare"));
}

TEST_P(ExpDocumentoTest, TheHelpNamesTheFileAndAMissingArchiveIsCreated) {
    TfrmDocumento* form = open();
    QString title, text;
    openExport(form, [&](TfrmExpDocumento* d) {
        modal.scripts.push_back(kvtest::readHelp(title, text));
        QTest::mouseClick(d->cmdGuida, Qt::LeftButton);
        QTest::mouseClick(d->cmdEsci, Qt::LeftButton);
    });
    EXPECT_EQ(title, ddt() ? QStringLiteral("Esportazione archivio DDT in Microsoft Excel.")
                           : QStringLiteral("Esportazione archivio preventivi in Microsoft Excel."));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Il pulsante Esporta archivio consente di esportare")));
    // The transport document's file is also the 30-line export's: its help says so.
    EXPECT_EQ(text.contains(QStringLiteral("DDT brevi")), ddt());
    EXPECT_TRUE(QFile::exists(file(twin().archiveFile)));
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(BothForms, ExpDocumentoTest, ::testing::Values(DocumentoKind::DDT, DocumentoKind::Preventivi),
                         [](const ::testing::TestParamInfo<DocumentoKind>& info) {
                             return std::string(info.param == DocumentoKind::DDT ? "DDT" : "Preventivi");
                         });

}  // namespace
