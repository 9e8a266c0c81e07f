// The invoice form as the user sees it: the heading strip at the form's design
// size, the hints of the status text, and the colours of the header fields.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>
#include <tuple>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QSignalSpy>
#include <QTest>

#include "einvoice/fatturexml.h"
#include "support/test_support.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"

using namespace kv;

namespace {

class FattureXmlLookTest : public kvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = Forms::get<TfrmFattureXML>();
        form->show();
        // The design size (the offscreen screen is smaller than a maximised form needs).
        form->setWindowState(Qt::WindowNoState);
        form->resize(1016, 713);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        kvtest::settle();
    }
    QWidget* named(const char* name) const { return namedControl(form, QLatin1String(name)); }
    // The colour in the middle of the right end of a field, away from its text and frame.
    static QColor fill(QLineEdit* e) {
        const QImage shot = e->grab().toImage();
        return shot.pixelColor(shot.width() - 6, shot.height() / 2);
    }
    // The width in which a field draws its text.
    static int textRoom(QLineEdit* e) {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        return r.width() - 4 - e->textMargins().left() - e->textMargins().right();
    }
    TfrmFattureXML* form = nullptr;
};

TEST_F(FattureXmlLookTest, TheHeadingStripShowsTenCharactersPerFieldAndWholeCaptionsAtTheDesignSize) {
    const QString ten = QStringLiteral("0000000000");
    for (QLineEdit* e : {form->txtTipoDocumento, form->txtNumero, form->txtData, form->txtDivisa})
        EXPECT_GE(textRoom(e), e->fontMetrics().horizontalAdvance(ten)) << e->objectName().toStdString();
    EXPECT_GE(textRoom(form->txtTipoDocumento),
              form->txtTipoDocumento->fontMetrics().horizontalAdvance(QStringLiteral("TD01 - Fattura")));
    // No caption, picker or box of the strip is squeezed under what it needs.
    QWidget* strip = form->txtData->parentWidget();
    for (QWidget* w : strip->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || qobject_cast<QLineEdit*>(w)) continue;
        const auto* label = qobject_cast<QLabel*>(w);
        const auto* button = qobject_cast<QAbstractButton*>(w);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (text.isEmpty()) continue;
        const int needed = button ? w->fontMetrics().horizontalAdvance(text) + 8 : w->minimumSizeHint().width();
        EXPECT_GE(w->width(), needed) << text.toStdString();
    }
}

