// Every list, summary and export window of the program on an archive that
// cannot be read (a folder in the archive's place, a file that ends with a
// partial record) and on an empty one: a window whose archive cannot be read
// whole is reported and never opens, so no file can be exported from it; an
// empty archive opens an empty list, and its export writes the header row alone.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "documents/documento_record.h"
#include "documents/expdocumento.h"
#include "einvoice/fattura_record.h"
#include "einvoice/menuriepcosti.h"
#include "einvoice/riepcosti.h"
#include "einvoice/sospese.h"
#include "registries/attrezzature_record.h"
#include "registries/clienti_record.h"
#include "registries/disponibili.h"
#include "registries/expattrezzature.h"
#include "registries/expclienti.h"
#include "registries/expflotta.h"
#include "registries/expfornitori.h"
#include "registries/expmagazzino.h"
#include "registries/flotta_record.h"
#include "registries/fornitori_record.h"
#include "registries/magazzino_record.h"
#include "registries/ricontatta.h"
#include "registries/ricontattafor.h"
#include "registries/riepilogo.h"
#include "registries/scadenze.h"
#include "registries/sottoscorta.h"
#include "registries/valoretotale.h"
#include "schedule/confermati.h"
#include "schedule/grigliascadenze.h"
#include "schedule/scadenza_record.h"
#include "schedule/scadenzario.h"
#include "shortdocs/breve_record.h"
#include "shortdocs/expbreve.h"
#include "shortdocs/sospesibreve.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "ui/modal.h"
#include "ui/spreadsheet_export.h"
#include "workcards/dariconsegnare.h"
#include "workcards/explavoro.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_record.h"
#include "workcards/menurieplavoro.h"
#include "workcards/rieplavoro.h"
#include "window_inputs.h"

using namespace kv;
using kvtest::incomePeriod;
using kvtest::openScheduleYear;
using kvtest::openWorkCardYear;
using kvtest::workCardPeriod;

