// The schedule form as the user drives it: the start panel's alert and year,
// the card's save, navigation, duplicate and picks, read back from the archive.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QSpinBox>
#include <QToolButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "../schedule/scadenza_cards_support.h"
#include "common/program_folder.h"
#include "registries/flotta_record.h"
#include "registries/trovaflotta.h"
#include "schedule/scadenza_record.h"
#include "schedule/scadenzario.h"
#include "schedule/trovascadenzario.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"
#include "ui/record_binding.h"
#include "ui/text_rules.h"

using namespace kv;
using namespace kvtest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class ScadenzarioTest : public UiTest {
protected:
    TfrmScadenzario* show() {
        form = Forms::get<TfrmScadenzario>();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }
    // Shows the form and opens `year` on the start panel.
    void open(const QString& year = QStringLiteral("2026")) {
        show();
        form->txtAnno->setText(year);
        QTest::mouseClick(form->btnApri, Qt::LeftButton);
        ASSERT_TRUE(form->cardShown());
    }
    // Fills the card with a complete appointment on 07 March at 09:30.
    void fillCard() {
        form->txtGiorno->setEditText(QStringLiteral("07"));
        form->txtMese->setEditText(QStringLiteral("Marzo"));
        form->txtOreApp->setEditText(QStringLiteral("09"));
        form->txtMinutiApp->setEditText(QStringLiteral("30"));
        form->txtAvviso->setText(QStringLiteral("10"));
        form->txtConducente->setText(QStringLiteral("Rossi Mario"));
        form->txtCodFisc->setText(QStringLiteral("RSSMRA80A01H501U"));
        form->txtRecapito->setText(QStringLiteral("333 1234567"));
        form->txtVeicolo->setText(QStringLiteral("Autovettura"));
        form->txtMarca->setText(QStringLiteral("Fiat"));
        form->txtModello->setText(QStringLiteral("Panda"));
        form->txtColore->setText(QStringLiteral("Rosso"));
        form->txtAlimentazione->setText(QStringLiteral("Benzina"));
        form->txtTarga->setText(QStringLiteral("AB123CD"));
        form->txtManutenzione->setText(QStringLiteral("Tagliando"));
        form->txtDettagli->setText(QStringLiteral("Cambio olio & filtri <motore>"));
        form->txtOfficina->setText(QStringLiteral("Filtro olio"));
        form->txtCosto->setText(QStringLiteral("120,5"));
        form->txtContatto->setText(QStringLiteral("Bianchi"));
        form->txtNote->setText(u("Richiamare luned\u00ec"));
        form->chkDaConfermare->setChecked(true);
        form->chkEffettuata->setChecked(false);
    }
    void save() { QTest::mouseClick(form->cmdSalva, Qt::LeftButton); }

    TfrmScadenzario* form = nullptr;
};

// A stored field: its length byte and its text as Windows-1252 bytes.
QByteArray stored(const QByteArray& text) { return char(text.size()) + text; }

// --- Start panel
// --------------------------------------------------------------------

TEST_F(ScadenzarioTest, ImminentDeadlinesTurnOnTheRedBannerAndAskForTheSoundOnce) {
    // Today is 12/12/2026: a deadline on 15/12 with 5 days' notice is imminent.
    writeArchive(file("2026.sca"),
                 std::vector<Record>{appointment("15/12/2026", "09:00", "5"), appointment("20/12/2026", "09:00", "2")});
    show();
    EXPECT_TRUE(form->imgPresenti->isVisible());
    EXPECT_FALSE(form->imgAssenti->isVisible());
    EXPECT_FALSE(form->imgNonVerificate->isVisible());
    EXPECT_TRUE(form->btnOK->isEnabled());
    EXPECT_EQ(sound.played, QStringList{ProgramFolder::file(QStringLiteral("Avviso.mp3"))});
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(form->txtAnno->text(), QStringLiteral("2026"));
    EXPECT_FALSE(form->cardShown());

    // Closing stops the sound and the next showing starts from the start panel.
    form->txtAnno->setText(QStringLiteral("2026"));
    QTest::mouseClick(form->btnApri, Qt::LeftButton);
    ASSERT_TRUE(form->cardShown());
    form->close();
    EXPECT_GE(sound.stops, 1);
    show();
    EXPECT_FALSE(form->cardShown());
    EXPECT_EQ(sound.played.size(), 2);  // counted afresh on each showing
}

