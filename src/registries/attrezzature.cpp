#include "registries/attrezzature.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/fixed_field.h"
#include "dialogs/allegacartella.h"
#include "dialogs/calendario.h"
#include "dialogs/guida.h"
#include "registries/attrezzature_record.h"
#include "registries/expattrezzature.h"
#include "registries/fornitori_record.h"
#include "registries/scadenze.h"
#include "registries/trovaattrezzature.h"
#include "registries/trovafornitori.h"
#include "registries/valoretotale.h"
#include "ui/amount_field.h"
#include "ui/field_helpers.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/record_binding.h"

namespace kv {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TfrmAttrezzature::TfrmAttrezzature(QWidget* parent)
    : RegistryCardForm(QStringLiteral("frmAttrezzature"), QStringLiteral(" Kavelto 9.0 - Inventario Attrezzature"),
                       attrezzatureLayout(), &attrezzatureArchivePath, parent) {
    const QString att = QStringLiteral("panAttrezzatura"), acq = QStringLiteral("panAcquisto"),
                  rev = QStringLiteral("panRevisione"), forn = QStringLiteral("panFornitore"),
                  note = QStringLiteral("panNote");
    using F = CardField;
    CardTables t;
    t.cardName = QStringLiteral("la scheda attrezzatura");
    t.sections = {CardSection::grid(att, "Attrezzatura"), CardSection::grid(acq, "Acquisto e assistenza"),
                  CardSection::grid(rev, "Revisione"), CardSection::grid(forn, "Ditta fornitrice"),
                  CardSection::grid(note, "Note")};
    // In the order of the Enter cycle and of the tab order. The save's checks are
    // those of checkAttrezzaturaSave (see salva()).
    t.fields = {
        F::edit(txtCodice, "Codice", "Codice attrezzatura:").at(att, 0, 0),
        F::edit(txtTipologia, "Tipologia", "Tipologia:").at(att, 0, 1),
        F::edit(txtEuro, "Euro", "Valore in euro:").at(att, 1, 0).amount(4, true),
        F::edit(txtMarca, "Marca", "Marca e modello:").at(att, 1, 1),
        F::edit(txtDescrizione, "Descrizione", "Descrizione:").at(att, 2, 0).wide(),
        F::edit(txtMatricola, "Matricola", "Matricola n.").at(att, 3, 0),
        F::edit(txtAlimentazione, "Alimentazione", "Alimentazione:").at(att, 3, 1),
        F::edit(txtDimensioni, "Dimensioni", "Dimensioni:").at(att, 4, 0),
        F::edit(txtUtilizzo, "Utilizzo", u("Modalit\u00e0 di utilizzo:")).at(att, 5, 0).wide(),
        F::edit(txtDocumento, "Documento", "Documento di acquisto:").at(acq, 0, 0),
        F::edit(txtDataAcq, "DataAcq", "Data di acquisto:").at(acq, 0, 1),
        F::edit(txtGaranzia, "Garanzia", "Garanzia:").at(acq, 1, 0),
        F::edit(txtPersona, "Persona", "Persona di contatto:").at(acq, 1, 1),
        F::edit(txtTelAss, "TelAss", "Tel. assistenza tecnica:").at(acq, 2, 0),
        F::edit(txtDataSca, "DataSca", "Data prossima revisione:")
            .at(rev, 0, 0)
            .hint("Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario."),
        F::edit(txtPreavviso, "Preavviso", "Giorni di preavviso:").at(rev, 0, 1).quantity(leavePreavviso, "0"),
        F::check(chkEffettuata, "Effettuata", "Revisione effettuata")
            .at(rev, 1, 0)
            .hint(u("Spunta questa casella per indicare che la revisione \u00e8 stata effettuata.")),
        F::edit(txtDitta, "Ditta", "Ditta fornitrice:").at(forn, 0, 0),
        F::edit(txtTitolare, "Titolare", "Titolare o responsabile:").at(forn, 0, 1),
        F::edit(txtRecapito, "Recapito", "Recapito preferenziale:").at(forn, 1, 0),
        F::edit(txtPagamento, "Pagamento", u("Modalit\u00e0 di pagamento:")).at(forn, 1, 1),
        F::edit(txtNote, "Note", "Note:").at(note, 0, 0).wide(),
    };
    t.commands = {
        CardCommand("cmdSalva", "Salva", "Salva la scheda corrente in archivio.").handler([this] { salva(); }),
        CardCommand("cmdFile", "Allega file", "Allega file alla scheda corrente.").into(cmdFile),
        CardCommand("cmdScadenze", "In scadenza",
                    "Visualizza il riepilogo delle revisioni in scadenza o scadute e non effettuate.")
            .into(cmdScadenze),
        CardCommand("cmdScadute", "Scadute", "Visualizza il riepilogo delle revisioni scadute e non effettuate.")
            .into(cmdScadute),
        CardCommand("cmdCapitale", "Valore totale",
                    "Calcola il valore totale delle attrezzature presenti nell'inventario.")
            .into(cmdCapitale),
        CardCommand("impFornitore", "...", "Importa i dati dall'archivio anagrafico dei Fornitori.")
            .beside("Ditta")
            .into(impFornitore),
    };
    buildCard(std::move(t), {"cmdNuovo", "cmdDuplica", "cmdSalva", "cmdFile", "cmdStampa", "cmdTrova", "cmdEsporta",
                             "cmdScadenze", "cmdScadute", "cmdCapitale", "cmdGuida", "cmdEsci"});
    // The revision date is picked from the calendar: any key but Backspace and
    // Delete (which empty it) and a paste (refused, naming why), Enter included,
    // opens the picker.
    txtDataSca->setReadOnly(true);
    makePickerField(
        txtDataSca, [this] { TfrmCalendario::open(this, QStringLiteral("attrezzature_data")); }, true,
        PickedFrom::Calendar);
}

void TfrmAttrezzature::showEvent(QShowEvent* e) {
    RegistryCardForm::showEvent(e);
    if (!e->spontaneous()) txtPreavviso->setText(QStringLiteral("0"));
}

void TfrmAttrezzature::cmdNuovoClick() {
    RegistryCardForm::cmdNuovoClick();
    txtPreavviso->setText(QStringLiteral("0"));
}

void TfrmAttrezzature::salva() {
    Record card(attrezzatureLayout());
    binding().toRecord(card);
    const AttrezzaturaSaveCheck check = checkAttrezzaturaSave(card);
    if (!check.ok) {
        Messages::warning(check.message, this);
        if (QWidget* f = control(check.field)) f->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A value or notice with a sign the user typed is no number the card takes;
    // it is refused before the card is given the texts it stores.
    if (!amountFieldsReady(this)) return;
    txtEuro->setText(check.euro);
    txtDataSca->setText(check.dataSca);
    txtPreavviso->setText(check.preavviso);
    cmdSalvaClick();
}

void TfrmAttrezzature::setSupplier(const Record& supplier) {
    for (const SupplierPickField& f : fornitoriPickFields(QStringLiteral("attrezzature")))
        RecordBinding::setText(findChild<QWidget*>(QLatin1String(f.control)),
                               trimBlanks(supplier.get(QLatin1String(f.field))));
}

void TfrmAttrezzature::setRevisionDate(const QString& date) { txtDataSca->setText(date); }

void TfrmAttrezzature::cmdTrovaClick() { runWithToken<TfrmTrovaAttrezzature>(QStringLiteral("attrezzature")); }
void TfrmAttrezzature::impFornitoreClick() { runWithToken<TfrmTrovaFornitori>(QStringLiteral("attrezzature")); }
void TfrmAttrezzature::cmdEsportaClick() { runDialog<TfrmExpAttrezzature>(this); }
void TfrmAttrezzature::cmdScadenzeClick() { runDialog<TfrmScadenze>(this); }
void TfrmAttrezzature::cmdScaduteClick() { runDialog<TfrmScadute>(this); }
void TfrmAttrezzature::cmdCapitaleClick() { runDialog<TfrmValoreTotale>(this); }
void TfrmAttrezzature::cmdFileClick() { TfrmAllegaCartella::open(this, QStringLiteral("attrezzature")); }

RegistryCardForm::CardContent TfrmAttrezzature::cardPrint() const {
    return {attrezzatureCardTitle(), attrezzatureCardRows([this](const QString& name) {
                const QWidget* c = findChild<QWidget*>(name);
                return c ? RecordBinding::text(c) : QString();
            }),
            QString(), printName(QStringLiteral("Attrezzatura"), QStringLiteral("Codice"))};
}

void TfrmAttrezzature::cmdGuidaClick() {
    showHelp(this, QStringLiteral("Applicazione Inventario Attrezzature."), helpParagraphs());
}

QStringList TfrmAttrezzature::helpParagraphs() {
    const char* paragraphs[] = {
        "L'Inventario Attrezzature tiene una scheda per ogni attrezzatura dell'autofficina: codice, marca e modello, "
        "valore in euro, descrizione, matricola, alimentazione, dimensioni, documento e data di acquisto, ditta "
        "fornitrice con titolare e recapito, modalit\u00e0 di utilizzo, telefono dell'assistenza tecnica, persona di "
        "contatto, data della prossima revisione, garanzia, modalit\u00e0 di pagamento e note.",
        "I dati del fornitore possono essere importati dall'archivio anagrafico dei Fornitori con il pulsante posto "
        "a destra del campo Ditta fornitrice.",
        "A ogni scheda si possono allegare fino a tre file di qualsiasi genere, ad esempio la documentazione "
        "dell'attrezzatura o una sua fotografia.",
        "Il pulsante In scadenza elenca le revisioni che cadono entro i giorni di preavviso indicati, insieme a quelle "
        "gi\u00e0 scadute e non effettuate; il pulsante Scadute elenca soltanto queste ultime. Mettendo il segno di "
        "spunta sulla casella Revisione effettuata, la scheda esce da entrambi gli elenchi.",
        "Il pulsante Valore totale calcola il valore complessivo delle attrezzature in inventario, utile ad esempio "
        "per l'assicurazione.",
        "Per inserire una nuova scheda, fare clic su Nuovo, compilare i campi (codice, marca e modello, valore, data "
        "della prossima revisione e giorni di preavviso sono obbligatori) e premere Salva. Per modificare una scheda "
        "esistente, richiamarla, apportare le modifiche e premere Salva.",
        "Il pulsante Duplica prepara una nuova scheda con i dati di quella visualizzata, utile per registrare "
        "attrezzature simili.",
        "Le frecce di scorrimento permettono di visualizzare la prima, la precedente, la successiva e l'ultima scheda "
        "in archivio.",
        "Il pulsante Trova elenca le attrezzature in base a uno o pi\u00f9 criteri contemporaneamente; con un doppio "
        "clic su una voce dell'elenco si richiama la relativa scheda e i risultati possono essere stampati.",
        "Ogni scheda pu\u00f2 essere stampata e l'intero inventario pu\u00f2 essere esportato in un file di Microsoft "
        "Excel.",
    };
    QStringList out;
    for (const char* p : paragraphs) out << QString::fromUtf8(p);
    return out;
}

}  // namespace kv