TEST_F(FattureXmlLookTest, EachControlWritesItsHintIntoTheStatusText) {
    const std::pair<const char*, const char*> cases[] = {
        {"btnSezione01", "Visualizza la sezione relativa ai dati della ditta emittente."},
        {"btnSezione02", "Visualizza la sezione relativa ai dati del cliente."},
        {"btnSezione04", "Visualizza la sezione relativa al riepilogo degli importi."},
        {"btnSezione05", "Visualizza la sezione relativa alla creazione del file XML."},
        {"btnSezione06", "Visualizza la sezione relativa ad altri dati facoltativi."},
        {"chkSaldata", "Spunta questa casella per indicare che la fattura \u00e8 stata saldata."},
        {"btnCodFiscDitta", "Controlla il codice fiscale."},
        {"btnCodFiscCliente", "Controlla il codice fiscale."},
        {"btnIdCodiceDitta", "Controlla il numero di partita IVA."},
        {"btnIdCodiceCliente", "Controlla il numero di partita IVA."},
        {"btnIban", "Controlla il codice IBAN."},
        {"btnLogo", "Carica il logo della Ditta emittente."},
        {"btnCalcolaTotFattura", "Calcola il totale degli importi in fattura IVA inclusa."},
        {"btnRiepilogo", "Controlla i dati immessi nei campi e visualizza il riepilogo degli importi totali."},
        {"btnCreaXML", "Salva sul tuo computer il file XML da inviare all'Agenzia delle Entrate."},
        {"impTipoDocumento", "Seleziona il tipo di documento dall'elenco."},
        {"impData", "Seleziona una data dal calendario."},
        {"impDataDDT", "Seleziona una data dal calendario."},
        {"impDivisa", "Seleziona il tipo di divisa dall'elenco."},
        {"impRegimeFiscaleDitta", "Seleziona il Regime Fiscale dall'elenco."},
        {"impProvDittaDitta", "Seleziona la provincia dall'elenco."},
        {"impUfficioDitta", "Seleziona la provincia dall'elenco."},
        {"impSocioUnico", "Indica se la societ\u00e0 si compone di un unico socio o di pi\u00f9 soci."},
        {"impStatoLiquidazioneDitta", "Seleziona lo Stato Liquidazione dall'elenco."},
        {"impDenominazioneCliente", "Importa i dati dall'archivio anagrafico dei clienti."},
        {"impPaeseCliente", "Seleziona il Paese dall'elenco."},
        {"impNazioneCliente", "Seleziona il Paese dall'elenco."},
        {"impProvCliente", "Seleziona la sigla della provincia dall'elenco."},
        {"impCondizioniPagamento", "Seleziona le condizioni di pagamento dall'elenco."},
        {"impModalitaPagamento", "Seleziona le modalit\u00e0 di pagamento dall'elenco."},
        {"impDDT", "Importa beni e servizi da un DDT in archivio."},
        {"impVeicolo", "Importa i dati dal parco automezzi."},
        {"hlpCodiceDest", "Visualizza le informazioni relative al Codice Destinatario."},
        {"btnSezione03", "Visualizza la sezione relativa ai dati dei beni e servizi."},
        {"btnAvanti", "Visualizza la pagina successiva dell'elenco dei beni e servizi."},
        {"btnIndietro", "Visualizza la pagina precedente dell'elenco dei beni e servizi."},
        {"impLinea12", "Importa i dati dal magazzino."},
        {"btnControlloDati", "Controlla di aver inserito tutti i dati richiesti nei campi di testo."},
        {"btnVisualizzaXML",
         "Collegati al sito Fatture e Corrispettivi dell'Agenzia delle Entrate e trasmetti la fattura elettronica."},
        {"cmdNuovo", "Prepara la schermata per l'emissione di una nuova fattura."},
        {"cmdNumerazione", "Imposta il numero iniziale per la numerazione automatica delle fatture."},
        {"cmdEsci", "Esci da questa schermata di lavoro."},
    };
    {
        TfrmFattureXML created;  // as made, before the mouse passes over it
        EXPECT_EQ(created.panInfo->text(), QStringLiteral("Pronto per archiviare una nuova fattura..."));
    }
    for (const auto& [name, hint] : cases) {
        QWidget* c = named(name);
        ASSERT_NE(c, nullptr) << name;
        form->panInfo->clear();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(c, &enter);
        EXPECT_EQ(form->panInfo->text(), QString::fromUtf8(hint)) << name;
    }
}

TEST_F(FattureXmlLookTest, TheFieldBeingEditedIsYellowAndTheOtherHeaderFieldsLightBlue) {
    const QColor yellow(0xFF, 0xFF, 0x00), aliceBlue(0xF0, 0xF8, 0xFF);
    // A typed field, a picker field of the heading, a field of each section.
    form->showSection(1);
    kvtest::settle();
    QLineEdit* fields[] = {form->txtNumero, form->txtDivisa, form->txtDenominazioneDitta, form->txtCapitaleSociale};
    for (QLineEdit* f : fields) {
        f->setFocus();
        kvtest::settle();
        for (QLineEdit* other : fields)
            EXPECT_EQ(fill(other), other == f ? yellow : aliceBlue)
                << "focus in " << f->objectName().toStdString() << ", seen " << other->objectName().toStdString();
    }
    form->showSection(6);
    form->txtCausale->setFocus();
    kvtest::settle();
    EXPECT_EQ(fill(form->txtCausale), yellow);
    EXPECT_EQ(fill(form->txtIBAN), aliceBlue);
}

