// The search, list and export machinery on a small archive of its own, driven
// as a user would.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/archive.h"
#include "common/cp1252.h"
#include "common/fixed_field.h"
#include "common/save_file.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/list_dialog.h"
#include "common/list_text.h"
#include "ui/search_dialog.h"
#include "ui/spreadsheet_export.h"

using namespace kv;
using kvtest::doubleClickLine;
using kvtest::typeText;

namespace {

const RecordLayout& testLayout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        r.field(QStringLiteral("Nome"), 20).field(QStringLiteral("Citta"), 20).field(QStringLiteral("Note"), 40);
        r.field(QStringLiteral("Flag"), 2);
        return r;
    }();
    return l;
}

QString line(const Record& r) {
    return listColumn(trimBlanks(r.get(QStringLiteral("Nome"))), 10) + QStringLiteral("  ") +
           listColumn(trimBlanks(r.get(QStringLiteral("Citta"))), 8) + QStringLiteral("  ") +
           trimBlanks(r.get(QStringLiteral("Note")));
}

struct Picked {
    QString token;
    qint64 position = 0;
    QString nome;
};

class MachineryTest : public kvtest::UiTest {
protected:
    QString path() const { return file(QStringLiteral("Prova.pro")); }
    void store(const std::vector<std::array<const char*, 4>>& rows) {
        Archive a(path(), testLayout());
        for (const auto& row : rows) {
            Record r(testLayout());
            for (int i = 0; i < 4; ++i) r.set(i, QString::fromUtf8(row[static_cast<size_t>(i)]));
            ASSERT_GT(a.save(0, r), 0);
        }
    }
    SearchSetup searchSetup() {
        SearchSetup s;
        s.caption = QStringLiteral(" Trova prove");
        s.archivePath = [this] { return path(); };
        s.layout = &testLayout();
        s.criteria = {{QStringLiteral("txtNome"), QStringLiteral("Nome:"), QStringLiteral("Nome")},
                      {QStringLiteral("txtCitta"), QStringLiteral("Citt\u00e0:"), QStringLiteral("Citta")},
                      {QStringLiteral("txtNote"), QStringLiteral("Note:"), QStringLiteral("Note")}};
        s.line = line;
        s.printTitle = QStringLiteral("Riepilogo prove");
        s.pick = [this](const QString& token, qint64 position, const Record& r) {
            picked.push_back({token, position, trimBlanks(r.get(QStringLiteral("Nome")))});
        };
        return s;
    }
    // Types the criteria and presses "Cerca".
    void search(SearchDialog& d, const QStringList& criteria) {
        for (int i = 0; i < criteria.size(); ++i) typeText(d.criteria[static_cast<size_t>(i)], criteria[i]);
        QTest::mouseClick(d.btnCerca, Qt::LeftButton);
    }
    std::vector<Picked> picked;
};