TEST_F(ScadenzarioTest, TheCountLooksAcrossTheTurnOfTheYear) {
    // A deadline on 3 January with 30 days' notice is imminent in December.
    writeArchive(file("2027.sca"), std::vector<Record>{appointment("03/01/2027", "08:00", "30")});
    show();
    EXPECT_TRUE(form->imgPresenti->isVisible());
    EXPECT_EQ(sound.played.size(), 1);
    EXPECT_TRUE(QFile::exists(file("2026.sca")));  // this year's archive is created empty
}

TEST_F(ScadenzarioTest, NoImminentDeadlineShowsTheBlueBannerSilently) {
    writeArchive(file("2026.sca"), std::vector<Record>{appointment("11/12/2026", "09:00", "30"),
                                                       appointment("23/12/2026", "09:00", "10")});
    show();
    EXPECT_TRUE(form->imgAssenti->isVisible());
    EXPECT_FALSE(form->imgPresenti->isVisible());
    EXPECT_FALSE(form->btnOK->isEnabled());
    EXPECT_TRUE(sound.played.isEmpty());
}

TEST_F(ScadenzarioTest, ACardThatCannotBeJudgedIsReportedAndTheBannerNeverSaysNoDeadlines) {
    Record bad = appointment("15/12/2026", "09:00", "5");
    bad.set(QStringLiteral("Data"), QStringLiteral("31/02/2026"));
    writeArchive(file("2026.sca"), std::vector<Record>{bad, appointment("23/12/2026", "09:00", "1")});
    show();
    EXPECT_FALSE(form->imgAssenti->isVisible());
    EXPECT_FALSE(form->imgPresenti->isVisible());
    EXPECT_TRUE(form->imgNonVerificate->isVisible());
    EXPECT_TRUE(form->btnOK->isEnabled());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Notice);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("posizione 1 dell'archivio dell'anno 2026")));
    EXPECT_TRUE(messages.last().contains(QStringLiteral("31/02/2026")));
    EXPECT_TRUE(sound.played.isEmpty());

    // With an imminent card as well, the red banner and the sound come all the
    // same.
    messages.clear();
    form->close();
    writeArchive(file("2026.sca"), std::vector<Record>{bad, appointment("13/12/2026", "09:00", "1")});
    show();
    EXPECT_TRUE(form->imgPresenti->isVisible());
    EXPECT_EQ(sound.played.size(), 1);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(ScadenzarioTest, TheYearIsFourDigitsCheckedByTheCommand) {
    show();
    for (const char* year : {"202", "", "20a6", " 2026"}) {
        SCOPED_TRACE(year);
        messages.clear();
        form->txtAnno->setText(QLatin1String(year));  // a paste passes the key filter
        QTest::mouseClick(form->btnApri, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{scheduleYearWarning()});
        EXPECT_FALSE(form->cardShown());
    }
    // Letters cannot be typed.
    form->txtAnno->clear();
    form->txtAnno->setFocus();
    QTest::keyClicks(form->txtAnno, QStringLiteral("2a0x27"));
    EXPECT_EQ(form->txtAnno->text(), QStringLiteral("2027"));
    messages.clear();
    QTest::mouseClick(form->btnApri, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(form->cardShown());
    EXPECT_EQ(form->archivePath(), file("2027.sca"));
    EXPECT_EQ(form->lblAnno->text(), QStringLiteral("2027"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" Kavelto 9.0 - Scadenzario Manutenzioni anno 2027"));
    EXPECT_EQ(form->txtOreApp->currentText(), QStringLiteral("00"));
    EXPECT_EQ(form->txtMinutiApp->currentText(), QStringLiteral("00"));
    EXPECT_EQ(form->txtCosto->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(form->lblPosizione->text().isEmpty());
    // Opening a year does not open its archive.
    EXPECT_FALSE(QFile::exists(file("2027.sca")));
}

// --- Card
// ---------------------------------------------------------------------------------

// The date and the time are picked from their lists: entering a drop-down by a
// click or by Tab keeps the item it shows, and Down and Up step from it, as
// "08" + Down gives "09" (never the list's first item, "00"). A key a drop-down
// cannot take is named in the status text; the appointment is saved at the hour
// the user stepped to.
TEST_F(ScadenzarioTest, TheDateAndTimeDropDownsStepFromTheItemTheyShow) {
    ASSERT_NO_FATAL_FAILURE(open());
    fillCard();
    form->txtOreApp->setEditText(QStringLiteral("08"));
    QLabel* status = statusLabelOf(form->txtOreApp);
    ASSERT_NE(status, nullptr);
    struct Case {
        QComboBox* combo;
        QString shown, down, up;
    };
    const Case cases[] = {
        {form->txtGiorno, "07", "08", "07"},
        {form->txtMese, "Marzo", "Aprile", "Marzo"},
        {form->txtOreApp, "08", "09", "08"},
        {form->txtMinutiApp, "30", "31", "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo->objectName().toStdString());
        ASSERT_EQ(c.combo->currentText(), c.shown);
        form->txtAvviso->setFocus();
        QTest::mouseClick(c.combo->lineEdit(), Qt::LeftButton);
        QTest::keyClick(c.combo, Qt::Key_Down);
        EXPECT_EQ(c.combo->currentText(), c.down);
        // Left by Tab and entered again by Shift+Tab.
        QTest::keyClick(c.combo, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_TRUE(kvtest::focused(c.combo));
        QTest::keyClick(c.combo, Qt::Key_Up);
        EXPECT_EQ(c.combo->currentText(), c.up);
        QTest::keyClick(c.combo, Qt::Key_Down);
        status->clear();
        QTest::keyClick(c.combo, Qt::Key_5);
        EXPECT_EQ(c.combo->currentText(), c.down);
        EXPECT_EQ(status->text(), refusedCharText(QStringLiteral("5")));
    }
    save();
    EXPECT_EQ(form->lblData->text(), QStringLiteral("08/04/2026"));
    EXPECT_EQ(form->lblOra->text(), QStringLiteral("09:31"));
    const QByteArray bytes = readFile(file("2026.sca"));
    ASSERT_EQ(bytes.size(), kScadenzaRecordSize);
    EXPECT_EQ(bytes.mid(36, 6), stored("09:31"));
}

TEST_F(ScadenzarioTest, ACardSavedThroughTheFormLiesAtItsOffsets) {
    ASSERT_NO_FATAL_FAILURE(open());
    fillCard();
    save();
    EXPECT_EQ(messages.texts(), QStringList{u("La scheda corrente \u00e8 stata salvata in archivio.")});
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(form->lblData->text(), QStringLiteral("07/03/2026"));
    EXPECT_EQ(form->lblOra->text(), QStringLiteral("09:30"));

    const QByteArray bytes = readFile(file("2026.sca"));
    ASSERT_EQ(bytes.size(), kScadenzaRecordSize);
    const std::pair<int, QByteArray> at[] = {
        {0, stored("07")},
        {3, stored("Marzo")},
        {14, stored("2026")},
        {19, stored("07/03/2026")},
        {30, stored("09")},
        {33, stored("30")},
        {36, stored("09:30")},
        {42, stored("10")},
        {46, stored("Rossi Mario")},
        {97, stored("RSSMRA80A01H501U")},
        {114, stored("333 1234567")},
        {165, stored("Autovettura")},
        {216, stored("Fiat")},
        {267, stored("Panda")},
        {318, stored("Rosso")},
        {369, stored("Benzina")},
        {420, stored("AB123CD")},
        {451, stored("Tagliando")},
        {502, stored("Cambio olio & filtri <motore>")},
        {753, stored("Filtro olio")},
        {1004, stored("120,50")},  // normalised on leaving the field, before the save
        {1020, stored("Bianchi")},
        {1071, stored("Richiamare luned\xec")},
        {1322, QByteArray("\x02S\xec", 3)},
        {1325, QByteArray("\x02No", 3)},
    };
    for (const auto& [offset, want] : at) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(bytes.mid(offset, want.size()), want);
    }

    // Saving again overwrites the same record.
    messages.clear();
    form->txtNote->setText(QStringLiteral("Confermato"));
    form->chkDaConfermare->setChecked(false);
    save();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Le modifiche apportate alla scheda corrente "
                                                           "sono state salvate in archivio.")});
    const QByteArray again = readFile(file("2026.sca"));
    ASSERT_EQ(again.size(), kScadenzaRecordSize);
    EXPECT_EQ(again.mid(1071, 11), stored("Confermato"));
    EXPECT_EQ(again.mid(1322, 3), QByteArray("\x02No", 3));
}

