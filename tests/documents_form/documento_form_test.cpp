// The two 50-line document forms (transport document and estimate), driven as
// the user drives them: every test runs on both forms.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include "app/menupreventivi.h"
#include "common/archive.h"
#include "common/cp1252.h"
#include "common/ini_file.h"
#include "common/record_layout.h"
#include "common/record_scan.h"
#include "dialogs/calendario.h"
#include "dialogs/esenzioni.h"
#include "dialogs/guida.h"
#include "dialogs/numerazionedoc.h"
#include "dialogs/settings_files.h"
#include "documents/ddt.h"
#include "documents/documento_record.h"
#include "documents/documento_rules.h"
#include "documents/documents_targets.h"
#include "documents/preventivi.h"
#include "einvoice/fattura_settings.h"
#include "registries/clienti_record.h"
#include "registries/trovaclienti.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "ui/record_binding.h"
#include "ui/wrapped_line_edit.h"

using namespace kv;

namespace {

const QString kInserted = QString::fromUtf8("La scheda corrente \u00e8 stata inserita in archivio.");

class DocumentoFormTest : public kvtest::UiTest, public ::testing::WithParamInterface<DocumentoKind> {
protected:
    const DocumentoTwin& twin() const { return documentoTwin(GetParam()); }
    QString archive() const { return file(twin().archiveFile); }

    TfrmDocumento* open() {
        TfrmDocumento* f = GetParam() == DocumentoKind::DDT ? static_cast<TfrmDocumento*>(Forms::get<TfrmDDT>())
                                                            : Forms::get<TfrmPreventivi>();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    QWidget* named(TfrmDocumento* f, const QString& name) const { return namedControl(f, name); }
    QString text(TfrmDocumento* f, const QString& field) const {
        return RecordBinding::text(named(f, twin().controlName(field)));
    }
    void setText(TfrmDocumento* f, const QString& field, const QString& value) const {
        RecordBinding::setText(named(f, twin().controlName(field)), value);
    }
    // An archive of `count` records whose every field holds prefix + its index,
    // written byte by byte: length byte, Windows-1252 text, zeros.
    QByteArray fixtureRecord(const QString& prefix) const {
        const RecordLayout& l = documentoLayout();
        QByteArray r(l.size(), '\0');
        for (int i = 0; i < l.fieldCount(); ++i) {
            const QByteArray t = toCp1252((prefix + QString::number(i)).left(l.at(i).capacity));
            r[l.at(i).offset] = static_cast<char>(t.size());
            for (int k = 0; k < t.size(); ++k) r[l.at(i).offset + 1 + k] = t[k];
        }
        return r;
    }
    void writeArchive(const QList<QByteArray>& records) const {
        QFile f(archive());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray& r : records) f.write(r);
    }
    // Shows the lines page of `line` and puts the focus on its quantity.
    void toLine(TfrmDocumento* f, int line) {
        QTest::mouseClick(f->btnBeni, Qt::LeftButton);
        for (int p = 1; p < documentoPageOfLine(line); ++p) QTest::mouseClick(f->btnAvanti, Qt::LeftButton);
        ASSERT_TRUE(f->txtQuant[line - 1]->isVisible());
    }
};

// ---------------------------------------------------------------------------
// Save and load.

TEST_P(DocumentoFormTest, TheLinesAreMadeWhenFirstShownWithTheRatesAndTheirRules) {
    TfrmDocumento* f = open();
    EXPECT_FALSE(f->txtQuant.made());
    toLine(f, 37);
    ASSERT_TRUE(f->txtQuant.made());
    // The rate lists carry the configured rates; a quantity is an amount field of
    // its line; moving into a rate makes the line's total stale.
    EXPECT_EQ(f->txtPercIva[36]->count(), 3);
    f->txtPrezzoTot[36]->setText(QStringLiteral("5,00"));
    f->txtQuant[36]->setFocus();
    QTest::keyClicks(f->txtQuant[36], QStringLiteral("2x"));
    EXPECT_EQ(f->txtQuant[36]->text(), QStringLiteral("2"));
    f->txtPercIva[36]->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(f->txtPrezzoTot[36]->text().isEmpty());
}

TEST_P(DocumentoFormTest, ADocumentFilledThroughTheFormIsStoredFieldByFieldAtItsOffsets) {
    TfrmDocumento* f = open();
    const RecordLayout& l = documentoLayout();
    QMap<QString, QString> expected;
    for (int i = 0; i < kDocumentoHeaderFields; ++i) {
        const QString field = l.at(i).name;
        QString value = (QStringLiteral("V%1 ").arg(i) + twin().header.at(i).caption).left(l.at(i).capacity);
        if (field == QLatin1String("Prezzo")) value = QStringLiteral("120,50");
        if (field == QLatin1String("Acconto")) value = QStringLiteral("20,50");
        if (field == QLatin1String("Saldo")) value = QStringLiteral("100,00");
        if (field == QLatin1String("Data")) value = QStringLiteral("12/12/2026");
        setText(f, field, value);
        expected[field] = value;
    }
    // Line 1 with a rate, line 50 exempt (an exemption code empties the rate).
    for (int line : {1, 50}) {
        const QString nn = RecordLayout::lineNo(line);
        const QString desc = QString::fromUtf8("Bene n\u00b0 %1 \u20ac").arg(line);
        setText(f, "Quant" + nn, QStringLiteral("2,00"));
        setText(f, "DescBene" + nn, desc);
        setText(f, "PrezzoUni" + nn, QStringLiteral("10,00"));
        setText(f, "PercSconto" + nn, QStringLiteral("10,00"));
        setText(f, "PercIva" + nn, QStringLiteral("22,00"));
        if (line == 50) f->setExemption(line, QStringLiteral("N2.2"));
        expected["Quant" + nn] = QStringLiteral("2,00");
        expected["DescBene" + nn] = desc;
        expected["PrezzoUni" + nn] = QStringLiteral("10,00");
        expected["PercSconto" + nn] = QStringLiteral("10,00");
        expected["PercIva" + nn] = line == 50 ? QString() : QStringLiteral("22,00");
        expected["Esenz" + nn] = line == 50 ? QStringLiteral("N2.2") : QString();
        expected["Imponibile" + nn] = QStringLiteral("18,00");
        expected["PrezzoTot" + nn] = line == 50 ? QStringLiteral("18,00") : QStringLiteral("21,96");
    }
    expected[QStringLiteral("AllImponibile")] = QStringLiteral("36,00");
    expected[QStringLiteral("AllImposta")] = QStringLiteral("3,96");
    expected[QStringLiteral("TotFattura")] = QStringLiteral("39,96");

    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("1"));