TEST_F(MachineryTest, CriteriaFoldOnlyAzAndKeepTheirBlanks) {
    store({{"Rossi Mario", "Milano", "cliente storico", "No"},
           {"Rossini", "Roma", "", "No"},
           {"Verdi", "MILANO", "nota", "No"},
           {"Bianchi Rossi", "Milano", "\u00c8 urgente", "No"}});
    struct Case {
        QStringList criteria;
        QStringList names;
    };
    const Case cases[] = {
        {{}, {"Bianchi Rossi", "Rossi Mario", "Rossini", "Verdi"}},
        {{"ROS", "mil"}, {"Bianchi Rossi", "Rossi Mario"}},
        {{" Rossi"}, {"Bianchi Rossi"}},                                 // the leading blank is part of the criterion
        {{"   ", "milano"}, {"Bianchi Rossi", "Rossi Mario", "Verdi"}},  // blanks only take no part
        {{"", "", QString::fromUtf8("\u00e8 urg")}, {}},                 // È is not folded to è
        {{"", "", QString::fromUtf8("\u00c8 URG")}, {"Bianchi Rossi"}},
    };
    for (const Case& c : cases) {
        SearchDialog d(nullptr, searchSetup());
        d.show();
        search(d, c.criteria);
        EXPECT_TRUE(d.panContainer->isVisible());
        EXPECT_FALSE(d.panAvvio->isVisible());
        QStringList names;
        for (const QString& l : listLines(d.lstRecords)) names << l.left(10).trimmed();
        QStringList expected;
        for (const QString& n : c.names) expected << n.left(10).trimmed();
        EXPECT_EQ(names, expected) << c.criteria.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(d.lblTrovate->text(),
                  QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(c.names.size()));
        EXPECT_TRUE(kvtest::focused(d.txtTrova));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MachineryTest, ThePickActsOnTheRecordOfTheLineEvenWhenLinesAreEqual) {
    store({{"Gemello", "Roma", "uguale", "No"}, {"Altro", "Roma", "", "No"}, {"Gemello", "Roma", "uguale", "No"}});
    // Mark the two twins apart in a field the line does not show.
    Archive a(path(), testLayout());
    for (qint64 k : {1, 3}) {
        Record r(testLayout());
        ASSERT_TRUE(a.read(k, r));
        r.set(QStringLiteral("Flag"), QString::number(k));
        ASSERT_EQ(a.save(k, r), k);
    }
    for (int row : {1, 2}) {
        SearchDialog d(nullptr, searchSetup());
        d.lblMemory->setText(QStringLiteral(" prova "));
        d.show();
        search(d, {QStringLiteral("gemello")});
        ASSERT_EQ(d.lstRecords->count(), 2);
        // Equal lines keep file order: line 0 is record 1, line 1 record 3.
        doubleClickLine(d.lstRecords, row - 1);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.lstRecords->count(), 0);  // closing empties the list
    }
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0].position, 1);
    EXPECT_EQ(picked[1].position, 3);
    EXPECT_EQ(picked[0].token, QStringLiteral("prova"));
}

