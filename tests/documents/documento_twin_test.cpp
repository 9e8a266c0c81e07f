#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include "common/program_folder.h"
#include "dialogs/settings_files.h"
#include "documents/documento_record.h"

using namespace kv;

namespace {

const DocumentoTwin& ddtTwin() { return documentoTwin(DocumentoKind::DDT); }
const DocumentoTwin& preTwin() { return documentoTwin(DocumentoKind::Preventivi); }

}  // namespace

TEST(DocumentoTwin, WhatDiffersBetweenTheTwoForms) {
    struct Case {
        const char* what;
        QString DocumentoTwin::*member;
        const char* ddt;
        const char* pre;
    };
    const Case cases[] = {
        {"form", &DocumentoTwin::formClass, "TfrmDDT", "TfrmPreventivi"},
        {"object", &DocumentoTwin::objectName, "frmDDT", "frmPreventivi"},
        {"caption", &DocumentoTwin::caption, " Kavelto 9.0 - Documenti di Trasporto",
         " Kavelto 9.0 - Archivio Preventivi"},
        {"archive", &DocumentoTwin::archiveFile, "Archivio_DDT.pro", "Archivio_Preventivi.pro"},
        {"token", &DocumentoTwin::token, "ddt", "preventivi"},
        {"date token", &DocumentoTwin::dateToken, "ddt_data", "preventivi_data"},
        {"section button", &DocumentoTwin::condizioniCaption, "Cliente e trasporto", "Cliente e condizioni"},
        {"search", &DocumentoTwin::searchCaption, " Trova DDT in archivio", " Trova preventivi di vendita in archivio"},
        {"export", &DocumentoTwin::exportCaption, " Esporta archivio DDT in Microsoft Excel",
         " Esporta archivio preventivi di vendita in Microsoft Excel"},
        {"export file", &DocumentoTwin::exportFile, "DDT.xls", "Preventivi.xls"},
        {"print front", &DocumentoTwin::printFrontCaption, " Stampa DDT (fronte)", " Stampa preventivo (fronte)"},
        {"print back", &DocumentoTwin::printBackCaption, " Stampa DDT (retro)", " Stampa preventivo (retro)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ddtTwin().*c.member, QString::fromUtf8(c.ddt)) << c.what;
        EXPECT_EQ(preTwin().*c.member, QString::fromUtf8(c.pre)) << c.what;
    }
    EXPECT_EQ(ddtTwin().numberingSection(), QStringLiteral("Numerazione Documenti di Trasporto"));
    EXPECT_EQ(preTwin().numberingSection(), QStringLiteral("Numerazione Preventivi"));
    // The numbering dialog that each form opens with its token, by its caption.
    ASSERT_NE(NumerazioneDoc::find(ddtTwin().token), nullptr);
    ASSERT_NE(NumerazioneDoc::find(preTwin().token), nullptr);
    EXPECT_EQ(NumerazioneDoc::find(ddtTwin().token)->caption, QStringLiteral(" Impostazione inizio numerazione DDT"));
    EXPECT_EQ(NumerazioneDoc::find(preTwin().token)->caption,
              QStringLiteral(" Impostazione inizio numerazione preventivi"));
    EXPECT_EQ(ddtTwin().exemptionToken(1), QStringLiteral("esenz_ddt_01"));
    EXPECT_EQ(preTwin().exemptionToken(50), QStringLiteral("esenz_preventivi_50"));
}

TEST(DocumentoTwin, TenHeaderFieldsHaveOtherControlsInTheEstimate) {
    struct Case {
        const char* field;
        const char* ddtControl;
        const char* ddtCaption;
        const char* preControl;
        const char* preCaption;
    };
    const Case differing[] = {
        {"Aspetto", "txtAspetto", "Aspetto esteriore dei beni:", "txtOggetto",
         "Oggetto del preventivo (descrizione sintetica):"},
        {"Colli", "txtColli", "Numero colli:", "txtTermine", "Termine di consegna concordato:"},
        {"Causale", "txtCausale", "Causale del trasporto:", "txtGaranzie", "Garanzie:"},
        {"Riferimenti", "txtRiferimenti", "Riferimenti:", "txtEsclusi", "Servizi esclusi:"},
        {"Peso", "txtPeso", "Peso dei beni:", "txtTrasporto", "Trasporto:"},
        {"Porto", "txtPorto", "Porto (franco/assegnato):", "txtAssistenza", "Assistenza:"},
        {"Cura", "txtCura", "Trasporto a cura di:", "txtOrari", "Orari di apertura:"},
        {"Bordo", "txtBordo", "Persone a bordo:", "txtMontaggio", "Montaggio:"},
        {"InizioTrasporto", "txtInizio", "Data e ora inizio trasporto:", "txtPersona", "Persona di contatto:"},
        {"Consegna", "txtConsegna", "Data e ora consegna merce:", "txtScadenza", "Scadenza preventivo:"},
    };
    for (const Case& c : differing) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ddtTwin().controlName(QLatin1String(c.field)), QLatin1String(c.ddtControl));
        EXPECT_EQ(preTwin().controlName(QLatin1String(c.field)), QLatin1String(c.preControl));
        EXPECT_EQ(preTwin().fieldOfControl(QLatin1String(c.preControl)), QLatin1String(c.field));
        const int i = documentoLayout().require(QLatin1String(c.field));
        EXPECT_EQ(ddtTwin().header.at(i).caption, QString::fromUtf8(c.ddtCaption));
        EXPECT_EQ(preTwin().header.at(i).caption, QString::fromUtf8(c.preCaption));
    }
    // Every other field has the same control in both forms; the captions differ
    // only for the number and the place of delivery.
    ASSERT_EQ(ddtTwin().header.size(), 34);
    ASSERT_EQ(preTwin().header.size(), 34);
    int sameControl = 0, otherCaption = 0;
    for (int i = 0; i < 34; ++i) {
        EXPECT_EQ(ddtTwin().header.at(i).field, documentoLayout().at(i).name);
        EXPECT_EQ(preTwin().header.at(i).field, documentoLayout().at(i).name);
        EXPECT_EQ(ddtTwin().header.at(i).panel, preTwin().header.at(i).panel);
        if (ddtTwin().header.at(i).control == preTwin().header.at(i).control) {
            ++sameControl;
            EXPECT_EQ(ddtTwin().header.at(i).control, QStringLiteral("txt") + ddtTwin().header.at(i).field);
            if (ddtTwin().header.at(i).caption != preTwin().header.at(i).caption) ++otherCaption;
        }
    }
    EXPECT_EQ(sameControl, 24);
    EXPECT_EQ(otherCaption, 2);
    EXPECT_EQ(ddtTwin().header.at(0).caption, QStringLiteral("DDT n."));
    EXPECT_EQ(preTwin().header.at(0).caption, QStringLiteral("Preventivo n."));
    EXPECT_EQ(preTwin().header.at(17).caption, QStringLiteral("Luogo di consegna:"));
    // The first five fields stand in the header panel, the others in the customer section.
    for (int i = 0; i < 34; ++i)
        EXPECT_EQ(ddtTwin().header.at(i).panel,
                  i < 5 ? DocumentoHeaderField::Intestazione : DocumentoHeaderField::Condizioni);
}

