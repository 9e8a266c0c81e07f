// The two 30-line document forms (short estimate and short transport document),
// driven as the user drives them: every test runs on both forms.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/menupreventivi.h"
#include "common/cp1252.h"
#include "common/ini_file.h"
#include "common/record_layout.h"
#include "dialogs/calendario.h"
#include "dialogs/guida.h"
#include "common/archive.h"
#include "registries/clienti_record.h"
#include "registries/trovaclienti.h"
#include "shortdocs/breve_dialogs.h"
#include "shortdocs/breve_form.h"
#include "shortdocs/shortdocs_targets.h"
#include "support/test_support.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/record_binding.h"
#include "ui/text_rules.h"

using namespace kv;

namespace {

const QString kInserted = QString::fromUtf8("La scheda corrente \u00e8 stata inserita in archivio.");

class BreveFormTest : public kvtest::UiTest, public ::testing::WithParamInterface<BreveKind> {
protected:
    const BreveTwin& twin() const { return breveTwin(GetParam()); }
    const RecordLayout& layout() const { return twin().layout(); }
    QString archive() const { return file(twin().archiveFile); }

    TfrmBreve* open() {
        TfrmBreve* f = breveForm(GetParam());
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    QString text(TfrmBreve* f, const QString& field) const {
        QWidget* w = namedControl(f, twin().controlName(field));
        if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked() ? QString::fromUtf8("S\u00ec") : "No";
        return RecordBinding::text(w);
    }
    // A record whose every text field holds prefix + its index, the flags "Sì",
    // written byte by byte: length byte, Windows-1252 text, zeros.
    QByteArray fixtureRecord(const QString& prefix) const {
        const RecordLayout& l = layout();
        QByteArray r(l.size(), '\0');
        for (int i = 0; i < l.fieldCount(); ++i) {
            const QString v = isBreveFlagField(l.at(i).name) ? QString::fromUtf8("S\u00ec")
                                                             : (prefix + QString::number(i)).left(l.at(i).capacity);
            const QByteArray t = toCp1252(v);
            r[l.at(i).offset] = static_cast<char>(t.size());
            for (int k = 0; k < t.size(); ++k) r[l.at(i).offset + 1 + k] = t[k];
        }
        return r;
    }
};

TEST_P(BreveFormTest, TheDocumentsMenuOpensTheForm) {
    auto* menu = Forms::get<TfrmMenuPreventivi>();
    menu->show();
    QTest::mouseClick(namedControl(menu, GetParam() == BreveKind::Preventivo ? QStringLiteral("btnPreventiviBrevi")
                                                                             : QStringLiteral("btnDDTBrevi")),
                      Qt::LeftButton);
    kvtest::settle();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(breveForm(GetParam())->isVisible());
    breveForm(GetParam())->close();
}

TEST_P(BreveFormTest, ADocumentFilledThroughTheFormIsStoredFieldByFieldAtItsOffsets) {
    TfrmBreve* f = open();
    const RecordLayout& l = layout();
    QMap<QString, QString> expected;
    for (int i = 0; i < l.fieldCount(); ++i) {
        const QString field = l.at(i).name;
        if (isBreveFlagField(field)) {
            expected[field] = "No";
            continue;
        }
        if (field.startsWith("Quant") || field.startsWith("Codice") || field.startsWith("Desc") ||
            field.startsWith("Prezzo") || field.startsWith("PercSconto") || field.startsWith("Importo") ||
            breveTotalFields().contains(field))
            continue;
        QString value = QString::fromUtf8("V%1 \u20ac %2").arg(i).arg(field).left(l.at(i).capacity);
        if (field == "Data") value = "12/12/2026";
        if (field == "PercIva") value = "22";
        f->setControlText(twin().controlName(field), value);
        expected[field] = value;
    }
    // Line 1 taxable, line 30 exempt.
    for (int line : {1, 30}) {
        const QString nn = RecordLayout::lineNo(line);
        f->txtQuant[line - 1]->setText("2");
        f->txtCodice[line - 1]->setText("C" + nn);
        f->txtDesc[line - 1]->setText(QString::fromUtf8("Ricambio n\u00b0 %1").arg(line));
        f->txtPrezzo[line - 1]->setText("10,00");
        f->txtPercSconto[line - 1]->setText("10");
        f->chkEs[line - 1]->setChecked(line == 30);
        expected["Quant" + nn] = "2";
        expected["Codice" + nn] = "C" + nn;
        expected["Desc" + nn] = QString::fromUtf8("Ricambio n\u00b0 %1").arg(line);
        expected["Prezzo" + nn] = "10,00";
        expected["PercSconto" + nn] = "10";
        expected["Importo" + nn] = "18,00";
        expected["Es" + nn] = line == 30 ? QString::fromUtf8("S\u00ec") : "No";
    }
    f->chkSaldata->setChecked(true);
    expected["Saldata"] = QString::fromUtf8("S\u00ec");
    expected["TotImponibile"] = "18,00";
    expected["TotImposta"] = "3,96";
    expected["TotIva"] = "21,96";
    expected["TotEsente"] = "18,00";
    expected["TotFattura"] = "39,96";

    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{kInserted});
    EXPECT_EQ(f->lblPosizione->text(), "1");