TEST_F(MachineryTest, DoubleClickOnAnEmptyListClosesAndPicksNothing) {
    SearchDialog d(nullptr, searchSetup());
    d.show();
    search(d, {QStringLiteral("nessuno")});
    EXPECT_EQ(d.lblTrovate->text(), QStringLiteral("Il presente riepilogo contiene 0 schede."));
    QTest::mouseClick(d.lstRecords->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseDClick(d.lstRecords->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(picked.empty());
    // The missing archive was created by the search.
    EXPECT_TRUE(QFile::exists(path()));
}

TEST_F(MachineryTest, FindInListThroughTheDialog) {
    store({{"Alfa", "", "rosso", "No"}, {"Beta", "", "verde", "No"}, {"Gamma", "", "rosso", "No"}});
    SearchDialog d(nullptr, searchSetup());
    d.show();
    search(d, {});
    QTest::keyClicks(d.txtTrova, QStringLiteral("ROSSO"));
    QTest::keyClick(d.txtTrova, Qt::Key_Return);  // Enter moves to "Trova" without finding
    EXPECT_TRUE(kvtest::focused(d.btnTrova));
    EXPECT_TRUE(d.lstRecords->selectedItems().isEmpty());
    QTest::keyClick(d.btnTrova, Qt::Key_Return);  // and Enter on "Trova" finds
    EXPECT_EQ(d.lstRecords->currentRow(), 0);
    QTest::mouseClick(d.btnTrova, Qt::LeftButton);
    EXPECT_EQ(d.lstRecords->currentRow(), 2);
    QTest::mouseClick(d.btnTrova, Qt::LeftButton);
    EXPECT_EQ(d.lstRecords->currentRow(), 0);
    EXPECT_TRUE(messages.shown.empty());

    SearchDialog empty(nullptr, searchSetup());
    empty.show();
    search(empty, {QStringLiteral("zzz")});
    QTest::mouseClick(empty.btnTrova, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Plain);
    EXPECT_EQ(messages.last(), QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
}

TEST_F(MachineryTest, EnterMovesThroughTheCriteriaAndTheWaitTextIsDarkCyan) {
    SearchDialog d(nullptr, searchSetup());
    d.show();
    EXPECT_TRUE(kvtest::focused(d.criteria[0]));
    for (int i : {1, 2, 0}) {
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(kvtest::focused(d.criteria[static_cast<size_t>(i)]));
    }
    EXPECT_FALSE(d.lblAttendere->isVisible());
    // The wait notice and the count line are dark cyan.
    const QColor darkCyan(0x00, 0x8B, 0x8B);
    EXPECT_EQ(d.lblAttendere->palette().color(QPalette::WindowText), darkCyan);
    EXPECT_EQ(d.lblTrovate->palette().color(QPalette::WindowText), darkCyan);
    // When it shows: tests/ui/wait_notice_test.cpp.
}

TEST_F(MachineryTest, SearchFailuresAreReported) {
    // An archive that cannot be opened: the archive message, the criteria stay.
    QDir(dir.path()).mkdir(QStringLiteral("Prova.pro"));
    {
        SearchDialog d(nullptr, searchSetup());
        d.show();
        search(d, {});
        EXPECT_EQ(messages.texts(), QStringList{archiveErrorText(path())});
        EXPECT_TRUE(d.panAvvio->isVisible());
        // The search is over: it no longer says it is going on.
        EXPECT_FALSE(d.lblAttendere->isVisible());
    }
    QDir(dir.path()).rmdir(QStringLiteral("Prova.pro"));
    // An archive whose size cannot be read is reported the same way, never listed
    // as empty.
    store({{"Uno", "", "", "No"}});
    {
        kvtest::ArchiveCalls calls;
        calls.failSize();
        messages.clear();
        SearchDialog d(nullptr, searchSetup());
        d.show();
        search(d, {});
        EXPECT_EQ(messages.texts(), QStringList{archiveErrorText(path())});
        EXPECT_EQ(d.lstRecords->count(), 0);
        EXPECT_FALSE(d.lblAttendere->isVisible());
    }
    QFile::remove(path());
    // A damaged archive: the unreadable record is named, nothing is listed and
    // the criteria stay, as when it cannot be opened. The refusal says what mends
    // the archive: a new card, which takes the incomplete one's place; once it is
    // stored, the search lists every card.
    store({{"Uno", "", "", "No"}, {"Due", "", "", "No"}});
    ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(path(), "rotto"));
    messages.clear();
    SearchDialog d(nullptr, searchSetup());
    d.show();
    search(d, {});
    EXPECT_EQ(d.lstRecords->count(), 0);
    EXPECT_TRUE(d.panAvvio->isVisible());
    EXPECT_FALSE(d.panContainer->isVisible());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("posizione 3"))) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().endsWith(QString::fromUtf8(
        "L'elenco non \u00e8 stato compilato. La prossima scheda inserita in archivio prender\u00e0 il posto di "
        "quella incompleta: inserire una nuova scheda e riprovare.")))
        << messages.last().toStdString();
    store({{"Tre", "", "", "No"}});
    messages.clear();
    SearchDialog again(nullptr, searchSetup());
    again.show();
    search(again, {});
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    QStringList names;
    for (const QString& l : listLines(again.lstRecords)) names << l.left(10).trimmed();
    EXPECT_EQ(names, (QStringList{"Due", "Tre", "Uno"}));
}

class TestList : public ListDialog {
public:
    TestList(const QString& path, std::vector<Picked>* loads)
        : ListDialog(nullptr, [&] {
              ListSetup s;
              s.caption = QStringLiteral(" Riepilogo prove");
              s.archivePath = [path] { return path; };
              s.layout = &testLayout();
              s.select = [](const Record& r) { return trimBlanks(r.get(QStringLiteral("Flag"))) == flagYes(); };
              s.line = line;
              s.printTitle = QStringLiteral("Riepilogo prove");
              s.load = [loads](qint64 position, const Record& r) {
                  loads->push_back({QString(), position, trimBlanks(r.get(QStringLiteral("Nome")))});
              };
              return s;
          }()) {}
};