TEST_F(ScadenzarioTest, AFixtureWrittenByteByByteLoadsIntoTheCard) {
    QByteArray rec(kScadenzaRecordSize, '\0');
    const auto put = [&rec](int offset, const QByteArray& text) { rec.replace(offset, text.size() + 1, stored(text)); };
    put(0, "05");
    put(3, "Aprile");
    put(14, "2026");
    put(19, "05/04/2026");
    put(30, "14");
    put(33, "45");
    put(36, "14:45");
    put(42, "7");
    put(216, "Lancia");
    put(267, "Ypsilon");
    put(420, "ZZ999ZZ");
    put(451, "Revisione");
    put(1004, "80,00");
    put(1322, "No");
    put(1325, "S\xec");
    // A second card whose flags another program wrote: neither is "Sì".
    QByteArray other = rec;
    other.replace(1322, 3, QByteArray("\x02Si", 3));
    other.replace(1325, 3, QByteArray("\x01X\0", 3));
    writeArchive(file("2026.sca"), std::vector<QByteArray>{rec, other});
    ASSERT_NO_FATAL_FAILURE(open());
    QTest::mouseClick(form->cmdPrimo, Qt::LeftButton);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
    EXPECT_EQ(form->txtGiorno->currentText(), QStringLiteral("05"));
    EXPECT_EQ(form->txtMese->currentText(), QStringLiteral("Aprile"));
    EXPECT_EQ(form->txtOreApp->currentText(), QStringLiteral("14"));
    EXPECT_EQ(form->txtMinutiApp->currentText(), QStringLiteral("45"));
    EXPECT_EQ(form->lblData->text(), QStringLiteral("05/04/2026"));
    EXPECT_EQ(form->txtMarca->text(), QStringLiteral("Lancia"));
    EXPECT_EQ(form->txtTarga->text(), QStringLiteral("ZZ999ZZ"));
    EXPECT_EQ(form->txtCosto->text(), QStringLiteral("80,00"));
    EXPECT_FALSE(form->chkDaConfermare->isChecked());
    EXPECT_TRUE(form->chkEffettuata->isChecked());
    // Such flags leave both boxes clear, whatever they showed before.
    form->chkDaConfermare->setChecked(true);
    QTest::mouseClick(form->cmdAvanti, Qt::LeftButton);
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("2"));
    EXPECT_FALSE(form->chkDaConfermare->isChecked());
    EXPECT_FALSE(form->chkEffettuata->isChecked());
}