    QFile a(archive());
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    ASSERT_EQ(bytes.size(), kDocumentoRecordSize);
    for (int i = 0; i < l.fieldCount(); ++i) {
        const RecordLayout::Field& fd = l.at(i);
        SCOPED_TRACE(fd.name.toStdString());
        const QByteArray want = toCp1252(expected.value(fd.name));
        ASSERT_EQ(static_cast<unsigned char>(bytes[fd.offset]), want.size());
        EXPECT_EQ(bytes.mid(fd.offset + 1, want.size()), want);
        // The slack after the text is zeroed.
        EXPECT_EQ(bytes.mid(fd.offset + 1 + want.size(), fd.capacity - want.size()),
                  QByteArray(fd.capacity - want.size(), '\0'));
    }
}

TEST_P(DocumentoFormTest, AStoredRecordLoadsEveryFieldIntoItsControl) {
    writeArchive({fixtureRecord(QStringLiteral("A")), fixtureRecord(QStringLiteral("Z"))});
    TfrmDocumento* f = open();
    QTest::mouseClick(f->cmdUltimo, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("2"));
    const RecordLayout& l = documentoLayout();
    for (int i = 0; i < l.fieldCount(); ++i) {
        SCOPED_TRACE(l.at(i).name.toStdString());
        EXPECT_EQ(text(f, l.at(i).name), (QStringLiteral("Z") + QString::number(i)).left(l.at(i).capacity));
    }
}

TEST_P(DocumentoFormTest, BrowsingFollowsThePositionOnScreen) {
    struct Case {
        const char* command;
        const char* before;
        int records;  // -1: no archive file
        const char* after;
        const char* number;  // the document shown afterwards ("" = the form as it was)
        int message;         // 0 none, 1 the empty archive (information), 2 the archive
                             // failure (error)
    };
    const Case cases[] = {
        {"cmdPrimo", "", 5, "1", "N1", 0},     {"cmdUltimo", "", 5, "5", "N5", 0},
        {"cmdAvanti", "", 5, "1", "N1", 0},    {"cmdAvanti", "2", 5, "3", "N3", 0},
        {"cmdAvanti", "5", 5, "5", "", 0},     {"cmdIndietro", "1", 5, "1", "", 0},
        {"cmdIndietro", "3", 5, "2", "N2", 0}, {"cmdIndietro", "6", 5, "5", "N5", 0},
        {"cmdIndietro", "7", 5, "7", "", 2},   {"cmdAvanti", "abc", 5, "abc", "", 2},
        {"cmdPrimo", "3", 0, "3", "", 1},      {"cmdAvanti", "3", 0, "", "", 1},
        {"cmdIndietro", "", 0, "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " from '" + c.before + "' over " + std::to_string(c.records));
        QList<QByteArray> records;
        for (int k = 1; k <= c.records; ++k) {
            Record r(documentoLayout());
            r.set(QStringLiteral("Numero"), QStringLiteral("N%1").arg(k));
            records << r.bytes();
        }
        QFile::remove(archive());
        if (c.records >= 0) writeArchive(records);
        TfrmDocumento* f = open();
        f->txtNumero->setText(QStringLiteral("on screen"));
        f->lblPosizione->setText(QLatin1String(c.before));
        messages.clear();
        QTest::mouseClick(named(f, QLatin1String(c.command)), Qt::LeftButton);
        EXPECT_EQ(f->lblPosizione->text(), QLatin1String(c.after));
        EXPECT_EQ(f->txtNumero->text(), *c.number ? QLatin1String(c.number) : QStringLiteral("on screen"));
        if (c.message == 0) EXPECT_TRUE(messages.shown.empty());
        if (c.message == 1) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Information);
            EXPECT_EQ(messages.shown[0].text, QStringLiteral("L'archivio non contiene nessuna scheda."));
        }
        if (c.message == 2) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Error);
            EXPECT_EQ(messages.shown[0].text, archiveErrorText(archive()));
        }
        f->close();
    }
}

// An archive that ends with a partial record is named as damaged when browsed:
// in place of the empty archive's notice when it holds no whole record, and once
// otherwise, with the whole records still shown.
TEST_P(DocumentoFormTest, ADamagedArchiveIsNamedWhenBrowsed) {
    TfrmDocumento* f = open();
    writeArchive({QByteArray("rotto")});
    QTest::mouseClick(named(f, QStringLiteral("cmdUltimo")), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{damagedArchiveText(archive(), 0)});
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Notice);
    messages.clear();
    writeArchive({fixtureRecord(QStringLiteral("A")), fixtureRecord(QStringLiteral("B")), QByteArray("rotto")});
    for (const char* command : {"cmdPrimo", "cmdAvanti", "cmdUltimo"})
        QTest::mouseClick(named(f, QLatin1String(command)), Qt::LeftButton);
    EXPECT_EQ(f->lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(messages.texts(), QStringList{damagedArchiveText(archive(), 2)});
    f->close();
}

