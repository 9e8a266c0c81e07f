// The 30-line forms as the user sees them: the header's Enter ring, the six line
// pages and their arrows, the buttons of the issuer and customer panels, the
// status hints, the transport times, and a layout in which nothing is cut.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/record_layout.h"
#include "dialogs/codfisc.h"
#include "dialogs/partitaiva.h"
#include "shortdocs/breve_dialogs.h"
#include "shortdocs/breve_form.h"
#include "support/test_support.h"
#include "support/user_actions.h"
#include "ui/field_helpers.h"
#include "ui/text_rules.h"
#include "ui/wrapped_line_edit.h"

using namespace kv;

namespace {

class BreveLayoutTest : public kvtest::UiTest, public ::testing::WithParamInterface<BreveKind> {
protected:
    const BreveTwin& twin() const { return breveTwin(GetParam()); }
    // The form at its design size (the offscreen screen is smaller than a
    // maximised form needs).
    TfrmBreve* open() {
        TfrmBreve* f = breveForm(GetParam());
        f->show();
        f->setWindowState(Qt::WindowNoState);
        f->resize(1016, 713);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        kvtest::settle();
        return f;
    }
    static QWidget* named(TfrmBreve* f, const QString& name) { return namedControl(f, name); }
    static QFrame* eff(TfrmBreve* f, const QWidget* field) {
        return f->findChild<QFrame*>(QStringLiteral("eff") + field->objectName().mid(3));
    }
    // The pages on view.
    static std::vector<int> shownPages(TfrmBreve* f) {
        std::vector<int> out;
        for (int k = 0; k < kBrevePages; ++k)
            if (f->grpPage[static_cast<size_t>(k)]->isVisible()) out.push_back(k + 1);
        return out;
    }
};

TEST_P(BreveLayoutTest, EnterWalksTheHeaderRingOfTwentyThreeFieldsAndTheHighlightFollows) {
    TfrmBreve* f = open();
    const char* const ring[] = {
        "txtDitta",        "txtViaDitta",    "txtCapDitta",   "txtCittaDitta",     "txtProvDitta",   "txtIvaDitta",
        "txtCodFiscDitta", "txtLibero01",    "txtLibero02",   "txtCliente",        "txtViaCliente",  "txtCapCliente",
        "txtCittaCliente", "txtProvCliente", "txtIvaCliente", "txtCodFiscCliente", "txtRiferimenti", "txtNumFatt",
        "txtData",         "txtPagamento",   "txtBanca",      "txtIban",           "txtNote"};
    QWidget* first = named(f, QLatin1String(ring[0]));
    first->setFocus();
    for (size_t i = 0; i < std::size(ring); ++i) {
        QWidget* cur = named(f, QLatin1String(ring[i]));
        ASSERT_NE(cur, nullptr) << ring[i];
        ASSERT_TRUE(kvtest::focused(cur)) << "expected the focus in " << ring[i];
        QFrame* highlight = eff(f, cur);
        ASSERT_NE(highlight, nullptr) << ring[i];
        EXPECT_TRUE(highlight->isVisible()) << ring[i];
        // Shift does not turn Enter back.
        QTest::keyClick(cur, Qt::Key_Return, i == 3 ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_FALSE(highlight->isVisible()) << ring[i];
    }
    EXPECT_TRUE(kvtest::focused(first));
    // The VAT rate leads into the ring at the note.
    f->txtPercIva->setFocus();
    QTest::keyClick(f->txtPercIva, Qt::Key_Return);
    EXPECT_TRUE(kvtest::focused(f->txtNote));
    // The totals are the program's: no Tab or Enter reaches them.
    for (const QString& total : breveTotalFields())
        EXPECT_EQ(named(f, "txt" + total)->focusPolicy(), Qt::NoFocus) << total.toStdString();
}

TEST_P(BreveLayoutTest, TypingInTheHeaderAndTheDescriptionsFollowsEachFieldsRule) {
    TfrmBreve* f = open();
    const bool ddt = GetParam() == BreveKind::DDT;
    struct Case {
        const char* field;
        QString typed;
        QString shown;
        bool refused;  // a refused character is named in the status text
    };
    const std::vector<Case> cases = {
        {"txtIvaCliente", "IT 12a-3", "123", true},
        {"txtIvaDitta", "0a1", "01", true},
        {"txtIban", "it60x", "IT60X", false},
        {"txtCodFiscCliente", QString::fromUtf8("\u00e0b "), QString::fromUtf8("\u00e0B"), false},
        {"txtCodFiscDitta", "rss", "RSS", false},
        {"txtProvCliente", "mi", "MI", false},
        {"txtProvDitta", "to", "TO", false},
        {"txtNumFatt", "ddt-7/b", ddt ? "DDT7B" : "ddt-7/b", ddt},
        {"txtDesc04", QString::fromUtf8("a&/<>\u00a3\u00e0\u00c8\u00f1b\u00b0\u00df\u00e3\u00e5\u00f8\u00ff"),
         QString::fromUtf8("ab\u00b0\u00df\u00e3\u00e5\u00f8\u00ff"), true},
        {"txtCodice04", QString::fromUtf8("&/<>\u00a3\u00e0\u00c8\u00f1"),
         QString::fromUtf8("&/<>\u00a3\u00e0\u00c8\u00f1"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        QWidget* w = named(f, QLatin1String(c.field));
        ASSERT_NE(w, nullptr);
        f->setControlText(QLatin1String(c.field), QString());
        f->panInfo->clear();
        w->setFocus();
        kvtest::typeText(w, c.typed);
        EXPECT_EQ(f->controlText(QLatin1String(c.field)), c.shown);
        EXPECT_EQ(f->panInfo->text().startsWith("Carattere non ammesso"), c.refused)
            << f->panInfo->text().toStdString();
    }
    // Only the customer's province is set right on leaving: a pick or a load may
    // have written it in lower case.
    for (QComboBox* prov : {f->txtProvCliente, f->txtProvDitta}) {
        prov->setEditText(" mi");
        prov->setFocus();
        f->txtNote->setFocus();
        EXPECT_EQ(prov->currentText(), prov == f->txtProvCliente ? QString("MI") : QString(" mi"));
    }
}

TEST_P(BreveLayoutTest, EnterWalksALineWithinItsPageAndTheHighlightFollows) {
    TfrmBreve* f = open();
    struct Step {
        const char* from;
        const char* to;
    };
    const Step steps[] = {
        {"txtQuant07", "txtCodice07"},      {"txtCodice07", "txtDesc07"},   {"txtDesc07", "txtPrezzo07"},
        {"txtPrezzo07", "txtPercSconto07"}, {"txtPercSconto07", "chkEs07"}, {"txtDesc30", "txtPrezzo30"},
        {"txtCodice26", "txtDesc26"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        QWidget* from = named(f, QLatin1String(s.from));
        f->showLinesPage(brevePageOfLine(QString(QLatin1String(s.from)).right(2).toInt()));
        from->setFocus();
        ASSERT_TRUE(kvtest::focused(from));
        QFrame* highlight = eff(f, from);
        ASSERT_NE(highlight, nullptr);
        EXPECT_EQ(highlight->parentWidget(), from->parentWidget());
        EXPECT_TRUE(highlight->isVisible());
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_TRUE(kvtest::focused(named(f, QLatin1String(s.to))));
        EXPECT_FALSE(highlight->isVisible());
    }
}

TEST_P(BreveLayoutTest, TheLinesLieFiveToAPageOnSixPagesOfWhichOneIsShown) {
    TfrmBreve* f = open();
    EXPECT_EQ(shownPages(f), std::vector<int>{1});
    for (int line = 1; line <= kBreveLines; ++line) {
        const size_t i = static_cast<size_t>(line - 1);
        QFrame* page = f->grpPage[static_cast<size_t>((line - 1) / kBreveLinesPerPage)];
        for (QWidget* w : std::initializer_list<QWidget*>{f->txtQuant[i], f->txtCodice[i], f->txtDesc[i],
                                                          f->txtPrezzo[i], f->txtPercSconto[i], f->txtImporto[i],
                                                          f->chkEs[i], f->impMag[i], f->lblNum[i]})
            EXPECT_EQ(w->parentWidget(), page) << w->objectName().toStdString();
        EXPECT_EQ(f->lblNum[i]->text(), QString::number(line) + ".");
    }
    for (QFrame* p : f->grpPage) {
        EXPECT_EQ(p->size(), QSize(945, 230)) << p->objectName().toStdString();
        EXPECT_EQ(p->pos(), f->grpPage[0]->pos());
    }
    // The header and the lines are on view together.
    EXPECT_TRUE(f->txtCliente->isVisible());
    EXPECT_TRUE(f->txtQuant[0]->isVisible());
    EXPECT_FALSE(f->txtQuant[5]->isVisible());
}

TEST_P(BreveLayoutTest, TheArrowsStepThePagesAndPutTheFocusInTheFirstQuantity) {
    TfrmBreve* f = open();
    struct Step {
        const char* arrow;
        int page;   // the page on view afterwards
        int focus;  // the line whose quantity has the focus
    };
    const Step steps[] = {
        {"imgAvanti_A", 2, 6},   {"imgAvanti_B", 3, 11},   {"imgAvanti_C", 4, 16},   {"imgIndietro_D", 3, 11},
        {"imgIndietro_C", 2, 6}, {"imgAvanti_B", 3, 11},   {"imgAvanti_C", 4, 16},   {"imgAvanti_D", 5, 21},
        {"imgAvanti_E", 6, 26},  {"imgIndietro_F", 5, 21}, {"imgIndietro_E", 4, 16}, {"imgIndietro_D", 3, 11},
        {"imgIndietro_C", 2, 6}, {"imgIndietro_B", 1, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.arrow);
        auto* arrow = qobject_cast<QPushButton*>(named(f, QLatin1String(s.arrow)));
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(arrow->isVisible());
        QTest::mouseClick(arrow, Qt::LeftButton);
        EXPECT_EQ(shownPages(f), std::vector<int>{s.page});
        EXPECT_EQ(f->page(), s.page);
        EXPECT_TRUE(kvtest::focused(f->txtQuant[static_cast<size_t>(s.focus - 1)]));
    }
    // The grey arrows at the two ends do nothing and say nothing.
    for (int page : {1, kBrevePages}) {
        f->showLinesPage(page);
        QPushButton* grey = page == 1 ? f->imgIndietro[0] : f->imgAvanti[kBrevePages - 1];
        EXPECT_FALSE(grey->isEnabled());
        f->panInfo->clear();
        QTest::mouseMove(grey);
        QTest::mouseClick(grey, Qt::LeftButton);
        EXPECT_EQ(shownPages(f), std::vector<int>{page});
        EXPECT_EQ(f->panInfo->text(), QString());
    }
}

TEST_P(BreveLayoutTest, ThePageStaysThroughALoadAndANewDocumentShowsPageOne) {
    Record r(twin().layout());
    r.set("NumFatt", "7");
    QFile a(file(twin().archiveFile));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write(r.bytes());
    a.close();
    TfrmBreve* f = open();
    f->showLinesPage(4);
    QTest::mouseClick(f->cmdUltimo, Qt::LeftButton);
    EXPECT_EQ(f->txtNumFatt->text(), "7");
    EXPECT_EQ(shownPages(f), std::vector<int>{4});
    QTest::mouseClick(f->cmdNuovo, Qt::LeftButton);
    EXPECT_EQ(shownPages(f), std::vector<int>{1});
    EXPECT_TRUE(kvtest::focused(f->txtCliente));
}

TEST_P(BreveLayoutTest, TheCheckButtonsHandTheTrimmedFieldToTheirDialog) {
    TfrmBreve* f = open();
    struct Case {
        const char* button;
        const char* field;
        const char* text;
        const char* dialog;  // the check that opens
        const char* given;   // what its edit receives
    };
    const Case cases[] = {
        {"btnCodFiscDitta", "txtCodFiscDitta", "", "kv::TfrmCodFisc", ""},
        {"btnCodFiscDitta", "txtCodFiscDitta", " 01234567890 ", "kv::TfrmPartitaIva", "01234567890"},
        {"btnCodFiscDitta", "txtCodFiscDitta", "RSSMRA80A01H501U", "kv::TfrmCodFisc", "RSSMRA80A01H501U"},
        {"btnCodFiscCliente", "txtCodFiscCliente", "0123 4567890", "kv::TfrmCodFisc", "0123 4567890"},
        {"btnCodFiscCliente", "txtCodFiscCliente", "01234567890", "kv::TfrmPartitaIva", "01234567890"},
        {"btnIvaDitta", "txtIvaDitta", " 0123ab ", "kv::TfrmPartitaIva", "0123ab"},
        {"btnIvaCliente", "txtIvaCliente", "", "kv::TfrmPartitaIva", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " '" + c.text + "'");
        f->setControlText(QLatin1String(c.field), QLatin1String(c.text));
        QString given = QStringLiteral("(not shown)");
        modal.opened.clear();
        modal.scripts.push_back([&](QDialog* d) {
            if (auto* p = qobject_cast<TfrmPartitaIva*>(d)) given = p->txtPartitaIva->text();
            if (auto* k = qobject_cast<TfrmCodFisc*>(d)) given = k->txtCodFisc->text();
            return 0;
        });
        QTest::mouseClick(named(f, QLatin1String(c.button)), Qt::LeftButton);
        EXPECT_EQ(modal.opened, QStringList{QLatin1String(c.dialog)});
        EXPECT_EQ(given, QLatin1String(c.given));
        // The field keeps its text as it was.
        EXPECT_EQ(f->controlText(QLatin1String(c.field)), QLatin1String(c.text));
    }
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_P(BreveLayoutTest, ClearingTheIssuerEmptiesItsNineFieldsAndKeepsPaymentBankIbanAndRate) {
    TfrmBreve* f = open();
    const QStringList issuer = {"txtDitta",    "txtViaDitta",     "txtCapDitta", "txtCittaDitta", "txtProvDitta",
                                "txtIvaDitta", "txtCodFiscDitta", "txtLibero01", "txtLibero02"};
    const QStringList kept = {"txtPagamento", "txtBanca", "txtIban", "txtPercIva", "txtCliente", "txtNumFatt"};
    for (const QString& c : issuer + kept) f->setControlText(c, c == "txtPercIva" ? "22" : "12");
    f->txtCliente->setFocus();
    QTest::mouseClick(f->btnCancDitta, Qt::LeftButton);
    for (const QString& c : issuer) EXPECT_EQ(f->controlText(c), QString()) << c.toStdString();
    for (const QString& c : kept) EXPECT_FALSE(f->controlText(c).isEmpty()) << c.toStdString();
    EXPECT_TRUE(kvtest::focused(named(f, "txtDitta")));
    EXPECT_TRUE(messages.shown.empty());
    // Leaving the form stores the emptied issuer as the default.
    f->close();
    EXPECT_EQ(readBreveIssuer().value().value("Ditta"), QString());
    EXPECT_EQ(readBreveIssuer().value().value("Pagamento"), "12");
}

TEST_P(BreveLayoutTest, TheMouseOverAControlWritesItsHint) {
    TfrmBreve* f = open();
    const bool pre = GetParam() == BreveKind::Preventivo;
    const QString block = f->cmdBlocco->objectName();
    const std::vector<std::pair<QString, QString>> hints = {
        {"cmdNuovo", pre ? "Predispone la schermata per l'emissione di un nuovo preventivo."
                         : "Predispone la schermata per l'emissione di un nuovo Documento di Trasporto."},
        {"cmdSalva",
         pre ? "Salva o aggiorna il preventivo corrente." : "Salva o aggiorna il Documento di Trasporto corrente."},
        {"cmdTrova", pre ? "Trova un preventivo in archivio." : "Trova un Documento di Trasporto in archivio."},
        {"cmdStampa", pre ? "Stampa il preventivo corrente." : "Stampa il Documento di Trasporto corrente."},
        {"cmdEsporta", pre ? "Esporta i preventivi in archivio in un file di Microsoft Excel."
                           : "Esporta i Documenti di Trasporto in archivio in un file di Microsoft Excel."},
        {"cmdNumerazione", pre ? "Imposta il numero iniziale per la numerazione dei preventivi."
                               : "Imposta il numero iniziale per la numerazione dei Documenti di Trasporto."},
        {"cmdGuida", "Visualizza la pagina della guida sensibile al contesto."},
        {"cmdEsci", "Esci da questa schermata di lavoro."},
        {block, pre ? "Apri la finestra per l'inserimento dei dati del veicolo."
                    : "Apri la finestra per l'inserimento dei dati del trasporto."},
        {"btnIvaDitta", "Controlla il numero di partita IVA."},
        {"btnIvaCliente", "Controlla il numero di partita IVA."},
        {"btnCodFiscDitta", "Controlla il codice fiscale."},
        {"btnCodFiscCliente", "Controlla il codice fiscale."},
        {"btnCancDitta", "Cancella i dati della Ditta emittente."},
        {"btnLogo", "Carica il logo della Ditta emittente."},
        {"impCliente", pre ? "Importa i dati del cliente e del veicolo dall'archivio anagrafico."
                           : "Importa i dati del cliente dall'archivio anagrafico."},
        {"impOggi", "Inserisci la data corrente."},
        {"cmdCalcola", "Effettua il calcolo dei totali."},
        {"chkEs01", "Contrassegna come articolo esente da IVA."},
        {"impMag03", "Importa i dati dell'articolo dal magazzino."},
        {"imgAvanti_A", "Visualizza i prossimi cinque articoli."},
        {"chkEs30", "Contrassegna come articolo esente da IVA."},
        {"impMag28", "Importa i dati dell'articolo dal magazzino."},
        {"imgIndietro_F", "Visualizza i cinque articoli precedenti."},
    };
    for (const auto& [control, text] : hints) {
        SCOPED_TRACE(control.toStdString());
        if (control.endsWith("_F") || control.endsWith("30") || control.endsWith("28")) f->showLinesPage(6);
        QWidget* w = named(f, control);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        f->panInfo->clear();
        QTest::mouseMove(w);
        EXPECT_EQ(f->panInfo->text(), text);
        EXPECT_EQ(statusHintText(w), text);
    }
    // The background of the form empties the status text.
    QTest::mouseMove(f, QPoint(2, f->height() / 2));
    EXPECT_EQ(f->panInfo->text(), QString());
}

TEST_P(BreveLayoutTest, AtItsDesignSizeNoFieldCaptionOrLineIsCut) {
    TfrmBreve* f = open();
    const QSize least = f->minimumSizeHint();
    EXPECT_LE(least.width(), 1016);
    EXPECT_LE(least.height(), 713);
    ASSERT_EQ(f->size(), QSize(1016, 713));
    // A field shows the longest text it usually holds.
    const std::vector<std::pair<const char*, QString>> samples = {
        {"txtNumFatt", "0000000000"},
        {"txtData", "00/00/0000"},
        {"txtCapDitta", "00000"},
        {"txtCapCliente", "00000"},
        {"txtProvDitta", "MM"},
        {"txtProvCliente", "MM"},
        {"txtIvaDitta", "00000000000"},
        {"txtIvaCliente", "00000000000"},
        {"txtCodFiscDitta", "RSSMRA80A01H501U"},
        {"txtCodFiscCliente", "RSSMRA80A01H501U"},
        {"txtIban", "IT60X0542811101000000123456"},
        {"txtPercIva", "00,00"},
        {"txtTotFattura", "0000000,00"},
        {"txtQuant01", "000000"},
        {"txtPrezzo01", "0000000,00"},
        {"txtPercSconto01", "00,000"},
        {"txtImporto01", "00000,0000"},
    };
    for (const auto& [name, sample] : samples) {
        QWidget* w = named(f, QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_GE(w->width(), fieldWidthFor(w, sample)) << name;
    }
    // Every caption on view shows its whole text, and every control of the header,
    // the lines and the foot lies inside the control that holds it.
    for (QLabel* l : f->findChildren<QLabel*>()) {
        if (!l->isVisible() || l == f->panInfo || l->wordWrap() || l->text().isEmpty()) continue;
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
    }
    for (QPushButton* b : f->findChildren<QPushButton*>())
        if (b->isVisible() && !b->text().isEmpty())
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8) << b->text().toStdString();
    for (QWidget* w : f->findChildren<QWidget*>()) {
        // (The save's focus taker is a button of no size.)
        if (!w->isVisible() || !w->parentWidget() || w->isWindow() || w->size().isEmpty()) continue;
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPushButton*>(w) && !qobject_cast<QCheckBox*>(w) &&
            !qobject_cast<QComboBox*>(w) && !qobject_cast<QFrame*>(w))
            continue;
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) continue;
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
            << w->objectName().toStdString() << " in " << w->parentWidget()->objectName().toStdString();
    }
}

TEST_P(BreveLayoutTest, TheTransportTimeButtonsWriteNowAndTheVehicleDialogHasNone) {
    TfrmBreve* f = open();
    modal.scripts.push_back([&](QDialog* d) {
        auto* b = static_cast<TfrmDatiBlocco*>(d);
        const bool transport = GetParam() == BreveKind::DDT;
        for (const char* field : {"OraPartenza", "OraConsegna"}) {
            SCOPED_TRACE(field);
            auto* now = d->findChild<QPushButton*>(QStringLiteral("imp") + QLatin1String(field));
            EXPECT_EQ(now != nullptr, transport);
            if (!now) continue;
            QLineEdit* e = b->edits.value(QLatin1String(field));
            e->setText("typed before");
            e->setFocus();
            QTest::mouseClick(now, Qt::LeftButton);
            // The fixed clock of the tests: 12/12/2026 at 10:30; a second press replaces.
            EXPECT_EQ(e->text(), "Ore 10:30 del 12/12/2026");
            EXPECT_GE(e->width(), fieldWidthFor(e, e->text()));
            QTest::mouseClick(now, Qt::LeftButton);
            EXPECT_EQ(e->text(), "Ore 10:30 del 12/12/2026");
            EXPECT_TRUE(kvtest::focused(e));
        }
        QTest::mouseClick(b->btnApplica, Qt::LeftButton);
        return 1;
    });
    QTest::mouseClick(f->cmdBlocco, Qt::LeftButton);
    EXPECT_EQ(modal.unexpected, 0);
    if (GetParam() == BreveKind::DDT) {
        EXPECT_EQ(f->controlText("memOraPartenza"), "Ore 10:30 del 12/12/2026");
        EXPECT_EQ(f->controlText("memOraConsegna"), "Ore 10:30 del 12/12/2026");
    }
    EXPECT_EQ(breveOraText(QDateTime(QDate(2022, 6, 4), QTime(9, 5))), "Ore 09:05 del 04/06/2022");
}

INSTANTIATE_TEST_SUITE_P(BothForms, BreveLayoutTest, ::testing::Values(BreveKind::Preventivo, BreveKind::DDT),
                         [](const auto& info) {
                             return std::string(info.param == BreveKind::Preventivo ? "PreventiviBrevi" : "DDTBrevi");
                         });

}  // namespace
