#include "registries/fornitori.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/fixed_field.h"
#include "dialogs/allegacartella.h"
#include "dialogs/carta.h"
#include "dialogs/guida.h"
#include "dialogs/iban.h"
#include "dialogs/partitaiva.h"
#include "registries/clienti.h"
#include "registries/expfornitori.h"
#include "registries/fornitori_record.h"
#include "registries/ricontattafor.h"
#include "registries/trovafornitori.h"
#include "ui/modal.h"
#include "ui/record_binding.h"
#include "ui/shell.h"
#include "ui/text_rules.h"

namespace kv {

TfrmFornitori::TfrmFornitori(QWidget* parent)
    : RegistryCardForm(QStringLiteral("frmFornitori"), QStringLiteral(" Kavelto 9.0 - Anagrafica Fornitori"),
                       fornitoriLayout(), &fornitoriArchivePath, parent) {
    const QString ditta = QStringLiteral("panDitta"), sede = QStringLiteral("panSede"),
                  fis = QStringLiteral("panFiscale"), acq = QStringLiteral("panAcquisti"),
                  note = QStringLiteral("panNote");
    const QString check = QString::fromUtf8("\u2713");
    using F = CardField;
    CardTables t;
    t.cardName = QStringLiteral("la scheda fornitore");
    t.sections = {CardSection::grid(ditta, "Ditta e recapiti"), CardSection::grid(sede, "Sede e telefoni"),
                  CardSection::grid(fis, "Dati fiscali e pagamenti"), CardSection::grid(acq, "Acquisti"),
                  CardSection::grid(note, "Questioni in sospeso e note")};
    // In the order of the Enter cycle and of the tab order.
    t.fields = {
        F::edit(txtDitta, "Ditta", "Denominazione Ditta:")
            .at(ditta, 0, 0)
            .required(QString::fromUtf8("Attenzione: per salvare la scheda \u00e8 necessario indicare la "
                                        "denominazione della Ditta fornitrice.")),
        F::edit(txtTitolare, "Titolare", "Titolare o responsabile:").at(ditta, 0, 1),
        F::edit(txtRecapito, "Recapito", "Recapito preferenziale:").at(ditta, 1, 0),
        F::edit(txtIndirizzoRes, "IndirizzoRes", "Via / Piazza e numero civico:").at(sede, 0, 0),
        F::combo(txtProvRes, "ProvRes", QStringLiteral("Prov."), TfrmClienti::provinceCodes())
            .beside(QStringLiteral("ComuneRes"))
            .casing(Casing::UpperTrimWhileTyping | Casing::UpperTrimOnLeave),
        F::edit(txtComuneRes, "ComuneRes", QString::fromUtf8("Citt\u00e0:")).at(sede, 0, 1),
        F::edit(txtCapRes, "CapRes", "CAP:").at(sede, 1, 0),
        F::edit(txtPagamento, "Pagamento", QString::fromUtf8("Modalit\u00e0 di pagamento:")).at(fis, 2, 0).wide(),
        F::edit(txtTelCasa, "TelCasa", "Tel. casa:").at(sede, 1, 1),
        F::edit(txtTelUff, "TelUff", "Tel. ufficio:").at(sede, 2, 0),
        F::edit(txtTelCel, "TelCel", "Tel. cellulare:").at(sede, 2, 1),
        F::edit(txtFax, "Fax", "Fax:").at(sede, 3, 0),
        F::edit(txtEmail, "Email", "E-mail:").at(ditta, 1, 1).casing(Casing::TrimOnKeyReleaseAndLeave),
        F::edit(txtCodFisc, "CodFisc", "Codice fiscale:").at(fis, 0, 0).casing(Casing::UpperTrimOnKeyRelease),
        F::edit(txtCarta, "Carta", "Carta di credito n.").at(fis, 1, 0).keys(KeyRule::Digits),
        F::edit(txtScadeCarta, "ScadeCarta", "Scadenza:").at(fis, 1, 1),
        F::edit(txtPartitaIva, "PartitaIva", "Partita IVA:").at(fis, 0, 1).keys(KeyRule::Digits),
        F::edit(txtIban, "Iban", "IBAN:").at(fis, 3, 0).casing(Casing::UpperTrimOnKeyRelease),
        F::edit(txtArticoli, "Articoli", "Articoli forniti:").at(acq, 0, 0).wide(),
        F::edit(txtOfferte, "Offerte", "Offerte e sconti:").at(acq, 1, 0).wide(),
        F::edit(txtOrdine, "Ordine", QString::fromUtf8("Modalit\u00e0 di ordine merce:")).at(acq, 2, 0).wide(),
        F::edit(txtQuestioni, "Questioni", "Questioni in sospeso:").at(note, 0, 0).wide(),
        F::check(chkRicontatta, "Ricontatta", "Da ricontattare")
            .at(note, 2, 0)
            .hint(QString::fromUtf8("Annota che il Fornitore \u00e8 da ricontattare per questioni in sospeso.")),
        F::edit(txtNote, "Note", "Note:").at(note, 1, 0).wide(),
    };
    t.commands = {
        CardCommand("cmdFile", "Allega file", "Allega file alla scheda corrente.").into(cmdFile),
        CardCommand("cmdRicontatta", "Da ricontattare", "Visualizza l'elenco dei Fornitori da ricontattare.")
            .into(cmdRicontatta),
        CardCommand("btnEmail", "@", "Invia una e-mail all'indirizzo indicato.").beside("Email").into(btnEmail),
        CardCommand("btnCodFisc", check, "Controlla il codice fiscale.").beside("CodFisc").into(btnCodFisc),
        CardCommand("btnPartitaIva", check, "Controlla il numero di partita IVA.")
            .beside("PartitaIva")
            .into(btnPartitaIva),
        CardCommand("btnCarta", check, "Controlla il numero di carta di credito.").beside("Carta").into(btnCarta),
        CardCommand("btnIban", check, "Controlla l'IBAN.").beside("Iban").into(btnIban),
    };
    buildCard(std::move(t), {"cmdNuovo", "cmdSalva", "cmdDuplica", "cmdTrova", "cmdEsporta", "cmdStampa",
                             "cmdAnteprima", "cmdPDF", "cmdFile", "cmdRicontatta", "cmdGuida", "cmdEsci"});
}

RegistryCardForm::CardContent TfrmFornitori::cardPrint() const {
    return {fornitoriCardTitle(), fornitoriCardRows([this](const QString& name) {
                const QWidget* c = findChild<QWidget*>(name);
                return c ? RecordBinding::text(c) : QString();
            }),
            QStringLiteral("Fornitore.pdf"),
            printName(QStringLiteral("Fornitore"), QString(), {QStringLiteral("Ditta")})};
}

void TfrmFornitori::cmdTrovaClick() { runWithToken<TfrmTrovaFornitori>(QStringLiteral("fornitori")); }
void TfrmFornitori::cmdEsportaClick() { runDialog<TfrmExpFornitori>(this); }
void TfrmFornitori::cmdRicontattaClick() { runDialog<TfrmRicontattaFor>(this); }
void TfrmFornitori::cmdFileClick() { TfrmAllegaCartella::open(this, QStringLiteral("fornitori")); }
void TfrmFornitori::btnEmailClick() { Shell::openUrl(Shell::mailto(trimBlanks(txtEmail->text())), this); }
void TfrmFornitori::btnPartitaIvaClick() { TfrmPartitaIva::open(this, txtPartitaIva->text()); }
void TfrmFornitori::btnCartaClick() { TfrmCarta::open(this, txtCarta->text()); }
void TfrmFornitori::btnIbanClick() { TfrmIban::open(this, txtIban->text()); }

void TfrmFornitori::cmdGuidaClick() { showHelp(this, QStringLiteral("Anagrafica Fornitori."), helpParagraphs()); }

QStringList TfrmFornitori::helpParagraphs() {
    const char* paragraphs[] = {
        "L'applicazione Anagrafica Fornitori \u00e8 utile per velocizzare la compilazione delle schede del magazzino "
        "autoricambi e dell'inventario delle attrezzature, nelle quali i dati del fornitore possono essere importati "
        "direttamente da questo archivio. Pu\u00f2 essere usata anche come una completa rubrica elettronica, dotata di "
        "funzioni quali l'invio di e-mail e il controllo del codice fiscale, della partita IVA, del numero di carta di "
        "credito e dell'IBAN.",
        "Nella scheda di ogni fornitore \u00e8 possibile annotare la denominazione della Ditta, il titolare o il "
        "responsabile, il recapito preferenziale, l'indirizzo della sede, i recapiti telefonici e di fax, l'indirizzo "
        "e-mail, il codice fiscale, la partita IVA, la carta di credito con la sua scadenza, l'IBAN, le modalit\u00e0 "
        "di pagamento concordate, gli articoli forniti, le offerte e gli sconti praticati e le modalit\u00e0 di ordine "
        "della merce.",
        "Per inserire una scheda in archivio, bisogna fare clic sul pulsante Nuovo, compilare i campi di testo che "
        "interessano e premere il pulsante Salva; l'unico campo obbligatorio \u00e8 la denominazione della Ditta.",
        "Per modificare una scheda esistente, bisogna visualizzarla nella schermata di lavoro usando le frecce di "
        "scorrimento dei record o la funzione di ricerca, apportare le modifiche desiderate e premere Salva.",
        "Se esistono questioni in sospeso con il fornitore, \u00e8 possibile prenderne nota nel relativo campo di "
        "testo "
        "e mettere il segno di spunta sulla casella Da ricontattare: la scheda entra cos\u00ec nell'elenco che si "
        "visualizza premendo il pulsante Da ricontattare.",
        "Il pulsante Duplica permette di tenere una scheda per ciascuna categoria di merce acquistata dallo stesso "
        "fornitore: basta visualizzare la scheda gi\u00e0 registrata, premere Duplica, modificare i dati e premere "
        "Salva.",
        "Per trovare le schede in archivio \u00e8 possibile utilizzare uno o pi\u00f9 filtri di ricerca "
        "contemporaneamente, anche indicando soltanto una parte delle parole contenute nei campi.",
        "La funzione Allega file consente di abbinare alla scheda di ciascun fornitore fino a tre file di qualsiasi "
        "genere, ognuno con la sua descrizione; ogni allegato pu\u00f2 essere aperto in qualsiasi momento premendo il "
        "pulsante Apri.",
        "Appositi pulsanti consentono di controllare la validit\u00e0 del codice fiscale, della partita IVA (indicando "
        "l'Ufficio provinciale che l'ha rilasciata), del numero di carta di credito e dell'IBAN; il pulsante accanto "
        "al "
        "campo E-mail apre il programma di posta elettronica con l'indirizzo del fornitore gi\u00e0 compilato.",
        "La scheda di ogni fornitore pu\u00f2 essere stampata su carta o salvata in un file PDF, mentre l'intero "
        "archivio pu\u00f2 essere esportato in un file di Microsoft Excel.",
    };
    QStringList out;
    for (const char* p : paragraphs) out << QString::fromUtf8(p);
    return out;
}

}  // namespace kv