TEST_F(MachineryTest, ListDialogSelectsSortsFindsAndLoadsByPosition) {
    store({{"zeta", "Roma", "a", "S\u00ec"},
           {"Alfa", "Roma", "b", "No"},
           {"Beta", "Roma", "c", "S\u00ec"},
           {"alfa", "Roma", "d", "S\u00ec"}});
    TestList d(path(), &picked);
    d.show();
    // Only the flagged records, sorted with A-Z folded.
    const QStringList lines = listLines(d.lstRecords);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("alfa")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Beta")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("zeta")));
    EXPECT_TRUE(kvtest::focused(d.txtTrova));
    QTest::keyClicks(d.txtTrova, QStringLiteral("ZETA"));
    QTest::mouseClick(d.btnTrova, Qt::LeftButton);
    EXPECT_EQ(d.lstRecords->currentRow(), 2);
    doubleClickLine(d.lstRecords, 1);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].position, 3);
    EXPECT_EQ(picked[0].nome, QStringLiteral("Beta"));
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MachineryTest, ListDialogOnAMissingArchiveIsEmpty) {
    TestList d(path(), &picked);
    d.show();
    EXPECT_EQ(d.lstRecords->count(), 0);
    EXPECT_TRUE(QFile::exists(path()));
    QTest::mouseClick(d.btnTrova, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
}

ExportSetup exportSetup(const QString& path) {
    ExportSetup s;
    s.caption = QStringLiteral(" Esporta prove");
    s.archivePath = [path] { return path; };
    s.layout = &testLayout();
    s.columns = {{QStringLiteral("colNome"), QStringLiteral("Nome"), 200, false, QStringLiteral("Nome cliente"), 250,
                  [](const Record& r) { return r.get(QStringLiteral("Nome")); }},
                 {QStringLiteral("colNote"), QStringLiteral("Note"), 200, true, QStringLiteral("Note"), 300,
                  [](const Record& r) { return r.get(QStringLiteral("Note")); }}};
    s.fileName = QStringLiteral("Prove.xls");
    s.worksheet = QStringLiteral("Riepilogo Prove");
    return s;
}

QString readExport(const QString& path) { return fromCp1252(kvtest::readFile(path)); }

TEST_F(MachineryTest, ExportWritesTheGridAsEditedAndOffersToOpenIt) {
    store({{"Rossi", "", "nota <b> & co", "No"}, {"Verdi", "", "", "No"}});
    SpreadsheetExportDialog d(nullptr, exportSetup(path()));
    d.show();
    ASSERT_EQ(d.grdRecords->rowCount(), 2);
    EXPECT_EQ(d.grdRecords->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(d.grdRecords->item(1, 1)->text(), QStringLiteral("Verdi"));
    EXPECT_FALSE(d.grdRecords->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(d.grdRecords->item(0, 2)->flags() & Qt::ItemIsEditable);
    d.grdRecords->item(1, 2)->setText(QStringLiteral("modificata"));

    messages.answers = {true, true};
    QTest::mouseClick(d.cmdEsporta, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 2u);
    // The notice says where the file is.
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("Le schede in archivio sono state esportate con successo.") +
                                          QString::fromUtf8("\r\n\r\nIl file \u00e8 stato salvato in:\r\n") +
                                          file(QStringLiteral("Prove.xls")) +
                                          QStringLiteral("\r\n\r\nSi vuole aprire il file di Excel?"));
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QUrl::fromLocalFile(file(QStringLiteral("Prove.xls"))));
    const QString html = readExport(file(QStringLiteral("Prove.xls")));
    EXPECT_TRUE(html.contains(QStringLiteral("<x:Name>Riepilogo Prove</x:Name>")));
    EXPECT_TRUE(html.contains(QStringLiteral("width=250>Nome cliente</td>")));
    EXPECT_TRUE(
        html.contains(QStringLiteral(">Rossi</td><td style=\"text-align: left; "
                                     "mso-number-format:'\\@';\" sdnum=\"1040;0;@\">nota &lt;b&gt; &amp; co</td>")));
    EXPECT_TRUE(
        html.contains(QStringLiteral(">Verdi</td><td style=\"text-align: left; "
                                     "mso-number-format:'\\@';\" sdnum=\"1040;0;@\">modificata</td>")));
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 3);
    // The archive keeps its note.
    Record r(testLayout());
    ASSERT_TRUE(Archive(path(), testLayout()).read(2, r));
    EXPECT_EQ(r.get(QStringLiteral("Note")), QString());
}

