#include "registries/magazzino.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <memory>

#include "common/fixed_field.h"
#include "dialogs/allegacartella.h"
#include "dialogs/guida.h"
#include "registries/datipneumatici.h"
#include "registries/expmagazzino.h"
#include "registries/fornitori_record.h"
#include "registries/giacenza.h"
#include "registries/magazzino_record.h"
#include "registries/magazzino_views.h"
#include "registries/sottoscorta.h"
#include "registries/trovafornitori.h"
#include "registries/trovamagazzino.h"
#include "ui/amount_field.h"
#include "ui/list_only_combo.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/record_binding.h"
#include "ui/shell.h"

namespace kv {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TfrmMagazzino::TfrmMagazzino(QWidget* parent)
    : RegistryCardForm(QStringLiteral("frmMagazzino"), QStringLiteral(" Kavelto 9.0 - Magazzino Autoricambi"),
                       magazzinoLayout(), &magazzinoArchivePath, parent) {
    const QString art = QStringLiteral("panArticolo"), acq = QStringLiteral("panAcquisto"),
                  mag = QStringLiteral("panMagazzino"), prz = QStringLiteral("panPrezzi"),
                  note = QStringLiteral("panNote");
    using F = CardField;
    CardTables t;
    t.cardName = QStringLiteral("la scheda articolo");
    t.sections = {CardSection::grid(art, "Articolo"), CardSection::grid(acq, "Fornitore e acquisto"),
                  CardSection::grid(mag, "Giacenza e valore"), CardSection::grid(prz, "Prezzi di vendita"),
                  CardSection::grid(note, "Collocazione e note")};
    // In the order of the Enter cycle and of the tab order.
    t.fields = {
        F::edit(txtCodice, "Codice", "Codice articolo:")
            .at(art, 0, 0)
            .required(u("Attenzione: per salvare la scheda \u00e8 necessario indicare il codice articolo.")),
        F::edit(txtTipologia, "Tipologia", "Tipologia:").at(art, 0, 1),
        F::edit(txtMarca, "Marca", "Marca:").at(art, 1, 0),
        F::edit(txtModello, "Modello", "Modello:").at(art, 1, 1),
        F::edit(txtDescrizione, "Descrizione", "Descrizione in fattura:")
            .at(art, 2, 0)
            .wide()
            .keys(KeyRule::Restricted),
        F::edit(txtAccessori, "Accessori", "Accessori:").at(art, 3, 0).wide(),
        F::edit(txtFornitore, "Fornitore", "Fornitore:").at(acq, 0, 0),
        F::edit(txtRecapiti, "Recapiti", "Recapito preferenziale:").at(acq, 0, 1),
        F::edit(txtData, "Data", "Data di acquisto:").at(acq, 1, 0),
        F::edit(txtDocumento, "Documento", "Estremi documento di acquisto:").at(acq, 1, 1),
        F::edit(txtOrdine, "Ordine", u("Modalit\u00e0 di ordine merce:")).at(acq, 2, 0).wide(),
        // Leaving the stock or the minimum stock rounds it to a whole number; a
        // text that is not a number stays as typed, for the save to refuse.
        F::edit(txtGiacenza, "Giacenza", "Giacenza:").at(mag, 0, 0).quantity(leaveStockField, "0"),
        F::edit(txtSottoscorta, "Sottoscorta", "Avviso sottoscorta n.")
            .at(mag, 0, 1)
            .unit("pezzi rimasti.")
            .quantity(leaveStockField, "0")
            .warnsAs("Avviso sottoscorta"),
        F::edit(txtCosto, "Costo", "Costo:").at(mag, 1, 0).amount(4, true),
        F::edit(txtValore, "Valore", "Valore (costo x giacenza):").at(mag, 1, 1).amount(4, true),
        F::edit(txtPrezzo, "Prezzo", "Prezzo:").at(prz, 0, 0).amount(4, true),
        F::combo(txtPercIva, "PercIva", "Perc. IVA:", {}).at(prz, 0, 1).unit("%"),
        F::edit(txtPrezzo_con_Iva, "Prezzo_con_Iva", "Prezzo con IVA:").at(prz, 1, 0).amount(4, true),
        F::edit(txtCollocazione, "Collocazione", "Collocazione in magazzino:").at(note, 0, 0).wide(),
        F::edit(txtNote, "Note", "Note:").at(note, 1, 0).wide(),
        F::hidden("Consumo"),
        F::hidden("Aderenza"),
        F::hidden("Rumore"),
        F::hidden("Onde"),
        F::hidden("Cartella"),
        F::hidden("CartellaDesc"),
    };
    t.commands = {
        CardCommand("cmdSalva", "Salva", "Salva la scheda corrente in archivio.").handler([this] { salva(); }),
        CardCommand("cmdFile", "Allega file", "Allega file alla scheda corrente.").into(cmdFile),
        CardCommand("cmdWeb", "Cerca sul Web",
                    QStringLiteral("Cerca sul Web, tramite ") + webSearchEngineName() +
                        QStringLiteral(", informazioni relative all'articolo corrente."))
            .into(cmdWeb),
        CardCommand("cmdSottoscorta", "Sottoscorta", "Visualizza l'elenco dei materiali in esaurimento.")
            .into(cmdSottoscorta),
        CardCommand("impFornitore", "...", "Importa i dati dall'archivio anagrafico dei Fornitori.")
            .beside("Fornitore")
            .into(impFornitore),
        CardCommand("btnAggiungi", "+", u("Aggiorna la giacenza aggiungendo una certa quantit\u00e0."))
            .beside("Giacenza")
            .into(btnAggiungi),
        CardCommand("btnSottrai", "-", u("Aggiorna la giacenza sottraendo una certa quantit\u00e0."))
            .beside("Giacenza")
            .into(btnSottrai),
        CardCommand("btnPneumatici", "Dati pneumatici", "Indica i dati relativi agli pneumatici.")
            .beside("Modello")
            .into(btnPneumatici),
        CardCommand("btnValore", "Calcola valore",
                    "Calcola il valore totale della merce in magazzino moltiplicando il costo per la giacenza.")
            .beside("Valore")
            .into(btnValore),
        CardCommand("btnCalcola", "Calcola",
                    "Calcola il prezzo IVA inclusa dell'articolo corrente in base all'aliquota indicata.")
            .beside("Prezzo_con_Iva")
            .into(btnCalcola),
        CardCommand("btnScorpora", "Scorpora",
                    "Scorpora il prezzo lordo dell'articolo corrente calcolando l'imponibile in base all'aliquota "
                    "IVA indicata.")
            .beside("Prezzo_con_Iva")
            .into(btnScorpora),
    };
    buildCard(std::move(t), {"cmdNuovo", "cmdDuplica", "cmdSalva", "cmdTrova", "cmdStampa", "cmdPDF", "cmdFile",
                             "cmdWeb", "cmdGuida", "cmdEsporta", "cmdSottoscorta", "cmdEsci"});

    // The hidden labels of the tyre data carry the names the card has always given them.
    auto label = [this](const char* field, const char* name) {
        auto* l = static_cast<QLabel*>(control(QLatin1String(field)));
        l->setObjectName(QLatin1String(name));
        return l;
    };
    memConsumo = label("Consumo", "memConsumo");
    memAderenza = label("Aderenza", "memAderenza");
    memRumore = label("Rumore", "memRumore");
    memOnde = label("Onde", "memOnde");
    lblCartella = static_cast<QLabel*>(control(QStringLiteral("Cartella")));
    lblCartellaDesc = static_cast<QLabel*>(control(QStringLiteral("CartellaDesc")));
    memIva01 = addStateLabel(QStringLiteral("memIva01"));
    memIva02 = addStateLabel(QStringLiteral("memIva02"));
    memIva03 = addStateLabel(QStringLiteral("memIva03"));
    // The rate is chosen from the list or emptied; a rate a record holds stays as stored.
    makeListOnly(txtPercIva, [](const QString&) { return true; });
    for (QPushButton* b : {btnPneumatici, btnValore, btnCalcola, btnScorpora})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
}

void TfrmMagazzino::showEvent(QShowEvent* e) {
    // The rates of the settings, every time the card is shown. Default rates in
    // place of rates the file holds but could not give would be stored with the
    // articles: the card is not used without them.
    std::optional<QStringList> rates;
    if (!e->spontaneous()) {
        rates = articleVatRates();
        if (rates) {
            memIva01->setText(rates->value(0));
            memIva02->setText(rates->value(1));
            memIva03->setText(rates->value(2));
            txtPercIva->clear();
            txtPercIva->addItems(*rates);
        }
    }
    RegistryCardForm::showEvent(e);
    if (e->spontaneous()) return;
    if (!rates) {
        closeRefusing(articleVatRatesReadFailure());
        return;
    }
    startStock();
}

void TfrmMagazzino::startStock() {
    txtGiacenza->setText(QStringLiteral("0"));
    txtSottoscorta->setText(QStringLiteral("0"));
}

void TfrmMagazzino::cmdNuovoClick() {
    RegistryCardForm::cmdNuovoClick();
    startStock();
}

ArticleAmounts TfrmMagazzino::amounts() const {
    return {txtGiacenza->text(), txtSottoscorta->text(),    txtCosto->text(),         txtValore->text(),
            txtPrezzo->text(),   txtPercIva->currentText(), txtPrezzo_con_Iva->text()};
}

void TfrmMagazzino::setAmounts(const ArticleAmounts& a) {
    txtGiacenza->setText(a.giacenza);
    txtSottoscorta->setText(a.sottoscorta);
    txtCosto->setText(a.costo);
    txtValore->setText(a.valore);
    txtPrezzo->setText(a.prezzo);
    txtPercIva->setEditText(a.percIva);
    txtPrezzo_con_Iva->setText(a.prezzoConIva);
}

bool TfrmMagazzino::apply(ArticleCommand command, const ArticleRuleResult& r) {
    if (!r.ok()) {
        Messages::warning(articleRuleWarning(command, r), this);
        if (QWidget* f = control(r.field)) f->setFocus(Qt::OtherFocusReason);
        return false;
    }
    setAmounts(r.amounts);
    return true;
}

bool TfrmMagazzino::run(ArticleCommand command, const ArticleRuleResult& r, const std::vector<QLineEdit*>& reads) {
    // A result the command computed from a text the fields refuse (a sign the
    // user typed) is not applied: the field is named as no valid number.
    if (r.ok() && !amountFieldsReady(reads, this)) return false;
    return apply(command, r);
}

void TfrmMagazzino::salva() {
    // The code first (the base's required check); then the amounts, which the
    // card shows as they will be stored.
    if (!trimBlanks(txtCodice->text()).isEmpty() &&
        !run(ArticleCommand::Salva, prepareArticleSave(amounts()),
             {txtGiacenza, txtSottoscorta, txtCosto, txtValore, txtPrezzo, txtPrezzo_con_Iva}))
        return;
    cmdSalvaClick();
}

void TfrmMagazzino::btnCalcolaClick() {
    run(ArticleCommand::Calcola, calcolaPrezzoConIva(amounts()), {txtPrezzo, txtPrezzo_con_Iva});
}
void TfrmMagazzino::btnScorporaClick() { run(ArticleCommand::Scorpora, scorporaIva(amounts()), {txtPrezzo_con_Iva}); }
void TfrmMagazzino::btnValoreClick() {
    run(ArticleCommand::Valore, calcolaValore(amounts()), {txtCosto, txtGiacenza, txtValore});
}

void TfrmMagazzino::changeStock(StockChange change) {
    // The dialog starts from the card's stock: one the field refuses is corrected first.
    if (!amountFieldsReady({txtGiacenza}, this)) return;
    if (trimBlanks(txtGiacenza->text()).isEmpty()) txtGiacenza->setText(QStringLiteral("0"));
    const std::unique_ptr<TfrmGiacenza> d(new TfrmGiacenza(this, change));
    d->setStock(txtGiacenza->text());
    if (Modal::run(d.get()) == QDialog::Accepted && !d->appliedStock().isEmpty())
        txtGiacenza->setText(d->appliedStock());
}

void TfrmMagazzino::btnAggiungiClick() { changeStock(StockChange::Add); }
void TfrmMagazzino::btnSottraiClick() { changeStock(StockChange::Subtract); }

void TfrmMagazzino::btnPneumaticiClick() {
    const std::unique_ptr<TfrmDatiPneumatici> d(new TfrmDatiPneumatici(this));
    d->setData({txtMarca->text(), txtModello->text(), memConsumo->text(), memAderenza->text(), memRumore->text(),
                memOnde->text()});
    if (Modal::run(d.get()) != QDialog::Accepted) return;
    const TyreData t = d->data();
    txtMarca->setText(t.marca);
    txtModello->setText(t.modello);
    memConsumo->setText(t.consumo);
    memAderenza->setText(t.aderenza);
    memRumore->setText(t.rumore);
    memOnde->setText(t.onde);
}

void TfrmMagazzino::setSupplier(const Record& supplier) {
    for (const SupplierPickField& f : fornitoriPickFields(QStringLiteral("magazzino")))
        RecordBinding::setText(findChild<QWidget*>(QLatin1String(f.control)),
                               trimBlanks(supplier.get(QLatin1String(f.field))));
}

void TfrmMagazzino::cmdTrovaClick() { runWithToken<TfrmTrovaMagazzino>(QStringLiteral("magazzino")); }
void TfrmMagazzino::impFornitoreClick() { runWithToken<TfrmTrovaFornitori>(QStringLiteral("magazzino")); }
void TfrmMagazzino::cmdEsportaClick() { runDialog<TfrmExpMagazzino>(this); }
void TfrmMagazzino::cmdSottoscortaClick() { runDialog<TfrmSottoscorta>(this); }
void TfrmMagazzino::cmdFileClick() { TfrmAllegaCartella::open(this, QStringLiteral("magazzino")); }

void TfrmMagazzino::cmdWebClick() {
    if (trimBlanks(txtMarca->text()).isEmpty()) {
        Messages::warning(u("Attenzione: per poter effettuare una ricerca sul Web \u00e8 necessario compilare il campo "
                            "relativo alla marca dell'articolo."),
                          this);
        txtMarca->setFocus(Qt::OtherFocusReason);
        return;
    }
    Shell::openUrl(articleWebSearchUrl(txtMarca->text(), txtModello->text()), webSearchFailureText(), this);
}

RegistryCardForm::CardContent TfrmMagazzino::cardPrint() const {
    return {magazzinoCardTitle(), magazzinoCardRows([this](const QString& name) {
                const QWidget* c = findChild<QWidget*>(name);
                return c ? RecordBinding::text(c) : QString();
            }),
            QStringLiteral("Articolo.pdf"), printName(QStringLiteral("Articolo"), QStringLiteral("Codice"))};
}

void TfrmMagazzino::cmdGuidaClick() {
    showHelp(this, QStringLiteral("Applicazione Magazzino Autoricambi."), helpParagraphs());
}

QStringList TfrmMagazzino::helpParagraphs() {
    const char* paragraphs[] = {
        "L'applicazione Magazzino Autoricambi tiene una scheda per ogni articolo o servizio dell'autofficina: codice, "
        "tipologia, marca e modello, accessori, descrizione da riportare in fattura, fornitore con il suo recapito, "
        "data e documento di acquisto, modalit\u00e0 di ordine, giacenza, costo, valore, prezzi di vendita, aliquota "
        "IVA, collocazione in magazzino, dati degli pneumatici e note.",
        "Per inserire una nuova scheda, fare clic su Nuovo, compilare i campi (il codice articolo \u00e8 "
        "obbligatorio) e premere Salva. Per modificare una scheda esistente, richiamarla con le frecce di scorrimento "
        "o con la funzione di ricerca, apportare le modifiche e premere Salva.",
        "Ogni scheda pu\u00f2 essere stampata su carta oppure esportata in un file PDF con i pulsanti Stampa e Crea "
        "PDF.",
        "I pulsanti + e - accanto alla giacenza aggiornano la quantit\u00e0 in magazzino aggiungendo o sottraendo una "
        "certa quantit\u00e0; la nuova giacenza viene archiviata quando si preme Salva. La giacenza viene aggiornata "
        "anche dalle finestre di importazione degli articoli delle Schede di Lavoro, delle fatture e dei documenti.",
        "Il pulsante Calcola ricava il prezzo IVA inclusa dal prezzo e dall'aliquota indicata; il pulsante Scorpora "
        "ricava il prezzo senza IVA dal prezzo IVA inclusa; il pulsante Calcola valore moltiplica il costo per la "
        "giacenza. Al salvataggio il prezzo IVA inclusa e il valore vengono sempre ricalcolati; se \u00e8 indicato "
        "soltanto il prezzo IVA inclusa, il prezzo senza IVA viene ricavato da questo.",
        "Nel campo Avviso sottoscorta si indica il numero di pezzi al di sotto del quale l'articolo va riordinato. Il "
        "pulsante Sottoscorta mostra l'elenco dei materiali in esaurimento, cio\u00e8 degli articoli la cui giacenza "
        "\u00e8 pari o inferiore a tale numero.",
        "Il campo Tipologia assegna l'articolo a una categoria: indicando lo stesso testo in tutti gli articoli di una "
        "categoria si pu\u00f2 ottenere l'inventario parziale di quella categoria dalla schermata Inventario.",
        "Il campo Note pu\u00f2 contenere qualsiasi informazione utile. La funzione di ricerca trova le schede anche "
        "indicando soltanto una parte delle parole contenute nei campi, con uno o pi\u00f9 filtri contemporaneamente.",
        "Il pulsante Cerca sul Web apre nel browser una ricerca della marca e del modello dell'articolo, utile per "
        "trovare schede tecniche e listini.",
        "Il pulsante Dati pneumatici permette di annotare i valori dell'etichetta degli pneumatici: classe di consumo, "
        "aderenza sul bagnato, rumorosit\u00e0 in decibel e classe delle onde sonore.",
        "La funzione Allega file consente di abbinare a ogni scheda fino a tre file di qualsiasi genere, ciascuno con "
        "la sua descrizione.",
        "Il pulsante Esporta archivio esporta tutte le schede del magazzino in un file di Microsoft Excel.",
    };
    QStringList out;
    for (const char* p : paragraphs) out << QString::fromUtf8(p);
    return out;
}

}  // namespace kv