TEST_F(FattureXmlLookTest, TheLineColumnsCarryTheirCaptions) {
    form->showSection(3);
    kvtest::settle();
    QWidget* rows = form->findChild<QWidget*>(QStringLiteral("panRighe"));
    ASSERT_NE(rows, nullptr);
    QStringList captions;
    for (QLabel* l : rows->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (!l->text().endsWith(QLatin1Char('.')) || !l->text().at(0).isDigit()) captions << l->text();
    EXPECT_EQ(captions, (QStringList{"Quant.", "Descrizione bene o servizio:", "Prezzo unitario:", "% Sc.",
                                     "Imponibile:", "% IVA:", "Esenz.", "Prezzo totale:"}));
}

TEST_F(FattureXmlLookTest, TheSummaryAndTheOtherDataCarryTheirTitles) {
    form->btnSezione[3]->click();
    kvtest::settle();
    auto* host = form->findChild<QScrollArea*>(QStringLiteral("bkgRiepilogo"));
    ASSERT_NE(host, nullptr);
    QStringList columns;
    for (QLabel* l : host->widget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) columns << l->text();
    EXPECT_EQ(columns.mid(0, 5), (QStringList{"% IVA:", "Imponibile:", "Imposta:",
                                              QString::fromUtf8("Esigibilit\u00e0 IVA:"), "Riferimento normativo:"}));
    auto* s4 = qobject_cast<QFormLayout*>(form->findChild<QWidget*>(QStringLiteral("panSezione04"))->layout());
    ASSERT_NE(s4, nullptr);
    const std::pair<QLineEdit*, const char*> totals[] = {{form->txtTotImponibile, "Tot. imponibile:"},
                                                         {form->txtTotImposta, "Tot. imposta:"},
                                                         {form->txtTotDocumento, "Tot. fattura:"}};
    for (const auto& [field, caption] : totals) {
        auto* label = qobject_cast<QLabel*>(s4->labelForField(field));
        ASSERT_NE(label, nullptr) << caption;
        EXPECT_EQ(label->text(), QLatin1String(caption));
    }
    // The payment and the transport document each under its title.
    form->btnSezione[5]->click();
    kvtest::settle();
    QWidget* s6 = form->findChild<QWidget*>(QStringLiteral("panSezione06"));
    const std::tuple<const char*, QWidget*, QWidget*> titled[] = {
        {"DETTAGLI PAGAMENTO", form->txtCausale, form->txtBeneficiario},
        {"DATI DEL DOCUMENTO DI TRASPORTO", form->txtIBAN, form->txtNumeroDDT}};
    for (const auto& [title, above, below] : titled) {
        QLabel* label = nullptr;
        for (QLabel* l : s6->findChildren<QLabel*>())
            if (l->text() == QLatin1String(title)) label = l;
        ASSERT_NE(label, nullptr) << title;
        EXPECT_TRUE(label->isVisible()) << title;
        auto top = [s6](QWidget* w) { return w->mapTo(s6, QPoint()).y(); };
        EXPECT_GT(top(label), top(above)) << title;
        EXPECT_LT(top(label), top(below)) << title;
    }
}

TEST_F(FattureXmlLookTest, ACollectabilityIsChosenFromItsListAndOnlyEmptiedByKeys) {
    form->btnSezione[3]->click();
    QLineEdit* e = form->RepEsigibilita[0];
    auto* arrow = e->findChild<QAction*>(QStringLiteral("actEsigibilita01"));
    ASSERT_NE(arrow, nullptr);
    arrow->trigger();
    auto* menu = e->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* a : menu->actions()) items << a->text();
    EXPECT_EQ(items, (QStringList{QString::fromUtf8("D - Esigibilit\u00e0 differita"),
                                  QString::fromUtf8("I - Esigibilit\u00e0 immediata"), "S - Scissione dei pagamenti"}));
    menu->actions()[1]->trigger();
    menu->close();
    const QString chosen = QString::fromUtf8("I - Esigibilit\u00e0 immediata");
    EXPECT_EQ(e->text(), chosen);
    e->setFocus();
    for (int key : {int(Qt::Key_A), int(Qt::Key_1), int(Qt::Key_Return), int(Qt::Key_Up), int(Qt::Key_Left)}) {
        QTest::keyClick(e, static_cast<Qt::Key>(key));
        EXPECT_EQ(e->text(), chosen) << key;
    }
    // A refused character is named.
    EXPECT_EQ(form->panInfo->text(), QStringLiteral("Carattere non ammesso: 1"));
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(modal.unexpected, 0);
}