TEST_F(MachineryTest, ExportOfAnEmptyArchiveAndTheQuestions) {
    SpreadsheetExportDialog d(nullptr, exportSetup(path()));
    d.show();
    EXPECT_EQ(d.grdRecords->rowCount(), 0);  // no design rows left over
    // No to the first question writes nothing.
    messages.answers = {false};
    QTest::mouseClick(d.cmdEsporta, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Prove.xls"))));
    // No to the second leaves the file unopened.
    messages.answers = {true, false};
    QTest::mouseClick(d.cmdEsporta, Qt::LeftButton);
    EXPECT_TRUE(shell.opened.empty());
    const QString html = readExport(file(QStringLiteral("Prove.xls")));
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 1);  // the header row alone
    EXPECT_EQ(html.count(QStringLiteral("<td")), 2);
}

TEST_F(MachineryTest, AFailedExportKeepsThePreviousFile) {
    store({{"Rossi", "", "", "No"}});
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(file(QStringLiteral("Prove.xls")), "vecchio"));
    SpreadsheetExportDialog d(nullptr, exportSetup(path()));
    d.show();
    setSaveFileFault([](const QString&) { return false; });
    messages.answers = {true};
    QTest::mouseClick(d.cmdEsporta, Qt::LeftButton);
    setSaveFileFault(nullptr);
    // The command's own message, then the file that was not written and why.
    EXPECT_EQ(messages.last(),
              saveFailedText(QString::fromUtf8("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                               "Accertarsi che il file di Excel non sia gi\u00e0 aperto."),
                             file(QStringLiteral("Prove.xls"))));
    EXPECT_EQ(messages.shown.back().kind, Messages::Kind::Plain);
    EXPECT_EQ(readExport(file(QStringLiteral("Prove.xls"))), QStringLiteral("vecchio"));
    EXPECT_TRUE(shell.opened.empty());
}

TEST_F(MachineryTest, AListingThatCannotReadItsArchiveLeavesNothingToExport) {
    // A grid filled by the dialog's own command.
    ExportSetup s = exportSetup(path());
    s.fillOnDemand = true;
    store({{"Rossi", "", "", "No"}});
    ASSERT_NO_FATAL_FAILURE(kvtest::writeFile(file(QStringLiteral("Prove.xls")), "vecchio"));
    SpreadsheetExportDialog d(nullptr, s);
    d.show();
    EXPECT_EQ(d.grdRecords->rowCount(), 10);  // nothing read until the command
    ASSERT_TRUE(d.fill());
    EXPECT_EQ(d.grdRecords->rowCount(), 1);

    ASSERT_NO_FATAL_FAILURE(kvtest::appendToFile(path(), "rotto"));
    EXPECT_FALSE(d.fill());
    ASSERT_EQ(messages.shown.size(), 1u);
    const QString refusal = messages.last();
    EXPECT_TRUE(refusal.contains(QStringLiteral("posizione 2"))) << refusal.toStdString();
    // The earlier listing's rows are gone and Excel writes nothing: it says why again.
    EXPECT_EQ(d.grdRecords->rowCount(), 0);
    QTest::mouseClick(d.cmdEsporta, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), (QStringList{refusal, refusal}));
    EXPECT_EQ(readExport(file(QStringLiteral("Prove.xls"))), QStringLiteral("vecchio"));

    // Once the archive reads again, so does the export.
    kvtest::writeFile(path(), QByteArray());
    store({{"Verdi", "", "", "No"}});
    ASSERT_TRUE(d.fill());
    messages.answers = {true, false};
    QTest::mouseClick(d.cmdEsporta, Qt::LeftButton);
    EXPECT_TRUE(readExport(file(QStringLiteral("Prove.xls"))).contains(QStringLiteral(">Verdi</td>")));
}

