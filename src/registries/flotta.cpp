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
    return kv::helpParagraphs(QStringLiteral("registries/flotta"));
}

void TfrmFlotta::setOwner(const QString& name, const QString& taxCode, const QString& phone) {
    txtConducente->setText(name);
    txtCodFisc->setText(taxCode);
    txtRecapito->setText(phone);
}

}  // namespace kv
