// The invoice form as the user sees it: the heading strip at the form's design
// size, the hints of the status text, and the colours of the header fields.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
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

}  // namespace
