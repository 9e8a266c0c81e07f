#include "registries/trovaflotta.h"

#include <QLineEdit>

#include "common/fixed_field.h"
#include "registries/clienti.h"
#include "registries/flotta.h"
#include "registries/flotta_record.h"
#include "ui/forms.h"

namespace kv {
namespace {

QString f(const Record& r, const char* name) { return trimBlanks(r.get(QLatin1String(name))); }

// What a pick writes, by caller token.
//
// Row format: { "token", writer }. The token is compared case-sensitively with
// the trimmed `lblMemory`. The writer receives the chosen card (read whole from
// the archive by the position of the double-clicked line; f(r, "Field") gives a
// field trimmed) and the card's 1-based position, and writes into the controls
// of the target form's single instance, Forms::get<TfrmX>(); controls it does
// not name stay as they were. A target form that the program does not have yet
// has no row; a token without a row writes nothing and the dialog still closes.
// To add a row, include the target form's header and append, e.g. for the
// maintenance schedule:
//
//   {"scadenzario", [](const Record& r, qint64) {
//        auto* s = Forms::get<TfrmScadenzario>();
//        s->txtVeicolo->setText(f(r, "Veicolo"));
//        s->txtMarca->setText(f(r, "Marca"));
//        ... txtModello, txtColore, txtAlimentazione, txtTarga, txtConducente,
//        txtCodFisc, txtRecapito := the fields of the same names
//    }},
//
// Write through the target's own members, not by looking controls up by name:
// the picker itself may be a child of the target with like-named criteria.
//
// and for the invoice ("fatturexml"): txtCausale := Marca + " " + Modello +
// " - Targa: " + Targa + " - Telaio: " + Telaio.
struct PickRow {
    const char* token;
    void (*write)(const Record& r, qint64 position);
};

const PickRow kPickRows[] = {
    // The vehicle card: the whole card, as a navigation shows it, at its position.
    {"flotta", [](const Record& r, qint64 position) { Forms::get<TfrmFlotta>()->showRecord(r, position); }},
    // The customer card: the customer's vehicle; the customer form keeps the
    // chassis number in the field it labels "Telaio:" (txtColore).
    {"clienti",
     [](const Record& r, qint64) {
         auto* c = Forms::get<TfrmClienti>();
         c->txtVeicolo->setText(f(r, "Veicolo"));
         c->txtMarca->setText(f(r, "Marca") + QLatin1Char(' ') + f(r, "Modello"));
         c->txtColore->setText(f(r, "Telaio"));
         c->txtImmatricolazione->setText(f(r, "Immatricolazione"));
         c->txtAlimentazione->setText(f(r, "Alimentazione"));
         c->txtTarga->setText(f(r, "Targa"));
     }},
};

void writePick(const QString& token, qint64 position, const Record& r) {
    for (const PickRow& row : kPickRows)
        if (token == QLatin1String(row.token)) row.write(r, position);
}

SearchSetup searchSetup() {
    SearchSetup s;
    s.caption = QStringLiteral(" Trova automezzi in archivio");
    s.archivePath = [] { return flottaArchivePath(); };
    s.layout = &flottaLayout();
    s.criteria = {
        {QStringLiteral("txtVeicolo"), QStringLiteral("Tipo veicolo:"), QStringLiteral("Veicolo")},
        {QStringLiteral("txtAlimentazione"), QStringLiteral("Alimentazione:"), QStringLiteral("Alimentazione")},
        {QStringLiteral("txtMarca"), QStringLiteral("Marca:"), QStringLiteral("Marca")},
        {QStringLiteral("txtModello"), QStringLiteral("Modello:"), QStringLiteral("Modello")},
        {QStringLiteral("txtTarga"), QStringLiteral("Targa:"), QStringLiteral("Targa")},
        {QStringLiteral("txtTelaio"), QStringLiteral("Telaio:"), QStringLiteral("Telaio")},
        {QStringLiteral("txtConducente"), QStringLiteral("Proprietario:"), QStringLiteral("Conducente")},
        {QStringLiteral("txtCodFisc"), QStringLiteral("Codice fiscale:"), QStringLiteral("CodFisc")},
        {QStringLiteral("txtIncidenti"), QStringLiteral("Incidenti subiti:"), QStringLiteral("Incidenti")},
        {QStringLiteral("txtNote"), QStringLiteral("Note:"), QStringLiteral("Note")},
    };
    s.line = [](const Record& r) { return flottaLine(r); };
    s.countText = QStringLiteral("Il presente riepilogo contiene %1 schede.");
    s.printTitle = QStringLiteral("Riepilogo parco automezzi");
    s.pick = writePick;
    return s;
}

}  // namespace

TfrmTrovaFlotta::TfrmTrovaFlotta(QWidget* owner) : SearchDialog(owner, searchSetup()) {
    setObjectName(QStringLiteral("frmTrovaFlotta"));
}

QStringList TfrmTrovaFlotta::tokens() {
    QStringList out;
    for (const PickRow& row : kPickRows) out << QLatin1String(row.token);
    return out;
}

}  // namespace kv
