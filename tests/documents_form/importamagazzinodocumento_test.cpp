// The warehouse-article imports of the two 50-line document forms, opened by a
// line's import button as the user opens them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "common/archive.h"
#include "common/ini_file.h"
#include "dialogs/settings_files.h"
#include "documento_fixtures.h"
#include "documents/ddt.h"
#include "documents/importamagazzinodocumento.h"
#include "documents/preventivi.h"
#include "registries/magazzino_record.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/forms.h"

using namespace kv;
using kvtest::Fields;

namespace {

class ImportaMagazzinoDocumentoTest : public kvtest::UiTest, public ::testing::WithParamInterface<DocumentoKind> {
protected:
    bool ddt() const { return GetParam() == DocumentoKind::DDT; }
    QString warehouse() const { return file(QStringLiteral("Magazzino.pro")); }
    TfrmDocumento* open() {
        TfrmDocumento* f = ddt() ? static_cast<TfrmDocumento*>(Forms::get<TfrmDDT>()) : Forms::get<TfrmPreventivi>();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    Record article(qint64 k) const {
        Archive a(warehouse(), magazzinoLayout());
        Record r(magazzinoLayout());
        EXPECT_TRUE(a.read(k, r));
        return r;
    }
    // Shows the page of `line`, presses its import button and lets `script` act
    // on the dialog.
    void importInto(TfrmDocumento* f, int line, const std::function<void(TfrmImportaMagazzinoDoc*)>& script) {
        QTest::mouseClick(f->btnBeni, Qt::LeftButton);
        for (int p = 1; p < documentoPageOfLine(line); ++p) QTest::mouseClick(f->btnAvanti, Qt::LeftButton);
        modal.scripts.push_back([script](QDialog* d) {
            auto* dlg = qobject_cast<TfrmImportaMagazzinoDoc*>(d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg) return 0;
            dlg->show();
            script(dlg);
            const int result = dlg->result();
            dlg->hide();
            return result;
        });
        QTest::mouseClick(f->impLinea[static_cast<size_t>(line - 1)], Qt::LeftButton);
        EXPECT_EQ(modal.opened, QStringList{ddt() ? QStringLiteral("kv::TfrmImportaMagazzinoDDT")
                                                  : QStringLiteral("kv::TfrmImportaMagazzinoPre")});
        EXPECT_EQ(modal.unexpected, 0);
        modal.opened.clear();
        kvtest::settle();
    }
};

TEST_P(ImportaMagazzinoDocumentoTest, TheStockOfTheChosenArticleDropsAndItsLineReceivesIt) {
    const Fields pads{{"Codice", "PAST-01"}, {"Descrizione", "Pastiglie freno"},
                      {"Prezzo", "35,00"},   {"PercIva", "22"},
                      {"Giacenza", "5"},     {"Costo", "20,00"}};
    kvtest::writeRecords(warehouse(), magazzinoLayout(),
                         {pads,
                          pads,
                          {{"Codice", "FILT-01"},
                           {"Descrizione", "Filtro olio"},
                           {"Prezzo", "12,50"},
                           {"PercIva", "10"},
                           {"Giacenza", "7"},
                           {"Costo", "10,00"}}});
    TfrmDocumento* f = open();
    f->txtQuant[36]->setText(QStringLiteral("4"));
    f->txtEsenz[36]->setText(QStringLiteral("N1"));
    f->txtPrezzoTot[36]->setText(QStringLiteral("9,00"));
    importInto(f, 37, [&](TfrmImportaMagazzinoDoc* d) {
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("linea37"));
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        ASSERT_EQ(d->lstRecords->count(), 3);
        // Both forms keep the list sorted by its text.
        EXPECT_TRUE(d->lstRecords->item(0)->text().startsWith(QStringLiteral("FILT-01")));
        const int second = 2;
        ASSERT_EQ(d->lstRecords->item(second - 1)->text(), d->lstRecords->item(second)->text());
        // The second of the two alike lines is the second record.
        d->lstRecords->setCurrentRow(second);
        EXPECT_EQ(d->lblPosizione->text(), QStringLiteral("2"));
        d->txtQuant->setFocus();
        d->txtQuant->selectAll();
        QTest::keyClicks(d->txtQuant, QStringLiteral("2"));
        QTest::mouseClick(d->btnAggiorna, Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    });
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(article(2).get(QStringLiteral("Giacenza")), QStringLiteral("3"));
    EXPECT_EQ(article(1).get(QStringLiteral("Giacenza")), QStringLiteral("5"));
    EXPECT_EQ(f->txtDescBene[36]->text(), QStringLiteral("Pastiglie freno"));
    EXPECT_EQ(f->txtPrezzoUni[36]->text(), QStringLiteral("35,00"));
    EXPECT_EQ(f->txtPercIva[36]->currentText(), QStringLiteral("22"));
    // The quantity stays; the new rate empties the exemption code and the line total.
    EXPECT_EQ(f->txtQuant[36]->text(), QStringLiteral("4"));
    EXPECT_EQ(f->txtEsenz[36]->text(), QString());
    EXPECT_EQ(f->txtPrezzoTot[36]->text(), QString());
    EXPECT_EQ(f->lblTotFattura->text(), QStringLiteral("---"));

    // Without the stock update the archive stays as it was.
    const QByteArray before = kvtest::readFile(warehouse());
    importInto(f, 2, [&](TfrmImportaMagazzinoDoc* d) {
        EXPECT_EQ(d->lblMemory->text(), QStringLiteral("linea02"));
        QTest::keyClicks(d->txtCodice, QStringLiteral("filt"));
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        ASSERT_EQ(d->lstRecords->count(), 1);
        d->lstRecords->setCurrentRow(0);
        QTest::mouseClick(d->btnNonAggiornare, Qt::LeftButton);
    });
    EXPECT_EQ(kvtest::readFile(warehouse()), before);
    EXPECT_EQ(f->txtDescBene[1]->text(), QStringLiteral("Filtro olio"));
    EXPECT_EQ(f->txtPrezzoUni[1]->text(), QStringLiteral("12,50"));
    EXPECT_EQ(f->txtPercIva[1]->currentText(), QStringLiteral("10"));
}

// The rate an article brings into its line is compared with the rates of the
// settings (here 22,00, 10,00 and 4,00): one they do not give stays as the
// article has it, and the user is told that the line was imported with it, that
// the document can be saved so, and to correct the rate if it is wrong; a rate
// they give, in any text that reads as it, or no rate, says nothing. A rate of
// zero comes in as no rate, as the invoice's import of the same article takes
// it: the line keeps its exemption nature, and where it has none the user is
// told that the line needs one before it goes into an invoice.
TEST_P(ImportaMagazzinoDocumentoTest, ARateTheSettingsDoNotGiveIsImportedWithAWarning) {
    IniFile ini(AliquoteIva::file());
    ASSERT_TRUE(ini.writeStrings(AliquoteIva::section(), {{AliquoteIva::key(1), QStringLiteral("22,00")},
                                                          {AliquoteIva::key(2), QStringLiteral("10,00")},
                                                          {AliquoteIva::key(3), QStringLiteral("4,00")}}));
    enum Warned { Nothing, NotInTheSettings, Zero };
    struct Case {
        const char* rate;  // the article's stored rate
        int line;
        const char* nature;   // the line's exemption nature before the import
        const char* written;  // the line's rate and nature after it
        const char* natureAfter;
        Warned warned;
    };
    const Case cases[] = {
        {"99,00", 1, "", "99,00", "", NotInTheSettings},
        {"5,00", 23, "", "5,00", "", NotInTheSettings},
        {"abc", 50, "", "abc", "", NotInTheSettings},
        {"0,00", 8, "", "", "", Zero},
        {"0", 11, "", "", "", Zero},
        {"0,00", 12, "N4", "", "N4", Nothing},
        {"22,00", 2, "", "22,00", "", Nothing},
        {"10", 3, "", "10", "", Nothing},
        {"4,0", 41, "", "4,0", "", Nothing},
        {"", 9, "", "", "", Nothing},
        // A rate takes the place of the line's nature.
        {"22,00", 13, "N4", "22,00", "", Nothing},
    };
    const QString singular = ddt() ? QStringLiteral("DDT") : QStringLiteral("preventivo");
    TfrmDocumento* f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " into line " + std::to_string(c.line));
        kvtest::writeRecords(warehouse(), magazzinoLayout(),
                             {{{"Codice", "ART-01"},
                               {"Descrizione", "Articolo"},
                               {"Prezzo", "10,00"},
                               {"PercIva", c.rate},
                               {"Giacenza", "5"}}});
        const size_t i = static_cast<size_t>(c.line - 1);
        if (*c.nature != '\0') f->setExemption(c.line, QString::fromUtf8(c.nature));
        ASSERT_EQ(f->txtEsenz[i]->text(), QString::fromUtf8(c.nature));
        messages.clear();
        // From the customer section, so that the lines open on their first page.
        QTest::mouseClick(f->btnCondizioni, Qt::LeftButton);
        importInto(f, c.line, [&](TfrmImportaMagazzinoDoc* d) {
            QTest::mouseClick(d->btnCerca, Qt::LeftButton);
            ASSERT_EQ(d->lstRecords->count(), 1);
            d->lstRecords->setCurrentRow(0);
            QTest::mouseClick(d->btnNonAggiornare, Qt::LeftButton);
        });
        EXPECT_EQ(f->txtDescBene[i]->text(), QStringLiteral("Articolo"));
        EXPECT_EQ(f->txtPercIva[i]->currentText(), QString::fromUtf8(c.written));
        EXPECT_EQ(f->txtEsenz[i]->text(), QString::fromUtf8(c.natureAfter));
        if (c.warned == Nothing) {
            EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Warning);
        const QString line = RecordLayout::lineNo(c.line);
        EXPECT_EQ(messages.shown[0].text,
                  c.warned == Zero
                      ? QString::fromUtf8("Attenzione: l'aliquota IVA \"%1\" della riga %2 vale zero: la riga \u00e8 "
                                          "stata importata senza aliquota, perch\u00e9 una riga senza IVA si indica "
                                          "con la sua natura di esenzione. Il %3 pu\u00f2 essere salvato "
                                          "cos\u00ec; prima di importarlo in una fattura, indicare la natura di "
                                          "esenzione della riga.")
                            .arg(QLatin1String(c.rate), line, singular)
                      : QString::fromUtf8("Attenzione: l'aliquota IVA \"%1\" della riga %2 non \u00e8 tra quelle "
                                          "previste nelle impostazioni. La riga \u00e8 stata importata con questa "
                                          "aliquota e il %3 pu\u00f2 essere salvato cos\u00ec; se l'aliquota non "
                                          "\u00e8 corretta, correggerla nella riga.")
                            .arg(QLatin1String(c.rate), line, singular));
    }
}

