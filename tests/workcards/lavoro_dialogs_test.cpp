#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "common/archive.h"
#include "common/ini_file.h"
#include "dialogs/allegacartella.h"
#include "dialogs/codfisc.h"
#include "dialogs/numerazionedoc.h"
#include "dialogs/partitaiva.h"
#include "registries/clienti_record.h"
#include "lavoro_cards_support.h"
#include "registries/trovaclienti.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/forms.h"
#include "workcards/lavoro.h"

using namespace kv;
using kvtest::UiTest;

namespace {

class LavoroDialogsTest : public kvtest::LavoroFormTest {};

}  // namespace

TEST_F(LavoroDialogsTest, CustomerPickFillsTheCustomerAndTheVehicle) {
    {
        Archive a(file(QStringLiteral("Clienti.pro")), clientiLayout());
        Record r(clientiLayout());
        const std::pair<const char*, const char*> fields[] = {{"Cognome", "Rossi"},
                                                              {"Nome", "Mario"},
                                                              {"IndirizzoRes", "Via Roma 1"},
                                                              {"ComuneRes", ""},
                                                              {"Recapito", "333 1234567"},
                                                              {"CodFisc", "RSSMRA80A01H501U"},
                                                              {"Veicolo", "Autovettura"},
                                                              {"Marca", "Fiat Panda"},
                                                              {"Colore", "ZFA31200000123456"},
                                                              {"Immatricolazione", "01/03/2015"},
                                                              {"Alimentazione", "Benzina"},
                                                              {"Targa", "AB123CD"},
                                                              {"Note", "non toccare"}};
        for (const auto& f : fields) r.set(QLatin1String(f.first), QString::fromUtf8(f.second));
        ASSERT_GT(a.save(0, r), 0);
    }
    card->lblPosizione->setText(QStringLiteral("4"));
    card->txtKm->setText(QStringLiteral("120000"));
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    modal.scripts.push_back([](QDialog* d) {
        auto* picker = qobject_cast<TfrmTrovaClienti*>(d);
        EXPECT_NE(picker, nullptr);
        if (!picker) return 0;
        EXPECT_EQ(picker->lblMemory->text(), QStringLiteral("lavoro"));
        picker->btnCercaClick();
        picker->lstRecords->setCurrentRow(0);
        picker->lstRecordsDblClick();
        return picker->result();
    });
    QTest::mouseClick(card->cmdImporta, Qt::LeftButton);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmTrovaClienti")});
    EXPECT_FALSE(card->panDettagli->isVisible());
    EXPECT_EQ(card->txtCliente->text(), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(card->txtIndirizzoRes->text(), QStringLiteral("Via Roma 1 "));  // no town: the street and a blank
    EXPECT_EQ(card->txtRecapito->text(), QStringLiteral("333 1234567"));
    EXPECT_EQ(card->txtCodFisc->text(), QStringLiteral("RSSMRA80A01H501U"));
    EXPECT_EQ(card->txtVeicolo->text(), QStringLiteral("Autovettura"));
    EXPECT_EQ(card->txtMarca->text(), QStringLiteral("Fiat Panda"));
    EXPECT_EQ(card->txtColore->text(), QStringLiteral("ZFA31200000123456"));
    EXPECT_EQ(card->txtImmatricolazione->text(), QStringLiteral("01/03/2015"));
    EXPECT_EQ(card->txtAlimentazione->text(), QStringLiteral("Benzina"));
    EXPECT_EQ(card->txtTarga->text(), QStringLiteral("AB123CD"));
    EXPECT_EQ(card->txtKm->text(), QStringLiteral("120000"));
    EXPECT_EQ(card->lblPosizione->text(), QStringLiteral("4"));
}

TEST_F(LavoroDialogsTest, AttachmentsComeFromAndGoBackToTheSixLabels) {
    card->lblFiles[0]->setText(QStringLiteral(" libretto.pdf "));
    card->lblDescs[0]->setText(QStringLiteral("Libretto"));
    QTest::mouseClick(card->btnDettagli, Qt::LeftButton);
    modal.scripts.push_back([](QDialog* d) {
        auto* a = qobject_cast<TfrmAllegaCartella*>(d);
        EXPECT_NE(a, nullptr);
        if (!a) return 0;
        EXPECT_EQ(a->lblMemory->text(), QStringLiteral("lavoro"));
        EXPECT_EQ(a->txtFile[0]->text(), QStringLiteral("libretto.pdf"));
        EXPECT_EQ(a->txtDesc[0]->text(), QStringLiteral("Libretto"));
        a->txtDesc[1]->setText(QStringLiteral(" Foto danno "));
        a->btnApplicaClick();
        return a->result();
    });
    QTest::mouseClick(card->cmdAllega, Qt::LeftButton);
    EXPECT_EQ(modal.opened, QStringList{QStringLiteral("kv::TfrmAllegaCartella")});
    EXPECT_TRUE(card->panDettagli->isVisible());  // the attachments leave the lines on screen
    EXPECT_EQ(card->lblFiles[0]->text(), QStringLiteral("libretto.pdf"));
    EXPECT_EQ(card->lblDescs[1]->text(), QStringLiteral("Foto danno"));
}

TEST_F(LavoroDialogsTest, NumberingDialogSetsTheStartOfTheNextCard) {
    kvtest::answerDialog<TfrmNumerazioneDoc>(modal, [](TfrmNumerazioneDoc* n) {
        EXPECT_EQ(n->lblMemory->text(), QStringLiteral("lavoro"));
        EXPECT_EQ(n->windowTitle(), QStringLiteral(" Impostazione inizio numerazione Schede di Lavoro"));
        n->txtInizio->setText(QStringLiteral("250"));
        n->btnApplicaClick();
    });
    QTest::mouseClick(card->cmdNumerazione, Qt::LeftButton);
    EXPECT_EQ(IniFile(file(QStringLiteral("Kavelto.ini")))
                  .readString(QStringLiteral("Numerazione Schede Lavoro"), QStringLiteral("Inizio")),
              QStringLiteral("250"));
    QTest::mouseClick(card->cmdNuovo, Qt::LeftButton);
    EXPECT_EQ(card->txtNumScheda->text(), QStringLiteral("250"));
}

TEST_F(LavoroDialogsTest, TaxCodeButtonChoosesTheCheck) {
    struct Case {
        const char* field;
        const char* dialog;
        const char* text;
    };
    const Case cases[] = {
        {"", "kv::TfrmCodFisc", ""},
        {" 12345678901 ", "kv::TfrmPartitaIva", "12345678901"},
        {"RSSMRA80A01H501U", "kv::TfrmCodFisc", "RSSMRA80A01H501U"},
        {"0123456789A", "kv::TfrmCodFisc", "0123456789A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        modal.opened.clear();
        QString shown;
        modal.scripts.push_back([&](QDialog* d) {
            if (auto* cf = qobject_cast<TfrmCodFisc*>(d)) shown = cf->txtCodFisc->text();
            if (auto* pi = qobject_cast<TfrmPartitaIva*>(d)) shown = pi->txtPartitaIva->text();
            return 0;
        });
        card->txtCodFisc->setText(QString::fromLatin1(c.field));
        QTest::mouseClick(card->btnCodFisc, Qt::LeftButton);
        EXPECT_EQ(modal.opened, QStringList{QString::fromLatin1(c.dialog)});
        EXPECT_EQ(shown, QString::fromLatin1(c.text));
    }
    EXPECT_EQ(modal.unexpected, 0);
}