TEST_F(FattureXmlLookTest, TheCheckIconBlinksOnlyWhileTheSummaryIsOnView) {
    QLabel* icon = form->icoControlloDati;
    ASSERT_NE(icon, nullptr);
    ASSERT_FALSE(icon->pixmap().isNull());
    EXPECT_FALSE(form->Timer1->isActive());
    form->btnSezione[3]->click();
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 500);
    const bool shown = icon->isVisible();
    // One tick of the timer, whenever a busy machine gets to it, turns the icon.
    QSignalSpy ticks(form->Timer1, &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(600000));
    EXPECT_EQ(icon->isVisible(), ticks.count() % 2 == 0 ? shown : !shown);
    // Another section stops it.
    form->btnSezione[4]->click();
    EXPECT_FALSE(form->Timer1->isActive());
    // The summary command stops it and shows the icon.
    form->btnSezione[3]->click();
    ASSERT_TRUE(form->Timer1->isActive());
    icon->hide();
    form->btnRiepilogo->click();
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(icon->isHidden());
    // A new invoice stops it too.
    form->btnSezione[0]->click();
    form->btnSezione[3]->click();
    QTest::mouseClick(qobject_cast<QPushButton*>(named("cmdNuovo")), Qt::LeftButton);
    EXPECT_FALSE(form->Timer1->isActive());
}

TEST_F(FattureXmlLookTest, EachFieldAlignsItsTextAsItsKindWants) {
    const std::pair<QLineEdit*, Qt::Alignment> cases[] = {
        {form->txtNumero, Qt::AlignHCenter},         {form->txtData, Qt::AlignHCenter},
        {form->txtCodiceDest, Qt::AlignHCenter},     {form->txtNumeroDDT, Qt::AlignHCenter},
        {form->txtDataDDT, Qt::AlignHCenter},        {form->txtProgressivo, Qt::AlignHCenter},
        {form->txtCapitaleSociale, Qt::AlignRight},  {form->txtImportoBollo, Qt::AlignRight},
        {form->txtImportoPagamento, Qt::AlignRight}, {form->txtCausale, Qt::AlignLeft},
        {form->txtCodFiscTra, Qt::AlignLeft},        {form->txtTipoDocumento, Qt::AlignLeft},
        {form->txtQuant[0], Qt::AlignHCenter},       {form->txtPercSconto[9], Qt::AlignHCenter},
        {form->txtPrezzoUni[0], Qt::AlignRight},     {form->txtImponibile[0], Qt::AlignRight},
        {form->txtPrezzoTot[49], Qt::AlignRight},    {form->txtEsenz[0], Qt::AlignHCenter},
        {form->txtDescBene[0], Qt::AlignLeft},
    };
    for (const auto& [field, alignment] : cases)
        EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, alignment) << field->objectName().toStdString();
}

TEST_F(FattureXmlLookTest, TheTabsTheToolbarAndTheLineImportsShowTheHand) {
    const char* const names[] = {"btnSezione01", "btnSezione04", "btnSezione06", "cmdNuovo",   "cmdSalva",
                                 "cmdPrimo",     "cmdUltimo",    "cmdTrova",     "cmdStampa",  "cmdNumerazione",
                                 "cmdGuida",     "cmdEsci",      "impLinea01",   "impLinea50", "btnVisualizzaXML"};
    for (const char* name : names) {
        QWidget* w = named(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor) << name;
    }
}

TEST_F(FattureXmlLookTest, TheTabOfTheSectionOnViewStandsOut) {
    // Under the platform's own widget style (Fusion on the offscreen platform): the
    // tab on view is red with a bold caption, every other tab blue and plain.
    for (int k : {1, 3, 4, 6, 2}) {
        form->sectionTabClick(k);
        kvtest::settle();
        for (int i = 0; i < 6; ++i) {
            QPushButton* tab = form->btnSezione[static_cast<size_t>(i)];
            const bool onView = i + 1 == k;
            EXPECT_EQ(tab->isChecked(), onView) << k << " " << i;
            EXPECT_EQ(tab->font().bold(), onView) << k << " " << i;
            // The background beside the centred caption.
            const QImage shot = tab->grab().toImage();
            const QColor c = shot.pixelColor(6, shot.height() / 2);
            if (onView)
                EXPECT_GT(c.red(), c.blue() + 80) << k << " " << i << " " << c.name().toStdString();
            else
                EXPECT_GT(c.blue(), c.red() + 60) << k << " " << i << " " << c.name().toStdString();
        }
    }
}

}  // namespace