    QFile a(archive());
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    ASSERT_EQ(bytes.size(), twin().recordSize);
    for (int i = 0; i < l.fieldCount(); ++i) {
        const RecordLayout::Field& fd = l.at(i);
        SCOPED_TRACE(fd.name.toStdString());
        const QByteArray want = toCp1252(expected.value(fd.name));
        ASSERT_EQ(static_cast<unsigned char>(bytes[fd.offset]), want.size());
        EXPECT_EQ(bytes.mid(fd.offset + 1, want.size()), want);
        EXPECT_EQ(bytes.mid(fd.offset + 1 + want.size(), fd.capacity - want.size()),
                  QByteArray(fd.capacity - want.size(), '\0'));
    }
}

TEST_P(BreveFormTest, AStoredRecordLoadsEveryFieldIntoItsControl) {
    QFile a(archive());
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write(fixtureRecord("A"));
    a.write(fixtureRecord("Z"));
    a.close();
    TfrmBreve* f = open();
    QTest::mouseClick(f->cmdUltimo, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(f->lblPosizione->text(), "2");
    const RecordLayout& l = layout();
    for (int i = 0; i < l.fieldCount(); ++i) {
        SCOPED_TRACE(l.at(i).name.toStdString());
        const QString want = isBreveFlagField(l.at(i).name) ? QString::fromUtf8("S\u00ec")
                                                            : ("Z" + QString::number(i)).left(l.at(i).capacity);
        EXPECT_EQ(text(f, l.at(i).name), want);
    }
    QTest::mouseClick(f->cmdPrimo, Qt::LeftButton);
    EXPECT_EQ(f->lblPosizione->text(), "1");
    EXPECT_EQ(f->txtNumFatt->text(), "A0");
}

// The save stores each control's text trimmed, the date as dd/mm/yyyy; a load
// shows each field as stored, and a flag that is not "Sì" unticked whatever the
// box showed before.
TEST_P(BreveFormTest, TheSaveStoresTheControlsTextsTrimmedAndALoadShowsThem) {
    TfrmBreve* f = open();
    f->txtCliente->setText(" Rossi ");
    f->txtNumFatt->setText("7");
    f->txtData->setText("1/2/2024");
    f->chkEs[0]->setChecked(true);
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{kInserted});
    QFile a(archive());
    ASSERT_TRUE(a.open(QIODevice::ReadWrite));
    QByteArray bytes = a.readAll();
    ASSERT_EQ(bytes.size(), twin().recordSize);
    const auto stored = [&](const char* field) {
        const RecordLayout::Field& fd = layout().at(layout().require(QLatin1String(field)));
        return bytes.mid(fd.offset + 1, static_cast<unsigned char>(bytes[fd.offset]));
    };
    EXPECT_EQ(stored("Cliente"), QByteArray("Rossi"));
    EXPECT_EQ(stored("Data"), QByteArray("01/02/2024"));
    EXPECT_EQ(stored("Es01"), QByteArray("S\xEC"));
    a.close();
    messages.clear();
    QTest::mouseClick(f->cmdPrimo, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    EXPECT_EQ(f->lblPosizione->text(), "1");
    EXPECT_EQ(f->txtCliente->text(), "Rossi");
    EXPECT_EQ(f->txtData->text(), "01/02/2024");
    // A stored flag ticks its box for "Sì" alone, whatever the box showed (the
    // field holds two characters).
    const RecordLayout::Field& es01 = layout().at(layout().require(QStringLiteral("Es01")));
    ASSERT_EQ(es01.capacity, 2);
    const std::pair<QString, bool> flags[] = {
        {QString::fromUtf8("S\u00ec"), true}, {"No", false}, {"", false}, {"si", false}, {"X", false}, {" X", false}};
    for (const auto& [flag, ticked] : flags) {
        SCOPED_TRACE(flag.toStdString());
        const QByteArray text = toCp1252(flag);
        bytes[es01.offset] = static_cast<char>(text.size());
        bytes.replace(es01.offset + 1, 2, (text + QByteArray(2, '\0')).left(2));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        ASSERT_EQ(a.write(bytes), bytes.size());
        a.close();
        f->chkEs[0]->setChecked(!ticked);
        QTest::mouseClick(f->cmdPrimo, Qt::LeftButton);
        EXPECT_EQ(f->chkEs[0]->isChecked(), ticked);
    }
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
}

TEST_P(BreveFormTest, NewNumbersFromTheStartPlusTheStoredDocuments) {
    QFile a(archive());
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write(fixtureRecord("A"));
    a.write(fixtureRecord("B"));
    a.close();
    IniFile(breveSettingsFile()).writeString(twin().numberingSection, breveInizioKey(), "100");
    TfrmBreve* f = open();
    f->txtCliente->setText("someone");
    QTest::mouseClick(f->cmdNuovo, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(f->txtNumFatt->text(), "102");
    EXPECT_TRUE(f->txtCliente->text().isEmpty());
    EXPECT_FALSE(f->txtData->text().isEmpty());
    // A start that is not a whole number is reported as such, the form kept.
    IniFile(breveSettingsFile()).writeString(twin().numberingSection, breveInizioKey(), "1x");
    f->txtCliente->setText("kept");
    QTest::mouseClick(f->cmdNuovo, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text, archiveErrorText());
    EXPECT_EQ(f->txtCliente->text(), "kept");
}

TEST_P(BreveFormTest, TheIssuerIsWrittenOnCloseAndReadOnShow) {
    TfrmBreve* f = open();
    f->setControlText("txtDitta", "Officina Rossi");
    f->setControlText("txtPercIva", "22");
    f->close();
    EXPECT_EQ(readBreveIssuer().value().value("Ditta"), "Officina Rossi");
    f = open();
    EXPECT_EQ(f->controlText("txtDitta"), "Officina Rossi");
    EXPECT_EQ(f->controlText("txtPercIva"), "22");
}

TEST_P(BreveFormTest, TheBlockDialogsWriteTheirFieldsOnlyForTheirToken) {
    // For each dialog and token: what the form's labels hold after "Applica e chiudi".
    TfrmBreve* pre = breveForm(BreveKind::Preventivo);
    TfrmBreve* ddt = breveForm(BreveKind::DDT);
    const bool own = GetParam() == BreveKind::Preventivo;
    for (const QString& token :
         {QStringLiteral("preventivi_pb"), QStringLiteral("ddt"), QStringLiteral("ddt_pb"), QStringLiteral("x")}) {
        SCOPED_TRACE(token.toStdString());
        for (TfrmBreve* f : {pre, ddt})
            for (const BreveBlockField& b : f->twin().block) f->setControlText(b.control, "old");
        modal.scripts.push_back([](QDialog* d) {
            auto* b = static_cast<TfrmDatiBlocco*>(d);
            for (const BreveBlockField& f : b->twin().block) b->setFieldText(f.field, "  new txt" + f.field + "  ");
            QTest::mouseClick(b->btnApplica, Qt::LeftButton);
            return 1;
        });
        if (own)
            TfrmDatiVeicolo_PB::open(pre, token);
        else
            TfrmDatiTrasporto_PB::open(ddt, token);
        const bool writes = token == twin().blockToken;
        for (TfrmBreve* f : {pre, ddt})
            for (const BreveBlockField& b : f->twin().block)
                EXPECT_EQ(f->controlText(b.control),
                          writes && &f->twin() == &twin() ? "new txt" + b.field : QStringLiteral("old"))
                    << b.control.toStdString();
    }
}

TEST_P(BreveFormTest, TheCustomerAndDatePicksWriteIntoTheirForm) {
    TfrmBreve* f = open();
    Record c(clientiLayout());
    c.set("Cognome", "Rossi");
    c.set("Nome", "Mario");
    c.set("ComuneRes", "Bari");
    c.set("PartitaIva", "01234567890");
    c.set("Targa", "AB123CD");
    c.set("ProvRes", "BA");
    ASSERT_TRUE(TfrmTrovaClienti::targets().write(twin().token, c, qint64(0)));
    EXPECT_EQ(f->txtCliente->text(), "Rossi Mario");
    EXPECT_EQ(f->controlText("txtCittaCliente"), "Bari");
    EXPECT_EQ(f->controlText("txtIvaCliente"), "01234567890");
    EXPECT_EQ(f->txtProvCliente->currentText(), "BA");
    // The estimate takes the vehicle; the transport data are not touched.
    if (GetParam() == BreveKind::Preventivo) EXPECT_EQ(f->controlText("memTarga"), "AB123CD");
    ASSERT_TRUE(TfrmCalendario::targets().write("dataddt_pb", QStringLiteral("03/04/2026")));
    EXPECT_EQ(breveForm(BreveKind::DDT)->txtData->text(), "03/04/2026");
}

TEST_P(BreveFormTest, NumberAndDateTakeTheFormsOwnTypingLimits) {
    TfrmBreve* f = open();
    const bool ddt = GetParam() == BreveKind::DDT;
    EXPECT_EQ(typedLengthLimit(f->txtNumFatt), ddt ? 10 : 30);
    EXPECT_EQ(typedLengthLimit(f->txtData), ddt ? 10 : 20);
    EXPECT_EQ(typedLengthLimit(f->txtNumFatt), twin().numberLimit);
    EXPECT_EQ(typedLengthLimit(f->txtData), twin().dateLimit);
    // The other fields type what their record field holds, every line as line 1;
    // so do the results, which are not typed into.
    const std::pair<const char*, int> limits[] = {
        {"txtQuant18", 6},  {"txtCodice18", 20}, {"txtDesc18", 55},    {"txtPrezzo18", 10},   {"txtPercSconto18", 6},
        {"txtPercIva", 10}, {"txtNote", 250},    {"txtImporto18", 10}, {"txtTotFattura", 10},
    };
    for (const auto& [control, limit] : limits) EXPECT_EQ(typedLengthLimit(namedControl(f, control)), limit) << control;
    EXPECT_EQ(f->txtData->isReadOnly(), twin().dateReadOnly);
    EXPECT_EQ(f->objectName(), "frm" + twin().formClass.mid(4));
    EXPECT_TRUE(namedControl(f, "cmd" + twin().blockDialogClass.mid(4).chopped(3)));
}

TEST_P(BreveFormTest, AnIssuerThatCannotBeStoredIsReportedAndTheFormCloses) {
    TfrmBreve* f = open();
    QFile::remove(breveSettingsFile());
    ASSERT_TRUE(QDir().mkpath(breveSettingsFile()));  // a folder where the file should be
    f->close();
    EXPECT_EQ(messages.texts(), QStringList{breveIssuerWriteFailure()});
    EXPECT_FALSE(f->isVisible());
}

TEST_P(BreveFormTest, HelpAndNumberingOpenTheirDialogsForThisForm) {
    TfrmBreve* f = open();
    QString title, caption;
    modal.scripts.push_back([&](QDialog* d) {
        if (auto* g = qobject_cast<TfrmGuida*>(d)) title = g->lblTitolo->text();
        return 0;
    });
    QTest::mouseClick(f->cmdGuida, Qt::LeftButton);
    EXPECT_EQ(title, "Emissione di preventivi e DDT.");
    // "Applica e chiudi" stores the start, as the field leaves it, in this form's section.
    modal.scripts.push_back([&](QDialog* d) {
        auto* n = qobject_cast<TfrmNumerazione_PB*>(d);
        caption = n->windowTitle();
        EXPECT_EQ(n->lblMemory->text(), twin().token);
        n->txtInizio->setText("0250");
        QTest::mouseClick(n->btnApplica, Qt::LeftButton);
        return 1;
    });
    QTest::mouseClick(f->cmdNumerazione, Qt::LeftButton);
    EXPECT_EQ(caption, twin().numberingCaption);
    EXPECT_EQ(readBreveInizio(twin()), "250");
    const BreveTwin& other = breveTwin(GetParam() == BreveKind::Preventivo ? BreveKind::DDT : BreveKind::Preventivo);
    EXPECT_EQ(readBreveInizio(other), "");
    EXPECT_EQ(modal.opened, (QStringList{"kv::TfrmGuida", "kv::TfrmNumerazione_PB"}));
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_P(BreveFormTest, AKeyInAnAmountEmptiesWhatDependsOnItAndOnlyDigitsAndTheCommaAreTyped) {
    TfrmBreve* f = open();
    f->txtQuant[0]->setText("2");
    f->txtPrezzo[0]->setText("10,00");
    f->txtPercIva->setText("22");
    ASSERT_TRUE(f->cmdCalcolaClick());
    EXPECT_EQ(f->txtImporto[0]->text(), "20,00");
    EXPECT_EQ(f->controlText("txtTotFattura"), "24,40");
    f->txtPrezzo[0]->setFocus();
    f->txtPrezzo[0]->end(false);
    QTest::keyClicks(f->txtPrezzo[0], "x");
    EXPECT_EQ(f->txtPrezzo[0]->text(), "10,00");  // refused visibly, never cut later
    EXPECT_TRUE(f->panInfo->text().contains("x")) << f->panInfo->text().toStdString();
    EXPECT_EQ(f->txtImporto[0]->text(), "");
    EXPECT_EQ(f->controlText("txtTotFattura"), "");
    QTest::keyClicks(f->txtPrezzo[0], "5");
    EXPECT_EQ(f->txtPrezzo[0]->text(), "10,005");
}

TEST_P(BreveFormTest, TotalsReachTheLastLineAndARefusedOneChangesNothing) {
    TfrmBreve* f = open();
    f->txtQuant[0]->setText("2");
    f->txtPrezzo[0]->setText("10,50");
    f->txtPrezzo[29]->setText("5,00");
    f->chkEs[29]->setChecked(true);
    f->txtPercIva->setText("22");
    ASSERT_TRUE(f->cmdCalcolaClick());
    EXPECT_TRUE(messages.shown.empty()) << messages.last().toStdString();
    EXPECT_EQ(f->txtImporto[0]->text(), "21,00");
    EXPECT_EQ(f->txtQuant[29]->text(), "1");
    EXPECT_EQ(f->txtImporto[29]->text(), "5,00");
    EXPECT_EQ(f->txtImporto[1]->text(), "");
    const char* const totals[] = {"txtTotImponibile", "txtTotImposta", "txtTotIva", "txtTotEsente", "txtTotFattura"};
    const QStringList computed = {"21,00", "4,62", "25,62", "5,00", "30,62"};
    QStringList shown;
    for (const char* t : totals) shown << f->controlText(QLatin1String(t));
    EXPECT_EQ(shown, computed);

    // A value the totals cannot read: named, and nothing is written.
    f->txtImporto[4]->setText("abc");
    const auto shownTexts = [&] {
        QStringList out;
        for (int i = 0; i < kBreveLines; ++i)
            out << f->txtQuant[i]->text() << f->txtPrezzo[i]->text() << f->txtImporto[i]->text();
        for (const char* t : totals) out << f->controlText(QLatin1String(t));
        return out << f->txtPercIva->text();
    };
    const QStringList before = shownTexts();
    EXPECT_FALSE(f->cmdCalcolaClick());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().contains("l'importo della linea 5")) << messages.last().toStdString();
    EXPECT_EQ(shownTexts(), before);
}

TEST_P(BreveFormTest, SaveRefusesAValueTheTotalsCannotReadNamingLineAndField) {
    TfrmBreve* f = open();
    f->txtCliente->setText("Rossi");
    f->txtNumFatt->setText("1");
    f->txtData->setText("01/02/2026");
    f->txtQuant[12]->setText("1");
    f->txtPrezzo[12]->setText("1.5");
    QTest::mouseClick(f->cmdSalva, Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text, archiveErrorText());
    EXPECT_TRUE(messages.shown[0].text.contains("13")) << messages.shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(archive()));
    EXPECT_EQ(f->page(), 3);
}

TEST_P(BreveFormTest, BrowsingFollowsThePositionOnScreen) {
    struct Case {
        const char* command;
        const char* before;
        int records;  // -1: no archive file
        const char* after;
        const char* number;  // the document shown afterwards ("" = the form as it was)
        int message;         // 0 none, 1 the empty archive (information), 2 the archive failure (error)
    };
    const Case cases[] = {
        {"cmdPrimo", "", 5, "1", "N1", 0},   {"cmdUltimo", "", 5, "5", "N5", 0},
        {"cmdAvanti", "2", 5, "3", "N3", 0}, {"cmdAvanti", "5", 5, "5", "", 0},
        {"cmdIndietro", "1", 5, "1", "", 0}, {"cmdIndietro", "6", 5, "5", "N5", 0},
        {"cmdIndietro", "7", 5, "7", "", 2}, {"cmdAvanti", "abc", 5, "abc", "", 2},
        {"cmdPrimo", "3", 0, "3", "", 1},    {"cmdAvanti", "3", 0, "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " from '" + c.before + "' over " + std::to_string(c.records));
        QFile::remove(archive());
        if (c.records >= 0) {
            QFile a(archive());
            ASSERT_TRUE(a.open(QIODevice::WriteOnly));
            for (int k = 1; k <= c.records; ++k) {
                Record r(layout());
                r.set("NumFatt", QStringLiteral("N%1").arg(k));
                a.write(r.bytes());
            }
        }
        TfrmBreve* f = open();
        f->txtNumFatt->setText("on screen");
        f->lblPosizione->setText(QLatin1String(c.before));
        messages.clear();
        QTest::mouseClick(namedControl(f, QLatin1String(c.command)), Qt::LeftButton);
        EXPECT_EQ(f->lblPosizione->text(), QLatin1String(c.after));
        EXPECT_EQ(f->txtNumFatt->text(), *c.number ? QLatin1String(c.number) : QStringLiteral("on screen"));
        if (c.message == 0) EXPECT_TRUE(messages.shown.empty());
        if (c.message == 1) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Information);
        }
        if (c.message == 2) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, archiveErrorText(archive()));
        }
        f->close();
    }
}

