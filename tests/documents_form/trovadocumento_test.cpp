// The searches of the two 50-line document forms, opened from the form as the
// user opens them, over archives written byte by byte.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <map>

#include "documento_fixtures.h"
#include "documents/ddt.h"
#include "documents/documento_lists.h"
#include "documents/documento_record.h"
#include "documents/preventivi.h"
#include "documents/trovadocumento.h"
#include "support/print_recorder.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "ui/record_binding.h"

using namespace kv;

namespace {

using kvtest::Fields;

class TrovaDocumentoTest : public kvtest::UiTest, public ::testing::WithParamInterface<DocumentoKind> {
protected:
    const DocumentoTwin& twin() const { return documentoTwin(GetParam()); }
    bool ddt() const { return GetParam() == DocumentoKind::DDT; }
    QString archive() const { return file(twin().archiveFile); }
    void writeArchive(const QList<Fields>& documents) const { kvtest::writeDocuments(archive(), documents); }
    TfrmDocumento* open() {
        TfrmDocumento* f = ddt() ? static_cast<TfrmDocumento*>(Forms::get<TfrmDDT>()) : Forms::get<TfrmPreventivi>();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    QString shown(TfrmDocumento* f, const QString& field) const {
        return RecordBinding::text(namedControl(f, twin().controlName(field)));
    }

    // Opens the search from the form, types the criteria, searches and
    // double-clicks line `row` (or closes when -1); returns the lines listed.
    QStringList searchAndPick(TfrmDocumento* form, const std::vector<std::pair<QString, QString>>& criteria, int row,
                              QString* count = nullptr) {
        QStringList lines;
        modal.scripts.push_back([&](QDialog* dlg) {
            auto* d = qobject_cast<TfrmTrovaDocumento*>(dlg);
            EXPECT_NE(d, nullptr);
            if (!d) return 0;
            EXPECT_EQ(QString::fromLatin1(d->metaObject()->className()),
                      ddt() ? QStringLiteral("kv::TfrmTrovaDDT") : QStringLiteral("kv::TfrmTrovaPreventivi"));
            d->show();
            EXPECT_EQ(d->lblMemory->text(), twin().token);
            EXPECT_EQ(d->windowTitle(), twin().searchCaption);
            for (const auto& c : criteria) QTest::keyClicks(d->criterion(c.first), c.second);
            QTest::mouseClick(d->btnCerca, Qt::LeftButton);
            lines = kvtest::listedLines(d->lstRecords);
            if (count) *count = d->lblTrovate->text();
            if (row >= 0)
                kvtest::doubleClickLine(d->lstRecords, row);
            else
                QTest::mouseClick(d->btnChiudi, Qt::LeftButton);
            return d->result();
        });
        QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
        EXPECT_EQ(modal.unexpected, 0);
        return lines;
    }
    QString subjectCriterion() const { return ddt() ? QStringLiteral("txtAspetto") : QStringLiteral("txtOggetto"); }
};

TEST(DocumentoListLine, FixedColumnsOfTrimmedValues) {
    const QString line = documentoListLine(kvtest::documentRecord({{"Numero", " 12 "},
                                                                   {"Data", "03/05/2026"},
                                                                   {"Aspetto", QString(40, QLatin1Char('x'))},
                                                                   {"Nome", "Mario"},
                                                                   {"CodFisc", "RSSMRA80A01H501U"}}));
    EXPECT_EQ(line, QStringLiteral("N. 12          Data: 03/05/2026  ") + QString(34, QLatin1Char('x')) +
                        QStringLiteral("  Cliente:  Mario") + QString(24, QLatin1Char(' ')) +
                        QStringLiteral("  CF: RSSMRA80A01H501U  Tel. "));
    EXPECT_EQ(line.size(), 137);
    EXPECT_TRUE(documentoListLine(kvtest::documentRecord({{"Recapito", "333 1234567"}}))
                    .endsWith(QStringLiteral("  Tel. 333 1234567")));
}

TEST_P(TrovaDocumentoTest, CriteriaSelectDocumentsSortedByTheirLineText) {
    QList<Fields> docs;
    for (int n = 1; n <= 10; ++n)
        docs.append({{"Numero", QString::number(n)},
                     {"Data", n <= 4 ? QStringLiteral("10/05/2026") : QStringLiteral("02/04/2026")},
                     {"Cognome", n % 2 ? QStringLiteral("ROSSI") : QStringLiteral("Verdi")},
                     {"Aspetto", n == 4 ? QStringLiteral("Scatole di cartone") : QStringLiteral("Pacchi")}});
    writeArchive(docs);
    TfrmDocumento* form = open();

    QString count;
    QStringList lines = searchAndPick(form, {}, -1, &count);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(count, QStringLiteral("Il presente riepilogo contiene 10 schede."));
    // Text order: document 10 before document 2.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("N. 1 ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("N. 10 ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("N. 2 ")));

    // A month in the date; A-Z folded on both sides; several criteria together.
    EXPECT_EQ(searchAndPick(form, {{"txtData", QStringLiteral("/05/")}}, -1).size(), 4);
    EXPECT_EQ(searchAndPick(form, {{"txtCognome", QStringLiteral("rossi")}}, -1).size(), 5);
    lines = searchAndPick(
        form, {{subjectCriterion(), QStringLiteral("CARTONE")}, {"txtCognome", QStringLiteral("verdi")}}, -1, &count);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("N. 4 ")));
    EXPECT_EQ(count, QStringLiteral("Il presente riepilogo contiene 1 schede."));
    // A criterion keeps its leading blank; blanks alone take no part.
    EXPECT_TRUE(searchAndPick(form, {{"txtCognome", QStringLiteral(" rossi")}}, -1).isEmpty());
    EXPECT_EQ(searchAndPick(form, {{"txtNote", QStringLiteral("   ")}}, -1).size(), 10);