// A stored document whose line holds a rate the settings do not give opens as
// it was stored, with no warning: only an import is told.
TEST_P(ImportaMagazzinoDocumentoTest, AStoredRateTheSettingsDoNotGiveOpensAsStored) {
    const QString archive = file(documentoTwin(GetParam()).archiveFile);
    kvtest::writeDocuments(archive, {{{"Numero", "7"},
                                      {"DescBene01", "Articolo"},
                                      {"PercIva01", "99,00"},
                                      {"PercIva12", "abc"},
                                      {"PercIva02", "22,00"}}});
    TfrmDocumento* f = open();
    messages.clear();
    QTest::mouseClick(f->cmdUltimo, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    EXPECT_EQ(f->txtNumero->text(), QStringLiteral("7"));
    EXPECT_EQ(f->txtPercIva[0]->currentText(), QStringLiteral("99,00"));
    EXPECT_EQ(f->txtPercIva[1]->currentText(), QStringLiteral("22,00"));
    EXPECT_EQ(f->txtPercIva[11]->currentText(), QStringLiteral("abc"));
    // Its lines shown, the rates are still as stored, and nothing is said.
    QTest::mouseClick(f->btnBeni, Qt::LeftButton);
    QTest::mouseClick(f->btnAvanti, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    EXPECT_EQ(f->txtPercIva[0]->currentText(), QStringLiteral("99,00"));
    EXPECT_EQ(f->txtPercIva[11]->currentText(), QStringLiteral("abc"));
}

// Archives in their stored order and the order of the codes each form lists
// them in: by line text, character by character, letters a-z counted as capitals.
struct ImportaDocSortCase {
    const char* name;
    QStringList archiveCodes;
    QStringList listedCodes;
};

TEST_P(ImportaMagazzinoDocumentoTest, TheListIsSortedByItsTextInBothForms) {
    const ImportaDocSortCase cases[] = {
        {"reverse", {"ZETA-9", "MEDIO-5", "ALFA-1"}, {"ALFA-1", "MEDIO-5", "ZETA-9"}},
        {"mixed case", {"cavo", "Bulbo", "ANELLO"}, {"ANELLO", "Bulbo", "cavo"}},
        {"digits before letters",
         {"FILTRO", "4X4-GOMMA", "10-VITE", "1-DADO"},
         {"1-DADO", "10-VITE", "4X4-GOMMA", "FILTRO"}},
        {"already sorted", {"A", "B", "C"}, {"A", "B", "C"}},
    };
    for (const ImportaDocSortCase& c : cases) {
        SCOPED_TRACE(c.name);
        QList<Fields> records;
        for (const QString& code : c.archiveCodes)
            records.push_back({{"Codice", code}, {"Descrizione", "Articolo " + code}, {"Giacenza", "1"}});
        kvtest::writeRecords(warehouse(), magazzinoLayout(), records);
        std::unique_ptr<TfrmImportaMagazzinoDoc> d(
            ddt() ? static_cast<TfrmImportaMagazzinoDoc*>(new TfrmImportaMagazzinoDDT) : new TfrmImportaMagazzinoPre);
        d->show();
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        QStringList listed;
        for (int i = 0; i < d->lstRecords->count(); ++i) listed << d->lstRecords->item(i)->text().left(30).trimmed();
        EXPECT_EQ(listed, c.listedCodes);
        // Each line still leads to its own record.
        for (int i = 0; i < d->lstRecords->count(); ++i) {
            d->lstRecords->setCurrentRow(i);
            EXPECT_EQ(d->lblCodice->text(), listed.value(i));
        }
        d->hide();
    }
}

TEST_P(ImportaMagazzinoDocumentoTest, EachFormAnswersItsOwnFiftyLines) {
    const auto& own = ddt() ? TfrmImportaMagazzinoDDT::targets() : TfrmImportaMagazzinoPre::targets();
    const QStringList tokens = own.tokens();
    ASSERT_EQ(tokens.size(), 50);
    EXPECT_EQ(tokens.first(), QStringLiteral("linea01"));
    EXPECT_EQ(tokens.last(), QStringLiteral("linea50"));
    // The work card's tokens stay its own.
    EXPECT_EQ(TfrmImportaMagazzinoDoc::targets().tokens().first(), QStringLiteral("lav_art_01"));
    // A line of one form is not written by the other form's import.
    TfrmDocumento* f = open();
    const auto& other = ddt() ? TfrmImportaMagazzinoPre::targets() : TfrmImportaMagazzinoDDT::targets();
    other.write(QStringLiteral("linea05"), ImportedArticle{"A", "Altro", "1,00", "4"});
    EXPECT_EQ(f->txtDescBene[4]->text(), QString());
}

TEST_P(ImportaMagazzinoDocumentoTest, TheDescriptionIsSoughtUnderTheArticleCardsCaption) {
    // The documents' imports caption the criterion as the article card does; the
    // work card's keeps its own.
    auto caption = [](TfrmImportaMagazzinoDoc& d) {
        auto* form = d.panAvvio->findChild<QFormLayout*>();
        auto* label = form ? qobject_cast<QLabel*>(form->labelForField(d.txtDescrizione)) : nullptr;
        return label ? label->text() : QString();
    };
    std::unique_ptr<TfrmImportaMagazzinoDoc> own(
        ddt() ? static_cast<TfrmImportaMagazzinoDoc*>(new TfrmImportaMagazzinoDDT) : new TfrmImportaMagazzinoPre);
    EXPECT_EQ(caption(*own), QStringLiteral("Descrizione in fattura:"));
    TfrmImportaMagazzinoDoc workCard;
    EXPECT_EQ(caption(workCard), QStringLiteral("Descrizione:"));
}

INSTANTIATE_TEST_SUITE_P(BothForms, ImportaMagazzinoDocumentoTest,
                         ::testing::Values(DocumentoKind::DDT, DocumentoKind::Preventivi),
                         [](const ::testing::TestParamInfo<DocumentoKind>& info) {
                             return std::string(info.param == DocumentoKind::DDT ? "DDT" : "Preventivi");
                         });

}  // namespace
