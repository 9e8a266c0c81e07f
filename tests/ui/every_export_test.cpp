// Every spreadsheet export of the program, checked column by column: one card
// whose every field holds a value of its own is exported, and each column of the
// file, found by its header, must hold what its card field (or fields) hold. A
// column filled from another field than its own therefore fails, whichever
// columns it is between.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <memory>
#include <utility>

#include "common/fixed_field.h"
#include "common/program_folder.h"
#include "documents/documento_record.h"
#include "documents/expdocumento.h"
#include "einvoice/expfatturexml.h"
#include "einvoice/fattura_record.h"
#include "registries/attrezzature_record.h"
#include "registries/clienti_record.h"
#include "registries/expattrezzature.h"
#include "registries/expclienti.h"
#include "registries/expflotta.h"
#include "registries/expfornitori.h"
#include "registries/expmagazzino.h"
#include "registries/flotta_record.h"
#include "registries/fornitori_record.h"
#include "registries/magazzino_record.h"
#include "schedule/grigliascadenze.h"
#include "schedule/scadenza_record.h"
#include "schedule/scadenzario.h"
#include "shortdocs/breve_record.h"
#include "shortdocs/expbreve.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "workcards/explavoro.h"
#include "workcards/lavoro.h"
#include "workcards/lavoro_record.h"

using namespace kv;