TEST_F(MachineryTest, ExportHints) {
    SpreadsheetExportDialog d(nullptr, exportSetup(path()));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.panInfo->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
    QTest::mouseMove(d.cmdEsporta);
    EXPECT_EQ(d.panInfo->text(), QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
    QTest::mouseMove(d.cmdEsci);
    EXPECT_EQ(d.panInfo->text(), QStringLiteral("Esci da questo ambiente di lavoro."));
    QTest::mouseMove(&d, QPoint(430, 512));
    EXPECT_EQ(d.panInfo->text(), QString());
}

TEST_F(MachineryTest, TheLongestListLinesAreSeenWithoutScrolling) {
    // As wide as a work card's line up to its total (149 characters): its plate
    // and total, an article's price and stock, a customer's plate all come before.
    const QString longest =
        QStringLiteral("Scheda n. ") + QString(124, QLatin1Char('W')) + QString::fromUtf8("Tot. \u20ac 12345,00");
    ASSERT_EQ(longest.size(), 149);
    store({{"Rossi", "", "", "S\u00ec"}});
    const auto seenWhole = [&](QListWidget* list) {
        kvtest::settle();
        ASSERT_EQ(list->count(), 1);
        EXPECT_LE(list->fontMetrics().horizontalAdvance(longest), list->viewport()->width());
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    };

    ListSetup ls;
    ls.caption = QStringLiteral(" Riepilogo prove");
    ls.archivePath = [this] { return path(); };
    ls.layout = &testLayout();
    ls.line = [&](const Record&) { return longest; };
    ListDialog list(nullptr, ls);
    list.show();
    seenWhole(list.lstRecords);
    // The window still fits a 1280-pixel screen.
    EXPECT_LE(list.width(), 1240);

    SearchSetup ss = searchSetup();
    ss.line = [&](const Record&) { return longest; };
    SearchDialog search(nullptr, ss);
    search.show();
    QTest::mouseClick(search.btnCerca, Qt::LeftButton);
    seenWhole(search.lstRecords);
    // Its criteria fill the wider window.
    EXPECT_EQ(search.criteria[1]->geometry().right(), search.lstRecords->geometry().right());
}

TEST_F(MachineryTest, TheExportTitleIsShownWhole) {
    for (const char* caption : {" Esporta prove", " Esporta archivio parco automezzi in Microsoft Excel",
                                " Esporta archivio Schede di Lavoro in Microsoft Excel e molto altro ancora"}) {
        ExportSetup s = exportSetup(path());
        s.caption = QString::fromLatin1(caption);
        SpreadsheetExportDialog d(nullptr, s);
        const QLabel* title = d.imgLogo;
        SCOPED_TRACE(caption);
        EXPECT_EQ(title->text(), s.caption.trimmed());
        if (title->wordWrap())
            EXPECT_LE(title->heightForWidth(title->width()), title->height());
        else
            EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width());
        // Left of the buttons.
        EXPECT_LT(title->mapTo(&d, QPoint(title->width(), 0)).x(), d.cmdEsporta->x());
    }
}

}  // namespace
