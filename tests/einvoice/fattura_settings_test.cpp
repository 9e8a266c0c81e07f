#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/ini_file.h"
#include "common/program_folder.h"
#include "dialogs/settings_files.h"
#include "einvoice/fattura_record.h"
#include "einvoice/fattura_settings.h"
#include "support/test_files.h"

using namespace kv;

namespace {

class FatturaSettings : public ::testing::Test {
protected:
    void SetUp() override { ProgramFolder::set(dir.path()); }
    QString ini() const { return QDir(dir.path()).filePath(QStringLiteral("Dorvessa.ini")); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(FatturaSettings, TheFileAndItsIssuerKeys) {
    EXPECT_EQ(Dorvessa::file(), ini());
    EXPECT_EQ(Dorvessa::file(), AliquoteIva::file());
    EXPECT_EQ(DittaEmittente::section(), QStringLiteral("Ditta Emittente"));
    const char* const expected[][2] = {
        {"Denominazione Ditta", "DenominazioneDitta"},
        {"Cognome Titolare", "CognomeDitta"},
        {"Nome Titolare", "NomeDitta"},
        {"Partita Iva", "IdCodiceDitta"},
        {"Codice Fiscale", "CodFiscDitta"},
        {"Regime Fiscale", "RegimeFiscaleDitta"},
        {"Indirizzo Sede", "IndirizzoDitta"},
        {"Comune Sede", "ComuneDitta"},
        {"Cap Sede", "CapDitta"},
        {"Provincia Sede", "ProvDitta"},
        {"Telefono Preferenziale", "TelefonoDitta"},
        {"Email Preferenziale", "EmailDitta"},
        {"Ufficio Rea", "UfficioDitta"},
        {"Numero Rea", "NumeroREADitta"},
        {"Capitale Sociale", "CapitaleSociale"},
        {"Socio Unico", "SocioUnico"},
        {"Stato Liquidazione", "StatoLiquidazioneDitta"},
    };
    ASSERT_EQ(DittaEmittente::keys().size(), 17);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(DittaEmittente::keys()[i].key, QLatin1String(expected[i][0]));
        EXPECT_EQ(DittaEmittente::keys()[i].field, QLatin1String(expected[i][1]));
        // Each key holds the text of an issuer field of the invoice.
        EXPECT_GE(fatturaLayout().indexOf(DittaEmittente::keys()[i].field), 0);
    }
    EXPECT_EQ(DittaEmittente::xmlKey(), QStringLiteral("Inserimento Xml"));
}

TEST_F(FatturaSettings, NoFileReadsEmptyAndNumbersFromOne) {
    const DittaEmittente::Values v = DittaEmittente::of(IniFile(Dorvessa::file()).read().value());
    ASSERT_EQ(v.texts.size(), 17);
    for (const QString& t : v.texts) EXPECT_TRUE(t.isEmpty());
    EXPECT_FALSE(v.denominazioneInXml);
    EXPECT_TRUE(NumerazioneFatture::read().value().isEmpty());
    EXPECT_EQ(nextFatturaNumber(NumerazioneFatture::read().value(), 0).text, QStringLiteral("00001"));
    const DatiVenditore::Values s = DatiVenditore::of(IniFile(Dorvessa::file()).read().value());
    EXPECT_TRUE(s.venditore.isEmpty() && s.indirizzo.isEmpty() && s.telefono.isEmpty());
}

TEST_F(FatturaSettings, IssuerIsWrittenInKeyOrderTrimmedAndAlone) {
    DittaEmittente::Values v;
    v.setText(QStringLiteral("DenominazioneDitta"), QStringLiteral("  Officina Rossi & C. "));
    v.setText(QStringLiteral("RegimeFiscaleDitta"), QStringLiteral("RF01 - Regime Ordinario"));
    v.setText(QStringLiteral("EmailDitta"), QString(150, QLatin1Char('e')));
    v.setText(QStringLiteral("CapDitta"), QStringLiteral("00100\r\n[Aliquote IVA]"));
    ASSERT_TRUE(DittaEmittente::write(v));
    const QByteArray expected =
        "[Ditta Emittente]\r\n"
        "Denominazione Ditta=Officina Rossi & C.\r\n"
        "Cognome Titolare=\r\nNome Titolare=\r\nPartita Iva=\r\nCodice Fiscale=\r\n"
        "Regime Fiscale=RF01 - Regime Ordinario\r\n"
        "Indirizzo Sede=\r\nComune Sede=\r\n"
        "Cap Sede=00100[Aliquote IVA]\r\n"
        "Provincia Sede=\r\nTelefono Preferenziale=\r\n"
        "Email Preferenziale=" +
        QByteArray(150, 'e') +
        "\r\n"
        "Ufficio Rea=\r\nNumero Rea=\r\nCapitale Sociale=\r\nSocio Unico=\r\nStato Liquidazione=\r\n"
        "Inserimento Xml=Negativo\r\n";
    EXPECT_EQ(kvtest::readFile(ini()), expected);

    const DittaEmittente::Values back = DittaEmittente::of(IniFile(Dorvessa::file()).read().value());
    EXPECT_EQ(back.text(QStringLiteral("DenominazioneDitta")), QStringLiteral("Officina Rossi & C."));
    EXPECT_EQ(back.text(QStringLiteral("EmailDitta")).size(), 150);  // the file keeps it whole
    EXPECT_TRUE(back.text(QStringLiteral("Numero")).isEmpty());
}

TEST_F(FatturaSettings, OnlyTheExactWordPutsTheCompanyNameInTheXml) {
    const struct {
        const char* stored;
        bool denominazione;
    } cases[] = {
        {"Affermativo", true},  {"Affermativo ", true}, {"affermativo", false},
        {"AFFERMATIVO", false}, {"Negativo", false},    {"", false},
    };
    for (const auto& c : cases) {
        kvtest::writeFile(ini(), QByteArray("[Ditta Emittente]\r\nInserimento Xml=") + c.stored + "\r\n");
        EXPECT_EQ(DittaEmittente::of(IniFile(Dorvessa::file()).read().value()).denominazioneInXml, c.denominazione)
            << c.stored;
    }
    DittaEmittente::Values v = DittaEmittente::of(IniFile(Dorvessa::file()).read().value());
    v.denominazioneInXml = true;
    ASSERT_TRUE(DittaEmittente::write(v));
    EXPECT_EQ(IniFile(ini()).readString(QStringLiteral("Ditta Emittente"), QStringLiteral("Inserimento Xml")),
              QStringLiteral("Affermativo"));
}

TEST_F(FatturaSettings, SectionsFoundWhateverTheirCaseAndTheOthersKept) {
    kvtest::writeFile(ini(),
                      "[aliquote iva]\r\nAliquota 1=4,00\r\n[ditta emittente]\r\ncap sede=20100\r\n"
                      "[numerazione fatture]\r\ninizio= 100 \r\n[dati venditore]\r\nVENDITORE=Bianchi\r\n");
    EXPECT_EQ(DittaEmittente::of(IniFile(Dorvessa::file()).read().value()).text(QStringLiteral("CapDitta")),
              QStringLiteral("20100"));
    EXPECT_EQ(NumerazioneFatture::read(), QStringLiteral("100"));
    EXPECT_EQ(nextFatturaNumber(NumerazioneFatture::read().value(), 7).text, QStringLiteral("00107"));
    EXPECT_EQ(DatiVenditore::of(IniFile(Dorvessa::file()).read().value()).venditore, QStringLiteral("Bianchi"));

    DittaEmittente::Values v = DittaEmittente::of(IniFile(Dorvessa::file()).read().value());
    v.setText(QStringLiteral("ComuneDitta"), QStringLiteral("Milano"));
    ASSERT_TRUE(DittaEmittente::write(v));
    ASSERT_TRUE(NumerazioneFatture::write(QStringLiteral(" 250 ")));
    ASSERT_TRUE(
        DatiVenditore::write({QStringLiteral("Verdi "), QStringLiteral("Via Roma 1"), QStringLiteral("02 123")}));
    EXPECT_EQ(AliquoteIva::read(), (QStringList{"4,00", "10,00", "5,00"}));
    EXPECT_EQ(DittaEmittente::of(IniFile(Dorvessa::file()).read().value()).text(QStringLiteral("CapDitta")),
              QStringLiteral("20100"));
    EXPECT_EQ(DittaEmittente::of(IniFile(Dorvessa::file()).read().value()).text(QStringLiteral("ComuneDitta")),
              QStringLiteral("Milano"));
    EXPECT_EQ(NumerazioneFatture::read(), QStringLiteral("250"));
    const DatiVenditore::Values s = DatiVenditore::of(IniFile(Dorvessa::file()).read().value());
    EXPECT_EQ(s.venditore, QStringLiteral("Verdi"));
    EXPECT_EQ(s.indirizzo, QStringLiteral("Via Roma 1"));
    EXPECT_EQ(s.telefono, QStringLiteral("02 123"));
    const QByteArray text = kvtest::readFile(ini());
    EXPECT_TRUE(text.contains("[Dati Venditore]") || text.contains("[dati venditore]"));
    EXPECT_EQ(text.count("[ditta emittente]") + text.count("[Ditta Emittente]"), 1);
}

TEST_F(FatturaSettings, AFailedWriteIsReportedAndChangesNothing) {
    // A folder where the file should be: nothing can replace it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Dorvessa.ini")));
    QString error;
    EXPECT_FALSE(DittaEmittente::write(DittaEmittente::Values{}, &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(NumerazioneFatture::write(QStringLiteral("5"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(DatiVenditore::write({}, &error));
    EXPECT_TRUE(QFileInfo(ini()).isDir());
}