TEST_F(ScadenzarioTest, TheSaveRefusesInItsOrderAndTheArchiveStaysUntouched) {
    ASSERT_NO_FATAL_FAILURE(open());
    save();
    EXPECT_EQ(messages.texts(), QStringList{u("Attenzione: per salvare la scheda \u00e8 necessario "
                                              "indicare il giorno della scadenza.")});
    EXPECT_TRUE(focused(form->txtGiorno));
    // The start panel's count made this year's archive; the save added nothing.
    EXPECT_EQ(QFileInfo(file("2026.sca")).size(), 0);

    // 31 February passes every field check and fails at the date, in a plain box.
    fillCard();
    form->txtGiorno->setEditText(QStringLiteral("31"));
    form->txtMese->setEditText(QStringLiteral("Febbraio"));
    messages.clear();
    save();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, Messages::Kind::Plain);
    EXPECT_EQ(messages.last(), u("Attenzione: la data 31/02/2026 non "
                                 "esiste.\n\r\n\rPer poter salvare la scheda "
                                 "\u00e8 necessario indicare una data valida."));
    EXPECT_TRUE(focused(form->txtGiorno));
    // The start panel's count made this year's archive; the save added nothing.
    EXPECT_EQ(QFileInfo(file("2026.sca")).size(), 0);

    // A cost that is not a number is refused, never stored.
    form->txtGiorno->setEditText(QStringLiteral("28"));
    form->txtCosto->setText(QStringLiteral("12,,5"));
    messages.clear();
    save();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("Costo intervento")));
    EXPECT_EQ(QFileInfo(file("2026.sca")).size(), 0);
}

