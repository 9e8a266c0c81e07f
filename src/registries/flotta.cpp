#include "registries/flotta.h"

#include <QCheckBox>
#include <QComboBox>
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
#include "ui/modal.h"
#include "ui/record_binding.h"
#include "ui/text_rules.h"

namespace kv {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TfrmFlotta::TfrmFlotta(QWidget* parent)
    : RegistryCardForm(QStringLiteral("frmFlotta"), QStringLiteral(" Kavelto 9.0 - Parco Automezzi"), flottaLayout(),
                       &flottaArchivePath, parent) {
    const QString veh = QStringLiteral("panVeicolo"), tec = QStringLiteral("panTecnici"),
                  pro = QStringLiteral("panProprietario");
    using F = CardField;
    CardTables t;
    t.cardName = QStringLiteral("la scheda automezzo");
    t.sections = {CardSection::grid(veh, "Dati del veicolo"), CardSection::grid(tec, "Dati tecnici e amministrativi"),
                  CardSection::grid(pro, "Proprietario e note")};
    const QStringList types = {"Autobus",    "Autocarro", "Autovettura",   "Camper",         "Ciclomotore",
                               "Furgoncino", "Furgone",   "Imbarcazione",  "Mezzo agricolo", "Motocarro",
                               "Motociclo",  "Motoscafo", "Natante",       "Rimorchio",      "Roulotte",
                               "Scooter",    "Trattore",  "Veicolo edile", "Yacht"};
    const QStringList fuels = {"Benzina", "Diesel", u("Elettricit\u00e0"), "GPL", "Ibrida", "Metano"};
    const QStringList states = {"Ottimo", "Buono", "Discreto", "Utilizzabile", "Precario", "Da rottamare"};
    // In record order: the Enter cycle and the tab order; the for-sale box last.
    t.fields = {
        F::combo(txtVeicolo, "Veicolo", "Tipo veicolo:", types)
            .at(veh, 0, 0)
            .required(u("Attenzione: per salvare la scheda \u00e8 necessario indicare il tipo di veicolo.")),
        F::edit(txtMarca, "Marca", "Marca:")
            .at(veh, 1, 0)
            .keys(KeyRule::Restricted)
            .required(u("Attenzione: per salvare la scheda \u00e8 necessario indicare la marca del veicolo.")),
        F::edit(txtModello, "Modello", "Modello:")
            .at(veh, 1, 1)
            .keys(KeyRule::Restricted)
            .required(u("Attenzione: per salvare la scheda \u00e8 necessario indicare il modello del veicolo.")),
        F::edit(txtColore, "Colore", "Colore:").at(veh, 2, 0),
        F::combo(txtAlimentazione, "Alimentazione", "Alimentazione:", fuels).at(veh, 2, 1),
        F::edit(txtTarga, "Targa", "Targa:")
            .at(veh, 0, 1)
            .keys(KeyRule::Restricted)
            .casing(Casing::UpperTrimWhileTyping)
            .required(u("Attenzione: per salvare la scheda \u00e8 necessario indicare la targa del veicolo.")),
        F::edit(txtImpianti, "Impianti", "Impianti e accessori:").at(veh, 5, 0).wide(),
        F::edit(txtTelaio, "Telaio", "Telaio:").at(veh, 3, 0).keys(KeyRule::Restricted),
        F::edit(txtImmatricolazione, "Immatricolazione", "Data immatricolazione:").at(veh, 3, 1),
        F::edit(txtCilindrata, "Cilindrata", "Cilindrata:").at(veh, 4, 0),
        F::edit(txtCavalli, "Cavalli", "Cavalli fiscali / kW:").at(veh, 4, 1),
        F::edit(txtDataAcq, "DataAcq", "Data acquisto:").at(tec, 0, 0),
        F::edit(txtPrezzoAcq, "PrezzoAcq", "Prezzo acquisto:").at(tec, 0, 1),
        F::edit(txtTelepass, "Telepass", "Apparato Telepass:").at(tec, 1, 0),
        F::edit(txtPosti, "Posti", "Numero posti:").at(tec, 1, 1),
        F::edit(txtPeso, "Peso", "Peso massimo (in t):").at(tec, 2, 0),
        F::edit(txtViacard, "Viacard", "Tessera Viacard:").at(tec, 2, 1),
        // Digits only: a text with any other character stays as typed, named, and
        // the save refuses it (it never silently becomes "0").
        F::edit(txtLitro, "Litro", "Km al litro:").at(tec, 3, 0).quantity(),
        F::edit(txtUso, "Uso", "Destinazione ed uso:").at(tec, 3, 1),
        F::edit(txtPneumatici, "Pneumatici", "Pneumatici:").at(tec, 4, 0),
        F::edit(txtAssi, "Assi", "Numero assi:").at(tec, 4, 1),
        F::edit(txtAmbientale, "Ambientale", u("Compatibilit\u00e0 ambientale:")).at(tec, 5, 0),
        F::edit(txtOfficina, "Officina", u("Estremi Libretto di circolazione e Certificato di propriet\u00e0:"))
            .at(tec, 7, 0)
            .below(),
        F::edit(txtCompagnia, "Compagnia", "Compagnia assicurazione:").at(tec, 5, 1),
        F::edit(txtIncidenti, "Incidenti", "Incidenti subiti:").at(tec, 6, 0),
        F::combo(txtStato, "Stato", "Stato veicolo:", states).at(tec, 6, 1),
        F::edit(txtConducente, "Conducente", "Proprietario o responsabile:").at(pro, 0, 0),
        F::edit(txtCodFisc, "CodFisc", "Codice fiscale:").at(pro, 0, 1).casing(Casing::UpperTrimOnKeyRelease),
        F::edit(txtRecapito, "Recapito", "Telefono preferenziale:").at(pro, 1, 0),
        F::edit(txtNote, "Note", "Note:").at(pro, 2, 0).wide(),
        F::check(chkDisponibile, "Disponibile", "Veicolo in vendita")
            .at(pro, 1, 1)
            .hint(u("Spunta questa casella per annotare che il veicolo \u00e8 stato messo in vendita.")),
    };
    t.commands = {
        CardCommand("cmdDisponibili", "In vendita", "Visualizza il riepilogo dei veicoli in vendita.")
            .into(cmdDisponibili),
        CardCommand("cmdAllega", "Allega file", "Allega file alla scheda corrente.").into(cmdAllega),
        CardCommand("impAutomezzo", "...",
                    "Importa i dati del proprietario del veicolo dall'archivio anagrafico dei clienti.")
            .beside("Conducente")
            .into(impAutomezzo),
        CardCommand("btnCodFisc", u("\u2713"), "Controlla il codice fiscale.").beside("CodFisc").into(btnCodFisc),
    };
    buildCard(std::move(t), {"cmdNuovo", "cmdSalva", "cmdDuplica", "cmdTrova", "cmdDisponibili", "cmdEsporta",
                             "cmdStampa", "cmdAnteprima", "cmdPDF", "cmdAllega", "cmdGuida", "cmdEsci"});
}

void TfrmFlotta::cmdTrovaClick() { runWithToken<TfrmTrovaFlotta>(QStringLiteral("flotta")); }
void TfrmFlotta::impAutomezzoClick() { runWithToken<TfrmTrovaClienti>(QStringLiteral("flotta")); }
void TfrmFlotta::cmdDisponibiliClick() { runDialog<TfrmDisponibili>(this); }
void TfrmFlotta::cmdEsportaClick() { runDialog<TfrmExpFlotta>(this); }

void TfrmFlotta::cmdGuidaClick() { showHelp(this, QStringLiteral("Applicazione Parco Automezzi."), helpParagraphs()); }

void TfrmFlotta::cmdAllegaClick() { TfrmAllegaCartella::open(this, QStringLiteral("flotta")); }

RegistryCardForm::CardContent TfrmFlotta::cardPrint() const {
    return {QStringLiteral("SCHEDA AUTOMEZZO"), flottaPrintRows([this](const QString& name) {
                const QWidget* c = binding().control(name.mid(3));  // "txtMarca" -> field "Marca"
                return c ? RecordBinding::text(c) : QString();
            }),
            QStringLiteral("Automezzo.pdf"), printName(QStringLiteral("Automezzo"), QStringLiteral("Targa"))};
}

QStringList TfrmFlotta::helpParagraphs() { return kv::helpParagraphs(QStringLiteral("registries/flotta")); }

void TfrmFlotta::setOwner(const QString& name, const QString& taxCode, const QString& phone) {
    txtConducente->setText(name);
    txtCodFisc->setText(taxCode);
    txtRecapito->setText(phone);
}

}  // namespace kv