namespace {

// A window that shows what it reads from one archive.
struct ResultCase {
    const char* name;
    std::function<QString()> archive;
    std::function<const RecordLayout&()> layout;
    std::function<QDialog*()> make;
    // What the window reads from other forms (the open year, the chosen period).
    std::function<void()> prepare;
    // How it says that its archive cannot be opened.
    const char* notOpened = "non permette di accedere all'archivio";
    // Whether that message names the journal that keeps the archive from being used.
    bool namesJournal = true;
};

template <class D>
std::function<QDialog*()> make() {
    return [] { return new D(nullptr); };
}

const RecordLayout& breveDDT() { return breveLayout(BreveKind::DDT); }
const RecordLayout& brevePreventivo() { return breveLayout(BreveKind::Preventivo); }
QString breveDDTPath() { return breveTwin(BreveKind::DDT).archivePath(); }
QString brevePreventivoPath() { return breveTwin(BreveKind::Preventivo).archivePath(); }
QString workCards() { return lavoroArchivePath(QStringLiteral("2026")); }
QString schedule() { return scadenzaArchivePath(QStringLiteral("2026")); }
QString ddtPath() { return documentoTwin(DocumentoKind::DDT).archivePath(); }
QString preventiviPath() { return documentoTwin(DocumentoKind::Preventivi).archivePath(); }

std::vector<ResultCase> resultCases() {
    const auto none = [] {};
    return {
        // The lists of the registries.
        {"Ricontatta", clientiArchivePath, clientiLayout, make<TfrmRicontatta>(), none},
        {"Disponibili", flottaArchivePath, flottaLayout, make<TfrmDisponibili>(), none},
        {"RicontattaFor", fornitoriArchivePath, fornitoriLayout, make<TfrmRicontattaFor>(), none},
        {"Sottoscorta", magazzinoArchivePath, magazzinoLayout, make<TfrmSottoscorta>(), none},
        {"Scadenze", attrezzatureArchivePath, attrezzatureLayout, make<TfrmScadenze>(), none},
        {"Scadute", attrezzatureArchivePath, attrezzatureLayout, make<TfrmScadute>(), none},
        {"ValoreTotale", attrezzatureArchivePath, attrezzatureLayout, make<TfrmValoreTotale>(), none},
        {"Inventario", magazzinoArchivePath, magazzinoLayout, make<TfrmRiepilogo>(), none},
        // Work cards, schedule, invoices and the 30-line documents.
        {"DaRiconsegnare", workCards, lavoroLayout, make<TfrmDaRiconsegnare>(), openWorkCardYear},
        {"RiepLavoro", workCards, lavoroLayout, make<TfrmRiepLavoro>(), workCardPeriod},
        {"Confermati", schedule, scadenzaLayout, make<TfrmConfermati>(), openScheduleYear},
        {"NonConfermati", schedule, scadenzaLayout, make<TfrmNonConfermati>(), openScheduleYear},
        {"DaConfermare", schedule, scadenzaLayout, make<TfrmDaConfermare>(), openScheduleYear},
        {"Sospese", fatturaArchivePath, fatturaLayout, make<TfrmSospese>(), none},
        {"RiepCosti", fatturaArchivePath, fatturaLayout, make<TfrmRiepCosti>(), incomePeriod},
        {"SospesiPB", brevePreventivoPath, brevePreventivo, make<TfrmSospesi_PB>(), none},
        {"SospesiDDTPB", breveDDTPath, breveDDT, make<TfrmSospesiDDT_PB>(), none},
        // The exports.
        {"ExpClienti", clientiArchivePath, clientiLayout, make<TfrmExpClienti>(), none},
        {"ExpFlotta", flottaArchivePath, flottaLayout, make<TfrmExpFlotta>(), none},
        {"ExpFornitori", fornitoriArchivePath, fornitoriLayout, make<TfrmExpFornitori>(), none},
        {"ExpMagazzino", magazzinoArchivePath, magazzinoLayout, make<TfrmExpMagazzino>(), none},
        {"ExpAttrezzature", attrezzatureArchivePath, attrezzatureLayout, make<TfrmExpAttrezzature>(), none},
        {"ExpLavoro", workCards, lavoroLayout, make<TfrmExpLavoro>(), openWorkCardYear},
        {"ExpDDT", ddtPath, documentoLayout, make<TfrmExpDDT>(), none},
        {"ExpPreventivi", preventiviPath, documentoLayout, make<TfrmExpPreventivi>(), none},
        {"ExpDDTPB", breveDDTPath, breveDDT, make<TfrmExpDDT_PB>(), none},
        {"ExpPreventiviPB", brevePreventivoPath, brevePreventivo, make<TfrmExpPreventivi_PB>(), none},
        // The imminent deadlines name the year whose archive they could not open.
        {"ExpImminenti", schedule, scadenzaLayout, make<TfrmExpImminenti>(), openScheduleYear,
         "l'archivio dell'anno 2026 (file \"2026.sca\") non \u00e8 accessibile", false},
        {"ExpGiornaliere", schedule, scadenzaLayout, make<TfrmExpGiornaliere>(), openScheduleYear},
        {"ExpMensili", schedule, scadenzaLayout, make<TfrmExpMensili>(), openScheduleYear},
        {"ExpScadenzario", schedule, scadenzaLayout, make<TfrmExpScadenzario>(), openScheduleYear},
    };
}

class ResultWindowTest : public kvtest::UiTest, public ::testing::WithParamInterface<ResultCase> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GetParam().prepare();
        window.reset(GetParam().make());
        exportDialog = qobject_cast<SpreadsheetExportDialog*>(window.get());
        // The file an earlier export left: a refused window must leave it as it is.
        if (exportDialog) ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(exportDialog->filePath(), previous));
    }
    QString archive() const { return GetParam().archive(); }

    // Opens the window as its command does; true when it was opened.
    bool open(const std::function<void(QDialog*)>& act = {}) {
        bool opened = false;
        modal.scripts.push_back([&](QDialog* d) {
            opened = true;
            d->show();
            if (act) act(d);
            d->reject();
            return static_cast<int>(QDialog::Rejected);
        });
        const int result = Modal::run(window.get());
        if (!opened) {
            modal.scripts.clear();
            EXPECT_EQ(result, QDialog::Rejected);
        }
        return opened;
    }

    void expectRefused(const QString& reason) {
        EXPECT_FALSE(open());
        EXPECT_TRUE(modal.opened.isEmpty()) << modal.opened.join(QLatin1Char(' ')).toStdString();
        ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages.last().contains(reason)) << messages.last().toStdString();
        if (exportDialog) EXPECT_EQ(kvtest::readFile(exportDialog->filePath()), previous);
    }

    const QByteArray previous = "esportazione precedente";
    std::unique_ptr<QDialog> window;
    SpreadsheetExportDialog* exportDialog = nullptr;
};

TEST_P(ResultWindowTest, AnArchiveThatCannotBeOpenedOpensNoWindow) {
    ASSERT_TRUE(QDir().mkpath(archive()));  // a folder in the archive's place
    expectRefused(QString::fromUtf8(GetParam().notOpened));
    const QString name = QStringLiteral("\"%1\"").arg(QFileInfo(archive()).fileName());
    EXPECT_TRUE(messages.last().contains(name)) << messages.last().toStdString();
    EXPECT_TRUE(QFileInfo(archive()).isDir());  // and it is not replaced
}