TEST_F(ScadenzarioTest, DateAndTimeArePickedFromTheirListsOnly) {
    ASSERT_NO_FATAL_FAILURE(open());
    form->txtGiorno->setFocus();
    QTest::keyClicks(form->txtGiorno, QStringLiteral("12"));
    EXPECT_TRUE(form->txtGiorno->currentText().isEmpty());
    form->txtGiorno->setCurrentIndex(6);
    EXPECT_EQ(form->txtGiorno->currentText(), QStringLiteral("07"));
    QTest::keyClick(form->txtGiorno, Qt::Key_Backspace);
    EXPECT_TRUE(form->txtGiorno->currentText().isEmpty());
    // A month in another letter case is emptied when the field is left.
    form->txtMese->setFocus();
    form->txtMese->setEditText(QStringLiteral("marzo"));
    form->txtAvviso->setFocus();
    settle();
    EXPECT_TRUE(form->txtMese->currentText().isEmpty());
    // The plate is upper case, trimmed as it is typed: a blank at the end is
    // undone at once.
    form->txtTarga->setFocus();
    QTest::keyClicks(form->txtTarga, QStringLiteral("ab "));
    EXPECT_EQ(form->txtTarga->text(), QStringLiteral("AB"));
}

TEST_F(ScadenzarioTest, DuplicateKeepsTheCardButItsDateAndStoresANewOne) {
    ASSERT_NO_FATAL_FAILURE(open());
    QTest::mouseClick(form->cmdDuplica, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{u("Attenzione: la duplicazione di una scheda pu\u00f2 "
                                              "avvenire soltanto "
                                              "dopo che questa \u00e8 stata inserita in archivio.")});
    fillCard();
    save();
    messages.clear();
    QTest::mouseClick(form->cmdDuplica, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda "
                                         "corrente.\n\r\n\r"
                                         "Al termine premere Salva per inserire la scheda in archivio.")});
    EXPECT_TRUE(form->lblPosizione->text().isEmpty());
    EXPECT_TRUE(form->txtGiorno->currentText().isEmpty());
    EXPECT_TRUE(form->txtMese->currentText().isEmpty());
    EXPECT_EQ(form->txtOreApp->currentText(), QStringLiteral("00"));
    EXPECT_EQ(form->txtMinutiApp->currentText(), QStringLiteral("00"));
    EXPECT_EQ(form->txtTarga->text(), QStringLiteral("AB123CD"));
    EXPECT_TRUE(form->chkDaConfermare->isChecked());
    EXPECT_EQ(form->lblAnno->text(), QStringLiteral("2026"));

    // Saving without a new day is refused; with one, a second record is appended.
    messages.clear();
    save();
    EXPECT_EQ(messages.texts(), QStringList{u("Attenzione: per salvare la scheda \u00e8 necessario "
                                              "indicare il giorno della scadenza.")});
    form->txtGiorno->setEditText(QStringLiteral("07"));
    form->txtMese->setEditText(QStringLiteral("Giugno"));
    messages.clear();
    save();
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(readFile(file("2026.sca")).size(), 2 * kScadenzaRecordSize);
}