TEST_P(BreveFormTest, TheLinesAreMadeWhenFirstUsedAndCarryEveryRule) {
    // Opening the form, showing and totalling a document without lines make no line.
    TfrmBreve* f = open();
    EXPECT_FALSE(f->txtQuant.made());
    {
        Archive a(archive(), layout());
        Record empty(layout()), withLines(layout());
        empty.set("NumFatt", "1");
        empty.set("Cliente", "Senza righe");
        withLines.set("NumFatt", "2");
        withLines.set("Quant12", "2");
        withLines.set("Desc12", "Filtro olio");
        ASSERT_GT(a.save(0, empty), 0);
        ASSERT_GT(a.save(0, withLines), 0);
    }
    QTest::mouseClick(f->cmdPrimo, Qt::LeftButton);
    EXPECT_EQ(f->txtCliente->text(), "Senza righe");
    ASSERT_TRUE(f->cmdCalcolaClick());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(f->txtQuant.made());

    // A document with lines shows them.
    QTest::mouseClick(f->cmdAvanti, Qt::LeftButton);
    ASSERT_TRUE(f->txtQuant.made());
    EXPECT_EQ(f->txtQuant[11]->text(), "2");
    EXPECT_EQ(f->txtDesc[11]->text(), "Filtro olio");
    EXPECT_TRUE(f->txtDesc[10]->text().isEmpty());

    // The rows carry every rule, the last line as the first: typing limits, the
    // amount and description filters, Enter and Tab along the line, the stale
    // results, the highlight and the hints.
    f->showLinesPage(6);
    const RecordLayout& l = layout();
    EXPECT_EQ(typedLengthLimit(f->txtQuant[29]), l.at(l.require("Quant30")).capacity);
    EXPECT_EQ(typedLengthLimit(f->txtDesc[29]), l.at(l.require("Desc30")).capacity);
    f->txtQuant[29]->setFocus();
    QTest::keyClicks(f->txtQuant[29], "3x");
    EXPECT_EQ(f->txtQuant[29]->text(), "3");
    QTest::keyClick(f->txtQuant[29], Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(f->txtCodice[29]));
    QTest::keyClick(f->txtCodice[29], Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(f->txtDesc[29]));
    QTest::keyClicks(f->txtDesc[29], "Olio <5W>");
    EXPECT_EQ(f->txtDesc[29]->text(), "Olio 5W");
    EXPECT_TRUE(f->findChild<QFrame*>("effDesc30")->isVisible());
    f->chkEs[28]->setFocus();
    QTest::keyClick(f->chkEs[28], Qt::Key_Tab);
    EXPECT_TRUE(kvtest::focused(f->txtQuant[29]));
    f->txtImporto[29]->setText("9,00");
    f->txtPrezzo[29]->setFocus();
    QTest::keyClicks(f->txtPrezzo[29], "4");
    EXPECT_TRUE(f->txtImporto[29]->text().isEmpty());
    for (QWidget* w : std::initializer_list<QWidget*>{f->impMag[29], f->chkEs[29]}) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(w, &enter);
        EXPECT_EQ(f->panInfo->text(), statusHintText(w)) << w->objectName().toStdString();
        EXPECT_FALSE(f->panInfo->text().isEmpty());
    }
}