namespace {

// A column as the file must show it: its header and its cell, written with the
// card's fields in braces ("{Cognome} {Nome}"), each trimmed.
struct Column {
    const char* header;
    const char* cell;
};

struct ExportCase {
    const char* name;
    const RecordLayout& (*layout)();
    // The archive the card is stored in (a path in the program folder).
    std::function<QString()> archive;
    // Fields that must hold a value of their kind (a date the export lists).
    std::vector<std::pair<const char*, const char*>> values;
    // Makes the dialog over the stored archive and fills its grid as the user
    // has it filled.
    std::function<std::unique_ptr<SpreadsheetExportDialog>()> open;
    std::vector<Column> columns;
};

void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

template <class Dialog>
std::unique_ptr<SpreadsheetExportDialog> filled() {
    auto d = std::make_unique<Dialog>(nullptr);
    EXPECT_TRUE(d->fill());
    return d;
}

std::unique_ptr<SpreadsheetExportDialog> invoicesOf2026() {
    auto d = std::make_unique<TfrmExpFattureXML>(nullptr);
    d->txtDataInizio->setText(QStringLiteral("01/01/2026"));
    d->txtDataFine->setText(QStringLiteral("31/12/2026"));
    d->btnAvantiClick();
    return d;
}

// The schedule's grids read the year that the schedule form has open, or the
// day picked on its calendar.
template <class Dialog>
std::unique_ptr<SpreadsheetExportDialog> scheduleGrid() {
    auto* schedule = Forms::get<TfrmScadenzario>();
    schedule->lblFile->setText(scadenzaArchivePath(QStringLiteral("2026")));
    schedule->calAppuntamenti->setSelectedDate(QDate(2026, 12, 14));
    return filled<Dialog>();
}

std::unique_ptr<SpreadsheetExportDialog> workCards() {
    Forms::get<TfrmLavoro>()->lblFile->setText(ProgramFolder::file(QStringLiteral("2026.lav")));
    return filled<TfrmExpLavoro>();
}

const std::vector<Column>& documentoHead(bool ddt) {
    static const std::vector<Column> pre{{"Preventivo n.", "{Numero}"}}, transport{{"DDT n.", "{Numero}"}};
    return ddt ? transport : pre;
}

std::vector<Column> documentoColumns(bool ddt) {
    std::vector<Column> c = documentoHead(ddt);
    const std::vector<Column> common{
        {"Data emissione", "{Data}"},
        {"Cliente", "{Cognome} {Nome}"},
        {"Denominazione Ditta", "{Ditta}"},
        {"Telefono preferenziale", "{Recapito}"},
        {"Via/Piazza e numero civico", "{IndirizzoRes}"},
        {"Comune di residenza", "{ComuneRes} {ProvRes}"},
        {"Codice fiscale", "{CodFisc}"},
    };
    c.insert(c.end(), common.begin(), common.end());
    const std::vector<Column> estimate{
        {"Oggetto del preventivo", "{Aspetto}"},
        {"Note", "{Note}"},
        {"Termine di consegna concordato", "{Colli}"},
        {"Luogo di consegna", "{Luogo}"},
        {"Modalit\u00e0 di pagamento", "{Pagamento}"},
        {"Prezzo totale", "{Prezzo}"},
        {"Acconto", "{Acconto}"},
        {"Saldo", "{Saldo}"},
        {"Vettore", "{Vettore}"},
        {"Garanzie", "{Causale}"},
        {"Servizi esclusi", "{Riferimenti}"},
        {"Trasporto", "{Peso}"},
        {"Assistenza", "{Porto}"},
        {"Orari apertura", "{Cura}"},
        {"Montaggio", "{Bordo}"},
        {"Persona di contatto", "{InizioTrasporto}"},
        {"Scadenza preventivo", "{Consegna}"},
    };
    const std::vector<Column> transportTail{
        {"Aspetto esteriore dei beni", "{Aspetto}"},
        {"Note", "{Note}"},
        {"Numero colli", "{Colli}"},
        {"Luogo di destinazione", "{Luogo}"},
        {"Modalit\u00e0 di pagamento", "{Pagamento}"},
        {"Prezzo totale", "{Prezzo}"},
        {"Acconto", "{Acconto}"},
        {"Saldo", "{Saldo}"},
        {"Vettore", "{Vettore}"},
        {"Causale del trasporto", "{Causale}"},
        {"Riferimenti", "{Riferimenti}"},
        {"Peso dei beni", "{Peso}"},
        {"Porto (franco/assegnato)", "{Porto}"},
        {"Trasporto a cura di", "{Cura}"},
        {"Persone a bordo", "{Bordo}"},
        {"Data e ora inizio trasporto", "{InizioTrasporto}"},
        {"Data e ora consegna merce", "{Consegna}"},
    };
    const std::vector<Column>& tail = ddt ? transportTail : estimate;
    c.insert(c.end(), tail.begin(), tail.end());
    return c;
}

std::vector<Column> breveColumns(bool ddt) {
    return {
        {ddt ? "DDT n." : "Preventivo n.", "{NumFatt}"},
        {"Data emissione", "{Data}"},
        {"Ditta emittente", "{Ditta}"},
        {"Citt\u00e0", "{CittaDitta}"},
        {"Partita IVA", "{IvaDitta}"},
        {"Codice fiscale", "{CodFiscDitta}"},
        {"Cognome e nome Cliente", "{Cliente}"},
        {"Via e numero civico", "{ViaCliente}"},
        {"CAP", "{CapCliente}"},
        {"Citt\u00e0", "{CittaCliente}"},
        {"Prov.", "{ProvCliente}"},
        {"Partita IVA Cliente", "{IvaCliente}"},
        {"Codice fiscale Cliente", "{CodFiscCliente}"},
        {"Riferimenti", "{Riferimenti}"},
        {"Pagamento", "{Pagamento}"},
        {"Banca d'appoggio", "{Banca}"},
        {"IBAN", "{Iban}"},
        {"Totale imponibile", "{TotImponibile}"},
        {"% IVA", "{PercIva}"},
        {"Totale imposta", "{TotImposta}"},
        {"Totale IVA inclusa", "{TotIva}"},
        {"Totale esente", "{TotEsente}"},
        {ddt ? "TOTALE DDT" : "TOTALE PREVENTIVO", "{TotFattura}"},
        {"Note", "{Note}"},
        {ddt ? "Consegnato" : "In sospeso", "{Saldata}"},
    };
}

std::vector<Column> scadenzaColumns(bool withCode) {
    std::vector<Column> c{
        {"Data scadenza", "{Data}"},
        {"Ora appuntamento", "{Ora}"},
        {"Proprietario o responsabile", "{Conducente}"},
        {"Codice fiscale", "{CodFisc}"},
        {"Recapito preferenziale", "{Recapito}"},
        {"Tipo veicolo", "{Veicolo}"},
        {"Marca", "{Marca}"},
        {"Modello", "{Modello}"},
        {"Colore", "{Colore}"},
        {"Alimentazione", "{Alimentazione}"},
        {"Targa", "{Targa}"},
        {"Tipo manutenzione", "{Manutenzione}"},
        {"Dettagli intervento", "{Dettagli}"},
        {"Ricambi sostituiti", "{Officina}"},
        {"Costo intervento", "{Costo}"},
        {"Meccanico esecutore", "{Contatto}"},
        {"Appuntamento da confermare", "{DaConfermare}"},
        {"Manutenzione effettuata", "{Effettuata}"},
        {"Note", "{Note}"},
    };
    // The code the deadlines are sorted by: month, day, hour and minute.
    if (withCode) c.push_back({"Codice univoco", "12140845"});
    return c;
}

// A deadline the four grids all list: on the day the calendar shows, in its
// month, within its notice of the fixed today (12/12/2026).
const std::vector<std::pair<const char*, const char*>> kDeadline{
    {"Giorno", "14"},    {"Mese", "Dicembre"}, {"Anno", "2026"}, {"Data", "14/12/2026"},      {"OreApp", "08"},
    {"MinutiApp", "45"}, {"Ora", "08:45"},     {"Avviso", "5"},  {"DaConfermare", "S\u00ec"}, {"Effettuata", "No"}};

std::vector<ExportCase> cases() {
    return {
        {"Clienti",
         clientiLayout,
         clientiArchivePath,
         {{"Carta", "4111222233334444"}},
         filled<TfrmExpClienti>,
         {
             {"Cognome e nome cliente", "{Cognome} {Nome}"},
             {"Denominazione Ditta", "{Ditta}"},
             {"Sesso", "{Sesso}"},
             {"Telefono preferenziale", "{Recapito}"},
             {"Indirizzo di residenza", "{IndirizzoRes}"},
             {"Comune di residenza", "{ComuneRes} {ProvRes}"},
             {"CAP", "{CapRes}"},
             {"Tel. casa", "{TelCasa}"},
             {"Tel. ufficio", "{TelUff}"},
             {"Tel. cellulare", "{TelCel}"},
             {"Indirizzo PEC", "{Pec}"},
             {"E-mail", "{Email}"},
             {"Codice fiscale", "{CodFisc}"},
             {"Partita IVA", "{PartitaIva}"},
             {"Carta di credito n.", "************4444"},
             {"IBAN", "{Iban}"},
             {"Tipo veicolo", "{Veicolo}"},
             {"Marca e modello", "{Marca}"},
             {"Telaio", "{Colore}"},
             {"Anno immatricolazione", "{Immatricolazione}"},
             {"Alimentazione", "{Alimentazione}"},
             {"Targa", "{Targa}"},
             {"Questioni in sospeso", "{Questioni}"},
             {"Note", "{Note}"},
             {"Codice Destinatario", "{CodiceDest}"},
         }},
        {"Fornitori",
         fornitoriLayout,
         fornitoriArchivePath,
         {{"Carta", "5500666677778888"}},
         filled<TfrmExpFornitori>,
         {
             {"Denominazione Ditta", "{Ditta}"},
             {"Titolare o responsabile", "{Titolare}"},
             {"Recapito preferenziale", "{Recapito}"},
             {"Indirizzo", "{IndirizzoRes}"},
             {"Citt\u00e0", "{ComuneRes} {ProvRes}"},
             {"CAP", "{CapRes}"},
             {"Modalit\u00e0 di pagamento", "{Pagamento}"},
             {"Tel. casa", "{TelCasa}"},
             {"Tel. ufficio", "{TelUff}"},
             {"Tel. cellulare", "{TelCel}"},
             {"Fax", "{Fax}"},
             {"E-mail", "{Email}"},
             {"Codice fiscale", "{CodFisc}"},
             {"Partita IVA", "{PartitaIva}"},
             {"Carta di credito n.", "************8888"},
             {"Scadenza", "{ScadeCarta}"},
             {"IBAN", "{Iban}"},
             {"Articoli forniti", "{Articoli}"},
             {"Offerte e sconti", "{Offerte}"},
             {"Modalit\u00e0 di ordine merce", "{Ordine}"},
             {"Questioni in sospeso", "{Questioni}"},
             {"Note", "{Note}"},
         }},
        {"Magazzino",
         magazzinoLayout,
         magazzinoArchivePath,
         {},
         filled<TfrmExpMagazzino>,
         {
             {"Codice articolo", "{Codice}"},
             {"Tipologia", "{Tipologia}"},
             {"Marca", "{Marca}"},
             {"Modello", "{Modello}"},
             {"Descrizione in fattura", "{Descrizione}"},
             {"Accessori", "{Accessori}"},
             {"Fornitore", "{Fornitore}"},
             {"Recapito preferenziale", "{Recapiti}"},
             {"Data acquisto", "{Data}"},
             {"Estremi documento acquisto", "{Documento}"},
             {"Modalit\u00e0 ordine merce", "{Ordine}"},
             {"Giacenza", "{Giacenza}"},
             {"Costo", "{Costo}"},
             {"Valore", "{Valore}"},
             {"Prezzo senza IVA", "{Prezzo}"},
             {"Perc. IVA", "{PercIva}"},
             {"Prezzo con IVA", "{Prezzo_con_Iva}"},
             {"Collocazione in magazzino", "{Collocazione}"},
             {"Consumo pneumatici", "{Consumo}"},
             {"Aderenza pneumatici", "{Aderenza}"},
             {"Rumorosit\u00e0 pneumatici", "{Rumore}"},
             {"Onde nere pneumatici", "{Onde}"},
             {"Note", "{Note}"},
         }},
        {"Attrezzature",
         attrezzatureLayout,
         attrezzatureArchivePath,
         {{"Effettuata", "S\u00ec"}},
         filled<TfrmExpAttrezzature>,
         {
             {"Codice attrezzatura", "{Codice}"},
             {"Tipologia", "{Tipologia}"},
             {"Valore in euro", "{Euro}"},
             {"Marca e modello", "{Marca}"},
             {"Descrizione", "{Descrizione}"},
             {"Matricola", "{Matricola}"},
             {"Alimentazione", "{Alimentazione}"},
             {"Dimensioni", "{Dimensioni}"},
             {"Modalit\u00e0 di utilizzo", "{Utilizzo}"},
             {"Documento di acquisto", "{Documento}"},
             {"Data di acquisto", "{DataAcq}"},
             {"Garanzia", "{Garanzia}"},
             {"Persona di contatto", "{Persona}"},
             {"Tel. assistenza tecnica", "{TelAss}"},
             {"Data prossima revisione", "{DataSca}"},
             {"Ditta fornitrice", "{Ditta}"},
             {"Titolare o responsabile", "{Titolare}"},
             {"Recapito preferenziale", "{Recapito}"},
             {"Modalit\u00e0 di pagamento", "{Pagamento}"},
             {"Revisione effettuata", "{Effettuata}"},
             {"Note", "{Note}"},
         }},
        {"Flotta",
         flottaLayout,
         flottaArchivePath,
         {},
         filled<TfrmExpFlotta>,
         {
             {"Tipo veicolo", "{Veicolo}"},
             {"Marca e modello", "{Marca} {Modello}"},
             {"Colore", "{Colore}"},
             {"Alimentazione", "{Alimentazione}"},
             {"Targa", "{Targa}"},
             {"Impianti e accessori", "{Impianti}"},
             {"Telaio", "{Telaio}"},
             {"Data immatricolazione", "{Immatricolazione}"},
             {"Cilindrata", "{Cilindrata}"},
             {"Cavalli fiscali / kW", "{Cavalli}"},
             {"Acquisto", "Data: {DataAcq}  Prezzo: {PrezzoAcq}"},
             {"Apparato Telepass", "{Telepass}"},
             {"Numero posti", "{Posti}"},
             {"Tessera Viacard", "{Viacard}"},
             {"Destinazione ed uso", "{Uso}"},
             {"Pneumatici", "{Pneumatici}"},
             {"Compatibilit\u00e0 ambientale", "{Ambientale}"},
             {"Libretto circolazione e Certificato propriet\u00e0", "{Officina}"},
             {"Compagnia assicurazione", "{Compagnia}"},
             {"Incidenti subiti", "{Incidenti}"},
             {"Stato veicolo", "{Stato}"},
             {"Proprietario o responsabile", "{Conducente}"},
             {"Codice fiscale", "{CodFisc}"},
             {"Telefono preferenziale", "{Recapito}"},
             {"Note", "{Note}"},
         }},
        {"Lavoro",
         lavoroLayout,
         [] { return ProgramFolder::file(QStringLiteral("2026.lav")); },
         {},
         workCards,
         {
             {"Scheda n.", "{NumScheda}"},
             {"Data emissione", "{Data}"},
             {"Modalit\u00e0 di pagamento", "{Pagamento}"},
             {"Marca e modello veicolo", "{Marca}"},
             {"Targa", "{Targa}"},
             {"Livello carburante", "{Carburante}"},
             {"Km percorsi", "{Km}"},
             {"Scadenza tagliando", "{Tagliando}"},
             {"Livelli olio", "{Olio}"},
             {"Cognome e nome Cliente", "{Cliente}"},
             {"Codice fiscale", "{CodFisc}"},
             {"Telefono preferenziale", "{Recapito}"},
             {"Indirizzo e citt\u00e0", "{IndirizzoRes}"},
             {"Data accettazione veicolo", "{DataAccetta}"},
             {"Luogo intervento", "{Luogo}"},
             {"Meccanico esecutore", "{Meccanico}"},
             {"Anomalie segnalate dal Cliente", "{Anomalie}"},
             {"Controlli effettuati", "{Controlli}"},
             {"Lavori eseguiti", "{Lavori}"},
             {"Ricambi e materiali utilizzati", "{Ricambi}"},
             {"Raccomandazioni per il Cliente", "{Raccomandazioni}"},
             {"Stato dei lavori", "{Stato}"},
             {"Annotazioni", "{Annotazioni}"},
             {"Estremi ricevuta o fattura", "{Fattura} \u20ac {TotFattura}"},
             {"Data riconsegna veicolo", "{DataRiconsegna}"},
         }},
        {"Fatture",
         fatturaLayout,
         fatturaArchivePath,
         {{"Data", "15/06/2026"}},
         invoicesOf2026,
         {
             {"Tipo documento", "{TipoDocumento}"},
             {"Numero documento", "{Numero}"},
             {"Data emissione", "{Data}"},
             {"Divisa", "{Divisa}"},
             {"Denominazione Ditta cliente", "{DenominazioneCliente}"},
             {"Cognome", "{CognomeCliente}"},
             {"Nome", "{NomeCliente}"},
             {"Partita IVA / ID fiscale estero", "{IdCodiceCliente}"},
             {"Codice fiscale", "{CodFiscCliente}"},
             {"Codice Destinatario", "{CodiceDest}"},
             {"Indirizzo PEC Destinatario", "{PecDest}"},
             {"Indirizzo sede e numero civico", "{IndirizzoCliente}"},
             {"Comune", "{ComuneCliente}"},
             {"CAP", "{CapCliente}"},
             {"Prov.", "{ProvCliente}"},
             {"Nazione", "{NazioneCliente}"},
             {"Descrizione bene o servizio (linea 1)", "{DescBene01}"},
             {"Prezzo totale", "{PrezzoTot01}"},
             {"Causale fattura", "{Causale}"},
             {"Beneficiario pagamento", "{Beneficiario}"},
             {"Estremi documento di trasporto", "DDT n. {NumeroDDT} del {DataDDT}"},
             {"Annotazioni personali", "{Annotazioni}"},
             {"Totale imponibile", "{AllImponibile}"},
             {"Totale imposta", "{AllImposta}"},
             {"TOTALE FATTURA", "{TotFattura}"},
         }},
        {"Preventivi",
         documentoLayout,
         [] { return documentoTwin(DocumentoKind::Preventivi).archivePath(); },
         {},
         filled<TfrmExpPreventivi>,
         documentoColumns(false)},
        {"DDT",
         documentoLayout,
         [] { return documentoTwin(DocumentoKind::DDT).archivePath(); },
         {},
         filled<TfrmExpDDT>,
         documentoColumns(true)},
        {"PreventiviBrevi",
         []() -> const RecordLayout& { return breveLayout(BreveKind::Preventivo); },
         [] { return breveTwin(BreveKind::Preventivo).archivePath(); },
         {},
         filled<TfrmExpPreventivi_PB>,
         breveColumns(false)},
        {"DDTBrevi",
         []() -> const RecordLayout& { return breveLayout(BreveKind::DDT); },
         [] { return breveTwin(BreveKind::DDT).archivePath(); },
         {},
         filled<TfrmExpDDT_PB>,
         breveColumns(true)},
        {"ScadenzeImminenti", scadenzaLayout, [] { return scadenzaArchivePath(QStringLiteral("2026")); }, kDeadline,
         scheduleGrid<TfrmExpImminenti>, scadenzaColumns(true)},
        {"ScadenzeGiornaliere", scadenzaLayout, [] { return scadenzaArchivePath(QStringLiteral("2026")); }, kDeadline,
         scheduleGrid<TfrmExpGiornaliere>, scadenzaColumns(true)},
        {"ScadenzeMensili", scadenzaLayout, [] { return scadenzaArchivePath(QStringLiteral("2026")); }, kDeadline,
         scheduleGrid<TfrmExpMensili>, scadenzaColumns(true)},
        {"Scadenzario", scadenzaLayout, [] { return scadenzaArchivePath(QStringLiteral("2026")); }, kDeadline,
         scheduleGrid<TfrmExpScadenzario>, scadenzaColumns(false)},
    };
}

// A card whose every field holds a text no other field holds: its own name, or,
// where the name does not fit, its position in base 36; then the given values.
Record distinctCard(const RecordLayout& layout, const std::vector<std::pair<const char*, const char*>>& values) {
    Record r(layout);
    for (int i = 0; i < layout.fieldCount(); ++i) {
        const RecordLayout::Field& f = layout.at(i);
        r.set(i, f.name.size() <= f.capacity ? f.name : QString::number(i + 1, 36).toUpper().right(f.capacity));
    }
    for (const auto& [name, value] : values) r.set(QLatin1String(name), QString::fromUtf8(value));
    return r;
}

// A column's cell with the card's fields put in its braces.
QString expectedCell(const char* cell, const Record& r) {
    static const QRegularExpression field(QStringLiteral("\\{(\\w+)\\}"));
    QString out = QString::fromUtf8(cell);
    QRegularExpressionMatch m;
    while ((m = field.match(out)).hasMatch())
        out.replace(m.capturedStart(), m.capturedLength(), trimBlanks(r.get(m.captured(1))));
    return out;
}

class EveryExportTest : public kvtest::UiTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(EveryExportTest, EachColumnHoldsItsOwnCardFields) {
    const ExportCase& c = GetParam();
    const Record card = distinctCard(c.layout(), c.values);
    QSet<QString> held;
    for (const QString& v : card.values()) held.insert(trimBlanks(v));
    ASSERT_EQ(held.size(), c.layout().fieldCount()) << "the card's fields must differ from each other";
    kvtest::writeArchive(c.archive(), std::vector<Record>{card});