TEST_F(ScadenzarioTest, NavigationOverTheYearArchive) {
    writeArchive(file("2026.sca"), std::vector<Record>{appointment("10/01/2026", "09:00", "1", "Fiat"),
                                                       appointment("11/01/2026", "09:00", "1", "Opel"),
                                                       appointment("12/01/2026", "09:00", "1", "Seat")});
    ASSERT_NO_FATAL_FAILURE(open());
    QTest::mouseClick(form->cmdAvanti,
                      Qt::LeftButton);  // a new card: the first record
    EXPECT_EQ(form->txtMarca->text(), QStringLiteral("Fiat"));
    QTest::mouseClick(form->cmdUltimo, Qt::LeftButton);
    EXPECT_EQ(form->txtMarca->text(), QStringLiteral("Seat"));
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    QTest::mouseClick(form->cmdAvanti,
                      Qt::LeftButton);  // the last: nothing, no message
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
    QTest::mouseClick(form->cmdIndietro, Qt::LeftButton);
    EXPECT_EQ(form->txtMarca->text(), QStringLiteral("Opel"));
    EXPECT_TRUE(messages.shown.empty());
    QTest::mouseClick(form->cmdNuovo, Qt::LeftButton);
    EXPECT_TRUE(form->lblPosizione->text().isEmpty());
    EXPECT_TRUE(form->txtMarca->text().isEmpty());
    EXPECT_EQ(form->lblAnno->text(), QStringLiteral("2026"));
}

TEST_F(ScadenzarioTest, TheFleetPickFillsTheVehicleAndOwnerOnly) {
    writeArchive(file("2026.sca"), std::vector<Record>{appointment("10/01/2026", "09:00", "1")});
    ASSERT_NO_FATAL_FAILURE(open());
    QTest::mouseClick(form->cmdPrimo, Qt::LeftButton);
    Record v(flottaLayout());
    const std::pair<const char*, const char*> fields[] = {
        {"Veicolo", "Furgone"},      {"Marca", "Iveco"},     {"Modello", "Daily"},         {"Colore", "Bianco"},
        {"Alimentazione", "Diesel"}, {"Targa", "FF000FF"},   {"Conducente", "Verdi Anna"}, {"CodFisc", "VRDNNA"},
        {"Recapito", "0123"},        {"Note", "non copiare"}};
    for (const auto& [name, value] : fields) v.set(QLatin1String(name), QLatin1String(value));
    modal.scripts.push_back([&](QDialog* d) {
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblMemory"))->text(), QStringLiteral("scadenzario"));
        TfrmTrovaFlotta::targets().write(QStringLiteral("scadenzario"), v, 7);
        return 0;
    });
    QTest::mouseClick(form->cmdImporta, Qt::LeftButton);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmTrovaFlotta")});
    EXPECT_EQ(form->txtVeicolo->text(), QStringLiteral("Furgone"));
    EXPECT_EQ(form->txtMarca->text(), QStringLiteral("Iveco"));
    EXPECT_EQ(form->txtModello->text(), QStringLiteral("Daily"));
    EXPECT_EQ(form->txtColore->text(), QStringLiteral("Bianco"));
    EXPECT_EQ(form->txtAlimentazione->text(), QStringLiteral("Diesel"));
    EXPECT_EQ(form->txtTarga->text(), QStringLiteral("FF000FF"));
    EXPECT_EQ(form->txtConducente->text(), QStringLiteral("Verdi Anna"));
    EXPECT_EQ(form->txtCodFisc->text(), QStringLiteral("VRDNNA"));
    EXPECT_EQ(form->txtRecapito->text(), QStringLiteral("0123"));
    EXPECT_TRUE(form->txtNote->text().isEmpty());
    EXPECT_EQ(form->txtManutenzione->text(), QStringLiteral("Tagliando"));
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("1"));
}