TEST_P(DocumentoFormTest, TheDateIsStoredAsDayMonthYearOrRefused) {
    struct Case {
        const char* shown;   // as a loaded document or the picker left it
        const char* stored;  // null: refused with the date warning
    };
    const Case cases[] = {
        {"5/3/2026", "05/03/2026"}, {"31/12/2026", "31/12/2026"}, {"12.03.2026", nullptr},
        {"31/04/2026", nullptr},    {"5/3/26", nullptr},
    };
    TfrmDocumento* f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        QFile::remove(archive());
        f->PulisciScheda();
        for (const DocumentoRequired& r : twin().required)
            RecordBinding::setText(named(f, r.control), QStringLiteral("1"));
        f->txtData->setText(QLatin1String(c.shown));
        QTest::mouseClick(f->btnBeni, Qt::LeftButton);
        messages.clear();
        QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
        if (c.stored) {
            EXPECT_EQ(messages.texts(), QStringList{kInserted});
            EXPECT_EQ(f->txtData->text(), QLatin1String(c.stored));
            Archive a(archive(), documentoLayout());
            Record r(documentoLayout());
            ASSERT_TRUE(a.read(1, r));
            EXPECT_EQ(r.get(QStringLiteral("Data")), QLatin1String(c.stored));
        } else {
            EXPECT_EQ(messages.texts(), QStringList{documentoDateWarning()});
            EXPECT_EQ(f->txtData->text(), QLatin1String(c.shown));
            EXPECT_TRUE(kvtest::focused(f->txtData));
            // Nothing was computed or stored.
            EXPECT_EQ(f->lblTotFattura->text(), QStringLiteral("---"));
            EXPECT_FALSE(QFile::exists(archive()));
        }
    }
}

TEST_P(DocumentoFormTest, SaveRefusesAValueTheTotalsCannotReadNamingLineAndField) {
    TfrmDocumento* f = open();
    for (const DocumentoRequired& r : twin().required) RecordBinding::setText(named(f, r.control), QStringLiteral("1"));
    f->txtData->setText(QStringLiteral("01/02/2026"));
    f->txtQuant[10]->setText(QStringLiteral("1,00"));
    f->txtPercIva[10]->setEditText(QStringLiteral("abc"));
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text, archiveErrorText());
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("11"))) << messages.shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(archive()));
    EXPECT_EQ(f->lblTotFattura->text(), QStringLiteral("---"));
    EXPECT_EQ(f->page(), 2);
}