TEST(DocumentoTwin, EveryFieldHasOneControlOfItsOwn) {
    struct Case {
        const char* field;
        const char* control;
    };
    const Case cases[] = {
        {"Numero", "txtNumero"},         {"CodFisc", "txtCodFisc"},         {"Quant01", "txtQuant01"},
        {"PercIva07", "txtPercIva07"},   {"PrezzoTot50", "txtPrezzoTot50"}, {"AllImponibile", "lblAllImponibile"},
        {"AllImposta", "lblAllImposta"}, {"TotFattura", "lblTotFattura"},   {"Nessuno", ""},
    };
    for (const Case& c : cases)
        for (const DocumentoTwin* t : {&ddt(), &pre()})
            EXPECT_EQ(t->controlName(QLatin1String(c.field)), QLatin1String(c.control)) << c.field;
    for (const DocumentoTwin* t : {&ddt(), &pre()}) {
        QStringList all;
        for (int i = 0; i < documentoLayout().fieldCount(); ++i) all << t->controlName(documentoLayout().at(i).name);
        EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 437);
    }
}

TEST(DocumentoTwin, RequiredValuesInTheirOrder) {
    const char* const common[] = {
        nullptr,
        nullptr,
        nullptr,
        "Attenzione: \u00e8 obbligatorio indicare il cognome del cliente.",
        "Attenzione: \u00e8 obbligatorio indicare il nome del cliente.",
        nullptr,
        "Attenzione: \u00e8 obbligatorio compilare il campo della quantit\u00e0 nella prima linea relativa ai beni e "
        "servizi forniti.",
        "Attenzione: \u00e8 obbligatorio compilare il campo della descrizione nella prima linea relativa ai beni e "
        "servizi forniti.",
        "Attenzione: \u00e8 obbligatorio compilare il campo del prezzo unitario nella prima linea relativa ai beni e "
        "servizi forniti.",
    };
    struct Twin {
        const DocumentoTwin* twin;
        const char* controls[9];
        const char* messages[9];
    };
    const Twin twins[] = {
        {&ddt(),
         {"txtNumero", "txtData", "txtVenditore", "txtCognome", "txtNome", "txtCausale", "txtQuant01", "txtDescBene01",
          "txtPrezzoUni01"},
         {"Attenzione: \u00e8 obbligatorio indicare il numero progressivo attribuito al DDT.",
          "Attenzione: \u00e8 obbligatorio indicare la data di emissione del DDT.",
          "Attenzione: \u00e8 obbligatorio indicare la denominazione della Ditta emittente.", nullptr, nullptr,
          "Attenzione: \u00e8 obbligatorio indicare la causale del DDT.", nullptr, nullptr, nullptr}},
        {&pre(),
         {"txtNumero", "txtData", "txtVenditore", "txtCognome", "txtNome", "txtOggetto", "txtQuant01", "txtDescBene01",
          "txtPrezzoUni01"},
         {"Attenzione: \u00e8 obbligatorio indicare il numero progressivo attribuito al preventivo.",
          "Attenzione: \u00e8 obbligatorio indicare la data di emissione del preventivo.",
          "Attenzione: \u00e8 obbligatorio indicare il venditore.", nullptr, nullptr,
          "Attenzione: \u00e8 obbligatorio indicare l'oggetto della compravendita.", nullptr, nullptr, nullptr}},
    };
    const DocumentoRequired::View views[] = {
        DocumentoRequired::Unchanged,       DocumentoRequired::Unchanged,       DocumentoRequired::Unchanged,
        DocumentoRequired::CustomerSection, DocumentoRequired::CustomerSection, DocumentoRequired::CustomerSection,
        DocumentoRequired::LinesFirstPage,  DocumentoRequired::LinesFirstPage,  DocumentoRequired::LinesFirstPage,
    };
    for (const Twin& t : twins) {
        ASSERT_EQ(t.twin->required.size(), 9);
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(i + 1);
            const DocumentoRequired& r = t.twin->required.at(i);
            EXPECT_EQ(r.control, QLatin1String(t.controls[i]));
            EXPECT_EQ(r.message, QString::fromUtf8(t.messages[i] ? t.messages[i] : common[i]));
            EXPECT_EQ(r.view, views[i]);
        }
    }
}

