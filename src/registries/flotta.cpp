#include "registries/flotta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/text.h"
#include "dialogs/allegacartella.h"
#include "dialogs/guida.h"
#include "registries/disponibili.h"
#include "registries/expflotta.h"
#include "registries/flotta_record.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "ui/field_helpers.h"
#include "ui/modal.h"
#include "ui/record_binding.h"
#include "ui/text_rules.h"

namespace kv {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

int capacityOf(const QString& field) {
    const RecordLayout& l = flottaLayout();
    return l.at(l.require(field)).capacity;
}

}  // namespace

TfrmFlotta::TfrmFlotta(QWidget* parent) : RegistryCardForm(flottaLayout(), &flottaArchivePath, parent) {
    setObjectName(QStringLiteral("frmFlotta"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0 - Parco Automezzi"));

    // Commands.
    cmdNuovo = addCommand(QStringLiteral("cmdNuovo"), QStringLiteral("Nuovo"),
                          QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda."));
    cmdSalva = addCommand(QStringLiteral("cmdSalva"), QStringLiteral("Salva"), QStringLiteral("Salva la scheda corrente in archivio."));
    cmdDuplica = addCommand(QStringLiteral("cmdDuplica"), QStringLiteral("Duplica"),
                            QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."));
    cmdTrova = addCommand(QStringLiteral("cmdTrova"), QStringLiteral("Trova"), QStringLiteral("Trova una scheda in archivio."));
    cmdDisponibili = addCommand(QStringLiteral("cmdDisponibili"), QStringLiteral("In vendita"),
                                QStringLiteral("Visualizza il riepilogo dei veicoli in vendita."));
    cmdEsporta = addCommand(QStringLiteral("cmdEsporta"), QStringLiteral("Esporta archivio"),
                            QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel."));
    cmdStampa = addCommand(QStringLiteral("cmdStampa"), QStringLiteral("Stampa"), QStringLiteral("Stampa la scheda corrente."));
    cmdAnteprima = addCommand(QStringLiteral("cmdAnteprima"), QStringLiteral("Anteprima"),
                              QStringLiteral("Visualizza l'anteprima di stampa."));
    cmdPDF = addCommand(QStringLiteral("cmdPDF"), QStringLiteral("Crea PDF"), QStringLiteral("Esporta la scheda in formato PDF."));
    cmdAllega = addCommand(QStringLiteral("cmdAllega"), QStringLiteral("Allega file"),
                           QStringLiteral("Allega file alla scheda corrente."));
    cmdGuida = addCommand(QStringLiteral("cmdGuida"), QStringLiteral("Guida"),
                          QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    cmdEsci = addCommand(QStringLiteral("cmdEsci"), QStringLiteral("Esci"), QStringLiteral("Esci da questa schermata di lavoro."));

    // Fields, in record order.
    txtVeicolo = makeCombo(QStringLiteral("txtVeicolo"),
                           {QStringLiteral("Autobus"), QStringLiteral("Autocarro"), QStringLiteral("Autovettura"),
                            QStringLiteral("Camper"), QStringLiteral("Ciclomotore"), QStringLiteral("Furgoncino"),
                            QStringLiteral("Furgone"), QStringLiteral("Imbarcazione"), QStringLiteral("Mezzo agricolo"),
                            QStringLiteral("Motocarro"), QStringLiteral("Motociclo"), QStringLiteral("Motoscafo"),
                            QStringLiteral("Natante"), QStringLiteral("Rimorchio"), QStringLiteral("Roulotte"),
                            QStringLiteral("Scooter"), QStringLiteral("Trattore"), QStringLiteral("Veicolo edile"),
                            QStringLiteral("Yacht")},
                           capacityOf(QStringLiteral("Veicolo")));
    txtMarca = makeEdit(QStringLiteral("txtMarca"), capacityOf(QStringLiteral("Marca")));
    txtModello = makeEdit(QStringLiteral("txtModello"), capacityOf(QStringLiteral("Modello")));
    txtColore = makeEdit(QStringLiteral("txtColore"), capacityOf(QStringLiteral("Colore")));
    txtAlimentazione = makeCombo(QStringLiteral("txtAlimentazione"),
                                 {QStringLiteral("Benzina"), QStringLiteral("Diesel"), u("Elettricit\u00e0"),
                                  QStringLiteral("GPL"), QStringLiteral("Ibrida"), QStringLiteral("Metano")},
                                 capacityOf(QStringLiteral("Alimentazione")));
    txtTarga = makeEdit(QStringLiteral("txtTarga"), capacityOf(QStringLiteral("Targa")));
    txtImpianti = makeEdit(QStringLiteral("txtImpianti"), capacityOf(QStringLiteral("Impianti")));
    txtTelaio = makeEdit(QStringLiteral("txtTelaio"), capacityOf(QStringLiteral("Telaio")));
    txtImmatricolazione = makeEdit(QStringLiteral("txtImmatricolazione"), capacityOf(QStringLiteral("Immatricolazione")));
    txtCilindrata = makeEdit(QStringLiteral("txtCilindrata"), capacityOf(QStringLiteral("Cilindrata")));
    txtCavalli = makeEdit(QStringLiteral("txtCavalli"), capacityOf(QStringLiteral("Cavalli")));
    txtDataAcq = makeEdit(QStringLiteral("txtDataAcq"), capacityOf(QStringLiteral("DataAcq")));
    txtPrezzoAcq = makeEdit(QStringLiteral("txtPrezzoAcq"), capacityOf(QStringLiteral("PrezzoAcq")));
    txtTelepass = makeEdit(QStringLiteral("txtTelepass"), capacityOf(QStringLiteral("Telepass")));
    txtPosti = makeEdit(QStringLiteral("txtPosti"), capacityOf(QStringLiteral("Posti")));
    txtPeso = makeEdit(QStringLiteral("txtPeso"), capacityOf(QStringLiteral("Peso")));
    txtViacard = makeEdit(QStringLiteral("txtViacard"), capacityOf(QStringLiteral("Viacard")));
    txtLitro = makeEdit(QStringLiteral("txtLitro"), capacityOf(QStringLiteral("Litro")));
    txtUso = makeEdit(QStringLiteral("txtUso"), capacityOf(QStringLiteral("Uso")));
    txtPneumatici = makeEdit(QStringLiteral("txtPneumatici"), capacityOf(QStringLiteral("Pneumatici")));
    txtAssi = makeEdit(QStringLiteral("txtAssi"), capacityOf(QStringLiteral("Assi")));
    txtAmbientale = makeEdit(QStringLiteral("txtAmbientale"), capacityOf(QStringLiteral("Ambientale")));
    txtOfficina = makeEdit(QStringLiteral("txtOfficina"), capacityOf(QStringLiteral("Officina")));
    txtCompagnia = makeEdit(QStringLiteral("txtCompagnia"), capacityOf(QStringLiteral("Compagnia")));
    txtIncidenti = makeEdit(QStringLiteral("txtIncidenti"), capacityOf(QStringLiteral("Incidenti")));
    txtStato = makeCombo(QStringLiteral("txtStato"),
                         {QStringLiteral("Ottimo"), QStringLiteral("Buono"), QStringLiteral("Discreto"),
                          QStringLiteral("Utilizzabile"), QStringLiteral("Precario"), QStringLiteral("Da rottamare")},
                         capacityOf(QStringLiteral("Stato")));
    txtConducente = makeEdit(QStringLiteral("txtConducente"), capacityOf(QStringLiteral("Conducente")));
    txtCodFisc = makeEdit(QStringLiteral("txtCodFisc"), capacityOf(QStringLiteral("CodFisc")));
    txtRecapito = makeEdit(QStringLiteral("txtRecapito"), capacityOf(QStringLiteral("Recapito")));
    txtNote = makeEdit(QStringLiteral("txtNote"), capacityOf(QStringLiteral("Note")));
    chkDisponibile = new QCheckBox(QStringLiteral("Veicolo in vendita"), this);
    chkDisponibile->setObjectName(QStringLiteral("chkDisponibile"));
    hint(chkDisponibile, u("Spunta questa casella per annotare che il veicolo \u00e8 stato messo in vendita."));

    impAutomezzo = makeSmallButton(QStringLiteral("impAutomezzo"), QStringLiteral("..."),
                                   QStringLiteral("Importa i dati del proprietario del veicolo dall'archivio anagrafico dei clienti."));
    btnCodFisc = makeSmallButton(QStringLiteral("btnCodFisc"), QString::fromUtf8("\u2713"),
                                 QStringLiteral("Controlla il codice fiscale."));

    entry_ = {txtVeicolo,   txtMarca,      txtModello,    txtColore,    txtAlimentazione,    txtTarga,
              txtImpianti,  txtTelaio,     txtImmatricolazione, txtCilindrata, txtCavalli, txtDataAcq,
              txtPrezzoAcq, txtTelepass,   txtPosti,      txtPeso,      txtViacard,          txtLitro,
              txtUso,       txtPneumatici, txtAssi,       txtAmbientale, txtOfficina,        txtCompagnia,
              txtIncidenti, txtStato,      txtConducente, txtCodFisc,   txtRecapito,         txtNote};

    // Sections.
    QGridLayout* g = addSection(QStringLiteral("panVeicolo"), QStringLiteral("Dati del veicolo"));
    placeField(g, 0, 0, QStringLiteral("Tipo veicolo:"), txtVeicolo);
    placeField(g, 0, 1, QStringLiteral("Targa:"), txtTarga);
    placeField(g, 1, 0, QStringLiteral("Marca:"), txtMarca);
    placeField(g, 1, 1, QStringLiteral("Modello:"), txtModello);
    placeField(g, 2, 0, QStringLiteral("Colore:"), txtColore);
    placeField(g, 2, 1, QStringLiteral("Alimentazione:"), txtAlimentazione);
    placeField(g, 3, 0, QStringLiteral("Telaio:"), txtTelaio);
    placeField(g, 3, 1, QStringLiteral("Data immatricolazione:"), txtImmatricolazione);
    placeField(g, 4, 0, QStringLiteral("Cilindrata:"), txtCilindrata);
    placeField(g, 4, 1, QStringLiteral("Cavalli fiscali / kW:"), txtCavalli);
    placeField(g, 5, 0, QStringLiteral("Impianti e accessori:"), txtImpianti, {}, true);

    g = addSection(QStringLiteral("panTecnici"), QStringLiteral("Dati tecnici e amministrativi"));
    placeField(g, 0, 0, QStringLiteral("Data acquisto:"), txtDataAcq);
    placeField(g, 0, 1, QStringLiteral("Prezzo acquisto:"), txtPrezzoAcq);
    placeField(g, 1, 0, QStringLiteral("Apparato Telepass:"), txtTelepass);
    placeField(g, 1, 1, QStringLiteral("Numero posti:"), txtPosti);
    placeField(g, 2, 0, QStringLiteral("Peso massimo (in t):"), txtPeso);
    placeField(g, 2, 1, QStringLiteral("Tessera Viacard:"), txtViacard);
    placeField(g, 3, 0, QStringLiteral("Km al litro:"), txtLitro);
    placeField(g, 3, 1, QStringLiteral("Destinazione ed uso:"), txtUso);
    placeField(g, 4, 0, QStringLiteral("Pneumatici:"), txtPneumatici);
    placeField(g, 4, 1, QStringLiteral("Numero assi:"), txtAssi);
    placeField(g, 5, 0, u("Compatibilit\u00e0 ambientale:"), txtAmbientale);
    placeField(g, 5, 1, QStringLiteral("Compagnia assicurazione:"), txtCompagnia);
    placeField(g, 6, 0, QStringLiteral("Incidenti subiti:"), txtIncidenti);
    placeField(g, 6, 1, QStringLiteral("Stato veicolo:"), txtStato);
    placeFieldBelow(g, 7, u("Estremi Libretto di circolazione e Certificato di propriet\u00e0:"), txtOfficina);

    g = addSection(QStringLiteral("panProprietario"), QStringLiteral("Proprietario e note"));
    placeField(g, 0, 0, QStringLiteral("Proprietario o responsabile:"), txtConducente, {impAutomezzo});
    placeField(g, 0, 1, QStringLiteral("Codice fiscale:"), txtCodFisc, {btnCodFisc});
    placeField(g, 1, 0, QStringLiteral("Telefono preferenziale:"), txtRecapito);
    g->addWidget(chkDisponibile, 1, 3);
    placeField(g, 2, 0, QStringLiteral("Note:"), txtNote, {}, true);

    // Entry rules.
    installEntryChain(entry_);
    for (QWidget* f : {static_cast<QWidget*>(txtMarca), static_cast<QWidget*>(txtModello),
                       static_cast<QWidget*>(txtTarga), static_cast<QWidget*>(txtTelaio)})
        addKeyFilter(f, KeyRule::Restricted);
    upperTrimWhileTyping(txtTarga);
    upperTrimOnKeyRelease(txtCodFisc);
    addKeyFilter(txtLitro, KeyRule::Digits);
    replaceOnLeave(txtLitro, [](const QString& t) { return IsNumeric(t) ? t : QStringLiteral("0"); });
    for (QComboBox* c : {txtVeicolo, txtAlimentazione, txtStato}) clearSelectionOnFocus(c);
    for (size_t i = 0; i + 1 < entry_.size(); ++i) setTabOrder(entry_[i], entry_[i + 1]);
    setTabOrder(entry_.back(), chkDisponibile);

    setFirstField(txtVeicolo);
    setTaxCodeField(txtCodFisc);
    requireField(txtVeicolo, QStringLiteral("Attenzione: per salvare la scheda \u00e8 necessario indicare il tipo di veicolo."));
    requireField(txtMarca, u("Attenzione: per salvare la scheda \u00e8 necessario indicare la marca del veicolo."));
    requireField(txtModello, u("Attenzione: per salvare la scheda \u00e8 necessario indicare il modello del veicolo."));
    requireField(txtTarga, u("Attenzione: per salvare la scheda \u00e8 necessario indicare la targa del veicolo."));

    connect(cmdNuovo, &QPushButton::clicked, this, &TfrmFlotta::cmdNuovoClick);
    connect(cmdSalva, &QPushButton::clicked, this, &TfrmFlotta::cmdSalvaClick);
    connect(cmdDuplica, &QPushButton::clicked, this, &TfrmFlotta::cmdDuplicaClick);
    connect(cmdEsci, &QPushButton::clicked, this, &TfrmFlotta::cmdEsciClick);
    connect(cmdTrova, &QPushButton::clicked, this, &TfrmFlotta::cmdTrovaClick);
    connect(impAutomezzo, &QPushButton::clicked, this, &TfrmFlotta::impAutomezzoClick);
    connect(cmdDisponibili, &QPushButton::clicked, this, &TfrmFlotta::cmdDisponibiliClick);
    connect(cmdEsporta, &QPushButton::clicked, this, &TfrmFlotta::cmdEsportaClick);
    connect(cmdStampa, &QPushButton::clicked, this, &TfrmFlotta::cmdStampaClick);
    connect(cmdAnteprima, &QPushButton::clicked, this, &TfrmFlotta::cmdAnteprimaClick);
    connect(cmdPDF, &QPushButton::clicked, this, &TfrmFlotta::cmdPDFClick);
    connect(cmdGuida, &QPushButton::clicked, this, &TfrmFlotta::cmdGuidaClick);
    connect(cmdAllega, &QPushButton::clicked, this, &TfrmFlotta::cmdAllegaClick);
    connect(btnCodFisc, &QPushButton::clicked, this, &TfrmFlotta::btnCodFiscClick);

    finishCard();
}

void TfrmFlotta::cmdTrovaClick() {
    runDialog<TfrmTrovaFlotta>(this, [&](TfrmTrovaFlotta* d) { d->lblMemory->setText(QStringLiteral("flotta")); });
}

void TfrmFlotta::impAutomezzoClick() {
    runDialog<TfrmTrovaClienti>(this, [&](TfrmTrovaClienti* d) { d->lblMemory->setText(QStringLiteral("flotta")); });
}

void TfrmFlotta::cmdDisponibiliClick() {
    runDialog<TfrmDisponibili>(this);
}

void TfrmFlotta::cmdEsportaClick() {
    runDialog<TfrmExpFlotta>(this);
}

void TfrmFlotta::cmdGuidaClick() {
    showHelp(this, QStringLiteral("Applicazione Parco Automezzi."), helpParagraphs());
}

void TfrmFlotta::cmdAllegaClick() { TfrmAllegaCartella::open(this, QStringLiteral("flotta")); }

RegistryCardForm::CardContent TfrmFlotta::cardPrint() const {
    return {QStringLiteral("SCHEDA AUTOMEZZO"),
            flottaPrintRows([this](const QString& name) {
                const QWidget* c = binding().control(name.mid(3));  // "txtMarca" -> field "Marca"
                return c ? RecordBinding::text(c) : QString();
            }),
            QStringLiteral("Automezzo.pdf")};
}

QStringList TfrmFlotta::helpParagraphs() {
    return {
        u("L'applicazione Parco Automezzi permette di creare una scheda per ogni veicolo in cui registrare il tipo di "
          "mezzo, la marca e il modello, il numero di targa e di telaio, la data di immatricolazione, il colore, il tipo "
          "di alimentazione (benzina, diesel, elettricit\u00e0, GPL, ibrida, metano), i cavalli fiscali, la cilindrata, "
          "la data e il prezzo di acquisto, i chilometri di percorrenza per litro di carburante, il numero di posti, la "
          "portata massima in tonnellate, il numero di assi, gli impianti e gli accessori in dotazione, la destinazione "
          "e l'uso, il numero dell'apparato Telepass e quello della tessera Viacard, il tipo di pneumatici montati e la "
          "classe di compatibilit\u00e0 ambientale."),
        u("E' inoltre possibile annotare gli incidenti subiti, il nome della compagnia di assicurazione e le condizioni "
          "attuali del veicolo. Ad ogni mezzo si pu\u00f2 associare il relativo proprietario indicandone, oltre al nome, "
          "il codice fiscale e il recapito preferenziale."),
        u("Il programma consente di allegare a ciascuna scheda file esterni di qualsiasi genere che potrebbero "
          "contenere, ad esempio, le copie acquisite allo scanner dei documenti dell'automezzo, come il libretto di "
          "circolazione, il certificato di propriet\u00e0 del veicolo e il contratto di assicurazione."),
        u("Per inserire una nuova scheda, \u00e8 sufficiente fare clic sul pulsante Nuovo, compilare i campi di testo e "
          "premere Salva. Si tenga presente che i campi Tipo veicolo, Marca, Modello e Targa sono a compilazione "
          "obbligatoria. Alcuni campi relativi al veicolo e al proprietario ad esso abbinato possono essere compilati "
          "velocemente importando i dati dall'archivio anagrafico dei clienti."),
        u("Per aggiornare una scheda esistente, bisogna richiamarla nella finestra di lavoro, apportare le modifiche e "
          "premere Salva. Una scheda gi\u00e0 registrata pu\u00f2 essere richiamata utilizzando la funzione di ricerca o "
          "le frecce di scorrimento, le quali consentono di visualizzare il record precedente o quello successivo, "
          "oppure di posizionarsi in testa o in coda all'archivio."),
        u("Il pulsante Trova consente di effettuare ricerche avanzate in archivio funzionanti anche con chiave "
          "parziale, ossia indicando una o pi\u00f9 parole consecutive contenute nei campi di testo. Per ogni ricerca "
          "\u00e8 possibile utilizzare uno o pi\u00f9 filtri contemporaneamente. Ci\u00f2 consente, ad esempio, di "
          "ottenere l'elenco di tutti i veicoli intestati a un certo proprietario, oppure di quelli di una certa marca o "
          "modello. I risultati di ciascuna ricerca possono essere stampati."),
        u("Se la propria autofficina si occupa anche della vendita di automezzi, l'utente addetto all'aggiornamento "
          "delle schede dei veicoli dovrebbe costantemente verificare la disponibilit\u00e0 di ciascun mezzo e, a "
          "seconda dei casi, mettere o togliere il segno di spunta sulla casella Veicolo in vendita. Cos\u00ec facendo, "
          "l'utente potr\u00e0 trovare immediatamente un veicolo disponibile per la vendita quando ce ne sar\u00e0 "
          "bisogno. A tal fine, basta premere il pulsante In vendita per visualizzare l'elenco di tutti i mezzi nella "
          "cui scheda \u00e8 stata spuntata la suddetta casella."),
        u("Il pulsante Stampa permette di ottenere su carta le informazioni presenti in ciascuna scheda del Parco "
          "Automezzi. Il software \u00e8 anche in grado di esportare la singola scheda in formato PDF e l'intero "
          "archivio dei veicoli in un file di Microsoft Excel."),
    };
}

void TfrmFlotta::setOwner(const QString& name, const QString& taxCode, const QString& phone) {
    txtConducente->setText(name);
    txtCodFisc->setText(taxCode);
    txtRecapito->setText(phone);
}

}  // namespace kv