TEST_P(DocumentoFormTest, TotalsComputeTheLinesInUseAndClearStaleResults) {
    TfrmDocumento* f = open();
    toLine(f, 1);
    f->txtQuant[0]->setText(QStringLiteral("3,00"));
    f->txtPrezzoUni[0]->setText(QStringLiteral("1,10"));
    f->txtPercIva[0]->setEditText(QStringLiteral("10,00"));
    f->txtPrezzoUni[1]->setText(QStringLiteral("5,00"));    // no quantity: one
    f->txtImponibile[2]->setText(QStringLiteral("99,00"));  // a line not in use
    f->txtPrezzoTot[2]->setText(QStringLiteral("99,00"));
    QTest::mouseClick(f->btnCalcolaTotFattura, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(f->txtImponibile[0]->text(), QStringLiteral("3,30"));
    EXPECT_EQ(f->txtPrezzoTot[0]->text(), QStringLiteral("3,63"));
    EXPECT_EQ(f->txtQuant[1]->text(), QStringLiteral("1,00"));
    EXPECT_EQ(f->txtPrezzoTot[1]->text(), QStringLiteral("5,00"));
    EXPECT_EQ(f->txtImponibile[2]->text(), QString());
    EXPECT_EQ(f->txtPrezzoTot[2]->text(), QString());
    EXPECT_EQ(f->lblAllImponibile->text(), QStringLiteral("8,30"));
    EXPECT_EQ(f->lblAllImposta->text(), QStringLiteral("0,33"));
    EXPECT_EQ(f->lblTotFattura->text(), QStringLiteral("8,63"));
}

TEST_P(DocumentoFormTest, TotalsReachTheLastLineAndARefusedOneChangesNothing) {
    TfrmDocumento* f = open();
    toLine(f, 1);
    f->txtQuant[0]->setText(QStringLiteral("2"));
    f->txtPrezzoUni[0]->setText(QStringLiteral("10"));
    f->txtPercIva[0]->setEditText(QStringLiteral("22,00"));
    f->txtDescBene[0]->setText(QStringLiteral("Filtro olio"));
    f->txtPrezzoUni[49]->setText(QStringLiteral("5"));
    f->txtImponibile[29]->setText(QStringLiteral("7,00"));  // stale results of a line not in use
    f->txtPrezzoTot[29]->setText(QStringLiteral("8,54"));
    QTest::mouseClick(f->btnCalcolaTotFattura, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    const struct {
        QLineEdit* control;
        const char* text;
    } shown[] = {
        {f->txtQuant[0], "2,00"},   {f->txtImponibile[0], "20,00"}, {f->txtPrezzoTot[0], "24,40"},
        {f->txtQuant[49], "1,00"},  {f->txtImponibile[49], "5,00"}, {f->txtPrezzoTot[49], "5,00"},
        {f->txtImponibile[29], ""}, {f->txtPrezzoTot[29], ""},      {f->txtDescBene[0], "Filtro olio"},
    };
    for (const auto& c : shown)
        EXPECT_EQ(c.control->text(), QString::fromUtf8(c.text)) << c.control->objectName().toStdString();
    EXPECT_EQ(f->lblAllImponibile->text(), QStringLiteral("25,00"));
    EXPECT_EQ(f->lblAllImposta->text(), QStringLiteral("4,40"));
    EXPECT_EQ(f->lblTotFattura->text(), QStringLiteral("29,40"));

    // A value the totals cannot read: named, and nothing is written.
    f->txtQuant[10]->setText(QStringLiteral("1,00"));
    f->txtPercIva[10]->setEditText(QStringLiteral("abc"));
    const auto shownTexts = [f] {
        QStringList out;
        for (int i = 0; i < kDocumentoLines; ++i)
            out << f->txtQuant[i]->text() << f->txtPrezzoUni[i]->text() << f->txtImponibile[i]->text()
                << f->txtPrezzoTot[i]->text();
        return out << f->lblAllImponibile->text() << f->lblAllImposta->text() << f->lblTotFattura->text();
    };
    const QStringList before = shownTexts();
    QTest::mouseClick(f->btnCalcolaTotFattura, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("11"))) << messages.last().toStdString();
    EXPECT_EQ(shownTexts(), before);
}

// ---------------------------------------------------------------------------
// Lines: keys and leaving, on representative lines of every page boundary.

TEST_P(DocumentoFormTest, LineAmountFieldsFilterKeysAndNormaliseOnLeaving) {
    struct Case {
        DocumentoAmount family;
        const char* column;
        const char* typed;
        const char* shown;  // after typing
        const char* left;   // after Tab
        bool warned;
    };
    using A = DocumentoAmount;
    const Case cases[] = {
        {A::Quant, "Quant", "3", "3", "3,00", false},
        // A second comma stays as typed: the text is refused and named, never read as 1,5 or 15.
        {A::Quant, "Quant", "1,,5", "1,,5", "1,,5", true},
        {A::Quant, "Quant", ",,", ",,", ",,", true},
        {A::Quant, "Quant", "2x", "2", "2,00", false},
        {A::PrezzoUni, "PrezzoUni", "1,23456", "1,23456", "1,2346", false},
        // A sign stays as typed, and is refused: never read as 5.
        {A::PrezzoUni, "PrezzoUni", "-5", "-5", "-5", true},
        {A::PercSconto, "PercSconto", "12,345", "12,345", "12,35", false},
    };
    TfrmDocumento* f = open();
    for (int line : {1, 10, 11, 50}) {
        toLine(f, line);
        for (const Case& c : cases) {
            SCOPED_TRACE(
                QStringLiteral("%1 line %2 '%3'").arg(QLatin1String(c.column)).arg(line).arg(c.typed).toStdString());
            auto* e = qobject_cast<QLineEdit*>(
                named(f, QStringLiteral("txt") + QLatin1String(c.column) + RecordLayout::lineNo(line)));
            ASSERT_NE(e, nullptr);
            e->clear();
            e->setFocus();
            QTest::keyClicks(e, QLatin1String(c.typed));
            EXPECT_EQ(e->text(), QLatin1String(c.shown));
            messages.clear();
            QTest::keyClick(e, Qt::Key_Tab);
            kvtest::settle();
            EXPECT_EQ(e->text(), QLatin1String(c.left));
            EXPECT_EQ(!messages.shown.empty(), c.warned);
            if (c.warned) {
                EXPECT_TRUE(messages.last().contains(documentoAmountCaption(c.family, line)))
                    << messages.last().toStdString();
            }
            e->clear();
        }
    }
}

TEST_P(DocumentoFormTest, EnterNeverMovesTheFocusInTheHeaderOrOnALine) {
    TfrmDocumento* f = open();
    // Header fields of both panels, typed and amounts; Tab still moves on.
    for (const char* field : {"Numero", "Venditore", "Cognome", "CodFisc", "Acconto", "Aspetto"}) {
        SCOPED_TRACE(field);
        QLineEdit* e = f->headerField(QLatin1String(field));
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_TRUE(kvtest::focused(e));
        QTest::keyClick(e, Qt::Key_Enter);
        EXPECT_TRUE(kvtest::focused(e));
    }
    for (int line : {1, 10, 11, 50}) {
        SCOPED_TRACE(line);
        toLine(f, line);
        const size_t i = static_cast<size_t>(line - 1);
        for (QWidget* w : std::initializer_list<QWidget*>{f->txtQuant[i], f->txtDescBene[i], f->txtPrezzoUni[i],
                                                          f->txtPercSconto[i], f->txtPrezzoTot[i]}) {
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Return);
            EXPECT_TRUE(kvtest::focused(w)) << w->objectName().toStdString();
        }
        EXPECT_EQ(f->lblScorri->text(), documentoPageCaption(documentoPageOfLine(line)));
    }
    f->txtQuant[49]->setFocus();
    QTest::keyClick(f->txtQuant[49], Qt::Key_Tab);
    EXPECT_TRUE(kvtest::focused(f->txtDescBene[49]));
    // In the date and in a line's exemption code, Enter opens the picker.
    modal.scripts.push_back([](QDialog*) { return 0; });
    modal.scripts.push_back([](QDialog*) { return 0; });
    f->txtEsenz[49]->setFocus();
    QTest::keyClick(f->txtEsenz[49], Qt::Key_Enter);
    f->txtData->setFocus();
    QTest::keyClick(f->txtData, Qt::Key_Return);
    EXPECT_EQ(modal.opened, (QStringList{QStringLiteral("kv::TfrmEsenzioni"), QStringLiteral("kv::TfrmCalendario")}));
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_P(DocumentoFormTest, AKeyInALineAmountMakesThatLinesResultsStale) {
    TfrmDocumento* f = open();
    for (int line : {1, 10, 11, 50}) {
        SCOPED_TRACE(line);
        toLine(f, line);
        const size_t i = static_cast<size_t>(line - 1);
        for (QLineEdit* field : {f->txtQuant[i], f->txtPrezzoUni[i], f->txtPercSconto[i]}) {
            for (size_t k : {i, (i + 1) % kDocumentoLines}) {
                f->txtImponibile[k]->setText(QStringLiteral("5,00"));
                f->txtPrezzoTot[k]->setText(QStringLiteral("6,10"));
            }
            f->lblTotFattura->setText(QStringLiteral("6,10"));
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Home);  // refused, and still a change of mind
            EXPECT_EQ(f->txtImponibile[i]->text(), QString());
            EXPECT_EQ(f->txtPrezzoTot[i]->text(), QString());
            EXPECT_EQ(f->lblTotFattura->text(), QStringLiteral("---"));
            // The other lines keep theirs.
            EXPECT_EQ(f->txtPrezzoTot[(i + 1) % kDocumentoLines]->text(), QStringLiteral("6,10"));
        }
    }
}