TEST(DocumentoTwin, StatusHints) {
    struct Case {
        const char* control;
        const char* ddt;
        const char* pre;  // null: the same text
    };
    const Case cases[] = {
        {"cmdNuovo", "Prepara la schermata per l'emissione di un nuovo DDT.",
         "Prepara la schermata per l'emissione di un nuovo preventivo."},
        {"cmdSalva", "Salva in archivio il DDT corrente.", "Salva in archivio il preventivo corrente."},
        {"cmdTrova", "Trova un DDT in archivio.", "Trova un preventivo in archivio."},
        {"cmdPrimo", "Visualizza il primo DDT in archivio.", "Visualizza il primo preventivo in archivio."},
        {"cmdIndietro", "Visualizza il DDT precedente in archivio.",
         "Visualizza il preventivo precedente in archivio."},
        {"cmdAvanti", "Visualizza il DDT successivo in archivio.", "Visualizza il preventivo successivo in archivio."},
        {"cmdUltimo", "Visualizza l'ultimo DDT in archivio.", "Visualizza l'ultimo preventivo in archivio."},
        {"cmdNumerazione", "Imposta il numero iniziale per la numerazione dei DDT.",
         "Imposta il numero iniziale per la numerazione dei preventivi."},
        {"cmdEsporta", "Esporta i DDT in archivio in un file di Microsoft Excel.",
         "Esporta i preventivi in archivio in un file di Microsoft Excel."},
        {"cmdStampaFronte", "Stampa il fronte del DDT corrente.", "Stampa il fronte del preventivo corrente."},
        {"cmdStampaRetro", "Stampa il retro del DDT corrente.", "Stampa il retro del preventivo corrente."},
        {"cmdGuida", "Visualizza la guida in linea.", nullptr},
        {"cmdEsci", "Esci da questa schermata di lavoro.", nullptr},
        {"impData", "Seleziona una data dal calendario.", nullptr},
        {"btnLogo", "Carica il logo della Ditta emittente.", nullptr},
        {"btnCondizioni", "Visualizza la sezione relativa ai dati del cliente e del trasporto.",
         "Visualizza la sezione relativa ai dati del cliente e alle condizioni concordate."},
        {"btnBeni", "Visualizza la sezione relativa ai dati dei beni e servizi.", nullptr},
        {"impCliente", "Importa i dati dall'archivio anagrafico dei clienti.", nullptr},
        {"btnCodFisc", "Controlla il codice fiscale.", nullptr},
        {"btnIndietro", "Visualizza la pagina precedente dell'elenco dei beni e servizi.", nullptr},
        {"btnAvanti", "Visualizza la pagina successiva dell'elenco dei beni e servizi.", nullptr},
        {"btnCalcolaTotFattura", "Calcola il totale degli importi in fattura IVA inclusa.", nullptr},
        {"impLinea01", "Importa i dati dal magazzino.", nullptr},
        {"impLinea50", "Importa i dati dal magazzino.", nullptr},
    };
    int differing = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(ddtTwin().hint(QLatin1String(c.control)), QString::fromUtf8(c.ddt)) << c.control;
        EXPECT_EQ(preTwin().hint(QLatin1String(c.control)), QString::fromUtf8(c.pre ? c.pre : c.ddt)) << c.control;
        if (c.pre) ++differing;
    }
    EXPECT_EQ(differing, 12);
    EXPECT_EQ(ddtTwin().hints.size(), 23);
    EXPECT_TRUE(ddtTwin().hint(QStringLiteral("txtCognome")).isEmpty());  // input fields have no hint
}

TEST(DocumentoTwin, ArchivesLieInTheProgramFolder) {
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    EXPECT_EQ(ddtTwin().archivePath(), ProgramFolder::file(QStringLiteral("Archivio_DDT.pro")));
    EXPECT_EQ(preTwin().archivePath(), ProgramFolder::file(QStringLiteral("Archivio_Preventivi.pro")));
    // The numbering dialog knows both tokens and keeps each in its own section.
    ASSERT_NE(NumerazioneDoc::find(ddtTwin().token), nullptr);
    ASSERT_NE(NumerazioneDoc::find(preTwin().token), nullptr);
    EXPECT_NE(ddtTwin().numberingSection(), preTwin().numberingSection());
}