    const std::unique_ptr<SpreadsheetExportDialog> d = c.open();
    messages.answers = {true, false};  // export now, do not open the file
    d->cmdEsportaClick();
    const kvtest::ExportedTable t = kvtest::readExportedTable(d->filePath());
    ASSERT_EQ(t.rows.size(), 2u) << t.raw.toStdString();

    QStringList headers, cells;
    for (const Column& col : c.columns) {
        headers << QString::fromUtf8(col.header);
        cells << expectedCell(col.cell, card);
    }
    EXPECT_EQ(t.rows[0], headers);
    // Every column's cell is its own, so that one filled from another column's
    // field cannot pass.
    EXPECT_EQ(QSet<QString>(cells.begin(), cells.end()).size(), cells.size())
        << cells.join(QLatin1Char('|')).toStdString();
    // Each header's cell, the n-th of a header that appears more than once taken
    // with its n-th column.
    for (int i = 0; i < headers.size(); ++i) {
        const int n = headers.mid(0, i).count(headers[i]);
        int at = -1;
        for (int k = 0; k <= n; ++k) at = t.rows[0].indexOf(headers[i], at + 1);
        ASSERT_GE(at, 0) << headers[i].toStdString();
        // The file's reader shows a run of blanks as one, as HTML does.
        EXPECT_EQ(t.rows[1].value(at), cells[i].simplified()) << headers[i].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryExport, EveryExportTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

}  // namespace