TEST_P(DocumentoFormTest, TheRateIsChosenOrEmptiedAndAnExemptLineHasNone) {
    registerDocumentTargets();
    TfrmDocumento* f = open();
    for (int line : {1, 10, 11, 50}) {
        SCOPED_TRACE(line);
        toLine(f, line);
        const size_t i = static_cast<size_t>(line - 1);
        QComboBox* rate = f->txtPercIva[i];
        // Typing does nothing; the refused key is named.
        rate->setFocus();
        QTest::keyClicks(rate, QStringLiteral("7"));
        EXPECT_EQ(rate->currentText(), QString());
        EXPECT_TRUE(f->panInfo->text().contains(QStringLiteral("7")));
        // Choosing a rate removes the code and makes the total stale.
        f->setExemption(line, QStringLiteral("N3.2 - esportazioni"));
        EXPECT_EQ(f->txtEsenz[i]->text(), QStringLiteral("N3.2"));
        f->txtImponibile[i]->setText(QStringLiteral("10,00"));
        f->txtPrezzoTot[i]->setText(QStringLiteral("12,20"));
        f->lblTotFattura->setText(QStringLiteral("12,20"));
        rate->setCurrentIndex(0);
        emit rate->activated(0);
        EXPECT_EQ(rate->currentText(), QStringLiteral("22,00"));
        EXPECT_EQ(f->txtEsenz[i]->text(), QString());
        EXPECT_EQ(f->txtPrezzoTot[i]->text(), QString());
        EXPECT_EQ(f->txtImponibile[i]->text(), QStringLiteral("10,00"));
        EXPECT_EQ(f->lblTotFattura->text(), QStringLiteral("---"));
        // A code picked for a line with a rate empties the rate and stays.
        f->setExemption(line, QStringLiteral("N4"));
        EXPECT_EQ(rate->currentText(), QString());
        EXPECT_EQ(f->txtEsenz[i]->text(), QStringLiteral("N4"));
        // Backspace empties the rate; on the code it empties the code.
        rate->setCurrentIndex(1);
        rate->setFocus();
        QTest::keyClick(rate, Qt::Key_Backspace);
        EXPECT_EQ(rate->currentText(), QString());
        f->txtEsenz[i]->setText(QStringLiteral("N4"));
        f->txtEsenz[i]->setFocus();
        QTest::keyClick(f->txtEsenz[i], Qt::Key_Delete);
        EXPECT_EQ(f->txtEsenz[i]->text(), QString());
        // Any other key opens the nature picker with the line's token; its pick
        // comes back through the token's writer.
        modal.scripts.push_back([&](QDialog* d) {
            auto* pick = qobject_cast<TfrmEsenzioni*>(d);
            EXPECT_NE(pick, nullptr);
            if (pick) EXPECT_EQ(pick->lblMemory->text(), twin().exemptionToken(line));
            TfrmEsenzioni::targets().write(twin().exemptionToken(line), QStringLiteral("N3.5"));
            return 0;
        });
        f->txtPercIva[i]->setCurrentIndex(2);
        QTest::keyClick(f->txtEsenz[i], Qt::Key_A);
        EXPECT_EQ(modal.unexpected, 0);
        EXPECT_EQ(f->txtEsenz[i]->text(), QStringLiteral("N3.5"));
        EXPECT_EQ(f->txtPercIva[i]->currentText(), QString());
    }
}

TEST_P(DocumentoFormTest, MovingIntoARateMakesItsLinesTotalStale) {
    TfrmDocumento* f = open();
    for (int line : {1, 10, 11, 50}) {
        SCOPED_TRACE(line);
        toLine(f, line);
        const size_t i = static_cast<size_t>(line - 1);
        const size_t other = (i + 1) % kDocumentoLines;
        auto computed = [&](const QString& code) {
            f->txtEsenz[i]->setText(code);
            for (size_t k : {i, other}) {
                f->txtImponibile[k]->setText(QStringLiteral("10,00"));
                f->txtPrezzoTot[k]->setText(QStringLiteral("12,20"));
            }
            f->lblTotFattura->setText(QStringLiteral("24,40"));
        };
        // By Tab from the taxable amount, with a rate shown: the rate and the
        // taxable amount stay, the total goes, and a line with a rate has no code.
        f->txtPercIva[i]->setCurrentIndex(0);
        computed(QStringLiteral("N4"));
        f->txtImponibile[i]->setFocus();
        QTest::keyClick(f->txtImponibile[i], Qt::Key_Tab);
        ASSERT_TRUE(kvtest::focused(f->txtPercIva[i]));
        EXPECT_EQ(f->txtPercIva[i]->currentText(), QStringLiteral("22,00"));
        EXPECT_EQ(f->txtPercIva[i]->currentIndex(), -1);  // no item marked in its list
        EXPECT_EQ(f->txtImponibile[i]->text(), QStringLiteral("10,00"));
        EXPECT_EQ(f->txtPrezzoTot[i]->text(), QString());
        EXPECT_EQ(f->txtEsenz[i]->text(), QString());
        EXPECT_EQ(f->lblTotFattura->text(), QStringLiteral("---"));
        EXPECT_EQ(f->txtPrezzoTot[other]->text(), QStringLiteral("12,20"));
        // By a click, on an exempt line: the code stays.
        f->txtPercIva[i]->setEditText(QString());
        computed(QStringLiteral("N4"));
        f->txtQuant[i]->setFocus();
        QTest::mouseClick(f->txtPercIva[i]->lineEdit(), Qt::LeftButton);
        ASSERT_TRUE(kvtest::focused(f->txtPercIva[i]));
        EXPECT_EQ(f->txtPrezzoTot[i]->text(), QString());
        EXPECT_EQ(f->txtEsenz[i]->text(), QStringLiteral("N4"));
        EXPECT_EQ(f->lblTotFattura->text(), QStringLiteral("---"));
        f->txtQuant[i]->setFocus();
    }
}