TEST_F(ScadenzarioTest, TheSearchAnswersOnlyItsCapitalToken) {
    writeArchive(file("2026.sca"), std::vector<Record>{appointment("10/01/2026", "09:00", "1", "Fiat"),
                                                       appointment("11/01/2026", "09:00", "1", "Opel")});
    ASSERT_NO_FATAL_FAILURE(open());
    Record r = appointment("11/01/2026", "09:00", "1", "Opel");
    EXPECT_FALSE(TfrmTrovaScadenzario::targets().write(QStringLiteral("scadenzario"), r, 2));
    EXPECT_TRUE(form->txtMarca->text().isEmpty());
    modal.scripts.push_back([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Trova scadenze manutenzioni in archivio"));
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblMemory"))->text(), QStringLiteral("Scadenzario"));
        TfrmTrovaScadenzario::targets().write(QStringLiteral("Scadenzario"), r, 2);
        return 0;
    });
    QTest::mouseClick(form->cmdTrova, Qt::LeftButton);
    EXPECT_EQ(form->txtMarca->text(), QStringLiteral("Opel"));
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("2"));
    EXPECT_EQ(form->lblData->text(), QStringLiteral("11/01/2026"));
}

TEST_F(ScadenzarioTest, ThePrintedCardIsWhatTheCardShows) {
    ASSERT_NO_FATAL_FAILURE(open());
    modal.scripts.push_back([](QDialog*) { return 0; });  // the print dialog, cancelled
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdStampa")), Qt::LeftButton);
    EXPECT_EQ(modal.unexpected, 0);
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("cmdPDF")), nullptr);
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("cmdAnteprima")), nullptr);
}

TEST_F(ScadenzarioTest, HelpAndTheTaxCodeCheck) {
    show();
    QString title;
    modal.scripts.push_back([&title](QDialog* d) {
        title = d->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
        return 0;
    });
    QTest::mouseClick(form->imgGuida, Qt::LeftButton);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmGuida")});
    EXPECT_EQ(title, QStringLiteral("Applicazione Scadenzario Manutenzioni."));
    EXPECT_EQ(TfrmScadenzario::helpParagraphs().size(), 10);

    ASSERT_NO_FATAL_FAILURE(open());
    // Digits only: the VAT-number check; anything else: the tax-code check.
    const std::pair<const char*, const char*> cases[] = {
        {"01234567890", "kv::TfrmPartitaIva"}, {"RSSMRA80A01H501U", "kv::TfrmCodFisc"}, {"", "kv::TfrmCodFisc"}};
    for (const auto& [code, dialog] : cases) {
        SCOPED_TRACE(code);
        modal.opened.clear();
        modal.scripts.push_back([](QDialog*) { return 0; });
        form->txtCodFisc->setText(QLatin1String(code));
        QTest::mouseClick(form->btnCodFisc, Qt::LeftButton);
        EXPECT_EQ(modal.opened, QStringList{QLatin1String(dialog)});
        EXPECT_EQ(form->txtCodFisc->text(), QLatin1String(code));
    }
    EXPECT_EQ(modal.unexpected, 0);
}