    // The list print has its title and the lines shown.
    kvtest::PrintRecorder printer;
    modal.scripts.push_back([&](QDialog* dlg) {
        auto* d = static_cast<TfrmTrovaDocumento*>(dlg);
        d->show();
        QTest::keyClicks(d->criterion(QStringLiteral("txtCognome")), QStringLiteral("verdi"));
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        QTest::mouseClick(d->btnStampa, Qt::LeftButton);
        return 0;
    });
    QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
    ASSERT_EQ(printer.printed.size(), 1u);
    const Page& page = printer.printed[0].pages.pages.value(0);
    EXPECT_EQ(page.text(QStringLiteral("txtTitolo")),
              ddt() ? QStringLiteral("Riepilogo DDT") : QStringLiteral("Riepilogo preventivi di vendita"));
    EXPECT_EQ(page.text(QStringLiteral("txtRiepilogo")).split(QLatin1Char('\n')).size(), 5);
    EXPECT_EQ(form->lblPosizione->text(), QString());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_P(TrovaDocumentoTest, ThePickedLineLoadsItsOwnDocumentWholeEvenWhenTwoLinesReadAlike) {
    const Fields first{{"Numero", "5"},          {"Data", "01/02/2026"},     {"Cognome", "Bianchi"},
                       {"Causale", "Vendita"},   {"Quant03", "2"},           {"DescBene03", "olio motore"},
                       {"PercIva03", "22"},      {"PrezzoTot03", "24,40"},   {"Esenz50", "N1"},
                       {"DescBene50", "ultima"}, {"AllImponibile", "20,00"}, {"AllImposta", "4,40"},
                       {"TotFattura", "24,40"}};
    const Fields later{{"Numero", "5"}, {"Data", "01/02/2026"}, {"Cognome", "Bianchi"}, {"Causale", "Reso"}};
    ASSERT_EQ(documentoListLine(kvtest::documentRecord(first)), documentoListLine(kvtest::documentRecord(later)));
    writeArchive({first, {{"Numero", "6"}, {"Cognome", "Neri"}}, later});
    TfrmDocumento* form = open();

    searchAndPick(form, {{"txtCognome", QStringLiteral("bianchi")}}, 0);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(shown(form, QStringLiteral("Causale")), QStringLiteral("Vendita"));
    EXPECT_EQ(form->txtDescBene[2]->text(), QStringLiteral("olio motore"));
    // The stored rate, line total and totals show as stored, not "---".
    EXPECT_EQ(form->txtPercIva[2]->currentText(), QStringLiteral("22"));
    EXPECT_EQ(form->txtPrezzoTot[2]->text(), QStringLiteral("24,40"));
    EXPECT_EQ(form->txtEsenz[49]->text(), QStringLiteral("N1"));
    EXPECT_EQ(form->txtDescBene[49]->text(), QStringLiteral("ultima"));
    EXPECT_EQ(form->lblAllImposta->text(), QStringLiteral("4,40"));
    EXPECT_EQ(form->lblTotFattura->text(), QStringLiteral("24,40"));

    searchAndPick(form, {{"txtCognome", QStringLiteral("bianchi")}}, 1);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    EXPECT_EQ(shown(form, QStringLiteral("Causale")), QStringLiteral("Reso"));
    EXPECT_EQ(form->txtDescBene[2]->text(), QString());
    EXPECT_EQ(form->txtDescBene[49]->text(), QString());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_P(TrovaDocumentoTest, AMissingArchiveIsCreatedEmptyAndTheFindSaysSo) {
    TfrmDocumento* form = open();
    QString count;
    modal.scripts.push_back([&](QDialog* dlg) {
        auto* d = static_cast<TfrmTrovaDocumento*>(dlg);
        d->show();
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        count = d->lblTrovate->text();
        QTest::keyClicks(d->txtTrova, QStringLiteral("rossi"));
        QTest::mouseClick(d->btnTrova, Qt::LeftButton);
        return 0;
    });
    QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
    EXPECT_EQ(count, QStringLiteral("Il presente riepilogo contiene 0 schede."));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
    EXPECT_TRUE(QFile::exists(archive()));
    EXPECT_EQ(QFile(archive()).size(), 0);
}

TEST_P(TrovaDocumentoTest, OnlyTheFormsOwnTokenLoads) {
    EXPECT_EQ(TfrmTrovaDocumento::targets(GetParam()).tokens(), QStringList{twin().token});
    writeArchive({{{"Numero", "1"}, {"Cognome", "Gialli"}}});
    TfrmDocumento* form = open();
    // The other form's token, given to this form's search, loads nothing.
    const QString other = documentoTwin(ddt() ? DocumentoKind::Preventivi : DocumentoKind::DDT).token;
    modal.scripts.push_back([&](QDialog* dlg) {
        auto* d = static_cast<TfrmTrovaDocumento*>(dlg);
        d->show();
        d->lblMemory->setText(other);
        QTest::mouseClick(d->btnCerca, Qt::LeftButton);
        kvtest::doubleClickLine(d->lstRecords, 0);
        return d->result();
    });
    QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
    EXPECT_EQ(form->lblPosizione->text(), QString());
    EXPECT_EQ(form->txtCognome->text(), QString());
}

INSTANTIATE_TEST_SUITE_P(BothForms, TrovaDocumentoTest,
                         ::testing::Values(DocumentoKind::DDT, DocumentoKind::Preventivi),
                         [](const ::testing::TestParamInfo<DocumentoKind>& info) {
                             return std::string(info.param == DocumentoKind::DDT ? "DDT" : "Preventivi");
                         });

}  // namespace