TEST_P(DocumentoFormTest, TheArrowsStepAlongTheRatesFromTheRateShown) {
    TfrmDocumento* f = open();
    for (int line : {1, 50}) {
        SCOPED_TRACE(line);
        toLine(f, line);
        const size_t i = static_cast<size_t>(line - 1);
        QComboBox* rate = f->txtPercIva[i];
        // Entering clears the list's selection and keeps "10,00": Down goes on to
        // the next rate, not back to the first, and Up comes back.
        rate->setCurrentIndex(1);
        f->txtImponibile[i]->setFocus();
        QTest::keyClick(f->txtImponibile[i], Qt::Key_Tab);
        ASSERT_TRUE(kvtest::focused(rate));
        ASSERT_EQ(rate->currentIndex(), -1);
        QTest::keyClick(rate, Qt::Key_Down);
        EXPECT_EQ(rate->currentText(), QStringLiteral("5,00"));
        QTest::keyClick(rate, Qt::Key_Up);
        QTest::keyClick(rate, Qt::Key_Up);
        EXPECT_EQ(rate->currentText(), QStringLiteral("22,00"));
        // From no rate, Down gives the first; the line's total is stale.
        rate->setEditText(QString());
        f->txtPrezzoTot[i]->setText(QStringLiteral("12,20"));
        QTest::keyClick(rate, Qt::Key_Down);
        EXPECT_EQ(rate->currentText(), QStringLiteral("22,00"));
        EXPECT_EQ(f->txtPrezzoTot[i]->text(), QString());
        f->txtQuant[i]->setFocus();
    }
}

// A rate comes from the list alone. "99" brought into the rates of lines 1 and
// 6 every way a text can come (typed, the paste keys, the context menu, a middle
// click with the selection, a drop, an input method) leaves each the rate picked
// from the list: the totals use it, and the stored document holds it.
TEST_P(DocumentoFormTest, NoWayInPutsARateTheListDoesNotOfferAndTheDocumentStoresThePickedOne) {
    TfrmDocumento* f = open();
    for (const DocumentoRequired& r : twin().required) RecordBinding::setText(named(f, r.control), QStringLiteral("1"));
    f->txtData->setText(QStringLiteral("01/02/2026"));
    toLine(f, 1);
    const QString refused =
        QString::fromUtf8("Il testo incollato non \u00e8 stato inserito: il valore si sceglie dall'elenco.");
    for (int line : {1, 6}) {
        const size_t i = static_cast<size_t>(line - 1);
        f->txtQuant[i]->setText(QStringLiteral("1,00"));
        f->txtPrezzoUni[i]->setText(QStringLiteral("100,00"));
        QComboBox* rate = f->txtPercIva[i];
        rate->setCurrentIndex(0);
        ASSERT_EQ(rate->currentText(), QStringLiteral("22,00"));
        for (const kvtest::EntryWay& way : kvtest::entryWays()) {
            SCOPED_TRACE(std::to_string(line) + " " + way.name);
            rate->setFocus();
            f->panInfo->clear();
            if (!way.bring(rate, rate->lineEdit(), QStringLiteral("99"))) continue;
            EXPECT_EQ(rate->currentText(), QStringLiteral("22,00"));
            if (way.paste && QLatin1String(way.name) != QLatin1String("context menu"))
                EXPECT_EQ(f->panInfo->text(), refused);
        }
    }
    EXPECT_TRUE(modal.opened.isEmpty()) << modal.opened.join(' ').toStdString();

    QTest::mouseClick(f->btnCalcolaTotFattura, Qt::LeftButton);
    EXPECT_EQ(f->txtPrezzoTot[0]->text(), QStringLiteral("122,00"));
    EXPECT_EQ(f->txtPrezzoTot[5]->text(), QStringLiteral("122,00"));
    messages.clear();
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{kInserted});
    Archive a(archive(), documentoLayout());
    Record r(documentoLayout());
    ASSERT_TRUE(a.read(1, r));
    EXPECT_EQ(r.get(QStringLiteral("PercIva01")), QStringLiteral("22,00"));
    EXPECT_EQ(r.get(QStringLiteral("PercIva06")), QStringLiteral("22,00"));
    EXPECT_EQ(r.get(QStringLiteral("TotFattura")), QStringLiteral("244,00"));
}

TEST_P(DocumentoFormTest, HeaderTypingFilters) {
    struct Case {
        const char* field;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"Numero", " 12/a-b ", "12AB"}, {"CodFisc", "rss.mra80a01h501u", "RSSMRA80A01H501U"},
        {"ProvRes", "r.m", "RM"},       {"ProvRes", "m1x", "M1"},
        {"Acconto", "1,2,3", "1,2,3"},  {"Cognome", "D'Anna & C.", "D'Anna & C."},
    };
    TfrmDocumento* f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        QLineEdit* e = f->headerField(QLatin1String(c.field));
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, QString::fromUtf8(c.typed));
        EXPECT_EQ(e->text(), QString::fromUtf8(c.shown));
    }
    // A description refuses the characters that the documents cannot print.
    toLine(f, 11);
    f->txtDescBene[10]->setFocus();
    QTest::keyClicks(f->txtDescBene[10], QStringLiteral("Olio 5W/30 <2L>"));
    EXPECT_EQ(f->txtDescBene[10]->text(), QStringLiteral("Olio 5W30 2L"));
    // The date is picked: Backspace empties it, another key opens the calendar.
    f->txtData->setText(QStringLiteral("01/01/2026"));
    f->txtData->setFocus();
    QTest::keyClick(f->txtData, Qt::Key_Backspace);
    EXPECT_EQ(f->txtData->text(), QString());
    modal.scripts.push_back([](QDialog*) { return 0; });
    QTest::keyClick(f->txtData, Qt::Key_5);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmCalendario")});
}