TEST_P(BreveFormTest, TheEmptyLinesLookAsTheirRowsAndThePointerOrTheFocusMakesThem) {
    auto fresh = [this] {
        std::unique_ptr<TfrmBreve> f(
            GetParam() == BreveKind::Preventivo ? static_cast<TfrmBreve*>(new TfrmPreventiviBrevi) : new TfrmDDTBrevi);
        f->show();
        f->setWindowState(Qt::WindowNoState);
        f->resize(1016, 713);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        kvtest::settle();
        return f;
    };
    // Nothing tells the lines drawn empty from the rows.
    auto f = fresh();
    QFrame* page = f->grpPage[0];
    const QImage drawn = page->grab().toImage();
    QWidget* lines = page->childAt(page->width() / 2, page->height() - 20);
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(f->txtQuant.made());
    // The pointer coming over them makes the rows.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), lines->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(lines, &enter);
    ASSERT_TRUE(f->txtQuant.made());
    kvtest::settle();
    EXPECT_EQ(page->grab().toImage(), drawn);
    const QRect description = f->txtDesc[1]->geometry();

    // Tab from the last header field comes into the first line of the page on view.
    f = fresh();
    f->showLinesPage(3);
    f->txtPercIva->setFocus();
    QTest::keyClick(f->txtPercIva, Qt::Key_Tab);
    ASSERT_TRUE(f->txtQuant.made());
    EXPECT_TRUE(kvtest::focused(f->txtQuant[10]));

    // A click puts the focus in the field under the pointer.
    f = fresh();
    page = f->grpPage[0];
    lines = page->childAt(description.center());
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(f->txtQuant.made());
    QTest::mouseClick(lines, Qt::LeftButton, Qt::NoModifier, lines->mapFrom(page, description.center()));
    ASSERT_TRUE(f->txtQuant.made());
    EXPECT_TRUE(kvtest::focused(f->txtDesc[1]));
}

INSTANTIATE_TEST_SUITE_P(BothForms, BreveFormTest, ::testing::Values(BreveKind::Preventivo, BreveKind::DDT),
                         [](const auto& info) {
                             return std::string(info.param == BreveKind::Preventivo ? "PreventiviBrevi" : "DDTBrevi");
                         });

}  // namespace