// The year above the calendar's days, clicked, written and taken by Enter,
// gives the keys back to the days: Page Down shows the next month and an
// arrow moves the day, never leaving the calendar for the buttons below it.
TEST_F(ScadenzarioTest, AfterTheCalendarsYearTheKeysGoBackToTheDays) {
    show();
    form->activateWindow();
    auto* year = form->calAppuntamenti->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* yearBox = form->calAppuntamenti->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    auto* days = form->calAppuntamenti->findChild<QAbstractItemView*>();
    ASSERT_TRUE(year && yearBox && days);
    form->calAppuntamenti->setSelectedDate(QDate(2026, 12, 12));
    QTest::mouseClick(year, Qt::LeftButton);
    ASSERT_TRUE(yearBox->isVisible());
    QTest::keyClicks(yearBox, QStringLiteral("2024"));
    QTest::keyClick(yearBox, Qt::Key_Return);
    EXPECT_FALSE(yearBox->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), days);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(form->calAppuntamenti->selectedDate(), QDate(2025, 1, 13));
    EXPECT_EQ(QApplication::focusWidget(), days);
}

TEST_F(ScadenzarioTest, OnePanelAtATimeAndTheEnterKey) {
    show();
    // The card lies hidden under the start panel: Tab cannot reach it.
    EXPECT_FALSE(form->txtGiorno->isVisible());
    EXPECT_FALSE(form->cmdSalva->isVisible());
    EXPECT_TRUE(form->txtAnno->isVisible());
    QTest::keyClick(form->txtAnno, Qt::Key_Return);
    EXPECT_TRUE(focused(form->btnApri));
    QTest::keyClick(form->btnApri, Qt::Key_Return);
    ASSERT_TRUE(form->cardShown());
    EXPECT_FALSE(form->panAvvio->isVisible());
    EXPECT_TRUE(form->txtGiorno->isVisible());
    EXPECT_TRUE(form->cmdSalva->isVisible());
    EXPECT_TRUE(focused(form->txtGiorno));
    // Enter runs through the card and from the notes back to the day.
    form->txtNote->setFocus();
    QTest::keyClick(form->txtNote, Qt::Key_Return);
    EXPECT_TRUE(focused(form->txtGiorno));
    QTest::keyClick(form->txtMinutiApp, Qt::Key_Return);
    EXPECT_TRUE(focused(form->txtAvviso));
    // Closing returns to the start panel for the next showing.
    form->close();
    show();
    EXPECT_FALSE(form->cardShown());
    EXPECT_FALSE(form->txtGiorno->isVisible());
}

TEST_F(ScadenzarioTest, SearchingPartOfADateFindsThatMonthAndThePickLoadsTheCard) {
    writeArchive(file("2026.sca"),
                 std::vector<Record>{appointment("10/01/2026", "09:00", "1", "Fiat", "Panda", "AA1"),
                                     appointment("11/02/2026", "09:00", "1", "Opel", "Corsa", "BB2"),
                                     appointment("28/02/2026", "17:45", "1", "Seat", "Ibiza", "CC3")});
    ASSERT_NO_FATAL_FAILURE(open());
    QStringList lines;
    modal.scripts.push_back([&lines](QDialog* d) {
        auto* search = static_cast<TfrmTrovaScadenzario*>(d);
        d->show();
        search->criterion(QStringLiteral("txtData"))->setText(QStringLiteral("02/2026"));
        QTest::mouseClick(search->btnCerca, Qt::LeftButton);
        for (int i = 0; i < search->lstRecords->count(); ++i) lines << search->lstRecords->item(i)->text();
        EXPECT_EQ(search->lblTrovate->text(), QStringLiteral("Il presente elenco contiene 2 schede."));
        doubleClickLine(search->lstRecords, 1);
        return 0;
    });
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdTrova")), Qt::LeftButton);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Opel Corsa")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Seat Ibiza")));
    EXPECT_EQ(form->txtMarca->text(), QStringLiteral("Seat"));
    EXPECT_EQ(form->txtOreApp->currentText(), QStringLiteral("17"));
    EXPECT_EQ(form->lblPosizione->text(), QStringLiteral("3"));
}

}  // namespace