// The code fields take from a paste or a drop what they take from typing: a
// text with a refused character goes in not at all, saying so and naming every
// kind of character refused.
TEST_P(DocumentoFormTest, APasteIntoACodeFieldIsHeldToItsFilter) {
    TfrmDocumento* f = open();
    for (const char* field : {"Numero", "CodFisc", "ProvRes"}) {
        SCOPED_TRACE(field);
        QLineEdit* e = f->headerField(QLatin1String(field));
        e->clear();
        e->setFocus();
        f->panInfo->clear();
        QApplication::clipboard()->setText(QStringLiteral("ab/12-x.y"));
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e->text(), QString());
        EXPECT_EQ(f->panInfo->text(),
                  QString::fromUtf8("Il testo incollato non \u00e8 stato inserito (caratteri non ammessi: /, -, .)."));
        e->paste();  // as the context menu pastes
        EXPECT_EQ(e->text(), QString());
        // What the filter takes goes in, in capitals.
        QApplication::clipboard()->setText(QStringLiteral("rm"));
        QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(e->text(), QStringLiteral("RM"));
    }
}

// Typed after a click, as the user types into the down payment and the price
// that offer "0,00": the number typed is the number the field holds.
TEST_P(DocumentoFormTest, AnAmountTypedAfterAClickIsTheAmountTheFieldHolds) {
    struct Case {
        const char* field;
        const char* typed;
        const char* left;  // after Tab
        bool warned;
    };
    const Case cases[] = {
        {"Acconto", "50,5", "50,50", false},
        {"Acconto", "12,34567", "12,3457", false},  // four decimals, as every down payment
        {"Prezzo", "1,,5", "1,,5", true},
        {"Saldo", "122", "122,00", false},
    };
    TfrmDocumento* f = open();
    kvtest::activate(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        QLineEdit* e = f->headerField(QLatin1String(c.field));
        e->setText(QStringLiteral("0,00"));  // as a new document offers it
        f->txtCognome->setFocus();
        // At the left edge, where the caret would land before the offered number.
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(3, e->height() / 2));
        QTest::keyClicks(e, QLatin1String(c.typed));
        QTest::keyClick(e, Qt::Key_Tab);
        kvtest::settle();
        EXPECT_EQ(e->text(), QLatin1String(c.left));
        if (!c.warned) {
            EXPECT_TRUE(messages.shown.empty());
            continue;
        }
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(
                                        "Attenzione: il valore indicato nel campo Prezzo totale non \u00e8 un numero "
                                        "valido.\n\r\n\rIndicare un numero con la virgola per i decimali, ad "
                                        "esempio 250,50.")});
        // The save refuses it too, and stores nothing.
        messages.clear();
        for (const DocumentoRequired& r : twin().required)
            RecordBinding::setText(named(f, r.control), QStringLiteral("1"));
        f->txtData->setText(QStringLiteral("01/02/2026"));
        QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.last().contains(QStringLiteral("Prezzo totale"))) << messages.last().toStdString();
        EXPECT_FALSE(QFile::exists(archive()));
    }
}

TEST_P(DocumentoFormTest, EveryLineOffersTheThreeRatesOfTheSettings) {
    IniFile ini(AliquoteIva::file());
    ASSERT_TRUE(ini.writeString(AliquoteIva::section(), AliquoteIva::key(1), QStringLiteral(" 21,00 ")));
    ASSERT_TRUE(ini.writeString(AliquoteIva::section(), AliquoteIva::key(2), QStringLiteral("0,00")));
    TfrmDocumento* f = open();
    for (QComboBox* c : f->txtPercIva) {
        ASSERT_EQ(c->count(), 3);
        EXPECT_EQ(c->itemText(0), QStringLiteral("21,00"));
        EXPECT_EQ(c->itemText(1), QStringLiteral("10,00"));
        EXPECT_EQ(c->itemText(2), QStringLiteral("5,00"));
    }
}

// ---------------------------------------------------------------------------
// New document, seller, pickers, menu.

TEST_P(DocumentoFormTest, NewDocumentNumbersAfterTheStoredOnes) {
    writeArchive({Record(documentoLayout()).bytes(), Record(documentoLayout()).bytes()});
    IniFile ini(NumerazioneDoc::file());
    ASSERT_TRUE(ini.writeString(twin().numberingSection(), NumerazioneDoc::key(), QStringLiteral("10")));
    TfrmDocumento* f = open();
    f->txtCognome->setText(QStringLiteral("Rossi"));
    QTest::mouseClick(f->cmdNuovo, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(f->txtNumero->text(), QStringLiteral("12"));
    EXPECT_EQ(f->txtData->text(), QStringLiteral("12/12/2026"));
    EXPECT_EQ(f->txtCognome->text(), QString());
    EXPECT_EQ(f->lblInizio->text(), QStringLiteral("10"));

    // A start that is not a whole number is named before anything changes.
    ASSERT_TRUE(ini.writeString(twin().numberingSection(), NumerazioneDoc::key(), QStringLiteral("1x")));
    f->txtCognome->setText(QStringLiteral("Rossi"));
    QTest::mouseClick(f->cmdNuovo, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text, archiveErrorText());
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("1x")));
    EXPECT_EQ(f->txtCognome->text(), QStringLiteral("Rossi"));
}

