#include "registries/clienti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/fixed_field.h"
#include "common/text.h"
#include "dialogs/allegacartella.h"
#include "dialogs/carta.h"
#include "dialogs/guida.h"
#include "dialogs/iban.h"
#include "dialogs/partitaiva.h"
#include "registries/clienti_record.h"
#include "registries/clienti_views.h"
#include "registries/expclienti.h"
#include "registries/ricontatta.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "ui/modal.h"
#include "ui/record_binding.h"
#include "ui/shell.h"
#include "ui/text_rules.h"

namespace kv {

TfrmClienti::TfrmClienti(QWidget* parent)
    : RegistryCardForm(QStringLiteral("frmClienti"), QStringLiteral(" Kavelto 9.0 - Anagrafica Clienti"),
                       clientiLayout(), &clientiArchivePath, parent) {
    const QString ana = QStringLiteral("panAnagrafica"), res = QStringLiteral("panResidenza"),
                  fis = QStringLiteral("panFiscale"), aut = QStringLiteral("panAutomezzo"),
                  note = QStringLiteral("panNote");
    const KeyRule restricted = KeyRule::Restricted;
    const Casing upper = Casing::UpperTrimWhileTyping;
    // A province: two letters in a free-text combo beside its town (the record
    // keeps two characters).
    auto province = [](QComboBox*& member, const char* field, const char* town) {
        return CardField::combo(member, QLatin1String(field), QStringLiteral("Prov."), provinceCodes())
            .beside(QLatin1String(town))
            .casing(Casing::UpperTrimWhileTyping | Casing::UpperTrimOnLeave);
    };
    const QString check = QString::fromUtf8("\u2713");
    using F = CardField;
    CardTables t;
    t.cardName = QStringLiteral("la scheda cliente");
    t.sections = {CardSection::grid(ana, "Dati anagrafici"), CardSection::grid(res, "Residenza e recapiti"),
                  CardSection::grid(fis, "Dati fiscali e pagamenti"), CardSection::grid(aut, "Automezzo"),
                  CardSection::grid(note, "Questioni in sospeso e note")};
    // In record order: the Enter cycle and the tab order.
    t.fields = {
        F::edit(txtCognome, "Cognome", "Cognome:")
            .at(ana, 0, 0)
            .keys(restricted)
            .required(QString::fromUtf8(
                "Attenzione: per salvare la scheda \u00e8 necessario indicare il cognome del cliente.")),
        F::edit(txtNome, "Nome", "Nome:")
            .at(ana, 0, 1)
            .keys(restricted)
            .required(
                QString::fromUtf8("Attenzione: per salvare la scheda \u00e8 necessario indicare il nome del cliente.")),
        F::edit(txtDitta, "Ditta", "Denominazione Ditta:").at(ana, 1, 0).keys(restricted),
        F::edit(txtSesso, "Sesso", "Sesso:").at(ana, 1, 1).casing(Casing::UpperOnKeyRelease),
        F::edit(txtRecapito, "Recapito", "Telefono preferenziale:").at(res, 0, 0).keys(restricted),
        F::edit(txtIndirizzoRes, "IndirizzoRes", "Residente in Via / Piazza e numero civico:")
            .at(res, 0, 1)
            .keys(restricted),
        province(txtProvRes, "ProvRes", "ComuneRes").keys(restricted),
        F::edit(txtComuneRes, "ComuneRes", "Comune di residenza:").at(res, 1, 0).keys(restricted),
        F::edit(txtCapRes, "CapRes", "CAP:").at(res, 1, 1).keys(KeyRule::Digits).casing(upper),
        F::edit(txtDataNasc, "DataNasc", "Data di nascita:").at(ana, 2, 0),
        F::edit(txtComuneNasc, "ComuneNasc", "Comune di nascita:").at(ana, 2, 1),
        province(txtProvNasc, "ProvNasc", "ComuneNasc"),
        F::edit(txtTelCasa, "TelCasa", "Tel. casa:").at(res, 2, 0),
        F::edit(txtTelUff, "TelUff", "Tel. ufficio:").at(res, 2, 1),
        F::edit(txtTelCel, "TelCel", "Tel. cellulare:").at(res, 3, 0),
        F::edit(txtPec, "Pec", "Indirizzo PEC:").at(res, 3, 1).keys(restricted).casing(upper),
        F::edit(txtEmail, "Email", "E-mail:").at(res, 4, 0).casing(Casing::TrimOnKeyReleaseAndLeave),
        F::edit(txtCodFisc, "CodFisc", "Codice fiscale:").at(fis, 0, 0).keys(restricted).casing(upper),
        F::edit(txtCarta, "Carta", "Carta di credito n.").at(fis, 1, 0).keys(KeyRule::Digits),
        F::edit(txtScadeCarta, "ScadeCarta", "Scadenza:").at(fis, 1, 1),
        F::edit(txtPartitaIva, "PartitaIva", "Partita IVA:").at(fis, 0, 1).keys(KeyRule::Digits),
        F::edit(txtIban, "Iban", "IBAN:").at(fis, 2, 0).keys(restricted).casing(upper),
        F::edit(txtVeicolo, "Veicolo", "Tipo veicolo:").at(aut, 0, 0),
        F::edit(txtMarca, "Marca", "Marca e modello:").at(aut, 0, 1).keys(restricted),
        F::edit(txtColore, "Colore", "Telaio:").at(aut, 1, 0).keys(restricted),
        F::edit(txtImmatricolazione, "Immatricolazione", "Data immatricolazione:").at(aut, 1, 1),
        F::edit(txtAlimentazione, "Alimentazione", "Alimentazione:").at(aut, 2, 0),
        F::edit(txtTarga, "Targa", "Targa:").at(aut, 2, 1).keys(restricted).casing(upper),
        F::edit(txtQuestioni, "Questioni", "Questioni in sospeso:").at(note, 0, 0).wide(),
        F::edit(txtNote, "Note", "Note:").at(note, 1, 0).wide(),
        F::edit(txtCodiceDest, "CodiceDest", "Codice Destinatario (attribuito da SdI):")
            .at(fis, 2, 1)
            .keys(KeyRule::RestrictedNoDegree)
            .casing(upper),
        F::check(chkRicontatta, "Ricontatta", "Da ricontattare")
            .at(note, 2, 0)
            .hint(QString::fromUtf8("Annota che il cliente \u00e8 da ricontattare per questioni in sospeso.")),
    };
    t.commands = {
        CardCommand("cmdFile", "Allega file", "Allega file alla scheda corrente.").into(cmdFile),
        CardCommand("cmdRicontatta", "Da ricontattare", "Visualizza l'elenco dei clienti da ricontattare.")
            .into(cmdRicontatta),
        CardCommand("btnEmail", "@", "Invia una e-mail all'indirizzo indicato.").beside("Email").into(btnEmail),
        CardCommand("btnCodFisc", check, "Controlla il codice fiscale.").beside("CodFisc").into(btnCodFisc),
        CardCommand("btnPartitaIva", check, "Controlla il numero di partita IVA.")
            .beside("PartitaIva")
            .into(btnPartitaIva),
        CardCommand("btnCarta", check, "Controlla il numero di carta di credito.").beside("Carta").into(btnCarta),
        CardCommand("btnIban", check, "Controlla l'IBAN.").beside("Iban").into(btnIban),
        CardCommand("impAutomezzo", "...", "Importa i dati dal parco automezzi.").beside("Veicolo").into(impAutomezzo),
    };
    buildCard(std::move(t), {"cmdNuovo", "cmdSalva", "cmdDuplica", "cmdTrova", "cmdStampa", "cmdAnteprima", "cmdPDF",
                             "cmdEsporta", "cmdFile", "cmdRicontatta", "cmdGuida", "cmdEsci"});
}

const QStringList& TfrmClienti::provinceCodes() {
    static const QStringList codes = QStringLiteral(
                                         "AG AL AN AO AP AQ AR AT AV BA BG BI BL BN BO BR BS BT BZ CA CB CE CH CI CL "
                                         "CN CO CR CS CT CZ EE EN FC FE FG "
                                         "FI FM FO FR GE GO GR IM IS KR LC LE LI LO LT LU MB MC MD ME MI MN MO MS MT "
                                         "NA NO NU OG OR OT PA PC PD PE PG "
                                         "PI PN PO PR PT PU PV PZ RA RC RE RG RI RM RN RO SA SI SO SP SR SS SV TA TE "
                                         "TN TO TP TR TS TV UD VA VB VC VE "
                                         "VI VR VT VV")
                                         .split(QLatin1Char(' '));
    return codes;
}

RegistryCardForm::CardContent TfrmClienti::cardPrint() const {
    return {clientiCardTitle(), clientiCardRows([this](const QString& field) {
                const QWidget* c = findChild<QWidget*>(QStringLiteral("txt") + field);
                return c ? RecordBinding::text(c) : QString();
            }),
            QStringLiteral("Cliente.pdf"),
            printName(QStringLiteral("Cliente"), QString(), {QStringLiteral("Cognome"), QStringLiteral("Nome")})};
}

void TfrmClienti::cmdTrovaClick() { runWithToken<TfrmTrovaClienti>(QStringLiteral("clienti")); }
void TfrmClienti::cmdEsportaClick() { runDialog<TfrmExpClienti>(this); }
void TfrmClienti::cmdRicontattaClick() { runDialog<TfrmRicontatta>(this); }

void TfrmClienti::cmdFileClick() { TfrmAllegaCartella::open(this, QStringLiteral("clienti")); }

QString TfrmClienti::helpText() { return helpPageText(QStringLiteral("registries/clienti")); }

void TfrmClienti::cmdGuidaClick() { showHelp(this, QStringLiteral("Applicazione Anagrafica Clienti."), helpText()); }

void TfrmClienti::btnEmailClick() { Shell::openUrl(Shell::mailto(trimBlanks(txtEmail->text()))); }

void TfrmClienti::btnPartitaIvaClick() { TfrmPartitaIva::open(this, txtPartitaIva->text()); }

void TfrmClienti::btnCartaClick() { TfrmCarta::open(this, txtCarta->text()); }

void TfrmClienti::btnIbanClick() { TfrmIban::open(this, txtIban->text()); }

void TfrmClienti::impAutomezzoClick() { runWithToken<TfrmTrovaFlotta>(QStringLiteral("clienti")); }

void TfrmClienti::setVehicle(const Record& vehicle) {
    const auto f = [&vehicle](const char* name) { return trimBlanks(vehicle.get(QLatin1String(name))); };
    txtVeicolo->setText(f("Veicolo"));
    txtMarca->setText(f("Marca") + QLatin1Char(' ') + f("Modello"));
    txtColore->setText(f("Telaio"));
    txtImmatricolazione->setText(f("Immatricolazione"));
    txtAlimentazione->setText(f("Alimentazione"));
    txtTarga->setText(f("Targa"));
}

}  // namespace kv