// A journal that keeps the archive from being used (a folder in its place) is
// named in the refusal, with the archive.
TEST_P(ResultWindowTest, AJournalThatBlocksTheArchiveIsNamed) {
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(archive(), QByteArray()));
    const QString journal = RecordFile::journalPathOf(archive());
    ASSERT_TRUE(QDir().mkpath(journal));
    expectRefused(QString::fromUtf8(GetParam().notOpened));
    const QString text = messages.last();
    EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(QFileInfo(archive()).fileName()))) << text.toStdString();
    if (GetParam().namesJournal)
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(QFileInfo(journal).fileName()))) << text.toStdString();
    EXPECT_TRUE(QFileInfo(journal).isDir());
}

TEST_P(ResultWindowTest, ADamagedArchiveOpensNoWindow) {
    // A file shorter than one record: its only record is partial.
    ASSERT_LT(5, GetParam().layout().size());
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(archive(), "rotto"));
    expectRefused(QStringLiteral("posizione 1"));
    EXPECT_EQ(kvtest::readFile(archive()), QByteArray("rotto"));
}

// A file that ends with a partial record after whole ones: the refusal says that
// its last record is incomplete, in the words of the card forms, and what mends
// it: a new record, which takes the incomplete one's place.
TEST_P(ResultWindowTest, ADamagedArchiveSaysItsLastRecordIsIncomplete) {
    const QByteArray damaged = QByteArray(GetParam().layout().size(), '\0') + QByteArray("rotto");
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(archive(), damaged));
    expectRefused(QString::fromUtf8(
        "\u00e8 danneggiato: la sua ultima scheda (posizione 2) \u00e8 incompleta e non pu\u00f2 essere letta"));
    EXPECT_TRUE(
        messages.last().contains(QString::fromUtf8("prender\u00e0 il posto di quella incompleta: inserire una nuova")))
        << messages.last().toStdString();
    EXPECT_EQ(kvtest::readFile(archive()), damaged);
}

TEST_P(ResultWindowTest, AnEmptyArchiveOpensEmptyAndExportsTheHeaderAlone) {
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(archive(), QByteArray()));
    const bool opened = open([&](QDialog* d) {
        if (auto* list = d->findChild<QListWidget*>(QStringLiteral("lstRecords"))) EXPECT_EQ(list->count(), 0);
        if (!exportDialog) return;
        EXPECT_EQ(exportDialog->grdRecords->rowCount(), 0);
        messages.answers = {true, false};
        QTest::mouseClick(exportDialog->cmdEsporta, Qt::LeftButton);
    });
    EXPECT_TRUE(opened);
    if (exportDialog) {
        EXPECT_EQ(messages.texts().size(), 2);  // the two questions only
        const kvtest::ExportedTable table = kvtest::readExportedTable(exportDialog->filePath());
        ASSERT_EQ(table.rows.size(), 1u) << table.raw.toStdString();  // the header row
        EXPECT_EQ(table.rows[0].size(), exportDialog->grdRecords->columnCount() - 1);
    } else {
        EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ResultWindowTest, ::testing::ValuesIn(resultCases()),
                         [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The windows that list with a total, shown maximised: their panel starts at its
// design size and grows with the window.
struct ListWindowCase {
    const char* name;
    std::function<QDialog*()> make;
    std::function<void()> prepare;
    QSize design;
};

class ListWindowTest : public kvtest::UiTest, public ::testing::WithParamInterface<ListWindowCase> {};

TEST_P(ListWindowTest, ThePanelStartsAtItsDesignSizeAndGrowsWithTheWindow) {
    GetParam().prepare();
    std::unique_ptr<QDialog> window(GetParam().make());
    bool opened = false;
    modal.scripts.push_back([&](QDialog* d) {
        opened = true;
        d->show();
        EXPECT_TRUE(d->windowState() & Qt::WindowMaximized);
        auto* panel = d->findChild<QWidget*>(QStringLiteral("panContainer"));
        auto* list = d->findChild<QListWidget*>(QStringLiteral("lstRecords"));
        if (!panel || !list) {
            ADD_FAILURE() << "no panel or list";
            return 0;
        }
        d->showNormal();
        kvtest::settle();
        EXPECT_EQ(panel->size(), GetParam().design);
        const int listWidth = list->width();
        d->resize(1900, 1000);
        kvtest::settle();
        EXPECT_GT(panel->width(), 1800);
        EXPECT_GT(panel->height(), 900);
        EXPECT_EQ(list->width() - listWidth, panel->width() - GetParam().design.width());
        d->reject();
        return 0;
    });
    Modal::run(window.get());
    EXPECT_TRUE(opened);
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EveryListWithTotal, ListWindowTest,
    ::testing::Values(ListWindowCase{"Inventario", make<TfrmRiepilogo>(), [] {}, QSize(1100, 680)},
                      ListWindowCase{"RiepCosti", make<TfrmRiepCosti>(), incomePeriod, QSize(900, 640)},
                      ListWindowCase{"RiepLavoro", make<TfrmRiepLavoro>(), workCardPeriod, QSize(900, 640)}),
    [](const ::testing::TestParamInfo<ListWindowCase>& info) { return std::string(info.param.name); });

}  // namespace