TEST_P(DocumentoFormTest, TheFirstDocumentOfANewInstallationIsNumberOne) {
    TfrmDocumento* f = open();
    QTest::mouseClick(f->cmdNuovo, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(f->txtNumero->text(), QStringLiteral("1"));
    EXPECT_TRUE(kvtest::focused(f->txtCognome));
}

TEST_P(DocumentoFormTest, TheSellerIsReadOnShowKeptByClearingAndWrittenOnClose) {
    DatiVenditore::Values v{QStringLiteral("Officina Rossi"), QStringLiteral("Via Roma 1"), QStringLiteral("0444")};
    ASSERT_TRUE(DatiVenditore::write(v));
    TfrmDocumento* f = open();
    EXPECT_EQ(f->txtVenditore->text(), v.venditore);
    QTest::mouseClick(f->cmdNuovo, Qt::LeftButton);
    EXPECT_EQ(f->txtIndirizzoVen->text(), v.indirizzo);
    f->txtTelVen->setText(QStringLiteral("  0445 "));
    f->close();
    EXPECT_EQ(DatiVenditore::of(IniFile(Dorvessa::file()).read().value()).telefono, QStringLiteral("0445"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_P(DocumentoFormTest, ASellerThatCannotBeWrittenIsReportedAndTheFormCloses) {
    TfrmDocumento* f = open();
    QFile::remove(Dorvessa::file());
    ASSERT_TRUE(QDir().mkpath(Dorvessa::file()));  // a folder where the file should be
    f->close();
    EXPECT_EQ(messages.texts(), QStringList{documentoSellerWriteFailure()});
    EXPECT_FALSE(f->isVisible());
}

TEST_P(DocumentoFormTest, PickersWriteTheCustomerAndTheDate) {
    registerDocumentTargets();
    TfrmDocumento* f = open();
    f->txtNumero->setText(QStringLiteral("7"));
    Record c(clientiLayout());
    c.set(QStringLiteral("Cognome"), QStringLiteral(" Bianchi "));
    c.set(QStringLiteral("Nome"), QStringLiteral("Anna"));
    c.set(QStringLiteral("CodFisc"), QStringLiteral("BNCNNA80A41H501X"));
    ASSERT_TRUE(TfrmTrovaClienti::targets().write(twin().token, c, qint64(3)));
    EXPECT_EQ(f->txtCognome->text(), QStringLiteral("Bianchi"));
    EXPECT_EQ(text(f, QStringLiteral("Nome")), QStringLiteral("Anna"));
    EXPECT_EQ(text(f, QStringLiteral("CodFisc")), QStringLiteral("BNCNNA80A41H501X"));
    EXPECT_EQ(f->txtNumero->text(), QStringLiteral("7"));
    EXPECT_EQ(f->lblPosizione->text(), QString());
    ASSERT_TRUE(TfrmCalendario::targets().write(twin().dateToken, QStringLiteral("01/03/2026")));
    EXPECT_EQ(f->txtData->text(), QStringLiteral("01/03/2026"));
}

TEST_P(DocumentoFormTest, TheDocumentsMenuOpensTheForm) {
    auto* menu = Forms::get<TfrmMenuPreventivi>();
    menu->show();
    QPushButton* b = GetParam() == DocumentoKind::DDT ? menu->btnDDT : menu->btnPreventivi;
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(menu->isVisible());
    QWidget* form = GetParam() == DocumentoKind::DDT ? static_cast<QWidget*>(Forms::existing<TfrmDDT>())
                                                     : Forms::existing<TfrmPreventivi>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), twin().caption);
}

TEST_P(DocumentoFormTest, HelpAndNumberingOpenTheirDialogsForThisForm) {
    TfrmDocumento* f = open();
    QString title, memory;
    modal.scripts.push_back([&](QDialog* d) {
        if (auto* g = qobject_cast<TfrmGuida*>(d)) title = g->lblTitolo->text();
        return 0;
    });
    QTest::mouseClick(f->cmdGuida, Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Emissione di preventivi e DDT."));
    modal.scripts.push_back([&](QDialog* d) {
        if (auto* n = qobject_cast<TfrmNumerazioneDoc*>(d)) memory = n->lblMemory->text();
        return 0;
    });
    QTest::mouseClick(f->cmdNumerazione, Qt::LeftButton);
    EXPECT_EQ(memory, twin().token);
    EXPECT_EQ(modal.opened, (QStringList{QStringLiteral("kv::TfrmGuida"), QStringLiteral("kv::TfrmNumerazioneDoc")}));
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_P(DocumentoFormTest, HintsOfTheCommandsAreTheFormsOwn) {
    TfrmDocumento* f = open();
    for (const DocumentoHint& h : twin().hints) {
        const QString name = h.control == QLatin1String("impLinea") ? QStringLiteral("impLinea01") : h.control;
        SCOPED_TRACE(name.toStdString());
        QWidget* w = named(f, name);
        ASSERT_NE(w, nullptr);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(w, &enter);
        EXPECT_EQ(f->panInfo->text(), h.text);
    }
}

TEST_P(DocumentoFormTest, TheTaxCodeFieldShowsTheWidestCodeWhole) {
    TfrmDocumento* f = open();
    QLineEdit* e = f->headerField(QStringLiteral("CodFisc"));
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->isVisible());
    const QFontMetrics fm = e->fontMetrics();
    // The width the text may take before the field scrolls it: the contents
    // rectangle of its frame, less its text margins and two pixels a side.
    const auto room = [e] {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
        return e->style()
                   ->subElementRect(QStyle::SE_LineEditContents, &opt, e)
                   .marginsRemoved(e->textMargins())
                   .width() -
               4;
    };
    // Where the cursor stands at the start and at the end of the text: the text
    // is shown whole when the end lies a whole text's width after the start.
    const auto shownWidth = [e] {
        e->end(false);
        e->repaint();
        const int end = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        e->home(false);
        e->repaint();
        return end - e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    for (const QString& code : {QStringLiteral("WWWMMM99W99W999W"), widestTaxCode(fm)}) {
        SCOPED_TRACE(code.toStdString());
        const int advance = fm.horizontalAdvance(code);
        // As the form shows it, and at the narrowest the form may give it.
        for (const int width : {e->width(), e->minimumWidth()}) {
            SCOPED_TRACE(width);
            e->resize(width, e->height());
            e->setText(code);
            EXPECT_LE(advance + 1, room());
            EXPECT_GE(shownWidth(), advance - 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, DocumentoFormTest, ::testing::Values(DocumentoKind::DDT, DocumentoKind::Preventivi),
                         [](const ::testing::TestParamInfo<DocumentoKind>& info) {
                             return std::string(info.param == DocumentoKind::DDT ? "DDT" : "Preventivi");
                         });

}  // namespace
